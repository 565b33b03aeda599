// corvane-calc: the command-line way into the engine, the unit library,
// project files and the spreadsheet export, for engineers who script and for
// checking numbers without opening a window.

#include <iostream>
#include <ostream>
#include <string>

#include "tools/commands.h"

namespace {

using namespace corvane::tools;

struct Command {
    const char *name;
    int (*run)(const Args &, CommandIo);
    void (*printHelp)(std::ostream &);
    const char *summary;  // for the list of commands
};

// In the order of the help.
constexpr Command kCommands[] = {
    {"calc", runCalc, printCalcHelp, "the two-phase calculation on JSON or CSV cases or a project file"},
    {"convert", runConvert, printConvertHelp, "a value from a unit to SI or back"},
    {"units", runUnits, printUnitsHelp, "the magnitudes of the reference database and their units"},
    {"pipes", runPipes, printPipesHelp, "the pipe-size table"},
    {"size", runSize, printSizeHelp, "one line in every standard pipe, with sizing criteria"},
    {"turndown", runTurndown, printTurndownHelp, "one line in one pipe over a range of flows"},
    {"profile", runProfile, printProfileHelp, "the pressure along a line over its route"},
    {"match", runMatch, printMatchHelp, "the methods against measured points or traverses"},
    {"show", runShow, printShowHelp, "the lines of a project file"},
    {"export", runExport, printExportHelp, "the lines of a project file into a workbook"},
};

void printHelp(std::ostream &out)
{
    out << "Usage: corvane-calc COMMAND [ARGS]\n"
           "       corvane-calc COMMAND --help\n"
           "       corvane-calc --help | --version\n"
           "\n"
           "  Two-phase pressure-drop calculations, unit conversion, pipe sizes, line\n"
           "  sizing and turndown, line profiles, matching the methods with measured\n"
           "  points, project files and their export to a workbook from the command\n"
           "  line. Every quantity is in SI unless a command says so.\n"
           "\n"
           "Commands:\n";
    for (const Command &command : kCommands) {
        std::string line = "  " + std::string(command.name);
        line.resize(14, ' ');
        out << line << command.summary << '\n';
    }
    for (const Command &command : kCommands) {
        out << '\n';
        command.printHelp(out);
    }
    out << "\n"
           "Output that cannot be written whole to standard output ends any command\n"
           "with a message and exit status 2.\n";
}

// Runs the command named by argv[1] and returns its exit status.
int runCommand(int argc, char **argv)
{
    if (argc < 2) {
        printHelp(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    const Args args(argv + 2, argv + argc);
    CommandIo io{std::cin, std::cout, std::cerr};

    if (name == "--help" || name == "-h" || name == "help") {
        printHelp(std::cout);
        return 0;
    }
    if (name == "--version") {
        std::cout << "corvane-calc " << CORVANE_VERSION << '\n';
        return 0;
    }
    for (const Command &command : kCommands)
        if (name == command.name)
            return command.run(args, io);

    std::cerr << "corvane-calc: unknown command '" << Excerpt(name) << "'; try --help\n";
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    // The program uses the C++ streams alone, never C's stdio, so they keep
    // buffers of their own. Kept in step with stdio, standard input would be
    // read a character at a time, each taking stdio's lock once calc's batch
    // threads exist.
    std::ios::sync_with_stdio(false);
    const int status = runCommand(argc, argv);
    // Every command writes its output to std::cout; output that could not be
    // written whole (a full disk, a closed pipe) must not pass for a result,
    // whatever the command reported, so it is checked once here for all.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "corvane-calc: the output could not be written to standard output; it is incomplete\n";
        return 2;
    }
    return status;
}
