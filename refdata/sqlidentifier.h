#pragma once
// Quoting of SQL identifiers, shared by the database reader and the build
// tool that writes the database.

#include <string>
#include <string_view>

namespace corvane::refdata {

// A table or column name as an SQL identifier: in double quotes, embedded
// quotes doubled, so that a name can never become SQL text.
inline std::string QuotedIdentifier(std::string_view name)
{
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace corvane::refdata
