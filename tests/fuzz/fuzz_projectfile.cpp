// The .cvn reader on any bytes, from memory and from a file: both give the
// same lines, damage and truncation; the lines kept re-encode to exactly the
// bytes the input begins with, and a file that reads whole re-encodes to
// itself.

#include "project/projectfile.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

namespace {

bool SameDamage(const std::optional<project::ProjectDamage> &a,
                const std::optional<project::ProjectDamage> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->record == b->record && a->field == b->field && a->offset == b->offset && a->kind == b->kind &&
           a->tag == b->tag;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    const project::ProjectReadResult memory = project::DecodeProject(bytes);

    static fuzz::MemoryFile file;
    const project::ProjectReadResult read = project::ReadProjectFile(file.hold(bytes));
    Check(read.status == project::ProjectReadStatus::Ok, "a regular file opens");
    Check(SameDamage(read.damage, memory.damage), "file and memory report the same damage");
    Check(read.truncated == memory.truncated, "file and memory agree on truncation");

    Check(memory.lines.size() <= static_cast<std::size_t>(project::kMaxRecords), "at most 50 lines");
    const project::ProjectEncodeResult rewritten = project::EncodeProject(memory.lines);
    Check(rewritten.ok, "lines read from a file can be written");
    Check(project::EncodeProject(read.lines).bytes == rewritten.bytes, "file and memory read the same lines");
    Check(bytes.substr(0, rewritten.bytes.size()) == rewritten.bytes, "kept lines are the bytes read");
    if (!memory.damage && !memory.truncated)
        Check(rewritten.bytes.size() == bytes.size(), "a file that reads whole re-encodes to itself");
    if (memory.damage) {
        Check(memory.damage->record == static_cast<int>(memory.lines.size()) + 1,
              "the damaged record follows the lines kept");
        Check(memory.damage->field >= 1 && memory.damage->field <= project::kFieldCount,
              "damage names a field");
        Check(memory.damage->offset <= size, "damage lies inside the file");
    }
    return 0;
}
