// "Tools" > "Line Sizing…" on the main window: the window opens modally on
// the line the main window holds (typed text committed first), in the
// window's units, and "Use this pipe" hands the pipe back exactly as the
// diameter selection's O.K. does.

#include <functional>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "diameter/diame.h"
#include "fields/fieldproperties.h"
#include "sizing/sizingwindow.h"
#include "tests/app/mainwindowfixture.h"

namespace corvane::app {
namespace {

class LineSizingTest : public testing::MainWindowFixture {
protected:
    // Chooses "Tools" > "Line Sizing…" and, while the window is shown, does
    // `gesture` to it.
    void openSizing(const std::function<void(sizing::SizingWindow &)> &gesture)
    {
        dialogs.onModal = [&gesture](QDialog &dialog) {
            auto *sizingWindow = qobject_cast<sizing::SizingWindow *>(&dialog);
            EXPECT_TRUE(sizingWindow);
            if (!sizingWindow)
                return int(QDialog::Rejected);
            sizingWindow->show();
            gesture(*sizingWindow);
            return sizingWindow->result();
        };
        window->findChild<QAction *>(QStringLiteral("LineSizing"))->trigger();
        dialogs.onModal = nullptr;
    }

    static int rowOf(const sizing::SizingWindow &w, const char *nps, const char *schedule)
    {
        const auto &rows = w.model().rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].pipe.nps == nps && rows[i].pipe.schedule == schedule)
                return int(i);
        return -1;
    }
};

TEST_F(LineSizingTest, ToolsMenuFollowsUnits)
{
    // The captions without their mnemonic marks ("&Tools").
    QStringList titles;
    for (QAction *action : window->menuBar()->actions())
        titles << action->text().remove(QLatin1Char('&'));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("File"), QStringLiteral("Units"), QStringLiteral("Tools"),
                                   QStringLiteral("Help")}));
    auto *tools = window->findChild<QMenu *>(QStringLiteral("Tools"));
    ASSERT_TRUE(tools);
    QStringList entries;
    for (QAction *action : tools->actions())
        entries << action->text().remove(QLatin1Char('&'));
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Line Sizing…"), QStringLiteral("Line Profile…"),
                                    QStringLiteral("Compare with Measurements…")}));
}

// "Compare with Measurements…" opens its window modally; it works on a file
// of its own and leaves the main window's line alone.
TEST_F(LineSizingTest, CompareWithMeasurementsOpensItsWindow)
{
    window->findChild<QAction *>(QStringLiteral("CompareMeasurements"))->trigger();
    EXPECT_EQ(dialogs.modalWindows, std::vector<QString>{QStringLiteral("CompareMeasurements")});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LineSizingTest, OpensOnTheLineOnScreenWithTypedTextCommitted)
{
    enterAirWaterLine();
    // 30000 kg/h typed into "Flow" and not yet left.
    QLineEdit *flow = valueBox(window->inputField(0));
    flow->setFocus(Qt::MouseFocusReason);
    flow->selectAll();
    QTest::keyClicks(flow, QStringLiteral("30000"));

    std::optional<sizing::SizingStart> start;
    openSizing([&start](sizing::SizingWindow &w) { start = w.start(); });

    ASSERT_EQ(dialogs.modalWindows, std::vector<QString>{QStringLiteral("LineSizing")});
    ASSERT_TRUE(start);
    const engine::CaseInputs onScreen = inputsOnScreen();
    EXPECT_DOUBLE_EQ(onScreen.massFlow, 30000.0 / 3600);  // kg/h -> kg/s
    for (const auto &field : engine::kInputFields)
        EXPECT_EQ(start->line.*field.member, onScreen.*field.member) << field.name;
    EXPECT_EQ(start->gradientUnitPosition, window->resultField(0).property(fields::kMagDef).toInt());
    EXPECT_EQ(start->diameterUnit, QStringLiteral("in"));
    EXPECT_EQ(start->flowUnit, QStringLiteral("kg/h"));
}

TEST_F(LineSizingTest, UseThisPipeHandsBackWhatTheDiameterSelectionsOkDoes)
{
    enterAirWaterLine();
    openSizing([](sizing::SizingWindow &w) {
        const int row = rowOf(w, "4", "Sch40");
        ASSERT_GE(row, 0);
        w.selectRow(row);
        w.findChild<QPushButton *>(QStringLiteral("UsePipe"))->click();
    });
    const double bore = si(window->inputField(7));
    const double wall = si(window->inputField(8));
    EXPECT_EQ(window->selectedInnerDiameter(), bore);
    EXPECT_EQ(window->storedWallThickness(), wall);
    EXPECT_EQ(valueBox(window->inputField(7))->text(), QStringLiteral("4.026"));  // in
    EXPECT_EQ(valueBox(window->inputField(8))->text(), QStringLiteral("0.237"));

    // The same pipe through "Diameter Sel.": the same bits.
    enter(7, QStringLiteral("2.9"));
    enter(8, QStringLiteral("0.3"));
    dialogs.onModal = [](QDialog &dialog) {
        auto *selection = qobject_cast<diameter::Diame *>(&dialog);
        EXPECT_TRUE(selection);
        if (!selection)
            return int(QDialog::Rejected);
        auto *dn = selection->findChild<QComboBox *>(QStringLiteral("DN"));
        auto *ced = selection->findChild<QComboBox *>(QStringLiteral("CED"));
        dn->setCurrentIndex(dn->findText(QStringLiteral("4")));
        ced->setCurrentIndex(ced->findText(QStringLiteral("Sch40")));
        selection->findChild<QPushButton *>(QStringLiteral("Aceptar"))->click();
        return selection->result();
    };
    window->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    dialogs.onModal = nullptr;
    EXPECT_EQ(si(window->inputField(7)), bore);
    EXPECT_EQ(si(window->inputField(8)), wall);
    EXPECT_EQ(window->selectedInnerDiameter(), bore);
    EXPECT_EQ(window->storedWallThickness(), wall);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LineSizingTest, CloseLeavesTheMainWindowAsItWas)
{
    enterAirWaterLine();
    const engine::CaseInputs before = inputsOnScreen();
    openSizing([](sizing::SizingWindow &w) {
        w.selectRow(rowOf(w, "6", "Sch40"));
        w.findChild<QPushButton *>(QStringLiteral("CloseWindow"))->click();
    });
    const engine::CaseInputs after = inputsOnScreen();
    for (const auto &field : engine::kInputFields)
        EXPECT_EQ(after.*field.member, before.*field.member) << field.name;
    EXPECT_EQ(window->selectedInnerDiameter(), 0.0);
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace corvane::app
