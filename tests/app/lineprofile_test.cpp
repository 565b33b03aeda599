// "Tools" > "Line Profile…" on the main window: the window opens modally on
// the line the main window holds (typed text committed first), with the
// outlet pressure in the unit of the line's pressure field, and closing it
// changes nothing on the main window.

#include <functional>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "fields/fieldproperties.h"
#include "profile/profilewindow.h"
#include "tests/app/mainwindowfixture.h"

namespace corvane::app {
namespace {

class LineProfileTest : public testing::MainWindowFixture {
protected:
    // Chooses "Tools" > "Line Profile…" and, while the window is shown, does
    // `gesture` to it.
    void openProfile(const std::function<void(profile::ProfileWindow &)> &gesture)
    {
        dialogs.onModal = [&gesture](QDialog &dialog) {
            auto *profileWindow = qobject_cast<profile::ProfileWindow *>(&dialog);
            EXPECT_TRUE(profileWindow);
            if (!profileWindow)
                return int(QDialog::Rejected);
            profileWindow->show();
            gesture(*profileWindow);
            return int(QDialog::Rejected);
        };
        window->findChild<QAction *>(QStringLiteral("LineProfile"))->trigger();
        dialogs.onModal = nullptr;
    }
};

TEST_F(LineProfileTest, OpensOnTheLineOnScreenWithTypedTextCommittedAndChangesNothing)
{
    enterAirWaterLine();
    // 6 bar typed into the pressure field and not yet left.
    const int pressure = 2;  // gaugePressure in kInputFields
    selectUnit(pressure, QStringLiteral("bar"));
    QLineEdit *box = valueBox(window->inputField(pressure));
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("6"));

    std::optional<profile::ProfileStart> start;
    QString outletUnit;
    int methods = 0;
    openProfile([&](profile::ProfileWindow &w) {
        start = w.start();
        outletUnit = w.outletPressureField().property(fields::kMagVal).toString();
        methods = w.resultsModel().rowCount();
    });

    ASSERT_EQ(dialogs.modalWindows, std::vector<QString>{QStringLiteral("LineProfile")});
    ASSERT_TRUE(start);
    const engine::CaseInputs onScreen = inputsOnScreen();
    EXPECT_DOUBLE_EQ(onScreen.gaugePressure, 6e5);  // bar -> Pa
    for (const auto &field : engine::kInputFields)
        EXPECT_EQ(start->line.*field.member, onScreen.*field.member) << field.name;
    EXPECT_EQ(start->pressureUnit, QStringLiteral("bar"));
    EXPECT_EQ(outletUnit, QStringLiteral("bar"));
    EXPECT_EQ(methods, 6);
    // Nothing on the main window changed.
    const engine::CaseInputs after = inputsOnScreen();
    for (const auto &field : engine::kInputFields)
        EXPECT_EQ(after.*field.member, onScreen.*field.member) << field.name;
    EXPECT_TRUE(dialogs.messages.empty());
}

// The window is closed to change the line and opened again: the route typed
// in it, its direction and its choices are there again for the same line.
TEST_F(LineProfileTest, OpensAgainOnTheLineAsTheUserLeftIt)
{
    enterAirWaterLine();
    const std::vector<profile::RoutePoint> route{{0, 0}, {250, 3}, {700, -4}};
    openProfile([&](profile::ProfileWindow &w) {
        w.routeModel().setRoute(route);
        w.findChild<QComboBox *>(QStringLiteral("HeadHoldup"))->setCurrentIndex(1);
    });
    std::vector<profile::RoutePoint> shown;
    profile::HeadHoldup head = profile::HeadHoldup::beggsBrill;
    int methods = 0;
    openProfile([&](profile::ProfileWindow &w) {
        shown = w.routeModel().route().points;
        head = w.options().model.headHoldup;
        methods = w.resultsModel().rowCount();
    });
    ASSERT_EQ(shown.size(), route.size());
    for (std::size_t i = 0; i < route.size(); ++i) {
        EXPECT_EQ(shown[i].distance, route[i].distance);
        EXPECT_EQ(shown[i].elevation, route[i].elevation);
    }
    EXPECT_EQ(head, profile::HeadHoldup::noSlip);
    EXPECT_EQ(methods, 6);
}

}  // namespace
}  // namespace corvane::app
