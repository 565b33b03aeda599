#include <ostream>

#include "tools/commands.h"

namespace corvane::tools {

int runCalc(const Args &, CommandIo io)
{
    io.err << "corvane-calc calc: not available yet\n";
    return 2;
}

void printCalcHelp(std::ostream &) {}

}  // namespace corvane::tools
