#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "engine/derivedflow.h"

namespace corvane::engine {
namespace {

TEST(DerivedFlow, HandComputedQuantities)
{
    CaseInputs in;
    in.massFlow = 3;  // kg/s: 1 kg/s of gas, 2 kg/s of liquid
    in.gasMassFraction = 1.0 / 3;
    in.liquidDensity = 1000;
    in.gasDensity = 1;
    in.innerDiameter = 2;
    in.roughness = 2 * 0.001;  // eps / D = 0.001
    const auto flow = ComputeDerivedFlow(in);
    ASSERT_TRUE(flow.has_value());
    // The area uses the 15-digit pi, not the full double: pi D^2 / 4 with D = 2.
    EXPECT_EQ(flow->area, 3.14159265358979);
    EXPECT_NE(flow->area, std::acos(-1.0));
    EXPECT_NEAR(flow->liquidVolumeFlow, 0.002, 1e-17);
    EXPECT_NEAR(flow->gasVolumeFlow, 1, 1e-15);
    EXPECT_NEAR(flow->noSlipLiquidFraction, 0.002 / 1.002, 1e-16);
    EXPECT_NEAR(flow->noSlipGasFraction, 1 / 1.002, 1e-15);
    EXPECT_NEAR(flow->mixtureVelocity, 1.002 / 3.14159265358979, 1e-15);
    EXPECT_NEAR(flow->totalMassFlux, 3 / 3.14159265358979, 1e-15);
    // Kr = (1 + 51 (eps/D)^0.8)^0.5
    EXPECT_NEAR(flow->roughnessFactor, std::sqrt(1 + 51 * std::pow(0.001, 0.8)), 1e-15);
    const double vm = 1.002 / 3.14159265358979;
    EXPECT_NEAR(flow->froude, vm * vm / 2 / 9.80665, 1e-16);
}

struct ReferenceCase {
    const char *name;
    CaseInputs inputs;
    std::array<double, kNumericResultCount> expected;  // in ResultField order
    const char *baker;
    const char *taitelDukler;
    const char *govier;
    MapPoint bakerPoint;
    MapPoint govierPoint;
};

void PrintTo(const ReferenceCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReferenceCases : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceCases, EveryResultMatches)
{
    const ReferenceCase &c = GetParam();
    const CaseResults r = CalculateCase(c.inputs);
    ASSERT_FALSE(r.failed());
    EXPECT_FALSE(r.failedStep.has_value());
    for (int i = 0; i < kNumericResultCount; ++i) {
        const auto field = static_cast<ResultField>(i);
        SCOPED_TRACE(std::string(resultFieldName(field)));
        const auto &value = numericResult(r, field);
        ASSERT_TRUE(value.has_value());
        // The reference evaluates the polynomials expanded, the engine nested.
        EXPECT_NEAR(*value, c.expected[i], 1e-13 * std::fabs(c.expected[i]));
    }
    EXPECT_EQ(r.patternBaker, c.baker);
    EXPECT_EQ(r.patternTaitelDukler, c.taitelDukler);
    EXPECT_EQ(r.patternGovier, c.govier);
    ASSERT_TRUE(r.bakerPoint && r.govierPoint);
    EXPECT_NEAR(r.bakerPoint->x, c.bakerPoint.x, 1e-13 * c.bakerPoint.x);
    EXPECT_NEAR(r.bakerPoint->y, c.bakerPoint.y, 1e-13 * c.bakerPoint.y);
    EXPECT_NEAR(r.govierPoint->x, c.govierPoint.x, 1e-13 * c.govierPoint.x);
    EXPECT_NEAR(r.govierPoint->y, c.govierPoint.y, 1e-13 * c.govierPoint.y);
}

// Expected values: tests/engine/reference_calc.py, an independent python3
// transcription of the calculation. Inputs in CaseInputs order; results in
// ResultField order (six gradients, five fractions, four densities).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, ReferenceCases, ::testing::Values(
    ReferenceCase{"air-water",
        {2.0, 293.15, 500000.0, 101325.0, 998.0, 0.001, 0.072, 0.0779, 0.0055, 4.6e-05, 0.0, 7.0, 1.8e-05, 0.03},
        {78.76535281989216, 156.68250899285118, 102.89644654358963, 145.1545343985292, 150.4826921497049, 163.62579580144228,
         0.3576756905882804, 0.3448018543464706, 0.3281907302532609, 0.3316147817572504, 0.18486251020963787,
         361.4566093729859, 348.6986376573524, 332.23701368098153, 335.6302487214351},
        "Slug", "Intermitent", "Plug",
        {79.20345924560633, 5.2175039442059}, {4.409425625920472, 0.4078555645315554}},
    ReferenceCase{"air-water uphill 10 deg",
        {2.0, 293.15, 500000.0, 101325.0, 998.0, 0.001, 0.072, 0.0779, 0.0055, 4.6e-05, 10.0, 7.0, 1.8e-05, 0.03},
        {78.76535281989216, 156.68250899285118, 102.89644654358963, 145.1545343985292, 148.54175267668705, 163.62579580144228,
         0.3576756905882804, 0.3448018543464706, 0.3281907302532609, 0.3592262774219609, 0.18486251020963787,
         361.4566093729859, 348.6986376573524, 332.23701368098153, 362.99324092516326},
        "Slug", "Intermitent", "Plug",
        {79.20345924560633, 5.2175039442059}, {4.409425625920472, 0.4078555645315554}},
    ReferenceCase{"air-water downhill -5 deg",
        {2.0, 293.15, 500000.0, 101325.0, 998.0, 0.001, 0.072, 0.0779, 0.0055, 4.6e-05, -5.0, 7.0, 1.8e-05, 0.03},
        {78.76535281989216, 156.68250899285118, 102.89644654358963, 145.1545343985292, 157.26963959068712, 163.62579580144228,
         0.3576756905882804, 0.3448018543464706, 0.3281907302532609, 0.2750553035849351, 0.18486251020963787,
         361.4566093729859, 348.6986376573524, 332.23701368098153, 279.5798058526707},
        "Slug", "Intermitent", "Plug",
        {79.20345924560633, 5.2175039442059}, {4.409425625920472, 0.4078555645315554}},
    ReferenceCase{"oil-gas 6 in",
        {20.0, 320.0, 3000000.0, 101325.0, 850.0, 0.005, 0.025, 0.1541, 0.0071, 4.6e-05, 0.0, 25.0, 1.2e-05, 0.2},
        {526.7430105698838, 695.5441133019351, 498.3768967964627, 771.6991106923095, 737.8084984568084, 998.7018430516603,
         0.23829478602638332, 0.2470325877747691, 0.18475325411411755, 0.23594526175464267, 0.10526315789473682,
         221.59319847176624, 228.8018849141845, 177.42143464414698, 219.6548409475802},
        "Mist", "Annular/M.", "Annular/M",
        {93.66465502480764, 50.965464690484815}, {8.500000000000002, 1.0092665927989597}},
    ReferenceCase{"steam-water 1 in",
        {0.3, 450.0, 800000.0, 101325.0, 890.0, 0.00015, 0.045, 0.0266, 0.0029, 0.0, 0.0, 4.6, 1.5e-05, 0.5},
        {14429.347748336148, 11453.952065911119, 7077.07403472056, 11451.466535733742, 13099.365281475635, 11249.763826332022,
         0.04709989849442864, 0.02142878542957738, 0.0, 0.02773935817701087, 0.005141962888441762,
         46.30225012696711, 23.57304661934781, 4.6, 29.160427729925424},
        "Mist", "Annular/M.", "Annular/M",
        {1.7206692244642383, 146.13518990852677}, {193.47826086956522, 0.3032830212362577}},
    ReferenceCase{"viscous oil, little gas",
        {0.05, 300.0, 0.0, 101325.0, 900.0, 0.5, 0.03, 0.05, 0.003, 0.0, 0.0, 1.2, 1.8e-05, 0.0005},
        {12.486104076154337, 19.27866843937823, 180.99486061463466, 230.24482039221684, 238.51745786467293, 187.55749460751414,
         1.0, 0.9811828512911959, 0.9717712859487411, 1.0, 0.7271735176427793,
         900.0, 883.0871467405268, 874.6280318107285, 900.0},
        "Stratified", "Intermitent", "Bubbles",
        {39291.38303959042, 0.013421123227863223}, {0.3751875937968985, 0.02828006499917325}}
));
// clang-format on

