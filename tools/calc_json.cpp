// JSON: the whole input is read and checked before anything is written, so a
// bad case leaves standard output empty.

#include "tools/calc_json.h"

#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "project/casejson.h"
#include "tools/calc_methods.h"
#include "tools/jsontext.h"

namespace corvane::tools {
namespace {

using engine::CaseResults;
using engine::ResultField;

// Writes a map point as a two-element JSON array, or the literal null when the case has no point,
// so both point members appear in every object.
void AppendPoint(std::string &out, const std::optional<engine::MapPoint> &point)
{
    if (!point) {
        out += "null";
        return;
    }
    out += '[';
    AppendJsonNumber(out, point->x);
    out += ", ";
    AppendJsonNumber(out, point->y);
    out += ']';
}

// Builds one case's object on a single line. Numeric and pattern results that are absent are left
// out entirely rather than written as null. The failed, failedStep and point members, and one
// member per requested method, always appear. `values` is indexed by the method's position, so it
// must hold one entry per method, in the same order.
void AppendJsonResults(std::string &out, const CaseResults &r, std::span<const engine::Method> methods,
                       const std::vector<std::optional<double>> &values)
{
    out += '{';
    for (int i = 0; i < engine::kNumericResultCount; ++i) {
        const auto field = static_cast<ResultField>(i);
        if (const auto &value = engine::numericResult(r, field)) {
            AppendJsonString(out, engine::resultFieldName(field));
            out += ": ";
            AppendJsonNumber(out, *value);
            // Each optional member ends with ", " because the fixed "failed" member always
            // follows, so the object never has a trailing comma.
            out += ", ";
        }
    }
    for (const ResultField field : engine::kPatternResults) {
        if (const auto &name = engine::patternResult(r, field)) {
            AppendJsonString(out, engine::resultFieldName(field));
            out += ": ";
            AppendJsonString(out, *name);
            out += ", ";
        }
    }
    out += r.failed() ? "\"failed\": true, \"failedStep\": " : "\"failed\": false, \"failedStep\": ";
    // failedStep is null whenever the case has no step, whatever `failed` says.
    if (r.failedStep)
        out += std::to_string(*r.failedStep);
    else
        out += "null";
    out += ", \"bakerPoint\": ";
    AppendPoint(out, r.bakerPoint);
    out += ", \"govierPoint\": ";
    AppendPoint(out, r.govierPoint);
    // Method members follow govierPoint, each with its own leading separator, so an empty method
    // list adds nothing.
    for (std::size_t i = 0; i < methods.size(); ++i) {
        out += ", ";
        AppendJsonString(out, engine::methodInfo(methods[i]).name);
        out += ": ";
        if (values[i])
            AppendJsonNumber(out, *values[i]);
        else
            out += "null";
    }
    out += '}';
}

// The parser's message ends with the token it read last ("...; last read:
// '<token>'"), which can be as long as the input: that token is cut.
std::string ParseErrorText(std::string_view message)
{
    // The text up to and including "last read: " is kept whole and only the token after it goes
    // through Excerpt. A message without the marker is shortened as a whole.
    constexpr std::string_view kLastRead = "last read: ";
    const std::size_t at = message.find(kLastRead);
    if (at == std::string_view::npos)
        return Excerpt(message);
    const std::size_t token = at + kLastRead.size();
    return std::string(message.substr(0, token)) + Excerpt(message.substr(token));
}

}  // namespace

std::optional<std::vector<JsonCase>> ReadJsonCases(CalcInput &input, std::ostream &err,
                                                   std::string_view prefix)
{
    // The whole stream is copied into memory before parsing, so no case is handed back until the
    // entire document parses and every case passes.
    std::ostringstream text;
    text << input.stream().rdbuf();
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception &e) {
        err << prefix << input.name() << ": malformed JSON: " << ParseErrorText(e.what()) << '\n';
        return std::nullopt;
    }

    // A top-level array gives one case per element, in order. Any other value is passed on as a
    // single case. An empty array gives an empty vector, which counts as success.
    std::vector<const nlohmann::json *> objects;
    if (document.is_array()) {
        for (const auto &item : document)
            objects.push_back(&item);
    } else {
        objects.push_back(&document);
    }

    std::vector<JsonCase> cases;
    cases.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const nlohmann::json &object = *objects[i];
        // The case number counts from 1. It is built only when a message has to be written.
        const auto where = [&] {
            std::ostringstream s;
            s << prefix << input.name() << ": case " << (i + 1) << ": ";
            return s.str();
        };
        project::CaseJsonRead read = project::ReadCaseJson(object);
        // The first bad case ends reading, and cases already read are dropped with it.
        if (!read.message.empty()) {
            err << where() << read.message << '\n';
            return std::nullopt;
        }
        JsonCase c{read.inputs, std::move(read.name)};
        cases.push_back(std::move(c));
    }
    return cases;
}

std::optional<engine::CaseInputs> ReadJsonLine(const std::string &path, std::string_view command,
                                               CommandIo io)
{
    // Opens `path` through CalcInput with io.in available to it, and accepts exactly one case. For
    // example, "[]" gives "expected one line, found 0", and an array of two gives "found 2".
    // Messages are headed by the command's name.
    const std::string prefix = "corvane-calc " + std::string(command) + ": ";
    CalcInput input(path, io.in);
    if (!input.ok()) {
        io.err << prefix << "cannot open '" << path << "'\n";
        return std::nullopt;
    }
    const auto cases = ReadJsonCases(input, io.err, prefix);
    if (!cases)
        return std::nullopt;
    if (cases->size() != 1) {
        io.err << prefix << input.name() << ": expected one line, found " << cases->size() << '\n';
        return std::nullopt;
    }
    return cases->front().inputs;
}

int RunCalcJson(CalcInput &input, CommandIo io, std::span<const engine::Method> methods)
{
    const auto cases = ReadJsonCases(input, io.err);
    if (!cases)
        return 2;
    // Each object sits on its own line, indented by two spaces, with ",\n" between objects. Zero
    // cases give "[]\n". The exit status comes from WriteOutput.
    std::string out = "[";
    for (std::size_t i = 0; i < cases->size(); ++i) {
        out += i == 0 ? "\n  " : ",\n  ";
        const engine::CaseInputs &inputs = (*cases)[i].inputs;
        AppendJsonResults(out, engine::CalculateCase(inputs), methods, MethodValues(methods, inputs));
    }
    out += cases->empty() ? "]\n" : "\n]\n";
    return WriteOutput(io, out);
}

}  // namespace corvane::tools
