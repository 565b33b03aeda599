#include "fields/numbertext.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace corvane::fields {
inline namespace CORVANE_FIELDS_EDITION_NAMESPACE {

namespace {

// Decimals beyond this add nothing a double can hold.
constexpr int kMaxPatternDecimals = 40;

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "-0.000" shows as "0.000": a number that rounds to zero has no sign.
std::string dropNegativeZero(std::string text) {
    if (!text.empty() && text.front() == '-' &&
        text.find_first_of("123456789", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string fixedText(double value, int decimals) {
    // 309 integer digits at most for a finite double, plus sign, point and decimals.
    char buffer[320 + kMaxPatternDecimals];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return dropNegativeZero(std::string(buffer, result.ptr));
}

}  // namespace

double ReadNumber(const QString &text) {
    // Keep the text without its blanks; anything outside ASCII ends the number.
    std::string s;
    s.reserve(std::size_t(text.size()));
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (isBlank(c))
            continue;
        s.push_back(c < 0x80 ? char(c) : '\x7f');
    }

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t digits = 0;
    std::size_t integerDigits = 0;  // significant digits before the point
    bool leadingZeros = true;
    while (i < s.size() && isDigit(s[i])) {
        if (s[i] != '0')
            leadingZeros = false;
        if (!leadingZeros)
            ++integerDigits;
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;  // no number at the start of the text
    long exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            exponentNegative = s[j] == '-';
            ++j;
        }
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) {
                if (exponent < 100000)
                    exponent = exponent * 10 + (s[j] - '0');
                ++j;
            }
            if (exponentNegative)
                exponent = -exponent;
            i = j;
        }
    }

    double magnitude = 0.0;
    const auto result =
        std::from_chars(s.data() + start, s.data() + i, magnitude, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: decide by the decimal exponent
        // of the leading digit.
        const long scale = long(integerDigits) + exponent;
        magnitude = scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -magnitude : magnitude;
}

QString GeneralForm(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char &c : text)
        if (c == 'e')
            c = 'E';
    return QString::fromLatin1(dropNegativeZero(std::move(text)));
}

int PatternDecimals(const QString &pattern) {
    if (pattern.isEmpty())
        return -1;
    const qsizetype point = pattern.indexOf(u'.');
    if (point < 0)
        return 0;
    return int(std::min<qsizetype>(pattern.size() - point - 1, kMaxPatternDecimals));
}

QString FormatWithPattern(double value, const QString &pattern) {
    const int decimals = PatternDecimals(pattern);
    if (decimals < 0)
        return GeneralForm(value);
    return QString::fromLatin1(fixedText(value, decimals));
}

double RoundToPattern(double value, const QString &pattern) {
    const int decimals = PatternDecimals(pattern);
    if (decimals < 0 || !std::isfinite(value))
        return value;
    const std::string text = fixedText(value, decimals);
    double rounded = value;
    std::from_chars(text.data(), text.data() + text.size(), rounded, std::chars_format::fixed);
    return rounded;
}

}  // namespace CORVANE_FIELDS_EDITION_NAMESPACE
}  // namespace corvane::fields
