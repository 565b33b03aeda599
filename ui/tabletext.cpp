#include "ui/tabletext.h"

namespace corvane::ui {

// Spreadsheets take a text that looks like a formula as one; every text
// the windows write this way is a caption, a size, a schedule, a pattern
// name or a status, none of which starts like that, but the cells are
// plain fields all the same.
QString TextField(const QString &text, TextForm form)
{
    if (form == TextForm::TabSeparated) {
        QString plain = text;
        plain.replace(QLatin1Char('\t'), QLatin1Char(' '));
        plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
        plain.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return plain;
    }
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QChar TextSeparator(TextForm form)
{
    return form == TextForm::TabSeparated ? QLatin1Char('\t') : QLatin1Char(',');
}

}  // namespace corvane::ui
