// corvane-calc export: the lines of a project file written into a copy of the
// workbook template, as the program's "Print" does, without a window.

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "export/lineexport.h"
#include "project/projectfile.h"
#include "project/startunits.h"
#include "project/unitpreset.h"
#include "refdata/referencedb.h"
#include "tools/arguments.h"
#include "tools/commands.h"

namespace corvane::tools {

namespace {

const std::string kCommand = "corvane-calc export";

struct ExportArgs {
    std::optional<std::string> project;
    std::optional<std::string> output;
    std::optional<std::string> templatePath;
    std::optional<std::string> preset;
    std::optional<std::string> job;
};

CommandText ExportText()
{
    return {"export",
            {"export PROJECT.cvn -o OUT.xlsx [--template FILE]", "       [--units PRESET.upz] [--job NAME]"},
            "Writes every line of a project file into a copy of the workbook template, as the program's "
            "\"Print\" does: the job name, then for each line its name, inputs, results and flow patterns in "
            "the template's named cells, the block TABLA copied to A4, A20, A36, ...",
            "  Text is always written as text, never as a formula. The workbook is\n"
            "  built in memory and replaces OUT.xlsx only when complete.\n"
            "  Exit status: 0 written; 2 bad usage, a project file that cannot be\n"
            "  read or is damaged, or any failure of the export (no file is written).\n"};
}

void DefineExport(CommandParser &parser, ExportArgs &a)
{
    parser.argument("PROJECT.cvn", "the project file", a.project);
    parser.option("-o,--output", "OUT.xlsx", "the workbook to write", a.output);
    parser.option("--template", "FILE",
                  "the template; Corvane.xlsx from the current directory, beside the program or in "
                  "../share/corvane from the program unless given",
                  a.templatePath);
    parser.option(
        "--units", "PRESET.upz",
        "writes the values in the units of a preset file (the unit positions of the 29 fields, as "
        "Units -> Save User Units stores them); without it, in the units the main window starts with",
        a.preset);
    parser.option("--job", "NAME", "the job name", a.job);
}

std::string OneLine(std::string message)
{
    std::replace(message.begin(), message.end(), '\r', ' ');
    return message;
}

}  // namespace

int runExport(const Args &args, CommandIo io)
{
    ExportArgs a;
    CommandParser parser(ExportText());
    DefineExport(parser, a);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    if (!a.project || !a.output || a.output->empty())
        return parser.usageError(io, "name the project file and the workbook (PROJECT.cvn -o OUT.xlsx)");
    const std::string &projectPath = *a.project;
    const project::ProjectReadResult read = project::ReadProjectFile(projectPath);
    if (read.status == project::ProjectReadStatus::CannotOpen) {
        io.err << kCommand << ": " << read.message << '\n';
        return 2;
    }
    if (read.damage) {
        io.err << kCommand << ": record " << read.damage->record << " of \"" << Excerpt(projectPath)
               << "\" is damaged; nothing was exported\n";
        return 2;
    }
    if (read.truncated) {
        io.err << kCommand << ": \"" << Excerpt(projectPath) << "\" holds more than " << project::kMaxRecords
               << " lines; nothing was exported\n";
        return 2;
    }

    exporting::ExportRequest request;
    request.templatePath = a.templatePath.value_or("");
    if (request.templatePath.empty()) {
        request.templatePath = exporting::LocateTemplate(ProgramDirectory());
        if (request.templatePath.empty()) {
            io.err << kCommand << ": " << exporting::TemplateNotFoundReason(ProgramDirectory()) << '\n';
            return 2;
        }
    }

    project::UnitPositions positions = project::StartUnitPositions();
    if (a.preset && !a.preset->empty()) {
        const project::PresetReadResult preset = project::ReadPresetFile(*a.preset);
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

    request.outputPath = *a.output;
    request.jobName = a.job.value_or("");
    request.lines = read.lines;
    request.units = *units;
    const exporting::ExportResult result = exporting::ExportLines(request);
    if (!result.ok) {
        io.err << kCommand << ": " << OneLine(result.message) << '\n';
        return 2;
    }
    io.out << read.lines.size() << (read.lines.size() == 1 ? " line" : " lines") << " exported to \""
           << *a.output << "\"\n";
    return 0;
}

void printExportHelp(std::ostream &out)
{
    ExportArgs a;
    CommandParser parser(ExportText());
    DefineExport(parser, a);
    out << parser.help();
}

}  // namespace corvane::tools
