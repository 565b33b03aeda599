#include "project/casejson.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/casefields.h"

namespace corvane::project {

CaseJsonRead ReadCaseJson(const nlohmann::json &object)
{
    CaseJsonRead read;
    if (!object.is_object()) {
        read.message = "expected an object with the input fields";
        return read;
    }
    for (const auto &field : engine::kInputFields) {
        const auto member = object.find(std::string(field.name));
        const std::string quoted = "field '" + std::string(field.name) + "'";
        if (member == object.end()) {
            read.message = quoted + " is missing";
            return read;
        }
        if (!member->is_number()) {
            read.message = quoted + " is not a number";
            return read;
        }
        const double value = member->get<double>();
        if (!std::isfinite(value)) {
            read.message = quoted + " is not a finite number";
            return read;
        }
        read.inputs.*field.member = value;
    }
    const auto name = object.find("name");
    if (name != object.end() && name->is_string())
        read.name = name->get<std::string>();
    return read;
}

}  // namespace corvane::project
