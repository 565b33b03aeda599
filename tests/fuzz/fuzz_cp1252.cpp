// The Windows-1252 codec of project texts. Any file bytes decode to valid
// UTF-8 that encodes back to the same bytes; any text encodes to bytes that
// decode and encode again unchanged, and a text encoded without a "?" for a
// missing character decodes back to itself.

#include "project/cp1252.h"
#include "tests/fuzz/fuzzcheck.h"
#include "units/utf8.h"

using namespace corvane;
using fuzz::Check;

namespace {

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = units::DecodeUtf8(text, i, code);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input = fuzz::Bytes(data, size);

    // As the bytes of a file text.
    const std::string decoded = project::Cp1252ToUtf8(input);
    Check(IsUtf8(decoded), "file bytes decode to valid UTF-8");
    int replaced = -1;
    Check(project::Utf8ToCp1252(decoded, &replaced) == input && replaced == 0,
          "file bytes survive a round trip");

    // As a text in memory, well-formed or not.
    const std::string encoded = project::Utf8ToCp1252(input, &replaced);
    Check(replaced >= 0 && static_cast<std::size_t>(replaced) <= input.size(), "a count of replacements");
    const std::string again = project::Cp1252ToUtf8(encoded);
    int replacedAgain = -1;
    Check(project::Utf8ToCp1252(again, &replacedAgain) == encoded && replacedAgain == 0,
          "stored text reads and stores unchanged");
    if (replaced == 0)
        Check(again == input, "a text stored without replacements reads back as it was");
    return 0;
}
