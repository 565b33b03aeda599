#pragma once
// The options of the gradient along a line that "profile" and "match" share:
// --head-holdup NAME, --acceleration NAME (and --no-acceleration, the older
// spelling of --acceleration none), and how the JSON outputs state them.

#include <string>

#include "profile/pointgradient.h"
#include "tools/arguments.h"

namespace corvane::tools {

// Adds the options to a command, read into `model`.
void AddModelOptions(CommandParser &parser, profile::GradientModel &model);

// "\"headHoldup\": \"beggs-brill\", \"acceleration\": \"homogeneous\"".
void AppendModelJson(std::string &out, const profile::GradientModel &model, bool first);

}  // namespace corvane::tools
