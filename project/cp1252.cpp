#include "project/cp1252.h"

#include <array>
#include <cstdint>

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

void AppendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Every code point of the code page lies below U+10000.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[pos]. Returns its code point and sets
// length, or returns U+FFFF with length 1 for a malformed sequence (overlong
// forms, surrogates and values beyond U+10FFFF included).
char32_t DecodeUtf8(std::string_view text, std::size_t pos, std::size_t &length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    length = 1;
    if (lead < 0x80)
        return lead;

    std::size_t count = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        count = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0xFFFF;
    }
    if (pos + count >= text.size())
        return 0xFFFF;
    for (std::size_t i = 1; i <= count; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80)
            return 0xFFFF;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFF;
    length = count + 1;
    return cp;
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8, int *replaced)
{
    std::string out;
    out.reserve(utf8.size());
    int unmapped = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t length = 1;
        const char32_t cp = DecodeUtf8(utf8, pos, length);
        const int b = ByteOf(cp);
        if (b < 0) {
            out += '?';
            ++unmapped;
        } else {
            out += static_cast<char>(b);
        }
        pos += length;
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
        AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

std::size_t Utf8CharacterLength(std::string_view text, std::size_t pos)
{
    std::size_t length = 1;
    const char32_t cp = DecodeUtf8(text, pos, length);
    // A malformed sequence decodes as U+FFFF of length 1; the character
    // U+FFFF itself takes three bytes.
    return cp == 0xFFFF && length == 1 ? 0 : length;
}

}  // namespace corvane::project
