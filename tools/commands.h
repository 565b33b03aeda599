#pragma once
// The subcommands of corvane-calc. Each takes the arguments that follow its
// name and returns the process exit status: 0 success, 1 a result the caller
// must look at (a damaged project file), 2 bad usage or bad input.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/caserecords.h"
#include "units/excerpt.h"

namespace corvane::tools {

using Args = std::vector<std::string>;

struct CommandIo {
    std::istream &in;
    std::ostream &out;
    std::ostream &err;
};

// Input text quoted in a message is cut by units/excerpt.h.
using units::Excerpt;

// Writes a command's whole output to io.out: exit status 0, or 2 when it
// could not be written.
inline int WriteOutput(CommandIo io, std::string_view text)
{
    io.out << text;
    io.out.flush();
    return io.out ? 0 : 2;
}

// calc_command.cpp: the engine on JSON or CSV cases.
int runCalc(const Args &args, CommandIo io);
void printCalcHelp(std::ostream &out);

// The one line that "size", "turndown" and "profile" take: the JSON input of "calc",
// one object (or an array holding one), from FILE or from standard input for
// "-" or an empty path. On a problem writes a message that starts with
// "corvane-calc COMMAND:" to io.err and returns nothing.
std::optional<engine::CaseInputs> ReadJsonLine(const std::string &path, std::string_view command,
                                               CommandIo io);

// size_command.cpp: the line in every standard pipe, and the turndown of one.
int runSize(const Args &args, CommandIo io);
int runTurndown(const Args &args, CommandIo io);
void printSizeHelp(std::ostream &out);
void printTurndownHelp(std::ostream &out);

// profile_command.cpp: the pressure along a line over its route.
int runProfile(const Args &args, CommandIo io);
void printProfileHelp(std::ostream &out);

// match_command.cpp: the methods against a file of measured points.
int runMatch(const Args &args, CommandIo io);
void printMatchHelp(std::ostream &out);

// convert_command.cpp: unit conversion and the unit catalogue.
int runConvert(const Args &args, CommandIo io);
int runUnits(const Args &args, CommandIo io);
void printConvertHelp(std::ostream &out);
void printUnitsHelp(std::ostream &out);

// pipes_command.cpp: the pipe-size table of the reference database.
int runPipes(const Args &args, CommandIo io);
void printPipesHelp(std::ostream &out);

// The folder of the running executable, from which the reference database is
// looked for after the current directory; empty when the system does not tell.
std::string ProgramDirectory();

// The reference database as refdata::LocateReferenceDatabase finds it from
// ProgramDirectory(); when it is nowhere, an empty string after a message on
// io.err that starts with "corvane-calc COMMAND:" and names the places
// looked in.
std::string FindReferenceDatabase(const std::string &command, CommandIo io);

// project_command.cpp: project files.
int runShow(const Args &args, CommandIo io);
// Recalculates every line of a project file and writes CSV; runCalc hands
// "calc --project FILE" over to it. The lines are calculated on `jobs`
// threads; the output is the same for any number.
int runCalcProject(const std::string &path, CommandIo io, unsigned jobs = 1);
void printShowHelp(std::ostream &out);

// export_command.cpp: the lines of a project file into a workbook.
int runExport(const Args &args, CommandIo io);
void printExportHelp(std::ostream &out);

}  // namespace corvane::tools
