#include "project/taggedvalue.h"

#include "units/numbertext.h"

#include <cstring>
#include <string_view>

namespace corvane::project {
const char *KindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Empty:
        return "empty";
    case ValueKind::Integer:
        return "integer";
    case ValueKind::Double:
        return "double";
    case ValueKind::Text:
        return "text";
    }
    return "unknown";
}

TaggedValue TaggedValue::integer(std::int16_t value)
{
    TaggedValue v;
    v.m_value = value;
    return v;
}

TaggedValue TaggedValue::real(double value)
{
    TaggedValue v;
    v.m_value = value;
    return v;
}

TaggedValue TaggedValue::text(std::string utf8)
{
    TaggedValue v;
    v.m_value = std::move(utf8);
    return v;
}

ValueKind TaggedValue::kind() const
{
    switch (m_value.index()) {
    case 1:
        return ValueKind::Integer;
    case 2:
        return ValueKind::Double;
    case 3:
        return ValueKind::Text;
    default:
        return ValueKind::Empty;
    }
}

std::int16_t TaggedValue::integerValue() const
{
    const auto *p = std::get_if<std::int16_t>(&m_value);
    return p ? *p : 0;
}

double TaggedValue::doubleValue() const
{
    const auto *p = std::get_if<double>(&m_value);
    return p ? *p : 0.0;
}

const std::string &TaggedValue::textValue() const
{
    static const std::string kNone;
    const auto *p = std::get_if<std::string>(&m_value);
    return p ? *p : kNone;
}

std::string TaggedValue::toText() const
{
    switch (kind()) {
    case ValueKind::Empty:
        return {};
    case ValueKind::Integer:
        return std::to_string(integerValue());
    case ValueKind::Double:
        return units::FormatNumber(doubleValue());
    case ValueKind::Text:
        return textValue();
    }
    return {};
}

double TaggedValue::toDouble() const
{
    switch (kind()) {
    case ValueKind::Empty:
        return 0.0;
    case ValueKind::Integer:
        return integerValue();
    case ValueKind::Double:
        return doubleValue();
    case ValueKind::Text:
        return TextNumber(textValue()).value_or(0.0);
    }
    return 0.0;
}

bool operator==(const TaggedValue &a, const TaggedValue &b)
{
    if (a.kind() != b.kind())
        return false;
    if (a.kind() == ValueKind::Double) {
        const double x = a.doubleValue();
        const double y = b.doubleValue();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a.m_value == b.m_value;
}

std::optional<double> TextNumber(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return units::ParseNumber(text);
}

}  // namespace corvane::project
