#pragma once
// corvane-calc calc --table: JSON cases in, results for a person to read.

#include <span>

#include "engine/methodlibrary.h"
#include "tools/calcinput.h"
#include "tools/commands.h"

namespace corvane::tools {

// Reads every case as RunCalcJson does, then prints the inputs and results
// of each in the units an engineer reads at a glance. Exit status 0, or 2 for
// bad input (nothing written). The values of `methods` follow the usual
// results, gradients and holdups each under their own heading.
int RunCalcTable(CalcInput &input, CommandIo io, std::span<const engine::Method> methods = {});

}  // namespace corvane::tools
