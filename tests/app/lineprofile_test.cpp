// "Tools" > "Line Profile…" on the main window: the window opens modally on
// the line the main window holds (typed text committed first), with the
// outlet pressure in the unit of the line's pressure field, and closing it
// changes nothing on the main window.

#include <functional>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "fields/fieldproperties.h"
#include "matching/matchingwindow.h"
#include "profile/profilewindow.h"
#include "profile/savedsetups.h"
#include "tests/app/mainwindowfixture.h"

namespace corvane::app {
namespace {

class LineProfileTest : public testing::LineCommandsFixture {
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

// A line's route is saved with the project, beside its file, and read back
// when the project is opened; a changed route is an unsaved change, and
// merely looking at the window is none.
TEST_F(LineProfileTest, RoutesAreSavedWithTheProjectAndOpenedWithIt)
{
    enterAirWaterLine();
    defineLine(QStringLiteral("Riser"));
    defineLine(QStringLiteral("Header"));
    const QString project = path("plant.cvn");
    dialogs.fileAnswers.push_back(project);
    window->SaveasT_Click();
    ASSERT_FALSE(window->hasUnsavedChanges());
    const QString routes = path("plant.routes.json");
    EXPECT_FALSE(QFile::exists(routes)) << "no route set up, no file";

    openProfile([](profile::ProfileWindow &) {});
    EXPECT_FALSE(window->hasUnsavedChanges()) << "looking changes nothing";

    const std::vector<profile::RoutePoint> route{{0, 0}, {250, 3}, {700, -4}};
    openProfile([&](profile::ProfileWindow &w) {
        w.routeModel().setRoute(route);
        w.findChild<QComboBox *>(QStringLiteral("Acceleration"))->setCurrentIndex(2);
    });
    EXPECT_TRUE(window->hasUnsavedChanges());
    window->SaveT_Click();
    EXPECT_FALSE(window->hasUnsavedChanges());
    const profile::SavedSetupsRead saved = profile::DecodeSavedSetups(bytesOf(routes).toStdString());
    ASSERT_EQ(saved.problem, "");
    ASSERT_EQ(saved.setups.size(), 1u);
    EXPECT_EQ(saved.setups[0].line, "Header");
    EXPECT_EQ(saved.setups[0].acceleration, profile::Acceleration::none);

    window->NewT_Click();
    window->openProject(project);
    EXPECT_TRUE(dialogs.messages.empty()) << lastMessage().toStdString();
    pick(1);  // "Header"
    std::vector<profile::RoutePoint> shown;
    profile::Acceleration acceleration{};
    openProfile([&](profile::ProfileWindow &w) {
        shown = w.routeModel().route().points;
        acceleration = w.options().model.acceleration;
    });
    ASSERT_EQ(shown.size(), route.size());
    for (std::size_t i = 0; i < route.size(); ++i)
        EXPECT_EQ(shown[i].elevation, route[i].elevation);
    EXPECT_EQ(acceleration, profile::Acceleration::none);
    EXPECT_FALSE(window->hasUnsavedChanges());
}

// A routes file that does not read is reported, the lines open all the same,
// and a save without routes leaves the file as it was.
TEST_F(LineProfileTest, AnUnreadableRoutesFileIsReportedAndKept)
{
    enterAirWaterLine();
    defineLine(QStringLiteral("Riser"));
    const QString project = path("plant.cvn");
    dialogs.fileAnswers.push_back(project);
    window->SaveasT_Click();
    const QString routes = path("plant.routes.json");
    writeFile(routes, QByteArrayLiteral("{\"format\": \"corvane line routes\", \"version\": 7}"));

    window->openProject(project);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(
        lastMessage().startsWith(QStringLiteral("The Line Profile routes beside the project were not read.")))
        << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("format version 7"))) << lastMessage().toStdString();
    EXPECT_EQ(nombre()->count(), 1);
    pick(0);
    enter(2, QStringLiteral("7"));  // a changed line, to save
    defineLine(QStringLiteral("Riser"));
    window->SaveT_Click();
    EXPECT_EQ(bytesOf(routes), QByteArrayLiteral("{\"format\": \"corvane line routes\", \"version\": 7}"));
}

// "Use in Line Profile" of Compare with Measurements' Calibrate display:
// every Line Profile opened afterwards has the calibration.
TEST_F(LineProfileTest, GetsTheCalibrationCompareWithMeasurementsHandsOver)
{
    enterAirWaterLine();
    dialogs.onModal = [](QDialog &dialog) {
        if (auto *matching = qobject_cast<matching::MatchingWindow *>(&dialog)) {
            EXPECT_TRUE(matching->openFile(
                QStringLiteral(CORVANE_SOURCE_DIR "/data/examples/matching-synthetic.csv")));
            matching->Calibrate_Click();
            return int(QDialog::Rejected);
        }
        return int(dialog.objectName() == QLatin1String("CalibrationDialog") ? QDialog::Accepted
                                                                             : QDialog::Rejected);
    };
    window->findChild<QAction *>(QStringLiteral("CompareMeasurements"))->trigger();
    EXPECT_EQ(dialogs.modalWindows, (std::vector<QString>{QStringLiteral("CompareMeasurements"),
                                                          QStringLiteral("CalibrationDialog")}));

    std::optional<profile::Calibration> calibration;
    openProfile([&](profile::ProfileWindow &w) { calibration = w.start().calibration; });
    ASSERT_TRUE(calibration);
    EXPECT_EQ(calibration->data, "matching-synthetic.csv");
    EXPECT_GT(calibration->points, 0u);
    EXPECT_TRUE(dialogs.messages.empty());

    // It is the project's: an unsaved change, saved beside the project
    // (with no route set up), and back when the project is opened again;
    // a new project has none.
    EXPECT_TRUE(window->hasUnsavedChanges());
    defineLine(QStringLiteral("Riser"));
    const QString project = path("plant.cvn");
    dialogs.fileAnswers.push_back(project);
    window->SaveasT_Click();
    EXPECT_FALSE(window->hasUnsavedChanges());
    const profile::SavedSetupsRead saved =
        profile::DecodeSavedSetups(bytesOf(path("plant.routes.json")).toStdString());
    ASSERT_EQ(saved.problem, "");
    EXPECT_TRUE(saved.setups.empty());
    ASSERT_TRUE(saved.calibration);
    EXPECT_EQ(profile::CalibrationText(*saved.calibration), profile::CalibrationText(*calibration));

    window->NewT_Click();
    std::optional<profile::Calibration> none;
    openProfile([&](profile::ProfileWindow &w) { none = w.start().calibration; });
    EXPECT_FALSE(none);
    window->openProject(project);
    EXPECT_FALSE(window->hasUnsavedChanges());
    std::optional<profile::Calibration> reopened;
    openProfile([&](profile::ProfileWindow &w) { reopened = w.start().calibration; });
    ASSERT_TRUE(reopened);
    EXPECT_EQ(profile::CalibrationText(*reopened), profile::CalibrationText(*calibration));
    EXPECT_TRUE(dialogs.messages.empty()) << lastMessage().toStdString();
}

}  // namespace
}  // namespace corvane::app
