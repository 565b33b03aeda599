#pragma once
// JSON text as corvane-calc writes it: the one string escaper and the one
// number writer of its JSON outputs.

#include <optional>
#include <string>
#include <string_view>

namespace corvane::tools {

// Appends `text` as a JSON string, quotes included. Quote and backslash are
// escaped, every control character (U+0000..U+001F, and DEL) becomes an
// escape, and bytes that are not valid UTF-8 become U+FFFD, so the output is
// valid JSON whatever the input holds.
void AppendJsonString(std::string &out, std::string_view text);

// Appends a finite `value` as a JSON number in the text of
// units::FormatNumber ("0.1", "200000", "1e+20"); NaN and the infinities,
// which JSON numbers cannot spell, as the strings "nan", "inf" and "-inf".
void AppendJsonNumber(std::string &out, double value);

// The same for a value that may be missing, which is written as null.
void AppendJsonNumberOrNull(std::string &out, const std::optional<double> &value);
void AppendJsonStringOrNull(std::string &out, const std::optional<std::string> &text);

// Appends a member's name and its colon, `"name": `, after ", " unless it
// is the `first` member of its object.
void AppendJsonKey(std::string &out, std::string_view name, bool first = false);

}  // namespace corvane::tools
