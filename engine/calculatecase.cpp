#include "engine/calculatecase.h"

#include "engine/beggsbrill.h"
#include "engine/casefields.h"
#include "engine/derivedflow.h"
#include "engine/dukler.h"
#include "engine/flowpatterns.h"
#include "engine/holdup.h"
#include "engine/lockhartmartinelli.h"
#include "engine/vdi.h"

#include <utility>

namespace corvane::engine {

namespace {

struct HoldupAndDensity {
    double holdup;
    double density;
};

std::optional<HoldupAndDensity> withDensity(std::optional<double> holdup, const CaseInputs &in)
{
    if (!holdup)
        return std::nullopt;
    const auto density = AverageDensity(*holdup, in.liquidDensity, in.gasDensity);
    if (!density)
        return std::nullopt;
    return HoldupAndDensity{*holdup, *density};
}

CaseResults failedAt(CaseResults &&r, int step)
{
    r.failedStep = step;
    return std::move(r);
}

// A step is named by a result it writes, so the step numbers come from the
// one table of results.
using F = ResultField;

}  // namespace

CaseResults CalculateCase(const CaseInputs &in)
{
    CaseResults r;

    const auto flow = ComputeDerivedFlow(in);
    if (!flow)
        return failedAt(std::move(r), kDerivedFlowStep);

    const auto hughmark = withDensity(HughmarkHoldup(in, *flow), in);
    if (!hughmark)
        return failedAt(std::move(r), stepOf(F::holdupHughmark));
    r.holdupHughmark = hughmark->holdup;
    r.densityHughmark = hughmark->density;

    const auto eaton = EatonHoldup(in, *flow);
    const auto eatonHd = withDensity(eaton ? std::optional(eaton->holdup) : std::nullopt, in);
    if (!eatonHd)
        return failedAt(std::move(r), stepOf(F::holdupEaton));
    r.holdupEaton = eatonHd->holdup;
    r.densityEaton = eatonHd->density;

    const auto beggsBrill = withDensity(BeggsBrillHoldup(in, *flow, eaton->liquidVelocityNumber), in);
    if (!beggsBrill)
        return failedAt(std::move(r), stepOf(F::holdupBeggsBrill));
    r.holdupBeggsBrill = beggsBrill->holdup;
    r.densityBeggsBrill = beggsBrill->density;

    r.noSlipLiquidFraction = flow->noSlipLiquidFraction;

    const auto noSlip = DuklerNoSlipGradient(in, *flow);
    if (!noSlip)
        return failedAt(std::move(r), stepOf(F::dpDuklerNoSlip));
    r.dpDuklerNoSlip = noSlip->gradient;

    const auto constantSlip =
        DuklerConstantSlipGradient(in, *flow, hughmark->holdup, noSlip->noSlipViscosity);
    if (!constantSlip)
        return failedAt(std::move(r), stepOf(F::dpDuklerConstantSlip));
    r.dpDuklerConstantSlip = *constantSlip;

    const auto vdi = VdiGradients(in, *flow, noSlip->noSlipDensity);
    if (!vdi)
        return failedAt(std::move(r), stepOf(F::dpVdiHorizontal));
    r.dpVdiHorizontal = vdi->horizontal;
    r.dpVdiVertical = vdi->vertical;

    const auto beggsBrillGradient = BeggsBrillGradient(*flow, beggsBrill->holdup, noSlip->gradient);
    if (!beggsBrillGradient)
        return failedAt(std::move(r), stepOf(F::dpBeggsBrill));
    r.dpBeggsBrill = *beggsBrillGradient;

    const auto lm = LockhartMartinelliGradient(in, *flow);
    if (!lm)
        return failedAt(std::move(r), stepOf(F::dpLockhartMartinelli));
    r.dpLockhartMartinelli = lm->gradient;

    const auto lmHoldup = withDensity(LockhartMartinelliHoldup(lm->parameterX), in);
    if (!lmHoldup)
        return failedAt(std::move(r), stepOf(F::holdupLockhartMartinelli));
    r.holdupLockhartMartinelli = lmHoldup->holdup;
    r.densityLockhartMartinelli = lmHoldup->density;

    const auto baker = BakerPattern(in, *flow);
    if (!baker)
        return failedAt(std::move(r), stepOf(F::patternBaker));
    r.bakerPoint = baker->point;
    r.patternBaker = baker->name;

    const auto taitelDukler = TaitelDuklerPattern(in, *flow, *lm);
    if (!taitelDukler)
        return failedAt(std::move(r), stepOf(F::patternTaitelDukler));
    r.patternTaitelDukler = *taitelDukler;

    const auto govier = GovierPattern(*flow);
    if (!govier)
        return failedAt(std::move(r), stepOf(F::patternGovier));
    r.govierPoint = govier->point;
    r.patternGovier = govier->name;

    return r;
}

}  // namespace corvane::engine
