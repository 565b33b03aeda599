#pragma once
// One value of a line record together with its kind. The project file stores
// a kind tag with every value, so a value read from a file keeps the kind the
// file gave it and is written back with that kind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace corvane::project {

// The numbers are the tags of the project file.
enum class ValueKind : std::uint16_t {
    Empty = 0,
    Integer = 2,  // 16-bit signed
    Double = 5,   // IEEE 754 binary64
    Text = 8,     // UTF-8 in memory, Windows-1252 in the file
};

// "empty", "integer", "double" or "text".
const char *KindName(ValueKind kind);

class TaggedValue {
public:
    TaggedValue() = default;  // empty
    static TaggedValue integer(std::int16_t value);
    static TaggedValue real(double value);
    static TaggedValue text(std::string utf8);

    ValueKind kind() const;
    bool isEmpty() const { return kind() == ValueKind::Empty; }

    // The stored value; each is only meaningful for its own kind (0 or "").
    std::int16_t integerValue() const;
    double doubleValue() const;
    const std::string &textValue() const;

    // The conversions used when a line is shown in the window.
    // toText: empty gives "", an integer its decimal digits, a double its
    // units::FormatNumber text ("0.1", "200000", "1e+20", "nan"), text itself.
    std::string toText() const;
    // toDouble: empty gives 0, an integer or double its number, text the
    // number it spells (TextNumber) or 0 when it spells none.
    double toDouble() const;

    // Equal kind and equal value; doubles compare by their bits, so a NaN
    // read from a file equals itself.
    friend bool operator==(const TaggedValue &a, const TaggedValue &b);

private:
    std::variant<std::monostate, std::int16_t, double, std::string> m_value;
};

// The number a text value spells. A text typed by an earlier program may
// carry blanks (space, tab, CR, LF) around the number, which are allowed; the
// number itself follows the rule of units::ParseNumber. Nothing for any other
// text ("", "12 m", "1,5", "nan").
std::optional<double> TextNumber(std::string_view text);

}  // namespace corvane::project