constexpr CaseInputs kAirWater{2.0,    293.15, 500000.0, 101325.0, 998.0, 0.001,   0.072,
                               0.0779, 0.0055, 4.6e-05,  0.0,      7.0,   1.8e-05, 0.03};
constexpr CaseInputs kOilGas{20.0,   320.0,  3000000.0, 101325.0, 850.0, 0.005,   0.025,
                             0.1541, 0.0071, 4.6e-05,   0.0,      25.0,  1.2e-05, 0.2};
constexpr CaseInputs kSteamWater{0.3,    450.0,  800000.0, 101325.0, 890.0, 0.00015, 0.045,
                                 0.0266, 0.0029, 0.0,      0.0,      4.6,   1.5e-05, 0.5};

// The fields the steps before `step` write.
std::set<ResultField> writtenBefore(int step)
{
    std::set<ResultField> fields;
    for (int s = 1; s < step; ++s)
        for (ResultField f : stepWrites(s))
            fields.insert(f);
    return fields;
}

std::set<ResultField> setFields(const CaseResults &r)
{
    std::set<ResultField> fields;
    for (int i = 0; i < kNumericResultCount; ++i)
        if (numericResult(r, static_cast<ResultField>(i)))
            fields.insert(static_cast<ResultField>(i));
    for (ResultField f :
         {ResultField::patternBaker, ResultField::patternTaitelDukler, ResultField::patternGovier})
        if (patternResult(r, f))
            fields.insert(f);
    if (r.bakerPoint)
        fields.insert(ResultField::bakerPoint);
    if (r.govierPoint)
        fields.insert(ResultField::govierPoint);
    return fields;
}

