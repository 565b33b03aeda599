#pragma once
// A table as text for a spreadsheet, as the tool windows copy it to the
// clipboard ("Copy") and save it to a file ("Save"): the fields of a record
// joined by the form's separator, one record a line ending in LF. Every
// field is written by the one rule of units/csvtext.h, which corvane-calc's
// tables and the comparison's text follow too.

#include <QChar>
#include <QString>
#include <QStringList>

#include "units/csvtext.h"

class QAbstractItemModel;

namespace corvane::ui {

// Tab-separated for the clipboard, or CSV with fields quoted where needed.
using units::TextForm;

// One field of such text (units::AppendTextField): for the clipboard with
// tabs and line breaks made spaces; for CSV as it stands, or in quotes with
// every quote doubled when it holds a comma, a quote, CR or LF, or starts
// or ends with a space.
QString TextField(const QString &text, TextForm form);

// The field separator of the form: a tab or a comma.
QChar TextSeparator(TextForm form);

// Appends one record: `fields`, each already a field of the form (TextField,
// or a number), joined by the form's separator, and a line break.
void AppendRecord(QString &out, const QStringList &fields, TextForm form);

// The header record of a table as a model shows it: the caption of each
// column (the horizontal header's display text, its line breaks made
// spaces) as a field of the form.
QStringList HeaderFields(const QAbstractItemModel &model, TextForm form);

}  // namespace corvane::ui
