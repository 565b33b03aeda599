// corvane.read_project and corvane.write_project: project files (.cvn) read
// and written by the program's own reader and writer, with its refusals
// raised as exceptions.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "project/projectfile.h"
#include "python/pyline.h"

namespace corvane::python {

namespace {

using engine::ResultField;
using project::LineRecord;
using project::TaggedValue;

// The pattern fields of a record, in the order of kPatternResults.
int PatternField(ResultField f)
{
    // Maps a pattern result to its record field. Only Baker and Govier are named, and any other
    // field gives the Taitel-Dukler field, so callers pass only members of kPatternResults.
    switch (f) {
    case ResultField::patternBaker:
        return project::kBakerField;
    case ResultField::patternGovier:
        return project::kGovierField;
    default:
        return project::kTaitelDuklerField;
    }
}

// Gives the calc name of result index i. This relies on results being numbered from 0 in record
// order, with field kFirstResultField + i.
std::string ResultName(int i)
{
    return std::string(engine::resultFieldName(static_cast<ResultField>(i)));
}

// Sets OSError with (errno, message, filename), from which Python picks the subclass: ENOENT gives
// FileNotFoundError. Throwing error_already_set hands the exception already set to pybind11.
[[noreturn]] void RaiseOsError(int error, const std::string &message, const std::string &path)
{
    PyErr_SetObject(PyExc_OSError, py::make_tuple(error, message, path).ptr());
    throw py::error_already_set();
}

py::list ReadProject(const std::filesystem::path &file)
{
    const std::string path = file.string();
    const project::ProjectReadResult read = project::ReadProjectFile(path);
    // Only CannotOpen raises OSError. Every other outcome goes on to the damage and truncation
    // checks.
    if (read.status == project::ProjectReadStatus::CannotOpen)
        RaiseOsError(read.systemError, read.message, path);
    // Damage raises even though the lines before the damaged record were read; the message gives
    // how many there were.
    if (read.damage)
        throw py::value_error("read_project(): " + path + ": record " + std::to_string(read.damage->record) +
                              " is damaged (field " + std::to_string(read.damage->field) + ", byte " +
                              std::to_string(read.damage->offset) + "); " +
                              std::to_string(read.lines.size()) + " lines before it could be read");
    // A truncated file gives a UserWarning and its first 50 lines rather than an exception.
    if (read.truncated)
        PyErr_WarnEx(
            PyExc_UserWarning,
            ("read_project(): " + path + " holds more than 50 lines; only the first 50 were read").c_str(),
            1);

    py::list lines;
    for (const LineRecord &record : read.lines) {
        // The view gives the name and the inputs as numbers. Results and patterns are read as
        // tagged fields, so an empty field can be told apart from a zero.
        const project::LineView view = record.view();
        py::dict line;
        line["name"] = view.name;
        py::dict inputs;
        for (int i = 0; i < project::kInputCount; ++i)
            inputs[py::str(std::string(engine::kInputFields[i].name))] = view.inputs[i];
        line["inputs"] = inputs;
        py::dict results;
        for (int i = 0; i < project::kResultCount; ++i) {
            const TaggedValue &v = record.field(project::kFirstResultField + i);
            // Results are returned as stored: SI, with fractions in per cent. An empty field
            // becomes None.
            results[py::str(ResultName(i))] = v.isEmpty() ? py::object(py::none()) : py::float_(v.toDouble());
        }
        line["results"] = results;
        py::dict patterns;
        for (const ResultField f : engine::kPatternResults) {
            const TaggedValue &v = record.field(PatternField(f));
            patterns[py::str(std::string(engine::resultFieldName(f)))] =
                v.isEmpty() ? py::object(py::none()) : py::str(v.toText());
        }
        line["patterns"] = patterns;
        lines.append(line);
    }
    return lines;
}

// The record of one line as Define Line stores it after Calculate: inputs
// and results as doubles (the liquid fractions in per cent), patterns as
// texts, what the calculation did not reach empty.
// The name and the inputs; every other field empty.
LineRecord InputRecord(const std::string &name, const engine::CaseInputs &in)
{
    LineRecord record;
    record.setField(project::kNameField, TaggedValue::text(name));
    // Inputs are stored in the order of engine::kInputFields, starting at kFirstInputField, each
    // read through its pointer to member.
    for (int i = 0; i < project::kInputCount; ++i)
        record.setField(project::kFirstInputField + i, TaggedValue::real(in.*engine::kInputFields[i].member));
    return record;
}

LineRecord CalculatedRecord(const std::string &name, const engine::CaseInputs &in)
{
    // Calculates the line and sets only the results it reached. Fractions are stored in per cent,
    // so a holdup of 0.25 is stored as 25, and patterns are stored as their texts.
    const engine::CaseResults r = engine::CalculateCase(in);
    LineRecord record = InputRecord(name, in);
    for (int i = 0; i < project::kResultCount; ++i) {
        const auto f = static_cast<ResultField>(i);
        if (const auto &v = engine::numericResult(r, f))
            record.setField(project::kFirstResultField + i,
                            TaggedValue::real(engine::isFraction(f) ? *v * 100.0 : *v));
    }
    for (const ResultField f : engine::kPatternResults)
        if (const auto &p = engine::patternResult(r, f))
            record.setField(PatternField(f), TaggedValue::text(*p));
    return record;
}

LineRecord RecordOf(const py::handle &item, std::size_t index)
{
    const std::string where = "write_project(): line " + std::to_string(index + 1);
    if (!py::isinstance<py::dict>(item))
        throw py::type_error(where + " must be a dict with \"name\" and \"inputs\"");
    const py::dict line = py::reinterpret_borrow<py::dict>(item);
    // Every key is checked before any value is read, so a misspelt key such as "input" raises
    // TypeError at once.
    for (const auto &[key, value] : line) {
        const std::string k = py::str(key);
        if (k != "name" && k != "inputs" && k != "results" && k != "patterns")
            throw py::type_error(where + ": unknown key '" + k + "' (name, inputs, results, patterns)");
    }
    if (!line.contains("name") || !py::isinstance<py::str>(line["name"]))
        throw py::type_error(where + ": \"name\" must be a str");
    if (!line.contains("inputs") || !py::isinstance<py::dict>(line["inputs"]))
        throw py::type_error(where + ": \"inputs\" must be a dict of the fourteen inputs");
    const std::string name = line["name"].cast<std::string>();
    const engine::CaseInputs in = InputsFromMapping(line["inputs"].cast<py::dict>(), "write_project");
    // A line with neither "results" nor "patterns" is calculated. With either one, the values are
    // stored as given and any field not given is left empty.
    if (!line.contains("results") && !line.contains("patterns"))
        return CalculatedRecord(name, in);

    // Results given as read_project() gives them: SI, fractions in per cent,
    // None (or NaN, as the window keeps a result not reached) for an empty
    // field.
    LineRecord record = InputRecord(name, in);
    const py::dict results = line.contains("results") ? line["results"].cast<py::dict>() : py::dict();
    const py::dict patterns = line.contains("patterns") ? line["patterns"].cast<py::dict>() : py::dict();
    for (int i = 0; i < project::kResultCount; ++i) {
        const py::str key(ResultName(i));
        if (results.contains(key) && !results[key].is_none()) {
            // The value is stored with no conversion, so fractions must already be in per cent, as
            // read_project() gives them. NaN counts as empty.
            const double x = results[key].cast<double>();
            if (!std::isnan(x))
                record.setField(project::kFirstResultField + i, TaggedValue::real(x));
        }
    }
    for (const ResultField f : engine::kPatternResults) {
        const py::str key(std::string(engine::resultFieldName(f)));
        if (patterns.contains(key) && !patterns[key].is_none())
            record.setField(PatternField(f), TaggedValue::text(patterns[key].cast<std::string>()));
    }
    return record;
}

void WriteProject(const std::filesystem::path &file, const py::iterable &lines, bool overwrite)
{
    const std::string path = file.string();
    std::vector<LineRecord> records;
    for (const py::handle item : lines) {
        // The count is checked before each item is converted, so the 51st item raises at once. An
        // iterator beyond it is not read any further.
        if (records.size() == std::size_t{project::kMaxLines})
            throw py::value_error("write_project(): a project holds at most 50 lines");
        records.push_back(RecordOf(item, records.size()));
    }
    // Every text is checked for whether it would come back the same after saving. Only the first
    // change found is reported, with its line and field as TextsChangedBySaving numbers them.
    const std::vector<project::TextChange> changes = project::TextsChangedBySaving(records);
    if (!changes.empty()) {
        const project::TextChange &c = changes.front();
        throw py::value_error(
            "write_project(): line " + std::to_string(c.line) + ", field " + std::to_string(c.field) + ": '" +
            c.before + "' has characters a project file cannot hold (Windows-1252); it would read back as '" +
            c.after + "'");
    }
    std::error_code ec;
    // symlink_status makes a link count as existing even when its target is missing. With ec, a
    // failed status does not throw and leaves the path treated as not existing.
    if (!overwrite && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        // Raises FileExistsError directly with EEXIST, in the same (errno, message, filename) form
        // as RaiseOsError.
        PyErr_SetObject(
            PyExc_FileExistsError,
            py::make_tuple(EEXIST, "the file exists; pass overwrite=True to replace it", path).ptr());
        throw py::error_already_set();
    }
    // Nothing is written until every line has been converted and checked.
    const project::ProjectSaveResult saved = project::WriteProjectFile(path, records);
    if (!saved.ok)
        RaiseOsError(saved.systemError, saved.message, path);
}

}  // namespace

void AddProjects(py::module_ &m)
{
    using namespace pybind11::literals;
    // Registers read_project and write_project; overwrite is keyword-only and defaults to refusing
    // an existing file.
    m.def("read_project", &ReadProject, "path"_a,
          R"doc(read_project(path) -> list of dict

The lines of a project file (.cvn), read by the program's own reader. Each
line is {"name": str, "inputs": {the fourteen inputs, SI},
"results": {the fifteen results as the file keeps them: SI, the holdups and
the no-slip fraction in per cent as the window shows them; None for an
empty field}, "patterns": {"patternBaker", "patternTaitelDukler",
"patternGovier": str or None}}.

Raises OSError (FileNotFoundError, IsADirectoryError, ...) when the file
cannot be opened and ValueError for a damaged file, naming the record; a
file of more than 50 lines gives its first 50 and a UserWarning, as the
program does.)doc");
    m.def("write_project", &WriteProject, "path"_a, "lines"_a, py::kw_only(), "overwrite"_a = false,
          R"doc(write_project(path, lines, *, overwrite=False)

Writes lines to a project file with the program's own writer: to a
temporary file beside `path`, renamed over it only when complete, so a
failure leaves an existing file as it was. Each line is a dict with "name"
and "inputs" (as calculate() takes them); without "results" and "patterns"
the line is calculated and stored as the program's Calculate and Define Line
store it, with them (as read_project() gives them) the values are stored as
given, None as an empty field.

Raises FileExistsError when `path` exists and overwrite is False,
ValueError for more than 50 lines or a text that Windows-1252 cannot hold
(the file would give back another text), TypeError or ValueError for a bad
input (naming it), OSError when the file cannot be written.)doc");
}

}  // namespace corvane::python
