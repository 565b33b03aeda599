// The .upz reader on any bytes: a file of at least 58 bytes (exactly 58 where
// longer files are refused) gives the positions its first 58 bytes encode, a
// shorter one gives none, and nothing else happens.

#include "project/unitpreset.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    static fuzz::MemoryFile file;
    const project::PresetReadResult read = project::ReadPresetFile(file.hold(bytes));
    if (size < project::kPresetBytes)
        Check(!read.ok && !read.message.empty(), "a short preset is refused with a message");
    if (size == project::kPresetBytes)
        Check(read.ok, "a 58-byte preset reads");
    if (read.ok)
        Check(project::EncodePreset(read.positions) == bytes.substr(0, project::kPresetBytes),
              "the positions are the bytes read");
    return 0;
}
