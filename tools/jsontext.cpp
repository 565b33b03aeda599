#include "tools/jsontext.h"

#include <cmath>

#include "units/numbertext.h"
#include "units/utf8.h"

namespace corvane::tools {

void AppendJsonString(std::string &out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    while (!text.empty()) {
        const char c = text.front();
        const auto u = static_cast<unsigned char>(c);
        std::size_t used = 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20 || u == 0x7F) {
                out += "\\u00";
                out += kHex[u >> 4];
                out += kHex[u & 0xF];
            } else if (u < 0x80) {
                out += c;
            } else if (char32_t code = 0; const std::size_t length = units::DecodeUtf8(text, 0, code)) {
                out.append(text.data(), length);
                used = length;
            } else {
                out += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER, for this one byte
            }
        }
        text.remove_prefix(used);
    }
    out += '"';
}

void AppendJsonNumber(std::string &out, double value)
{
    if (std::isfinite(value)) {
        units::AppendNumber(out, value);
        return;
    }
    AppendJsonString(out, units::FormatNumber(value));
}

void AppendJsonNumberOrNull(std::string &out, const std::optional<double> &value)
{
    if (value)
        AppendJsonNumber(out, *value);
    else
        out += "null";
}

void AppendJsonStringOrNull(std::string &out, const std::optional<std::string> &text)
{
    if (text)
        AppendJsonString(out, *text);
    else
        out += "null";
}

void AppendJsonKey(std::string &out, std::string_view name, bool first)
{
    if (!first)
        out += ", ";
    AppendJsonString(out, name);
    out += ": ";
}

}  // namespace corvane::tools
