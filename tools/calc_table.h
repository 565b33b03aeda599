#pragma once
// corvane-calc calc --table: JSON cases in, results for a person to read.

#include "tools/calcinput.h"
#include "tools/commands.h"

namespace corvane::tools {

// Reads every case as RunCalcJson does, then prints the inputs and results
// of each in the units an engineer reads at a glance. Exit status 0, or 2 for
// bad input (nothing written).
int RunCalcTable(CalcInput &input, CommandIo io);

}  // namespace corvane::tools
