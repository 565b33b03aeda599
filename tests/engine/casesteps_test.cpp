// The step-by-step calculation against CalculateCase: every result that
// CalculateCase gives is the very same number step by step, and a step that
// fails fails at the same step; what CalculateCase loses only because an
// unrelated earlier step failed has a value step by step.

#include <bit>
#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "engine/casesteps.h"
#include "tests/engine/randomlines.h"

namespace corvane::engine {
namespace {

std::uint64_t Bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

TEST(CaseSteps, EveryResultOfCalculateCaseToTheBitAndTheSameFailingStep)
{
    Random rnd;
    int failures = 0;
    for (int n = 0; n < 20000; ++n) {
        const CaseInputs in = RandomLine(rnd);
        const CaseResults whole = CalculateCase(in);
        CaseSteps steps(in);
        for (int i = 0; i < kNumericResultCount; ++i) {
            const auto f = static_cast<ResultField>(i);
            const std::optional<double> &expected = numericResult(whole, f);
            const StepValue got = steps.number(f);
            if (expected) {
                ASSERT_TRUE(got.value) << "case " << n << ", " << resultFieldName(f);
                ASSERT_EQ(Bits(*expected), Bits(*got.value)) << "case " << n << ", " << resultFieldName(f);
            } else if (whole.failedStep && *whole.failedStep == stepOf(f)) {
                // The step that stopped CalculateCase fails here too, at the
                // same step or at one it needs.
                ASSERT_FALSE(got.value) << "case " << n << ", " << resultFieldName(f);
                ASSERT_LE(got.failedStep, stepOf(f));
            }
        }
        for (const ResultField f : kPatternResults) {
            if (const auto &expected = patternResult(whole, f)) {
                ASSERT_EQ(steps.pattern(f), expected) << "case " << n;
            }
        }
        failures += whole.failedStep.has_value();
    }
    EXPECT_GT(failures, 500) << "the random lines reach failing steps";
}

// A 15.8 mm line at 0.05 kg/s, gas mass fraction 0.9, 5 bar a: the Hughmark
// iteration's weighted viscosity turns negative and CalculateCase stops at
// its step, losing every later gradient; step by step only the gradient
// that needs the Hughmark holdup (Dukler constant slip) is lost.
TEST(CaseSteps, AFailingHughmarkStepLosesOnlyWhatNeedsIt)
{
    CaseInputs in{0.05,   293.15, 500000 - 101325, 101325, 998,  0.001,  0.072,
                  0.0158, 0.002,  4.6e-5,          0,      5.95, 1.8e-5, 0.9};
    const CaseResults whole = CalculateCase(in);
    ASSERT_EQ(whole.failedStep, stepOf(ResultField::holdupHughmark));

    CaseSteps steps(in);
    EXPECT_EQ(steps.number(ResultField::dpDuklerConstantSlip).failedStep,
              stepOf(ResultField::holdupHughmark));
    EXPECT_FALSE(steps.number(ResultField::densityHughmark).value);
    for (const ResultField f :
         {ResultField::dpVdiHorizontal, ResultField::dpVdiVertical, ResultField::dpDuklerNoSlip,
          ResultField::dpBeggsBrill, ResultField::dpLockhartMartinelli, ResultField::holdupBeggsBrill,
          ResultField::holdupLockhartMartinelli})
        EXPECT_TRUE(steps.number(f).value) << resultFieldName(f);
    EXPECT_TRUE(steps.pattern(ResultField::patternTaitelDukler));
}

}  // namespace
}  // namespace corvane::engine