struct FailureRow {
    const char *why;
    std::function<void(CaseInputs &)> change;
    int failedStep;
};

void PrintTo(const FailureRow &row, std::ostream *os)
{
    *os << row.why;
}

class FailingSteps : public ::testing::TestWithParam<FailureRow> {};

TEST_P(FailingSteps, StopAtTheFirstFailingStep)
{
    const FailureRow &row = GetParam();
    CaseInputs in = kAirWater;
    row.change(in);
    const CaseResults r = CalculateCase(in);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.failedStep, row.failedStep);
    // Exactly the fields of the completed steps are set.
    EXPECT_EQ(setFields(r), writtenBefore(row.failedStep));
}

// Failing steps confirmed with tests/engine/reference_calc.py.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Rule, FailingSteps, ::testing::Values(
    FailureRow{"no gas: Eaton divides by N_GV = 0",    [](CaseInputs &in) { in.gasMassFraction = 0; }, 3},
    FailureRow{"all gas: Hughmark divides by lambda^(1/4) = 0",
                                                        [](CaseInputs &in) { in.gasMassFraction = 1; }, 2},
    FailureRow{"zero diameter: Vm = Q / 0",            [](CaseInputs &in) { in.innerDiameter = 0; }, 1},
    FailureRow{"zero mass flow: lambda = 0 / 0",       [](CaseInputs &in) { in.massFlow = 0; }, 1},
    FailureRow{"NaN input",                            [](CaseInputs &in) { in.massFlow = std::numeric_limits<double>::quiet_NaN(); }, 1},
    FailureRow{"negative roughness: (eps/D)^0.8",      [](CaseInputs &in) { in.roughness = -1e-5; }, 1},
    FailureRow{"zero surface tension",                 [](CaseInputs &in) { in.surfaceTension = 0; }, 3},
    FailureRow{"negative absolute pressure",           [](CaseInputs &in) { in.gaugePressure = -2e5; }, 3},
    FailureRow{"zero gas viscosity: VDI mixture viscosity 0",
                                                        [](CaseInputs &in) { in.gasViscosity = 0; }, 8},
    FailureRow{"steep downhill clamps the Beggs-Brill holdup to 0",
                                                        [](CaseInputs &in) { in.gasMassFraction = 0.1; in.massFlow = 0.2; in.inclination = -60; }, 9},
    FailureRow{"equal densities: Taitel-Dukler divides by rhoL - rhoG",
                                                        [](CaseInputs &in) { in.gasDensity = in.liquidDensity; }, 13},
    FailureRow{"gas denser than liquid: square root of a negative number",
                                                        [](CaseInputs &in) { in.gasDensity = 1200; }, 13}
));
// clang-format on

