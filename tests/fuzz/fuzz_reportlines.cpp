// The report's reader of JSON lines on any bytes: it either gives lines
// whose fourteen inputs are all finite and whose names are set, or refuses
// with a message that names the source; it never gives both or neither.

#include <cmath>

#include <QByteArray>

#include "engine/casefields.h"
#include "report/linesjson.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const report::JsonLinesResult read = report::ReadJsonLines(bytes, QStringLiteral("in.json"), 20);
    if (!read.ok) {
        Check(!read.message.isEmpty(), "a refusal says why");
        Check(read.message.startsWith(QStringLiteral("\"in.json\"")), "a refusal names the source");
        return 0;
    }
    Check(!read.lines.empty() && read.lines.size() <= 20, "between one line and the limit");
    for (const report::JsonLine &line : read.lines) {
        Check(!line.name.isNull(), "every line has a name");
        for (const engine::InputField &field : engine::kInputFields)
            Check(std::isfinite(line.inputs.*field.member), "every input is finite");
    }
    return 0;
}
