/*
 * Turns JSON bytes into named lines of engine inputs for the report, checking as it goes and
 * stopping at the first problem. The bytes are parsed whole, a lone object is treated as an array
 * of one, and the count is checked against maxLines before any line is read. Each element must be
 * an object whose "name", when present and not null, is text, and which gives every engine input
 * field as a finite number, stored through the field's member pointer. The message names the
 * source, the line counted from 1 and, where it applies, the member with its SI unit.
 */
#include "report/linesjson.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "engine/casefields.h"

namespace corvane::report {

JsonLinesResult ReadJsonLines(const QByteArray &bytes, const QString &sourceName, int maxLines)
{
    JsonLinesResult result;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // The offset is the byte position QJsonParseError reports, so the message points into the
        // raw bytes rather than to a line.
        result.message = QStringLiteral("\"%1\" is not JSON: %2 at byte %3")
                             .arg(sourceName, error.errorString())
                             .arg(error.offset);
        return result;
    }
    QJsonArray objects;
    if (document.isObject())
        objects.append(document.object());
    else
        objects = document.array();
    if (objects.isEmpty()) {
        result.message = QStringLiteral("\"%1\" holds no line: one object or an array of objects is expected")
                             .arg(sourceName);
        return result;
    }
    // This test runs before any element is looked at, so 1001 objects against the default limit of
    // 1000 are refused without reading a single line.
    if (objects.size() > maxLines) {
        result.message = QStringLiteral("\"%1\" holds %2 lines, more than %3")
                             .arg(sourceName)
                             .arg(objects.size())
                             .arg(maxLines);
        return result;
    }
    for (qsizetype n = 0; n < objects.size(); ++n) {
        const QString where = QStringLiteral("\"%1\", line %2").arg(sourceName).arg(n + 1);
        if (!objects[n].isObject()) {
            result.message = where + QStringLiteral(": not an object");
            return result;
        }
        const QJsonObject object = objects[n].toObject();
        JsonLine line;
        const QJsonValue name = object.value(QStringLiteral("name"));
        if (name.isString())
            line.name = name.toString();
        else if (name.isUndefined() || name.isNull())
            line.name = QStringLiteral("Line %1").arg(n + 1);
        else {
            result.message = where + QStringLiteral(": \"name\" is not a text");
            return result;
        }
        for (const engine::InputField &field : engine::kInputFields) {
            const QString member = QString::fromLatin1(field.name.data(), qsizetype(field.name.size()));
            const QJsonValue value = object.value(member);
            // A missing member reads as undefined, which isDouble refuses, so every input of
            // kInputFields must be given; the message carries the field's SI unit to say what the
            // number means.
            if (!value.isDouble() || !std::isfinite(value.toDouble())) {
                result.message = where + QStringLiteral(": \"%1\" must be a finite number (%2)")
                                             .arg(member, QString::fromUtf8(field.siUnit.data(),
                                                                            qsizetype(field.siUnit.size())));
                return result;
            }
            line.inputs.*field.member = value.toDouble();
        }
        result.lines.push_back(std::move(line));
    }
    // On a failure ok stays false while lines may already hold the lines before the bad one, so
    // callers must test ok before using lines.
    result.ok = true;
    return result;
}

}  // namespace corvane::report
