// The line profile window with the real field libraries: the results table
// holds the core's numbers in the unit of the pressure field, a route typed
// wrong names the row and keeps the text, spreadsheet rows paste into the
// route, routes open and save through the dialogs, and no save replaces a
// file without asking.

#include "profile/profilewindow.h"

#include <fstream>
#include <sstream>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "profile/profileplot.h"
#include "tests/support/scripteddialogs.h"
#include "units/unitconvert.h"

namespace corvane::profile {
namespace {

using engine::CaseInputs;

// Gas and condensate in an 8 in pipe at 40 bar(g) (data/examples/gas-condensate.json).
constexpr CaseInputs kGasCondensate{12.0,   293.15, 4.0e6,  101325.0, 750.0, 0.0005, 0.02,
                                    0.2027, 0.0082, 4.6e-5, 0.0,      35.0,  1.2e-5, 0.7};

// data/examples/hilly-route.csv, its first five points.
const std::vector<RoutePoint> kHills{{0, 0}, {500, 15}, {1000, 32}, {1500, 20}, {2000, 5}};

std::vector<std::pair<double, double>> Pairs(const std::vector<RoutePoint> &route)
{
    std::vector<std::pair<double, double>> pairs;
    for (const RoutePoint &p : route)
        pairs.emplace_back(p.distance, p.elevation);
    return pairs;
}

class ProfileWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProfileStart start;
        start.line = kGasCondensate;
        start.pressureUnit = QStringLiteral("bar");
        start.setup.route = kHills;
        QString error;
        window = ProfileWindow::create(factory, start, dialogs, nullptr, &error);
        ASSERT_TRUE(window) << error.toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        for (const QString &text : dialogs.unexpected)
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
    }

    template <class T> T *find(const char *name) { return window->findChild<T *>(QLatin1String(name)); }

