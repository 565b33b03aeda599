#include <string>
#include <string_view>

#include "tools/commands.h"

namespace corvane::tools {

std::string Excerpt(std::string_view text)
{
    if (text.size() <= kExcerptBytes)
        return std::string(text);
    std::size_t end = kExcerptBytes;
    // Back off continuation bytes (10xxxxxx) so that no character is cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace corvane::tools
