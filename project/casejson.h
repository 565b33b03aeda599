#pragma once
// The fourteen inputs of a case as the members of a JSON object: the form
// in which "corvane-calc calc" reads its cases and the files of traverses
// give their lines. Each input is a member named by its CaseInputs name
// ("massFlow", "innerDiameter", ...; engine/casefields.h) holding a finite
// number in the input's SI unit; an optional "name" text labels the case;
// other members are left alone.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/caserecords.h"

namespace corvane::project {

struct CaseJsonRead {
    engine::CaseInputs inputs{};
    std::string name;  // the "name" member when it is a text; empty otherwise
    // Why the object cannot be used ("field 'massFlow' is missing", "field
    // 'roughness' is not a finite number"); empty when it can.
    std::string message;
};

// Reads the inputs of one case from `object`. Never throws.
[[nodiscard]] CaseJsonRead ReadCaseJson(const nlohmann::json &object);

}  // namespace corvane::project