    // Types into a cell of the route table as a user does: select, type, Enter.
    void typeCell(int row, int column, const QString &text)
    {
        QTableView *table = window->routeTable();
        const QModelIndex at = table->model()->index(row, column);
        table->setFocus(Qt::MouseFocusReason);
        table->setCurrentIndex(at);
        table->edit(at);
        auto *editor = table->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits and closes its editor in a queued call.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString cell(int row, int column)
    {
        return window->routeModel().index(row, column).data(Qt::DisplayRole).toString();
    }

    // Every number of the results table is the core's, in the unit shown.
    void expectTheCoresNumbers(const std::vector<RoutePoint> &route, const ProfileOptions &options)
    {
        const LineProfile core = CalculateProfile(kGasCondensate, route, options);
        const ProfileResultsModel &model = window->resultsModel();
        const std::string unit = model.units().pressure.toStdString();
        ASSERT_EQ(model.rowCount(), int(core.methods.size()));
        for (int r = 0; r < model.rowCount(); ++r) {
            const MethodProfile &m = core.methods[std::size_t(r)];
            SCOPED_TRACE(r);
            const auto shown = [&](std::optional<double> pa) -> std::optional<double> {
                if (!pa)
                    return std::nullopt;
                return units::UnitConvert(unit, *pa, "D");
            };
            EXPECT_EQ(model.number(r, ProfileResultsModel::InletPressure), shown(m.inletGaugePressure));
            EXPECT_EQ(model.number(r, ProfileResultsModel::OutletPressure), shown(m.outletGaugePressure));
            EXPECT_EQ(model.number(r, ProfileResultsModel::FrictionDrop), shown(m.frictionDrop));
            EXPECT_EQ(model.number(r, ProfileResultsModel::ElevationDrop), shown(m.elevationDrop));
            EXPECT_EQ(model.number(r, ProfileResultsModel::AccelerationDrop), shown(m.accelerationDrop));
            EXPECT_EQ(model.number(r, ProfileResultsModel::MaxErosionalRatio), m.maxErosionalRatio);
            EXPECT_EQ(model.number(r, ProfileResultsModel::MaxChokeRatio), m.maxChokeRatio);
            EXPECT_EQ(model.index(r, ProfileResultsModel::Stopped).data().toString(),
                      m.failedAt ? QString::fromStdString(StopText(
                                       m, DistanceText(*m.failedAt, model.units().distance).toStdString()))
                                 : QString());
            EXPECT_EQ(window->plot()->profile().methods.at(std::size_t(r)).points.size(), m.points.size());
        }
    }

    ui::testing::ScriptedDialogs dialogs;
    fields::FieldFactory factory{QCoreApplication::applicationDirPath()};
    std::unique_ptr<ProfileWindow> window;
    QTemporaryDir dir;
};

TEST_F(ProfileWindowTest, ResultsAreTheCoresNumbersInTheUnitOfThePressureField)
{
    EXPECT_EQ(window->outletPressureField().property(fields::kMagVal).toString(), QStringLiteral("bar"));
    EXPECT_TRUE(window->problem().isEmpty()) << window->problem().toStdString();
    expectTheCoresNumbers(kHills, {});
    EXPECT_EQ(window->resultsModel().headerData(ProfileResultsModel::OutletPressure, Qt::Horizontal,
                                                Qt::DisplayRole),
              QStringLiteral("Outlet\n(bar gauge)"));
    // The route's length and rise in their fields.
    EXPECT_EQ(window->lengthField().property(fields::kValorSI).toDouble(), 2000.0);
    EXPECT_EQ(window->riseField().property(fields::kValorSI).toDouble(), 5.0);

    // Without acceleration and with each method's own head, then backward
    // from an outlet pressure typed in psi.
    find<QComboBox>("Acceleration")->setCurrentIndex(2);
    find<QComboBox>("HeadHoldup")->setCurrentIndex(5);
    ProfileOptions options;
    options.model.acceleration = Acceleration::none;
    options.model.headHoldup = HeadHoldup::own;
    expectTheCoresNumbers(kHills, options);

    ASSERT_TRUE(window->outletPressureField().setProperty(fields::kMagVal, QStringLiteral("psi")).ok());
    QLineEdit *box = window->outletPressureField().widget()->findChild<QLineEdit *>(QStringLiteral("Texto"));
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("500"));
    find<QRadioButton>("ToOutlet")->setFocus(Qt::MouseFocusReason);
    find<QRadioButton>("ToOutlet")->click();
    QCoreApplication::processEvents();  // the unit check runs after the input
    options.outletGaugePressure = units::UnitConvert("psi", 500, "A");
    EXPECT_EQ(window->options().outletGaugePressure, options.outletGaugePressure);
    expectTheCoresNumbers(kHills, options);
}

