#pragma once
// The options of the gradient along a line that "profile" and "match" share:
// --head-holdup NAME, --acceleration NAME (and --no-acceleration, the older
// spelling of --acceleration none), and how the JSON outputs state them.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "profile/pointgradient.h"
#include "tools/commands.h"

namespace corvane::tools {

enum class OptionUse {
    notThis,  // args[i] is no model option
    taken,    // read into the model; i is on its last argument
    bad,      // a message was written to err
};

// Reads the model option at args[i], if it is one.
OptionUse TakeModelOption(const Args &args, std::size_t &i, profile::GradientModel &model, std::ostream &err,
                          std::string_view prefix);

// "\"headHoldup\": \"beggs-brill\", \"acceleration\": \"homogeneous\"".
void AppendModelJson(std::string &out, const profile::GradientModel &model, bool first);

// The options' lines of a command's help, indented by six spaces.
std::string_view ModelOptionsHelp();

}  // namespace corvane::tools
