#pragma once
// Input text quoted in a message, cut to a few lines: a huge field or line
// gives a message of its start, not a copy of itself on standard error or in
// a message box.

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::units {

inline constexpr std::size_t kExcerptBytes = 80;

// `text` as it is when it fits kExcerptBytes; otherwise its start, cut at a
// UTF-8 character boundary, then "... (N bytes)".
inline std::string Excerpt(std::string_view text)
{
    if (text.size() <= kExcerptBytes)
        return std::string(text);
    std::size_t end = kExcerptBytes;
    // Back off continuation bytes (10xxxxxx) so that no character is cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace corvane::units
