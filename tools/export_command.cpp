// corvane-calc export: the lines of a project file written into a copy of the
// workbook template, as the program's "Print" does, without a window.

#include <algorithm>
#include <ostream>
#include <string>

#include "export/lineexport.h"
#include "project/projectfile.h"
#include "project/startunits.h"
#include "project/unitpreset.h"
#include "refdata/referencedb.h"
#include "tools/commands.h"

namespace corvane::tools {

namespace {

constexpr const char *kCommand = "corvane-calc export";
constexpr const char *kUsage =
    "usage: corvane-calc export PROJECT.cvn -o OUT.xlsx [--template FILE] [--units PRESET.upz] [--job NAME]\n";

struct ExportArgs {
    std::string project;
    std::string output;
    std::string templatePath;
    std::string preset;
    std::string job;
};

// False, with the message written, for arguments that do not fit the usage.
bool ParseArgs(const Args &args, ExportArgs &parsed, std::ostream &err)
{
    bool haveOutput = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        std::string *value = nullptr;
        if (arg == "-o" || arg == "--output")
            value = &parsed.output, haveOutput = true;
        else if (arg == "--template")
            value = &parsed.templatePath;
        else if (arg == "--units")
            value = &parsed.preset;
        else if (arg == "--job")
            value = &parsed.job;
        if (value) {
            if (i + 1 == args.size()) {
                err << kCommand << ": " << arg << " needs a value\n" << kUsage;
                return false;
            }
            *value = args[++i];
            continue;
        }
        if (arg.size() > 1 && arg.front() == '-') {
            err << kCommand << ": unknown option '" << arg << "'\n" << kUsage;
            return false;
        }
        if (!parsed.project.empty()) {
            err << kCommand << ": one project file only\n" << kUsage;
            return false;
        }
        parsed.project = arg;
    }
    if (parsed.project.empty() || !haveOutput || parsed.output.empty()) {
        err << kUsage;
        return false;
    }
    return true;
}

std::string OneLine(std::string message)
{
    std::replace(message.begin(), message.end(), '\r', ' ');
    return message;
}

}  // namespace

int runExport(const Args &args, CommandIo io)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        printExportHelp(io.out);
        return 0;
    }
    ExportArgs parsed;
    if (!ParseArgs(args, parsed, io.err))
        return 2;

    const project::ProjectReadResult read = project::ReadProjectFile(parsed.project);
    if (read.status == project::ProjectReadStatus::CannotOpen) {
        io.err << kCommand << ": " << read.message << '\n';
        return 2;
    }
    if (read.damage) {
        io.err << kCommand << ": record " << read.damage->record << " of \"" << parsed.project
               << "\" is damaged; nothing was exported\n";
        return 2;
    }
    if (read.truncated) {
        io.err << kCommand << ": \"" << parsed.project << "\" holds more than " << project::kMaxRecords
               << " lines; nothing was exported\n";
        return 2;
    }

    exporting::ExportRequest request;
    request.templatePath = parsed.templatePath;
    if (request.templatePath.empty()) {
        request.templatePath = exporting::LocateTemplate(ProgramDirectory());
        if (request.templatePath.empty()) {
            io.err << kCommand << ": " << exporting::TemplateNotFoundReason(ProgramDirectory()) << '\n';
            return 2;
        }
    }

    project::UnitPositions positions = project::StartUnitPositions();
    if (!parsed.preset.empty()) {
        const project::PresetReadResult preset = project::ReadPresetFile(parsed.preset);
        if (!preset.ok) {
            io.err << kCommand << ": " << OneLine(preset.message) << '\n';
            return 2;
        }
        positions = preset.positions;
    }
    const std::string database = FindReferenceDatabase("export", io);
    if (database.empty())
        return 2;
    std::string error;
    const std::optional<exporting::UnitSymbols> units = exporting::UnitSymbolsAt(database, positions, error);
    if (!units) {
        io.err << kCommand << ": " << error << '\n';
        return 2;
    }

    request.outputPath = parsed.output;
    request.jobName = parsed.job;
    request.lines = read.lines;
    request.units = *units;
    const exporting::ExportResult result = exporting::ExportLines(request);
    if (!result.ok) {
        io.err << kCommand << ": " << OneLine(result.message) << '\n';
        return 2;
    }
    io.out << read.lines.size() << (read.lines.size() == 1 ? " line" : " lines") << " exported to \""
           << parsed.output << "\"\n";
    return 0;
}

void printExportHelp(std::ostream &out)
{
    out << "Export:\n"
           "  corvane-calc export PROJECT.cvn -o OUT.xlsx [--template FILE]\n"
           "                      [--units PRESET.upz] [--job NAME]\n"
           "      Writes every line of a project file into a copy of the workbook\n"
           "      template, as the program's \"Print\" does: the job name, then for each\n"
           "      line its name, inputs, results and flow patterns in the template's\n"
           "      named cells, the block TABLA copied to A4, A20, A36, ... The template\n"
           "      is FILE, or Corvane.xlsx from the current directory, beside the\n"
           "      program or in ../share/corvane from the program. Values are written\n"
           "      in the units of a preset file (the unit positions of the 29 fields,\n"
           "      as Units -> Save User Units stores them) or, without --units, in the\n"
           "      units the main window starts with. Text is always written as text,\n"
           "      never as a formula. The workbook is built in memory and replaces\n"
           "      OUT.xlsx only when complete.\n"
           "      Exit status: 0 written; 2 bad usage, a project file that cannot be\n"
           "      read or is damaged, or any failure of the export (no file is written).\n";
}

}  // namespace corvane::tools
