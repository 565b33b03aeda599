#include "project/taggedvalue.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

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
        return FormatDouble(doubleValue());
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
        return ParseNumber(textValue()).value_or(0.0);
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

std::optional<double> ParseNumber(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no sign of its own here and would accept "inf" and
    // "nan"; a field value must start with a digit or a point.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        return std::nullopt;

    double value = 0.0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::string FormatDouble(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // Plain decimals between 1e-6 and 1e15 ("200000", "0.000046"), the
    // shorter of plain and exponent form outside ("1e+20", "1e-07").
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e15);
    std::array<char, 64> buffer{};
    const auto [ptr, ec] =
        plain ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc())
        return "0";
    return std::string(buffer.data(), ptr);
}

}  // namespace corvane::project
