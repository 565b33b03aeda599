/*
 * Registers the head-holdup and acceleration options on a command parser and writes the chosen
 * settings back out as two JSON members. The parsed values go straight into a GradientModel that
 * the caller owns. The --no-acceleration lambda captures that model by reference, so the model
 * must outlive parsing. Both directions use the same name tables, so the JSON spells each setting
 * the way the command line accepts it.
 */
#include "tools/model_options.h"

#include "tools/jsontext.h"

namespace corvane::tools {

void AddModelOptions(CommandParser &parser, profile::GradientModel &model)
{
    // NameReader turns the option's text into the enum through kHeadHoldupNames, the table
    // AppendModelJson reads back with.
    parser.option(
        "--head-holdup", "NAME",
        "the holdup of the head term rho_H g sin(theta), one for all six methods: beggs-brill (the "
        "default; corrected for the leg's inclination), no-slip, hughmark, eaton, "
        "lockhart-martinelli, own (each method's paired holdup), flanigan (uphill legs only, rho_H = "
        "rhoL / (1 + 0.3264 VsG^1.006), VsG in ft/s), or a holdup of the method library: "
        "woldesemayat-ghajar, steiner, smith, zivi, chisholm, armand, nicklin-wilkes-davidson, "
        "gregory-scott, huq-loth",
        NameReader(profile::kHeadHoldupNames, model.headHoldup));
    // Read before --acceleration, which wins when both are given.
    parser.flag(
        "--no-acceleration", [&model] { model.acceleration = profile::Acceleration::none; },
        "the same as --acceleration none");
    parser.option("--acceleration", "NAME",
                  "homogeneous (the default; E_k = G VsG / p), published (E_k = rho_m Vm VsG / p with each "
                  "method's own density), none (E_k = 0)",
                  NameReader(profile::kAccelerationNames, model.acceleration));
}

// `first` applies only to the headHoldup key, so the caller decides whether a separator comes
// before it; acceleration always follows it with one.
void AppendModelJson(std::string &out, const profile::GradientModel &model, bool first)
{
    AppendJsonKey(out, "headHoldup", first);
    // OptionNameOf maps the enum back through the table the option was read with.
    AppendJsonString(out, profile::OptionNameOf(profile::kHeadHoldupNames, model.headHoldup));
    AppendJsonKey(out, "acceleration");
    AppendJsonString(out, profile::OptionNameOf(profile::kAccelerationNames, model.acceleration));
}

}  // namespace corvane::tools
