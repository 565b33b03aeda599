// The .upz reader on any bytes: a file of exactly 58 bytes gives the positions
// they encode; any other size is refused with a message, and nothing else
// happens.

#include "project/unitpreset.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    static fuzz::MemoryFile file;
    const project::PresetReadResult read = project::ReadPresetFile(file.hold(bytes));
    if (size != project::kPresetBytes) {
        Check(!read.ok && !read.message.empty(), "a file of any other size is refused with a message");
        return 0;
    }
    Check(read.ok, "a 58-byte preset reads");
    Check(project::EncodePreset(read.positions) == bytes, "the positions are the bytes read");
    return 0;
}
