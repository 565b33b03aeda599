#pragma once
// Lines given as JSON for the report, in the form corvane-calc reads: one
// object or an array of objects, each with the fourteen inputs (SI) by their
// engine names ("massFlow", "temperature", ...) as finite numbers and an
// optional "name" text; other members are ignored.

#include <vector>

#include <QByteArray>
#include <QString>

#include "engine/caserecords.h"

namespace corvane::report {

struct JsonLine {
    QString name;  // "Line N" (N from 1) when the object has no "name"
    engine::CaseInputs inputs{};
};

struct JsonLinesResult {
    bool ok = false;
    std::vector<JsonLine> lines;
    // For a failure: why, naming `sourceName`, the line (from 1) and the member.
    QString message;
};

// Reads the lines from `bytes`; `sourceName` names them in messages.
// An empty array, or more than `maxLines` lines, is refused.
[[nodiscard]] JsonLinesResult ReadJsonLines(const QByteArray &bytes, const QString &sourceName,
                                            int maxLines = 1000);

}  // namespace corvane::report
