/*
 * Parses the --methods value into an ordered list of library methods, attaches that parser to a
 * command's options, formats the method names for help text, and evaluates the chosen methods for
 * one case. AddMethodsOption's callback captures the caller's vector by reference, so that vector
 * must outlive the parser. The callback replaces the vector only when ReadMethodList succeeds.
 */
#include "tools/calc_methods.h"

#include <algorithm>

#include "units/csvtext.h"
#include "units/excerpt.h"

namespace corvane::tools {

MethodListRead ReadMethodList(std::string_view text)
{
    MethodListRead read;
    // "all" is recognised only as the whole trimmed value; "all,x" falls through and "all" is then
    // looked up as a name.
    if (units::TrimCellSpaces(text) == "all") {
        read.methods.assign(engine::kAllMethods.begin(), engine::kAllMethods.end());
        read.ok = true;
        return read;
    }
    std::size_t start = 0;
    for (;;) {
        // Splits at each comma, and the text after the last comma is the last name. For example, "
        // a , b " gives "a" and then "b". An empty value or a trailing comma yields an empty name,
        // which is looked up like any other.
        const std::size_t comma = text.find(',', start);
        const std::string_view name = units::TrimCellSpaces(
            text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        const std::optional<engine::Method> method = engine::methodByName(name);
        if (!method) {
            read.message = "unknown method '" + units::Excerpt(name) + "'";
            return read;
        }
        // A repeated name is refused, so each method gives at most one output column.
        if (std::ranges::find(read.methods, *method) != read.methods.end()) {
            read.message = "method '" + units::Excerpt(name) + "' is given twice";
            return read;
        }
        read.methods.push_back(*method);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    read.ok = true;
    return read;
}

void AddMethodsOption(CommandParser &parser, std::vector<engine::Method> &methods,
                      const std::string &description)
{
    parser.option(
        "--methods", "LIST|all", description,
        [&methods](const std::string &value) -> std::optional<ValueProblem> {
            MethodListRead read = ReadMethodList(value);
            if (!read.ok)
                return ValueProblem{"names of the method library separated by commas, or all", read.message};
            methods = std::move(read.methods);
            return std::nullopt;
        });
}

std::string MethodNamesHelp()
{
    constexpr std::size_t kWidth = 79;
    std::string out;
    std::string line = "    ";
    for (std::size_t i = 0; i < engine::kMethods.size(); ++i) {
        const std::string_view name = engine::kMethods[i].name;
        const bool last = i + 1 == engine::kMethods.size();
        // Greedy wrapping: a name starts a new line only when the line already holds a name and
        // adding a space, the name and a comma would pass 79 columns. That check counts the comma
        // even for the last name.
        if (line.size() > 4 && line.size() + 1 + name.size() + 1 > kWidth) {
            out += line + '\n';
            line = "    ";
        } else if (line.size() > 4) {
            line += ' ';
        }
        line += name;
        if (!last)
            line += ',';
    }
    return out + line + '\n';
}

std::vector<std::optional<double>> MethodValues(std::span<const engine::Method> methods,
                                                const engine::CaseInputs &inputs)
{
    // Sized to `methods` first, so EvaluateMethods can fill one slot per method, in order.
    std::vector<std::optional<double>> values(methods.size());
    engine::EvaluateMethods(methods, inputs, values);
    return values;
}

}  // namespace corvane::tools
