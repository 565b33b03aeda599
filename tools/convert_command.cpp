#include <ostream>

#include "tools/commands.h"

namespace corvane::tools {

int runConvert(const Args &, CommandIo io)
{
    io.err << "corvane-calc convert: not available yet\n";
    return 2;
}

int runUnits(const Args &, CommandIo io)
{
    io.err << "corvane-calc units: not available yet\n";
    return 2;
}

void printUnitsHelp(std::ostream &) {}

}  // namespace corvane::tools
