// The main window as a user meets it: start-up state, typing a line in
// non-SI units, Calculate, and its failure message.

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/calculationfailure.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "engine/calculatecase.h"
#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/currentdirguard.h"
#include "units/unitconvert.h"

namespace corvane::app {
namespace {

using MainWindowTest = testing::MainWindowFixture;

TEST_F(MainWindowTest, StartsEmptyWithTheDesignUnits)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane Flow Pressure Drop"));
    EXPECT_EQ(window->centralWidget()->size(), QSize(9960 / 15, 5805 / 15));  // twips to pixels
    EXPECT_EQ(window->findChild<QComboBox *>(QStringLiteral("Nombre"))->count(), 0);
    EXPECT_FALSE(window->bakerPoint());
    EXPECT_FALSE(window->govierPoint());

    for (int i = 0; i < kInputFieldCount; ++i)
        EXPECT_EQ(si(window->inputField(i)), i == 1 ? 273.15 : 0.0) << "QuantBox1(" << i << ")";
    for (int i = 0; i < kResultFieldCount; ++i)
        EXPECT_EQ(si(window->resultField(i)), 0.0) << "QuantBar1(" << i << ")";

    // clang-format off
    const struct { bool input; int index; const char *unit; bool unitBoxShown; } expected[] = {
        {true, 0, "kg/h", true},        {true, 1, "°F", true},           {true, 2, "kgf/cm2", true},
        {true, 3, "kgf/cm2", true},     {true, 4, "kg/m3", true},        {true, 5, "cp", true},
        {true, 6, "N/m", true},         {true, 7, "in", true},           {true, 8, "in", true},
        {true, 9, "mm", true},          {true, 10, "m", false},          {true, 11, "kg/m3", true},
        {true, 12, "cp", true},         {true, 13, "m", false},
        {false, 0, "kgf/cm2/km", true}, {false, 5, "kgf/cm2/km", true},  {false, 6, "m", false},
        {false, 10, "m", false},        {false, 11, "kg/m3", true},      {false, 14, "kg/m3", true},
    };
    // clang-format on
    for (const auto &row : expected) {
        SCOPED_TRACE(std::string(row.input ? "QuantBox1(" : "QuantBar1(") + std::to_string(row.index) + ")");
        fields::Field &field = row.input ? window->inputField(row.index) : window->resultField(row.index);
        EXPECT_EQ(field.property(fields::kMagVal).toString(), QString::fromUtf8(row.unit));
        EXPECT_EQ(field.property(fields::kNoAdimen).toBool(), row.unitBoxShown);
    }
    // The temperature opens at 273.15 K shown in degrees Fahrenheit.
    EXPECT_EQ(valueBox(window->inputField(1))->text(), QStringLiteral("32.0"));
}

TEST_F(MainWindowTest, CalculateMatchesTheEngineOnALineTypedInDesignUnits)
{
    enterAirWaterLine();
    selectUnit(1, QStringLiteral("°C"));
    enter(1, QStringLiteral("25"));

    EXPECT_DOUBLE_EQ(si(window->inputField(0)), 20000 * 0.000277777777777778);
    EXPECT_DOUBLE_EQ(si(window->inputField(1)), 298.15);
    EXPECT_DOUBLE_EQ(si(window->inputField(7)), 3.068 * 0.0254);

    calculate();
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text.toStdString();

    const engine::CaseResults expected = engine::CalculateCase(inputsOnScreen());
    ASSERT_FALSE(expected.failed());
    const std::optional<double> engine::CaseResults::*byBar[kResultFieldCount] = {
        &engine::CaseResults::dpVdiHorizontal,
        &engine::CaseResults::dpVdiVertical,
        &engine::CaseResults::dpDuklerNoSlip,
        &engine::CaseResults::dpDuklerConstantSlip,
        &engine::CaseResults::dpBeggsBrill,
        &engine::CaseResults::dpLockhartMartinelli,
        &engine::CaseResults::holdupLockhartMartinelli,
        &engine::CaseResults::holdupHughmark,
        &engine::CaseResults::holdupEaton,
        &engine::CaseResults::holdupBeggsBrill,
        &engine::CaseResults::noSlipLiquidFraction,
        &engine::CaseResults::densityLockhartMartinelli,
        &engine::CaseResults::densityHughmark,
        &engine::CaseResults::densityEaton,
        &engine::CaseResults::densityBeggsBrill,
    };
    for (int i = 0; i < kResultFieldCount; ++i) {
        const double scale = (i >= 6 && i <= 10) ? 100.0 : 1.0;
        EXPECT_EQ(si(window->resultField(i)), *(expected.*byBar[i]) * scale) << "QuantBar1(" << i << ")";
    }
    EXPECT_EQ(caption("Label18"), QString::fromStdString(*expected.patternBaker));
    EXPECT_EQ(caption("Label20"), QString::fromStdString(*expected.patternTaitelDukler));
    EXPECT_EQ(caption("Label19"), QString::fromStdString(*expected.patternGovier));
    ASSERT_TRUE(window->bakerPoint());
    EXPECT_EQ(window->bakerPoint()->x, expected.bakerPoint->x);
    ASSERT_TRUE(window->govierPoint());
    EXPECT_EQ(window->govierPoint()->y, expected.govierPoint->y);
    EXPECT_DOUBLE_EQ(window->storedWallThickness(), 0.216 * 0.0254);

    // A result is shown in the unit its field selects, with its pattern's decimals.
    const double gradient = *expected.dpDuklerNoSlip;
    const double shown = units::UnitConvert("kgf/cm2/km", gradient, "D");
    EXPECT_EQ(valueBox(window->resultField(2))->text(), QString::number(shown, 'f', 3));
}

TEST_F(MainWindowTest, CalculateCommitsTextStillBeingTyped)
{
    enterAirWaterLine();
    QLineEdit *flow = valueBox(window->inputField(0));
    flow->setFocus(Qt::MouseFocusReason);
    flow->selectAll();
    QTest::keyClicks(flow, QStringLiteral("36000"));
    calculate();  // a click that does not take the focus, like a keyboard shortcut
    EXPECT_DOUBLE_EQ(si(window->inputField(0)), 36000 * 0.000277777777777778);
    EXPECT_EQ(si(window->resultField(10)),
              *engine::CalculateCase(inputsOnScreen()).noSlipLiquidFraction * 100.0);
}

TEST_F(MainWindowTest, FailedCalculateShowsOnlyWhatItReached)
{
    enterAirWaterLine();
    calculate();
    ASSERT_TRUE(dialogs.messages.empty());
    ASSERT_TRUE(window->bakerPoint());

    // No gas: Hughmark gives 100 % liquid, then Eaton divides by the gas
    // velocity and the calculation stops.
    enter(13, QStringLiteral("0"));
    calculate();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Corvane Flow Pressure Drop"));
    EXPECT_EQ(
        dialogs.messages[0].text,
        QStringLiteral("Please, enter the correct data\rEaton holdup could not be computed from Flow, "
                       "Pressure (g), Atm. Pressure, Liquid Density, Liquid Viscosity, Surface tension, "
                       "Int. Diameter, Gas Density, Mass Fraction."));
    EXPECT_EQ(si(window->resultField(7)), 100.0);                       // Hughmark holdup, per cent
    EXPECT_EQ(si(window->resultField(12)), si(window->inputField(4)));  // its density is the liquid's
    EXPECT_EQ(valueBox(window->resultField(7))->text(), QStringLiteral("100.000"));
    // Nothing of the previous case stays on screen: what this calculation
    // did not reach is empty.
    for (int i = 0; i < kResultFieldCount; ++i) {
        if (i == 7 || i == 12)
            continue;
        SCOPED_TRACE(i);
        EXPECT_TRUE(std::isnan(si(window->resultField(i))));
        EXPECT_EQ(valueBox(window->resultField(i))->text(), QString());
    }
    for (const char *label : {"Label18", "Label19", "Label20"})
        EXPECT_EQ(caption(label), QString()) << label;
    EXPECT_FALSE(window->bakerPoint());
    EXPECT_FALSE(window->govierPoint());

    // A good case fills everything again.
    enter(13, QStringLiteral("0.05"));
    calculate();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(std::isnan(si(window->resultField(0))));
    EXPECT_FALSE(caption("Label19").isEmpty());
    EXPECT_TRUE(window->govierPoint());
}

// Each step's list of inputs is complete: changing an input the list leaves
// out changes nothing that step computes.
TEST(CalculationFailureTest, EveryStepNamesTheInputsItDependsOn)
{
    engine::CaseInputs base;
    base.massFlow = 2.0;
    base.temperature = 293.15;
    base.gaugePressure = 500000;
    base.atmosphericPressure = 101325;
    base.liquidDensity = 998;
    base.liquidViscosity = 0.001;
    base.surfaceTension = 0.072;
    base.innerDiameter = 0.0779;
    base.wallThickness = 0.0055;
    base.roughness = 4.6e-5;
    base.inclination = 5;
    base.gasDensity = 7.0;
    base.gasViscosity = 1.8e-5;
    base.gasMassFraction = 0.03;
    const engine::CaseResults before = engine::CalculateCase(base);
    ASSERT_FALSE(before.failedStep);

    // What each step computes, as text to compare.
    const auto stepOutputs = [](const engine::CaseResults &r, int step) {
        std::string text;
        for (const engine::ResultField f : engine::stepWrites(step)) {
            if (f == engine::ResultField::bakerPoint)
                text += std::to_string(r.bakerPoint->x) + " " + std::to_string(r.bakerPoint->y);
            else if (f == engine::ResultField::govierPoint)
                text += std::to_string(r.govierPoint->x) + " " + std::to_string(r.govierPoint->y);
            else if (engine::quantBarIndex(f) < 0)
                text += *engine::patternResult(r, f);
            else
                text += std::to_string(*engine::numericResult(r, f));
            text += ";";
        }
        return text;
    };
    for (int step = 2; step <= engine::kStepCount; ++step) {
        const StepInputs &described = calculationSteps()[std::size_t(step - 1)];
        for (std::size_t i = 0; i < engine::kInputFields.size(); ++i) {
            if (described.uses[i])
                continue;
            SCOPED_TRACE(std::string(described.method) + " and " + std::string(engine::kInputFields[i].name));
            engine::CaseInputs changed = base;
            changed.*engine::kInputFields[i].member *= 1.37;
            const engine::CaseResults after = engine::CalculateCase(changed);
            ASSERT_FALSE(after.failedStep);
            EXPECT_EQ(stepOutputs(after, step), stepOutputs(before, step));
        }
    }
    EXPECT_EQ(calculationFailureDetail(0), QString());
    EXPECT_EQ(calculationFailureDetail(15), QString());
}

TEST_F(MainWindowTest, AboutIsModalAndExitCloses)
{
    window->Abban_Click();
    ASSERT_EQ(dialogs.modalWindows.size(), 1u);
    EXPECT_EQ(dialogs.modalWindows[0], QStringLiteral("frmAbout"));
    window->ExitT_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
}

// A start-up check of the reference database in a directory that is both the
// current directory and the program's.
struct StartupCase {
    const char *name;
    const char *databaseBytes;   // written as "Dbase_01.mdb"; null: no file
    const char *mustContain[2];  // parts of the message; "{dir}" is the directory
};

class StartupTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupTest, ReportsTheDatabase)
{
    const StartupCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (c.databaseBytes) {
        QFile file(dir.filePath(QStringLiteral("Dbase_01.mdb")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.databaseBytes);
        file.close();
    }
    corvane::testing::CurrentDirGuard guard;
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QString error;
    const QString found = findReferenceDatabase(dir.path(), &error);
    EXPECT_TRUE(found.isEmpty());
    for (const char *part : c.mustContain) {
        const QString expected = QString::fromUtf8(part).replace(QStringLiteral("{dir}"), dir.path());
        EXPECT_TRUE(error.contains(expected)) << expected.toStdString() << " in " << error.toStdString();
    }
    // The current directory is the program's: that place is named once.
    EXPECT_LE(error.count(dir.path()), 1) << error.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Database, StartupTest, ::testing::Values(
    StartupCase{"Missing", nullptr, {"Dbase_01.mdb", "{dir}"}},
    StartupCase{"Damaged",
                "this is not a database, only some text long enough to look like a header......",
                {"Dbase_01.mdb", "cannot be read"}}
), [](const ::testing::TestParamInfo<StartupCase> &info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace corvane::app
