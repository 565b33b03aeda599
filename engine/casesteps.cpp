/*
 * Runs each calculation step of one line at most once and only when asked for. A step method first
 * asks for the memos of its prerequisites. If one of them has no value, it copies that memo's
 * failedStep, so a failure is reported as the earliest failing step on that result's own
 * dependency chain. Otherwise the step calls its correlation and records either the value or its
 * own step number. number() and pattern() map a result field to the step that owns it, so results
 * may be asked for in any order.
 */
#include "engine/casesteps.h"

#include "engine/beggsbrill.h"
#include "engine/derivedflow.h"
#include "engine/flowpatterns.h"

namespace corvane::engine {

namespace {
using F = ResultField;
}  // namespace

template <class T, class Compute> const CaseSteps::Memo<T> &CaseSteps::once(Memo<T> &memo, Compute compute)
{
    // done is set whether or not compute yields a value, so a failed step is never retried. Later
    // calls return the same empty value and failedStep.
    if (!memo.done) {
        memo.done = true;
        compute(memo);
    }
    return memo;
}

std::optional<double> CaseSteps::checkedHoldup(std::optional<double> holdup) const
{
    // The density itself is discarded; only its finiteness matters, and number() recomputes it
    // from the returned holdup. For H = 0.3, rhoL = 1000, rhoG = 10 the density is 307, so 0.3
    // passes unchanged.
    if (!holdup || !AverageDensity(*holdup, m_inputs.liquidDensity, m_inputs.gasDensity))
        return std::nullopt;
    return holdup;
}

const CaseSteps::Memo<DerivedFlow> &CaseSteps::flowMemo()
{
    return once(m_flow, [&](Memo<DerivedFlow> &m) {
        m.value = ComputeDerivedFlow(m_inputs);
        // A non-finite operation anywhere in step 1 empties the value, and kDerivedFlowStep is
        // then what every dependent step reports.
        if (!m.value)
            m.failedStep = kDerivedFlowStep;
    });
}

const DerivedFlow *CaseSteps::flow()
{
    const Memo<DerivedFlow> &m = flowMemo();
    // The pointer refers into m_flow and stays valid for the life of this object.
    return m.value ? &*m.value : nullptr;
}

// Each step below: its dependencies first (a failure there is passed on as
// the failed step), then its own function, as CalculateCase calls it.

const CaseSteps::Memo<double> &CaseSteps::hughmark()
{
    return once(m_hughmark, [&](Memo<double> &m) {
        const auto &f = flowMemo();
        if (!f.value) {
            m.failedStep = f.failedStep;
            return;
        }
        m.value = checkedHoldup(HughmarkHoldup(m_inputs, *f.value));
        if (!m.value)
            m.failedStep = stepOf(F::holdupHughmark);
    });
}

const CaseSteps::Memo<EatonResult> &CaseSteps::eaton()
{
    return once(m_eaton, [&](Memo<EatonResult> &m) {
        const auto &f = flowMemo();
        if (!f.value) {
            m.failedStep = f.failedStep;
            return;
        }
        const auto eaton = EatonHoldup(m_inputs, *f.value);
        // The whole EatonResult, including the liquidVelocityNumber the Beggs-Brill holdup needs,
        // is kept only when its holdup also gives a finite density. Otherwise it is dropped, and
        // the Beggs-Brill holdup then reports the Eaton step.
        if (eaton && checkedHoldup(eaton->holdup))
            m.value = eaton;
        else
            m.failedStep = stepOf(F::holdupEaton);
    });
}

const CaseSteps::Memo<double> &CaseSteps::beggsBrillHoldup()
{
    return once(m_beggsBrillHoldup, [&](Memo<double> &m) {
        const auto &f = flowMemo();
        const auto &e = eaton();
        if (!f.value || !e.value) {
            // When flow fails, eaton() already carries the flow step, so both branches report the
            // flow step then.
            m.failedStep = f.value ? e.failedStep : f.failedStep;
            return;
        }
        m.value = checkedHoldup(BeggsBrillHoldup(m_inputs, *f.value, e.value->liquidVelocityNumber));
        if (!m.value)
            m.failedStep = stepOf(F::holdupBeggsBrill);
    });
}

const CaseSteps::Memo<DuklerNoSlipResult> &CaseSteps::duklerNoSlip()
{
    return once(m_duklerNoSlip, [&](Memo<DuklerNoSlipResult> &m) {
        const auto &f = flowMemo();
        if (!f.value) {
            m.failedStep = f.failedStep;
            return;
        }
        m.value = DuklerNoSlipGradient(m_inputs, *f.value);
        if (!m.value)
            m.failedStep = stepOf(F::dpDuklerNoSlip);
    });
}

const CaseSteps::Memo<double> &CaseSteps::duklerConstantSlip()
{
    return once(m_duklerConstantSlip, [&](Memo<double> &m) {
        const auto &f = flowMemo();
        const auto &h = hughmark();
        const auto &ns = duklerNoSlip();
        // f.value needs no test of its own. Both hughmark() and duklerNoSlip() fail when flow
        // fails, so a value in either implies *f.value below is valid. When both fail, Hughmark's
        // step is reported.
        if (!h.value || !ns.value) {
            m.failedStep = h.value ? ns.failedStep : h.failedStep;
            return;
        }
        m.value = DuklerConstantSlipGradient(m_inputs, *f.value, *h.value, ns.value->noSlipViscosity);
        if (!m.value)
            m.failedStep = stepOf(F::dpDuklerConstantSlip);
    });
}

const CaseSteps::Memo<VdiResult> &CaseSteps::vdi()
{
    return once(m_vdi, [&](Memo<VdiResult> &m) {
        const auto &f = flowMemo();
        const auto &ns = duklerNoSlip();
        // The no-slip memo has a value only when flow has one, so testing it alone is enough.
        if (!ns.value) {
            m.failedStep = ns.failedStep;
            return;
        }
        m.value = VdiGradients(m_inputs, *f.value, ns.value->noSlipDensity);
        // Both VDI gradients come from one call and share one step, named here by its horizontal
        // field.
        if (!m.value)
            m.failedStep = stepOf(F::dpVdiHorizontal);
    });
}

const CaseSteps::Memo<double> &CaseSteps::beggsBrillGradient()
{
    return once(m_beggsBrillGradient, [&](Memo<double> &m) {
        const auto &f = flowMemo();
        const auto &h = beggsBrillHoldup();
        const auto &ns = duklerNoSlip();
        // A Beggs-Brill holdup value implies a flow value, as for Dukler constant slip above.
        if (!h.value || !ns.value) {
            m.failedStep = h.value ? ns.failedStep : h.failedStep;
            return;
        }
        m.value = BeggsBrillGradient(*f.value, *h.value, ns.value->gradient);
        if (!m.value)
            m.failedStep = stepOf(F::dpBeggsBrill);
    });
}

const CaseSteps::Memo<LockhartMartinelliResult> &CaseSteps::lockhartMartinelli()
{
    return once(m_lockhartMartinelli, [&](Memo<LockhartMartinelliResult> &m) {
        const auto &f = flowMemo();
        if (!f.value) {
            m.failedStep = f.failedStep;
            return;
        }
        m.value = LockhartMartinelliGradient(m_inputs, *f.value);
        if (!m.value)
            m.failedStep = stepOf(F::dpLockhartMartinelli);
    });
}

const CaseSteps::Memo<double> &CaseSteps::lockhartMartinelliHoldup()
{
    return once(m_lockhartMartinelliHoldup, [&](Memo<double> &m) {
        const auto &lm = lockhartMartinelli();
        if (!lm.value) {
            m.failedStep = lm.failedStep;
            return;
        }
        // Only the parameter X of step 10 is needed; the flow quantities are reached through
        // lockhartMartinelli().
        m.value = checkedHoldup(LockhartMartinelliHoldup(lm.value->parameterX));
        if (!m.value)
            m.failedStep = stepOf(F::holdupLockhartMartinelli);
    });
}

namespace {

template <class T, class Get> StepValue ValueOf(const T &memo, Get get)
{
    if (!memo.value)
        return StepValue{std::nullopt, memo.failedStep};
    // failedStep is 0 exactly when the value is present.
    return StepValue{get(*memo.value), 0};
}

// Getter for memos whose value is already the double result.
double Itself(double v)
{
    return v;
}

}  // namespace

StepValue CaseSteps::number(ResultField f)
{
    switch (f) {
    case F::dpVdiHorizontal:
        return ValueOf(vdi(), [](const VdiResult &v) { return v.horizontal; });
    case F::dpVdiVertical:
        return ValueOf(vdi(), [](const VdiResult &v) { return v.vertical; });
    case F::dpDuklerNoSlip:
        return ValueOf(duklerNoSlip(), [](const DuklerNoSlipResult &v) { return v.gradient; });
    case F::dpDuklerConstantSlip:
        return ValueOf(duklerConstantSlip(), Itself);
    case F::dpBeggsBrill:
        return ValueOf(beggsBrillGradient(), Itself);
    case F::dpLockhartMartinelli:
        return ValueOf(lockhartMartinelli(), [](const LockhartMartinelliResult &v) { return v.gradient; });
    case F::holdupLockhartMartinelli:
        return ValueOf(lockhartMartinelliHoldup(), Itself);
    case F::holdupHughmark:
        return ValueOf(hughmark(), Itself);
    case F::holdupEaton:
        return ValueOf(eaton(), [](const EatonResult &v) { return v.holdup; });
    case F::holdupBeggsBrill:
        return ValueOf(beggsBrillHoldup(), Itself);
    case F::noSlipLiquidFraction:
        return ValueOf(flowMemo(), [](const DerivedFlow &v) { return v.noSlipLiquidFraction; });
    case F::densityLockhartMartinelli:
    case F::densityHughmark:
    case F::densityEaton:
    case F::densityBeggsBrill: {
        // The holdup step checked that the density is finite.
        const StepValue holdup = number(*resultInfo(f).holdup);
        // A failed holdup is returned as it stands, carrying the failed step of the holdup's
        // chain.
        if (!holdup.value)
            return holdup;
        // The density is recomputed with the same inputs that checkedHoldup tested, so it has a
        // value here.
        return StepValue{AverageDensity(*holdup.value, m_inputs.liquidDensity, m_inputs.gasDensity), 0};
    }
    default:
        // A field with no numeric step, such as a pattern, gives no value and reports its own
        // step.
        return StepValue{std::nullopt, stepOf(f)};
    }
}

std::optional<std::string> CaseSteps::pattern(ResultField f)
{
    // Unlike number(), no failed step is reported. The map functions also have no memo, so they
    // rerun on each call.
    const DerivedFlow *derived = flow();
    if (!derived)
        return std::nullopt;
    switch (f) {
    case F::patternBaker:
        if (const auto baker = BakerPattern(m_inputs, *derived))
            return std::string(baker->name);
        return std::nullopt;
    case F::patternTaitelDukler: {
        // Taitel-Dukler also needs the step 10 result; Baker and Govier need only the flow
        // quantities.
        const auto &lm = lockhartMartinelli();
        if (!lm.value)
            return std::nullopt;
        if (const auto name = TaitelDuklerPattern(m_inputs, *derived, *lm.value))
            return std::string(*name);
        return std::nullopt;
    }
    case F::patternGovier:
        if (const auto govier = GovierPattern(*derived))
            return std::string(govier->name);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

}  // namespace corvane::engine
