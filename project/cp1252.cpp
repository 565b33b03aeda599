#include "project/cp1252.h"

#include <array>
#include <cstdint>

#include "units/utf8.h"

namespace corvane::project {

namespace {

// Code points of the bytes 0x80 to 0x9F; the unassigned bytes map to the C1
// control of the same number. Every other byte is its own code point.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char32_t CodePointOf(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

// The byte for a code point, or -1 when the code page has none.
int ByteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8, int *replaced)
{
    std::string out;
    out.reserve(utf8.size());
    int unmapped = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = units::DecodeUtf8(utf8, pos, cp);
        const int b = length == 0 ? -1 : ByteOf(cp);
        if (b < 0) {
            out += '?';
            ++unmapped;
        } else {
            out += static_cast<char>(b);
        }
        pos += length == 0 ? 1 : length;  // a malformed byte is one unmapped character
    }
    if (replaced)
        *replaced = unmapped;
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        units::AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace corvane::project