TEST_F(ProfileWindowTest, ARouteTypedWrongNamesTheRowKeepsTheTextAndClearsTheResults)
{
    typeCell(2, 1, QStringLiteral("32,5"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("32,5"));
    EXPECT_EQ(window->problem(),
              QStringLiteral("Row 3: The elevation \"32,5\" is not a number (use a point: 32.5)."));
    EXPECT_TRUE(find<QLabel>("Problem")->isVisible());
    EXPECT_EQ(window->resultsModel().rowCount(), 0);
    EXPECT_TRUE(window->plot()->profile().methods.empty());
    EXPECT_TRUE(std::isnan(window->lengthField().property(fields::kValorSI).toDouble()));
    // Nothing to copy or save but the typed route, which cannot be saved either.
    for (const char *name :
         {"CopyResults", "SaveResults", "CopyProfiles", "SaveProfiles", "SavePicture", "SaveRoute"})
        EXPECT_FALSE(find<QPushButton>(name)->isEnabled()) << name;

    // Closed and opened again, the window shows the route as it was typed.
    const ProfileSetup kept = window->setup();
    ProfileStart again;
    again.line = kGasCondensate;
    again.setup = kept;
    QString error;
    const auto reopened = ProfileWindow::create(factory, again, dialogs, nullptr, &error);
    ASSERT_TRUE(reopened) << error.toStdString();
    EXPECT_EQ(reopened->routeModel().index(2, 1).data().toString(), QStringLiteral("32,5"));
    EXPECT_EQ(reopened->problem(), window->problem());

    // A distance that goes back names its row too.
    typeCell(2, 1, QStringLiteral("32.5"));
    typeCell(3, 0, QStringLiteral("900"));
    EXPECT_TRUE(window->problem().startsWith(QStringLiteral("Row 4: The distance 900 m must be beyond")))
        << window->problem().toStdString();
    EXPECT_EQ(window->resultsModel().rowCount(), 0);

    typeCell(3, 0, QStringLiteral("1500"));
    EXPECT_TRUE(window->problem().isEmpty());
    for (const char *name :
         {"CopyResults", "SaveResults", "CopyProfiles", "SaveProfiles", "SavePicture", "SaveRoute"})
        EXPECT_TRUE(find<QPushButton>(name)->isEnabled()) << name;
    std::vector<RoutePoint> fixed = kHills;
    fixed[2].elevation = 32.5;
    expectTheCoresNumbers(fixed, {});
}

TEST_F(ProfileWindowTest, SpreadsheetRowsPasteIntoTheRouteInItsUnits)
{
    // The distance column in km.
    ASSERT_TRUE(window->lengthField().setProperty(fields::kMagVal, QStringLiteral("km")).ok());
    QTest::mouseClick(window->routeTable()->viewport(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(1, 0), QStringLiteral("0.5"));

    QApplication::clipboard()->setText(QStringLiteral("distance\televation\n2.5\t-10\n3\t0\n"));
    QTableView *table = window->routeTable();
    table->setFocus(Qt::MouseFocusReason);
    table->setCurrentIndex(QModelIndex());  // no cell: below the last row
    QTest::keySequence(table, QKeySequence::Paste);
    ASSERT_EQ(window->routeModel().rowCount(), 7);
    EXPECT_EQ(cell(5, 0), QStringLiteral("2.5"));
    std::vector<RoutePoint> route = kHills;
    route.push_back({2500, -10});
    route.push_back({3000, 0});
    expectTheCoresNumbers(route, {});
}

TEST_F(ProfileWindowTest, RoutesOpenAndSaveThroughTheDialogs)
{
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("route.csv"));
    dialogs.fileAnswers = {saved};
    find<QPushButton>("SaveRoute")->click();
    ASSERT_TRUE(dialogs.messages.empty());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), RouteCsvText(kHills));

    // A damaged file is refused with its line and reason; the table keeps its rows.
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    std::ofstream(bad.toStdString()) << "distance,elevation\n0,0\n100,x\n";
    window->routeModel().setRoute({{0, 0}, {700, 3}});
    dialogs.fileAnswers = {bad};
    find<QPushButton>("OpenRoute")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(
        dialogs.messages[0].text.contains(QStringLiteral("Line 3 (point 2): the elevation is not a number.")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(Pairs(window->routeModel().route().points), Pairs({{0, 0}, {700, 3}}));

    dialogs.fileAnswers = {saved};
    find<QPushButton>("OpenRoute")->click();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(Pairs(window->routeModel().route().points), Pairs(kHills));
    expectTheCoresNumbers(kHills, {});

    // A wrong route is not saved: its button is disabled, and the window
    // says why.
    typeCell(1, 0, QStringLiteral("oops"));
    EXPECT_FALSE(find<QPushButton>("SaveRoute")->isEnabled());
    EXPECT_TRUE(window->problem().contains(QStringLiteral("Row 2"))) << window->problem().toStdString();
}

// Each save: declining the question leaves the old file as it was and brings
// the dialog back; "Replace" writes the new one.
TEST_F(ProfileWindowTest, EverySaveAsksBeforeReplacingAFile)
{
    const std::vector<std::pair<const char *, const char *>> saves{{"SaveRoute", "route.csv"},
                                                                   {"SaveResults", "results.csv"},
                                                                   {"SaveProfiles", "profiles.csv"},
                                                                   {"SavePicture", "profile.png"},
                                                                   {"SavePicture", "profile.svg"}};
    for (const auto &[button, name] : saves) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        dialogs.fileAnswers = {path, std::nullopt};
        dialogs.answers = {ui::Answer::Cancel};
        find<QPushButton>(button)->click();
        ASSERT_TRUE(dialogs.answers.empty());
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old"));
        kept.close();

        dialogs.fileAnswers = {path};
        dialogs.answers = {ui::Answer::Replace};
        find<QPushButton>(button)->click();
        QFile replaced(path);
        ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
        const QByteArray bytes = replaced.readAll();
        EXPECT_NE(bytes, QByteArray("old"));
        if (QString::fromLatin1(name).endsWith(QLatin1String(".png"))) {
            EXPECT_TRUE(bytes.startsWith("\x89PNG"));
        } else if (QString::fromLatin1(name).endsWith(QLatin1String(".svg"))) {
            EXPECT_TRUE(bytes.contains("<svg"));
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.questions.size(), saves.size() * 2);
}

// A calibration handed over by Compare with Measurements: the window marches
// with its multipliers and says so; under another head holdup it says it is
// not applied and marches the methods as published.
TEST_F(ProfileWindowTest, MarchesWithAHandedOverCalibrationAndSaysSo)
{
    Calibration calibration;
    calibration.data = "field.csv";
    calibration.methods[4] = MethodCalibration{{1.2, 0.8}, true};
    ProfileStart start;
    start.line = kGasCondensate;
    start.setup.route = kHills;
    start.calibration = calibration;
    QString error;
    window = ProfileWindow::create(factory, start, dialogs, nullptr, &error);
    ASSERT_TRUE(window) << error.toStdString();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto *label = find<QLabel>("Calibration");
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Calibrated from field.csv: each method's friction and head "
                                            "multipliers fitted there are applied."));
    ProfileOptions options;
    options.multipliers[4] = {1.2, 0.8};
    EXPECT_EQ(window->options().multipliers[4].friction, 1.2);
    expectTheCoresNumbers(kHills, options);

    // The results give the outlet pressures marched as published beside the
    // calibrated ones, and each method's multipliers headed with the file,
    // also as copied and saved; so do the profiles' points.
    const ProfileResultsModel &results = window->resultsModel();
    ASSERT_EQ(results.columnCount(), int(ProfileResultsModel::CalibratedColumnCount));
    const LineProfile published = CalculateProfile(kGasCondensate, kHills, {});
    const std::string unit = results.units().pressure.toStdString();
    for (int row = 0; row < results.rowCount(); ++row) {
        const std::size_t m = std::size_t(row);
        EXPECT_EQ(*results.number(row, ProfileResultsModel::UncalibratedEnd),
                  units::UnitConvert(unit, *published.methods[m].outletGaugePressure, "D"));
        EXPECT_EQ(*results.number(row, ProfileResultsModel::FrictionMultiplier), m == 4 ? 1.2 : 1.0);
        EXPECT_EQ(*results.number(row, ProfileResultsModel::HeadMultiplier), m == 4 ? 0.8 : 1.0);
    }
    EXPECT_NE(results.number(4, ProfileResultsModel::OutletPressure),
              results.number(4, ProfileResultsModel::UncalibratedEnd));
    const QString header = results.text(TextForm::Csv).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(
        header.endsWith(QStringLiteral(",Outlet uncalibrated (%1 gauge),c_F (field.csv),c_H (field.csv)")
                            .arg(results.units().pressure)))
        << header.toStdString();
    const QString points =
        ProfilePointsText(results.profile(), results.units(), TextForm::Csv, results.calibration());
    EXPECT_TRUE(
        points.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(",c_F (field.csv),c_H (field.csv)")));

    find<QComboBox>("HeadHoldup")->setCurrentIndex(1);
    EXPECT_EQ(label->text(),
              QStringLiteral("The calibration from field.csv is not applied: the calibration was "
                             "fitted with the head holdup beggs-brill, not no-slip."));
    EXPECT_EQ(window->options().multipliers[4].friction, 1.0);
    EXPECT_EQ(window->resultsModel().columnCount(), int(ProfileResultsModel::ColumnCount));
}

}  // namespace
}  // namespace corvane::profile
