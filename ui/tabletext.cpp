#include "ui/tabletext.h"

#include <string>

namespace corvane::ui {

QString TextField(const QString &text, TextForm form)
{
    std::string out;
    units::AppendTextField(out, text.toStdString(), form);
    return QString::fromStdString(out);
}

QChar TextSeparator(TextForm form)
{
    return QLatin1Char(units::FieldSeparator(form));
}

}  // namespace corvane::ui
