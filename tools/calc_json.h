#pragma once
// corvane-calc calc with JSON in and out.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/caserecords.h"
#include "engine/methodlibrary.h"
#include "tools/calcinput.h"
#include "tools/commands.h"

namespace corvane::tools {

struct JsonCase {
    engine::CaseInputs inputs;
    std::string name;  // the optional "name" member, shown by --table
};

// Reads one object or an array of objects, each with the fourteen inputs as
// finite numbers; other members are ignored. On a problem writes a message,
// headed by `prefix`, naming the case (from 1) and the field to `err` and
// returns nothing.
std::optional<std::vector<JsonCase>> ReadJsonCases(CalcInput &input, std::ostream &err,
                                                   std::string_view prefix = kCalcMessagePrefix);

// Reads every case, then writes one JSON object of results per case, in
// input order, with the values of `methods` after the usual members (null
// where a method has none). Exit status 0, or 2 for bad input (nothing
// written).
int RunCalcJson(CalcInput &input, CommandIo io, std::span<const engine::Method> methods = {});

}  // namespace corvane::tools
