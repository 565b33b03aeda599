#include "ui/tabletext.h"

#include <string>

#include <QAbstractItemModel>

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

void AppendRecord(QString &out, const QStringList &fields, TextForm form)
{
    out += fields.join(TextSeparator(form));
    out += QLatin1Char('\n');
}

QStringList HeaderFields(const QAbstractItemModel &model, TextForm form)
{
    QStringList fields;
    for (int column = 0; column < model.columnCount(); ++column) {
        QString caption = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
        fields << TextField(caption, form);
    }
    return fields;
}

}  // namespace corvane::ui
