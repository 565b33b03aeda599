#pragma once
// A window hosting fields created through FieldFactory, with one more line
// edit to move the focus to, and helpers to act on a field as a user does.

#include <memory>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "fields/propertyrecord.h"

namespace corvane::fields::testing {

inline std::string str(const QString &text)
{
    return text.toStdString();
}

inline QLineEdit *valueBox(Field *field)
{
    return field->widget()->findChild<QLineEdit *>(QStringLiteral("Texto"));
}
inline QComboBox *unitBox(Field *field)
{
    return field->widget()->findChild<QComboBox *>(QStringLiteral("DBCombo"));
}
inline QLabel *titleOf(Field *field)
{
    return field->widget()->findChild<QLabel *>(QStringLiteral("Descripcion"));
}
inline QString shown(Field *field)
{
    return valueBox(field)->text();
}
inline double valorSI(Field *field)
{
    return field->property(kValorSI).toDouble();
}
inline QString magVal(Field *field)
{
    return field->property(kMagVal).toString();
}
inline int magDef(Field *field)
{
    return field->property(kMagDef).toInt();
}

class FieldWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 300);
        m_elsewhere = new QLineEdit(m_window.get());
        m_elsewhere->setGeometry(200, 250, 100, 20);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    // A field created by class identifier, placed in the window and shown.
    Field *create(const QString &classId, const QString &instanceName = QStringLiteral("QuantBox1(0)"),
                  FieldFactory *factory = nullptr)
    {
        QString error;
        Field *field = (factory ? *factory : m_factory).create(classId, instanceName, m_window.get(), &error);
        EXPECT_NE(field, nullptr) << str(error);
        if (field) {
            field->widget()->move(10, 10 + 70 * m_count++);
            field->widget()->show();
        }
        return field;
    }

    // A field as a window starts it: created, then the defaults applied.
    Field *createWithDefaults(const QString &classId,
                              const QString &instanceName = QStringLiteral("QuantBox1(0)"))
    {
        Field *field = create(classId, instanceName);
        if (field) {
            const FieldStatus status = field->applyDefaults();
            EXPECT_TRUE(status.ok()) << str(status.error);
        }
        return field;
    }

    static void set(Field *field, const QString &name, const QVariant &value)
    {
        const FieldStatus status = field->setProperty(name, value);
        ASSERT_TRUE(status.ok()) << str(name) << ": " << str(status.error);
    }

    void enter(Field *field)
    {
        valueBox(field)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(valueBox(field)->hasFocus());
    }
    void leave()
    {
        m_elsewhere->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(m_elsewhere->hasFocus());
    }
    // Focus in, replace the text by typing, and stay in the value box.
    void type(Field *field, const QString &text)
    {
        enter(field);
        valueBox(field)->selectAll();
        QTest::keyClick(valueBox(field), Qt::Key_Delete);
        QTest::keyClicks(valueBox(field), text);
    }
    // The user picks a list position in the unit box.
    static void pick(Field *field, int position)
    {
        unitBox(field)->setCurrentIndex(position);
        emit unitBox(field)->activated(position);
    }

    FieldFactory m_factory;
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_elsewhere = nullptr;
    int m_count = 0;
};

}  // namespace corvane::fields::testing
