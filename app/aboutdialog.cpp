#include "app/aboutdialog.h"

#include <QDir>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/commandline.h"
#include "fields/twips.h"

namespace corvane::app {

using fields::TwipsRect;
using fields::TwipsToPixels;

namespace {

QFrame *etchedRule(QWidget *parent, const QString &name, int top)
{
    auto *rule = new QFrame(parent);
    rule->setObjectName(name);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(TwipsToPixels(120), TwipsToPixels(top), TwipsToPixels(5730 - 240), 2);
    return rule;
}

}  // namespace

QIcon programIcon()
{
    QIcon icon;
    const QDir renderings(QStringLiteral(":/corvane/icons"));
    for (const QString &file : renderings.entryList(QDir::Files))
        icon.addFile(renderings.filePath(file));
    return icon;
}

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Corvane 1.0"));
    setFixedSize(TwipsToPixels(5730), TwipsToPixels(3555));
    setModal(true);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(programIcon().pixmap(32, 32));
    icon->setGeometry(TwipsToPixels(240), TwipsToPixels(240), 32, 32);

    auto label = [this](const char *name, const QString &text, const QRect &place) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(place);
        l->setWordWrap(true);
        return l;
    };
    QLabel *title = label("lblTitle", QStringLiteral("Corvane Flow Pressure Drop Calculator"),
                          TwipsRect(1050, 240, 4500, 300));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    label("lblVersion", QStringLiteral("Version ") + programVersion(), TwipsRect(1050, 600, 4500, 240));
    label(
        "lblDescription",
        QStringLiteral("This program has been design to perform pressure drop calculation in pipes with "
                       "two phase flow. It uses the following correlation: Lockhart-Martinelli, VDI, "
                       "Duckler and Beggs-Brill. Beside, it gives the liquid hold up and the type of flow."),
        TwipsRect(1050, 960, 4500, 1380));
    QLabel *disclaimer =
        label("lblDisclaimer",
              QStringLiteral("Results are estimates from published correlations; check them against "
                             "engineering judgement before use in design."),
              TwipsRect(240, 2580, 3900, 660));
    QFont small = disclaimer->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    disclaimer->setFont(small);

    etchedRule(this, QStringLiteral("Line1(0)"), 2430);
    etchedRule(this, QStringLiteral("Line1(1)"), 2445);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(TwipsRect(4320, 2640, 1260, 375));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace corvane::app
