#pragma once
// The --methods option of corvane-calc: which methods of the engine's method
// library (engine/methodlibrary.h) a command adds to its usual results.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/methodlibrary.h"
#include "tools/arguments.h"

namespace corvane::tools {

struct MethodListRead {
    bool ok = false;
    std::vector<engine::Method> methods;  // in the order given
    std::string message;                  // why the list was refused: "unknown method 'x'"
};

// "all" (every method, in catalogue order) or names of the catalogue
// separated by commas, each once, spaces around a name allowed.
[[nodiscard]] MethodListRead ReadMethodList(std::string_view text);

// Adds --methods LIST|all to a command, read into `methods`; `description`
// tells what the command does with them.
void AddMethodsOption(CommandParser &parser, std::vector<engine::Method> &methods,
                      const std::string &description);

// The lines of the help that list the method names, wrapped within 79
// columns and indented by four spaces.
std::string MethodNamesHelp();

// The values of `methods` for a line, in their order.
std::vector<std::optional<double>> MethodValues(std::span<const engine::Method> methods,
                                                const engine::CaseInputs &inputs);

}  // namespace corvane::tools
