// corvane-calc: the command-line way into the engine, the unit library,
// project files and the spreadsheet export, for engineers who script and for
// checking numbers without opening a window.

#include <iostream>
#include <string>

#include "tools/commands.h"

namespace {

void printHelp(std::ostream &out)
{
    out << "Usage: corvane-calc COMMAND [ARGS]\n"
           "       corvane-calc --help | --version\n"
           "\n"
           "Two-phase pressure-drop calculations, unit conversion, pipe sizes, line\n"
           "sizing and turndown, line profiles, matching the methods with measured\n"
           "points, project files and their export to a workbook from the command\n"
           "line. Every quantity is in SI unless a command says so.\n"
           "\n";
    corvane::tools::printCalcHelp(out);
    out << '\n';
    corvane::tools::printUnitsHelp(out);
    out << '\n';
    corvane::tools::printPipesHelp(out);
    out << '\n';
    corvane::tools::printSizeHelp(out);
    out << '\n';
    corvane::tools::printProfileHelp(out);
    out << '\n';
    corvane::tools::printMatchHelp(out);
    out << '\n';
    corvane::tools::printProjectHelp(out);
    out << '\n';
    corvane::tools::printExportHelp(out);
    out << "\n"
           "Output that cannot be written whole to standard output ends any command\n"
           "with a message and exit status 2.\n";
}

// Runs the command named by argv[1] and returns its exit status.
int runCommand(int argc, char **argv)
{
    using namespace corvane::tools;
    if (argc < 2) {
        printHelp(std::cerr);
        return 2;
    }
    const std::string command = argv[1];
    const Args args(argv + 2, argv + argc);
    CommandIo io{std::cin, std::cout, std::cerr};

    if (command == "--help" || command == "-h" || command == "help") {
        printHelp(std::cout);
        return 0;
    }
    if (command == "--version") {
        std::cout << "corvane-calc " << CORVANE_VERSION << '\n';
        return 0;
    }
    if (command == "calc")
        return runCalc(args, io);
    if (command == "convert")
        return runConvert(args, io);
    if (command == "units")
        return runUnits(args, io);
    if (command == "pipes")
        return runPipes(args, io);
    if (command == "size")
        return runSize(args, io);
    if (command == "turndown")
        return runTurndown(args, io);
    if (command == "profile")
        return runProfile(args, io);
    if (command == "match")
        return runMatch(args, io);
    if (command == "show")
        return runShow(args, io);
    if (command == "export")
        return runExport(args, io);

    std::cerr << "corvane-calc: unknown command '" << Excerpt(command) << "'; try --help\n";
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
