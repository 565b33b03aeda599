// corvane-calc show and calc --project: project files (.cvn) from the command
// line, read by the same code as the program's Open.

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "engine/parallelfor.h"
#include "project/projectfile.h"
#include "tools/arguments.h"
#include "tools/commands.h"
#include "tools/jsontext.h"
#include "units/csvtext.h"
#include "units/numbertext.h"

namespace corvane::tools {

namespace {

using project::LineRecord;
using project::ProjectReadResult;
using project::TaggedValue;
using project::ValueKind;

// A JSON string of `text`. Project texts are valid UTF-8, but a file name is
// any bytes: a byte that is not part of a well-formed UTF-8 character is
// written as U+FFFD, the replacement character, so the output stays JSON.
void WriteJsonString(std::ostream &out, std::string_view text)
{
    // The text is built in a string first, because AppendJsonString appends to a string, not to a
    // stream.
    std::string json;
    AppendJsonString(json, text);
    out << json;
}

void WriteJsonValue(std::ostream &out, const TaggedValue &value)
{
    // Each value kind maps to one JSON form. Integers go to the stream as they are, and doubles go
    // through AppendJsonNumber, which per the help text spells NaN and infinities as strings.
    switch (value.kind()) {
    case ValueKind::Empty:
        out << "null";
        break;
    case ValueKind::Integer:
        out << value.integerValue();
        break;
    case ValueKind::Double: {
        std::string json;
        AppendJsonNumber(json, value.doubleValue());
        out << json;
        break;
    }
    case ValueKind::Text:
        WriteJsonString(out, value.textValue());
        break;
    }
}

// Gives the text for each damage kind, used in both the JSON reason and the standard-error
// message. A value outside the listed kinds gives an empty text.
const char *DamageReason(project::DamageKind kind)
{
    switch (kind) {
    case project::DamageKind::UnknownTag:
        return "unknown tag";
    case project::DamageKind::CutShort:
        return "the file ends inside the record";
    case project::DamageKind::ReadError:
        return "read error";
    }
    return "";
}

// "the 1 line before it was read", "the 3 lines before it were read",
// "no line before it was read".
std::string LinesBeforeDamage(std::size_t count)
{
    if (count == 0)
        return "no line before it was read";
    if (count == 1)
        return "the 1 line before it was read";
    return "the " + std::to_string(count) + " lines before it were read";
}

// Writes the show document straight to the stream. Every line lists all kFieldCount fields,
// numbered from 1, with empty fields as null. The damage object, or null, and the truncated flag
// follow the lines.
void WriteShowJson(std::ostream &out, const std::string &path, const ProjectReadResult &read)
{
    out << "{\n  \"file\": ";
    WriteJsonString(out, path);
    out << ",\n  \"lines\": [";
    for (std::size_t r = 0; r < read.lines.size(); ++r) {
        const LineRecord &line = read.lines[r];
        out << (r == 0 ? "\n" : ",\n") << "    {\n      \"name\": ";
        WriteJsonString(out, line.name());
        out << ",\n      \"fields\": [\n";
        for (int number = 1; number <= project::kFieldCount; ++number) {
            const TaggedValue &value = line.field(number);
            out << "        {\"field\": " << number << ", \"kind\": \"" << KindName(value.kind())
                << "\", \"value\": ";
            WriteJsonValue(out, value);
            // The last field closes without a comma.
            out << (number == project::kFieldCount ? "}\n" : "},\n");
        }
        out << "      ]\n    }";
    }
    // An empty lines array closes as "[]" on the line it opened.
    out << (read.lines.empty() ? "],\n" : "\n  ],\n") << "  \"damage\": ";
    if (read.damage) {
        const project::ProjectDamage &d = *read.damage;
        out << "{\"record\": " << d.record << ", \"field\": " << d.field << ", \"offset\": " << d.offset
            << ", \"reason\": ";
        // Only an unknown tag gets its number appended; the standard-error message in ReportRead
        // leaves the number out.
        std::string reason = DamageReason(d.kind);
        if (d.kind == project::DamageKind::UnknownTag)
            reason += ' ' + std::to_string(d.tag);
        WriteJsonString(out, reason);
        out << ", \"message\": ";
        WriteJsonString(out, project::DamageMessage(d.record));
        out << '}';
    } else {
        out << "null";
    }
    out << ",\n  \"truncated\": " << (read.truncated ? "true" : "false") << "\n}\n";
}

// Reports what went wrong on err and gives the exit status: 2 when the file
// cannot be opened, 1 when it is damaged, 0 otherwise.
int ReportRead(std::ostream &err, const std::string &commandName, const ProjectReadResult &read)
{
    // "corvane-calc show" (the prefix without its ": ").
    const std::string prefix = MessagePrefix(commandName);
    // Drops the last two characters, the ": " that MessagePrefix ends with, so each message below
    // adds its own separator.
    const std::string_view command(prefix.data(), prefix.size() - 2);
    if (read.status == project::ProjectReadStatus::CannotOpen) {
        err << command << ": " << read.message << '\n';
        return 2;
    }
    // Truncation is only reported: it leaves the status unchanged. A file that is both truncated
    // and damaged gets both messages and returns 1.
    if (read.truncated)
        err << command << ": the file holds more than " << project::kMaxRecords << " lines; only the first "
            << project::kMaxRecords << " were read\n";
    if (read.damage) {
        err << command << ": record " << read.damage->record << " is damaged ("
            << DamageReason(read.damage->kind) << " at field " << read.damage->field << ", byte "
            << read.damage->offset << "); " << LinesBeforeDamage(read.lines.size()) << "\n";
        return 1;
    }
    return 0;
}

void WriteCsvText(std::ostream &out, std::string_view text)
{
    std::string csv;
    units::AppendCsvField(csv, text);
    out << csv;
}

// An absent value writes nothing, leaving an empty cell between the commas.
void WriteCsvOptional(std::ostream &out, const std::optional<double> &value)
{
    if (value)
        out << units::FormatNumber(*value);
}

}  // namespace

namespace {

CommandText ShowText()
{
    return {"show",
            {"show FILE.cvn"},
            "Prints the lines of a project file as JSON; the lines before a damaged record are printed.",
            "  {\"file\": PATH,\n"
            "   \"lines\": [{\"name\": NAME, \"fields\": [{\"field\": 1..33,\n"
            "               \"kind\": \"empty\"|\"integer\"|\"double\"|\"text\",\n"
            "               \"value\": null|NUMBER|TEXT}, ...]}, ...],\n"
            "   \"damage\": null or {\"record\": N (from 1), \"field\": 1..33,\n"
            "               \"offset\": BYTE, \"reason\": TEXT, \"message\": TEXT},\n"
            "   \"truncated\": true when the file holds more than 50 lines}\n"
            "  Field 1 is the line name, 2..15 the inputs and 16..30 the results\n"
            "  (SI; liquid fractions in per cent), 31..33 the Baker, Govier and\n"
            "  Taitel-Dukler flow patterns. Doubles are the shortest text that reads\n"
            "  back to the same number; NaN and infinities are the strings \"nan\",\n"
            "  \"inf\" and \"-inf\".\n"
            "  Exit status: 0 read, 1 damaged file, 2 file cannot be opened.\n"};
}

void DefineShow(CommandParser &parser, std::optional<std::string> &path)
{
    parser.argument("FILE.cvn", "the project file", path);
}

}  // namespace

// A file that cannot be opened prints nothing on standard output. Otherwise the JSON is written
// first, and ReportRead then adds any warning and picks the status, so a damaged file still prints
// the lines read before the damage.
int runShow(const Args &args, CommandIo io)
{
    std::optional<std::string> path;
    CommandParser parser(ShowText());
    DefineShow(parser, path);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    if (!path)
        return parser.usageError(io, "name the project file (FILE.cvn)");
    const ProjectReadResult read = project::ReadProjectFile(*path);
    // This check returns before WriteShowJson, so no document is written for a file that could not
    // be opened.
    if (read.status == project::ProjectReadStatus::CannotOpen)
        return ReportRead(io.err, "show", read);
    WriteShowJson(io.out, *path, read);
    return ReportRead(io.err, "show", read);
}

// Prints one CSV row per project line: its name, its stored inputs, and the results of calculating
// it again. The header goes out before any calculation, so it appears even for a file with no
// lines. The exit status comes from ReportRead once every row is written.
int runCalcProject(const std::string &path, CommandIo io, unsigned jobs)
{
    const ProjectReadResult read = project::ReadProjectFile(path);
    if (read.status == project::ProjectReadStatus::CannotOpen)
        return ReportRead(io.err, "calc", read);

    io.out << "name";
    for (const engine::InputField &field : engine::kInputFields)
        io.out << ',' << field.name;
    for (int i = 0; i < engine::kNumericResultCount; ++i)
        io.out << ',' << engine::kResultFieldNames[i];
    for (const engine::ResultField field : engine::kPatternResults)
        io.out << ',' << engine::resultFieldName(field);
    io.out << ",failed,failedStep\n";

    // Inputs are copied through the member pointers of the first kInputCount entries of
    // kInputFields. This relies on those entries being in the same order as a LineView's inputs.
    std::vector<project::LineView> views;
    std::vector<engine::CaseInputs> inputs(read.lines.size());
    for (std::size_t r = 0; r < read.lines.size(); ++r) {
        views.push_back(read.lines[r].view());
        for (int i = 0; i < project::kInputCount; ++i)
            inputs[r].*engine::kInputFields[i].member = views[r].inputs[i];
    }
    // calculated is sized to match inputs so that CalculateCases fills slot r for line r, with
    // `jobs` passed through.
    std::vector<engine::CaseResults> calculated(inputs.size());
    engine::CalculateCases(inputs, calculated, jobs);

    for (std::size_t r = 0; r < views.size(); ++r) {
        const project::LineView &view = views[r];
        const engine::CaseResults &results = calculated[r];

        WriteCsvText(io.out, view.name);
        for (const double value : view.inputs)
            io.out << ',' << units::FormatNumber(value);
        // Result columns are walked by index and cast to ResultField, so the first
        // kNumericResultCount enum values must be the numeric results in header order.
        for (int i = 0; i < engine::kNumericResultCount; ++i) {
            io.out << ',';
            WriteCsvOptional(io.out, engine::numericResult(results, static_cast<engine::ResultField>(i)));
        }
        for (const engine::ResultField field : engine::kPatternResults) {
            io.out << ',';
            if (const auto &pattern = engine::patternResult(results, field))
                WriteCsvText(io.out, *pattern);
        }
        // The last cell stays empty unless failedStep holds a step.
        io.out << ',' << (results.failed() ? "true" : "false") << ',';
        if (results.failedStep)
            io.out << *results.failedStep;
        io.out << '\n';
    }
    // Damage is reported only after the whole CSV is written, so a damaged file gives status 1
    // with its earlier lines still printed.
    return ReportRead(io.err, "calc", read);
}

void printShowHelp(std::ostream &out)
{
    // Builds a parser over a throwaway path only to print the help, so it lists exactly what
    // runShow accepts.
    std::optional<std::string> path;
    CommandParser parser(ShowText());
    DefineShow(parser, path);
    out << parser.help();
}

}  // namespace corvane::tools
