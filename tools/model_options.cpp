#include "tools/model_options.h"

#include "tools/jsontext.h"

namespace corvane::tools {

namespace {

template <class T, std::size_t N>
OptionUse TakeName(const Args &args, std::size_t &i, const std::array<profile::OptionName<T>, N> &names,
                   T &value, std::ostream &err, std::string_view prefix)
{
    const std::string &option = args[i];
    if (i + 1 >= args.size()) {
        err << prefix << option << " needs a value, one of: " << profile::AcceptedNames(names) << '\n';
        return OptionUse::bad;
    }
    const std::string &name = args[++i];
    const auto chosen = profile::OptionByName(names, name);
    if (!chosen) {
        err << prefix << option << " takes one of: " << profile::AcceptedNames(names) << ", not '"
            << Excerpt(name) << "'\n";
        return OptionUse::bad;
    }
    value = *chosen;
    return OptionUse::taken;
}

}  // namespace

OptionUse TakeModelOption(const Args &args, std::size_t &i, profile::GradientModel &model, std::ostream &err,
                          std::string_view prefix)
{
    const std::string &arg = args[i];
    if (arg == "--head-holdup")
        return TakeName(args, i, profile::kHeadHoldupNames, model.headHoldup, err, prefix);
    if (arg == "--acceleration")
        return TakeName(args, i, profile::kAccelerationNames, model.acceleration, err, prefix);
    if (arg == "--no-acceleration") {
        model.acceleration = profile::Acceleration::none;
        return OptionUse::taken;
    }
    return OptionUse::notThis;
}

void AppendModelJson(std::string &out, const profile::GradientModel &model, bool first)
{
    AppendJsonKey(out, "headHoldup", first);
    AppendJsonString(out, profile::OptionNameOf(profile::kHeadHoldupNames, model.headHoldup));
    AppendJsonKey(out, "acceleration");
    AppendJsonString(out, profile::OptionNameOf(profile::kAccelerationNames, model.acceleration));
}

std::string_view ModelOptionsHelp()
{
    return "      --head-holdup NAME: the holdup of the head term rho_H g sin(theta), one\n"
           "      for all six methods: beggs-brill (the default; corrected for the\n"
           "      leg's inclination), no-slip, hughmark, eaton, lockhart-martinelli,\n"
           "      own (each method's paired holdup), flanigan (uphill legs only,\n"
           "      rho_H = rhoL / (1 + 0.3264 VsG^1.006), VsG in ft/s), or a holdup of\n"
           "      the method library: woldesemayat-ghajar, steiner, smith, zivi,\n"
           "      chisholm, armand, nicklin-wilkes-davidson, gregory-scott, huq-loth.\n"
           "      --acceleration NAME: homogeneous (the default; E_k = G VsG / p),\n"
           "      published (E_k = rho_m Vm VsG / p with each method's own density),\n"
           "      none (E_k = 0; --no-acceleration says the same).\n";
}

}  // namespace corvane::tools
