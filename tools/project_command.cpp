#include <ostream>

#include "tools/commands.h"

namespace corvane::tools {

int runShow(const Args &, CommandIo io)
{
    io.err << "corvane-calc show: not available yet\n";
    return 2;
}

int runCalcProject(const std::string &, CommandIo io)
{
    io.err << "corvane-calc calc --project: not available yet\n";
    return 2;
}

void printProjectHelp(std::ostream &) {}

}  // namespace corvane::tools
