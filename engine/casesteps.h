#pragma once
// One line's calculation step by step, each step computed when first asked
// for and from the steps it needs and no others, so that a step that fails
// stops only what depends on it. CalculateCase runs the steps in a fixed
// order and stops at the first that fails; a calculation along a line asks
// for one method's gradient and one holdup at a time and must not lose the
// homogeneous gradients because, say, the Hughmark iteration has no value.
//
// Where CalculateCase completes a step, the value here is the very same
// number: the same functions on the same inputs. Where CalculateCase stopped
// at an earlier step that a result does not need, the result may still have
// a value here.
//
// What each step needs (the numbers of casefields.h):
//    1 flow quantities                 the inputs
//    2 Hughmark holdup                 1
//    3 Eaton holdup, N_LV              1
//    4 Beggs-Brill holdup              1, 3 (N_LV); the inclination
//    5 no-slip fraction                1
//    6 Dukler no slip                  1
//    7 Dukler constant slip            1, 2, 6 (the no-slip viscosity)
//    8 VDI horizontal and vertical     1, 6 (the no-slip density)
//    9 Beggs-Brill gradient            1, 4, 6 (the no-slip gradient)
//   10 Lockhart-Martinelli gradient    1
//   11 Lockhart-Martinelli holdup      10 (the parameter X)
//   12 Baker                           1
//   13 Taitel-Dukler                   1, 10
//   14 Govier                          1
// A holdup step fails also where its mixture density H rhoL + (1 - H) rhoG
// has no finite value, as it does in CalculateCase.

#include <optional>
#include <string>

#include "engine/casefields.h"
#include "engine/caserecords.h"
#include "engine/dukler.h"
#include "engine/holdup.h"
#include "engine/lockhartmartinelli.h"
#include "engine/vdi.h"

namespace corvane::engine {

// A numeric result, or the first step on the way to it that failed.
struct StepValue {
    std::optional<double> value;
    int failedStep = 0;  // 1..kStepCount when value is empty
};

class CaseSteps {
public:
    explicit CaseSteps(const CaseInputs &inputs) : m_inputs(inputs) {}
    CaseSteps(const CaseSteps &) = delete;
    CaseSteps &operator=(const CaseSteps &) = delete;

    const CaseInputs &inputs() const { return m_inputs; }

    // Step 1; null when it fails.
    const DerivedFlow *flow();

    // A numeric result of kResults (a gradient, a holdup, the no-slip
    // fraction or a density), by the steps it needs.
    StepValue number(ResultField f);

    // A map's pattern name (patternBaker, patternTaitelDukler,
    // patternGovier); empty when a step it needs fails.
    std::optional<std::string> pattern(ResultField f);

private:
    // A step's outcome once computed: its value, or the step that failed.
    template <class T> struct Memo {
        bool done = false;
        std::optional<T> value;
        int failedStep = 0;
    };
    template <class T, class Compute> const Memo<T> &once(Memo<T> &memo, Compute compute);

    const Memo<DerivedFlow> &flowMemo();
    const Memo<double> &hughmark();
    const Memo<EatonResult> &eaton();
    const Memo<double> &beggsBrillHoldup();
    const Memo<DuklerNoSlipResult> &duklerNoSlip();
    const Memo<double> &duklerConstantSlip();
    const Memo<VdiResult> &vdi();
    const Memo<double> &beggsBrillGradient();
    const Memo<LockhartMartinelliResult> &lockhartMartinelli();
    const Memo<double> &lockhartMartinelliHoldup();

    // A holdup and the step that computes it, checked for a finite density.
    std::optional<double> checkedHoldup(std::optional<double> holdup) const;

    CaseInputs m_inputs;
    Memo<DerivedFlow> m_flow;
    Memo<double> m_hughmark;
    Memo<EatonResult> m_eaton;
    Memo<double> m_beggsBrillHoldup;
    Memo<DuklerNoSlipResult> m_duklerNoSlip;
    Memo<double> m_duklerConstantSlip;
    Memo<VdiResult> m_vdi;
    Memo<double> m_beggsBrillGradient;
    Memo<LockhartMartinelliResult> m_lockhartMartinelli;
    Memo<double> m_lockhartMartinelliHoldup;
};

}  // namespace corvane::engine
