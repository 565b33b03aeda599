#pragma once
// Text conversion between UTF-8, the program's text in memory, and the
// Windows-1252 code page that project files store (one byte per character).

#include <string>
#include <string_view>

namespace corvane::project {

// Every character that Windows-1252 holds becomes its one byte; any other
// character, and every byte of malformed UTF-8, becomes "?". When replaced is
// given it receives the number of "?" written for such characters.
std::string Utf8ToCp1252(std::string_view utf8, int *replaced = nullptr);

// Every byte becomes its character. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same number (U+0081 ...), so any file text survives a read and a write
// byte for byte.
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace corvane::project