TEST(CalculateCase, NoGasLeavesOnlyHughmark)
{
    CaseInputs in = kAirWater;
    in.gasMassFraction = 0;
    const CaseResults r = CalculateCase(in);
    EXPECT_EQ(r.holdupHughmark, 1.0);  // 1 - (1 - lambda) K with lambda = 1
    EXPECT_EQ(r.densityHughmark, in.liquidDensity);
    EXPECT_FALSE(r.bakerPoint || r.govierPoint);
}

TEST(CalculateCase, StepsWriteEveryFieldOnce)
{
    const std::set<ResultField> all = writtenBefore(kStepCount + 1);
    EXPECT_EQ(all.size(), kResultFieldNames.size());
    std::size_t writes = 0;
    for (int s = 1; s <= kStepCount; ++s)
        writes += stepWrites(s).size();
    EXPECT_EQ(writes, kResultFieldNames.size());
    EXPECT_EQ(setFields(CalculateCase(kAirWater)), all);
}

// What each input can change

// Names of the fields whose values differ between two complete calculations.
std::set<std::string> changedFields(const CaseResults &a, const CaseResults &b)
{
    std::set<std::string> changed;
    for (int i = 0; i < kNumericResultCount; ++i) {
        const auto f = static_cast<ResultField>(i);
        if (numericResult(a, f) != numericResult(b, f))
            changed.insert(std::string(resultFieldName(f)));
    }
    for (ResultField f :
         {ResultField::patternBaker, ResultField::patternTaitelDukler, ResultField::patternGovier})
        if (patternResult(a, f) != patternResult(b, f))
            changed.insert(std::string(resultFieldName(f)));
    if (a.bakerPoint->x != b.bakerPoint->x || a.bakerPoint->y != b.bakerPoint->y)
        changed.insert("bakerPoint");
    if (a.govierPoint->x != b.govierPoint->x || a.govierPoint->y != b.govierPoint->y)
        changed.insert("govierPoint");
    return changed;
}

struct InvarianceRow {
    const char *why;
    CaseInputs base;
    std::function<void(CaseInputs &)> change;
    std::set<std::string> mayChange;
};

void PrintTo(const InvarianceRow &row, std::ostream *os)
{
    *os << row.why;
}

class Invariances : public ::testing::TestWithParam<InvarianceRow> {};

TEST_P(Invariances, OnlyTheDependentResultsChange)
{
    const InvarianceRow &row = GetParam();
    CaseInputs changed = row.base;
    row.change(changed);
    const CaseResults a = CalculateCase(row.base);
    const CaseResults b = CalculateCase(changed);
    ASSERT_FALSE(a.failed() || b.failed());
    EXPECT_EQ(changedFields(a, b), row.mayChange);
}

const std::set<std::string> kBeggsBrill{"holdupBeggsBrill", "densityBeggsBrill", "dpBeggsBrill"};
const std::set<std::string> kEaton{"holdupEaton", "densityEaton"};

// Whether the Beggs-Brill rows change at all was read from
// tests/engine/reference_calc.py for each line and inclination.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Inputs, Invariances, ::testing::Values(
    InvarianceRow{"temperature",       kAirWater, [](CaseInputs &in) { in.temperature = 500; }, {}},
    InvarianceRow{"wall thickness",    kAirWater, [](CaseInputs &in) { in.wallThickness = 0.02; }, {}},
    InvarianceRow{"uphill",            kAirWater, [](CaseInputs &in) { in.inclination = 20; }, kBeggsBrill},
    InvarianceRow{"downhill",          kAirWater, [](CaseInputs &in) { in.inclination = -20; }, kBeggsBrill},
    InvarianceRow{"uphill, no positive coefficient", kOilGas, [](CaseInputs &in) { in.inclination = 20; }, {}},
    InvarianceRow{"downhill, oil-gas", kOilGas,   [](CaseInputs &in) { in.inclination = -20; }, kBeggsBrill},
    InvarianceRow{"downhill, coefficient replaced by 0", kSteamWater, [](CaseInputs &in) { in.inclination = -20; }, {}},
    InvarianceRow{"gauge pressure",    kAirWater, [](CaseInputs &in) { in.gaugePressure = 2e6; }, kEaton},
    InvarianceRow{"atmospheric pressure", kAirWater, [](CaseInputs &in) { in.atmosphericPressure = 90000; }, kEaton}
));
// clang-format on

}  // namespace
}  // namespace corvane::engine
