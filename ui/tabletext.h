#pragma once
// A table as text for a spreadsheet, as the tool windows copy it to the
// clipboard ("Copy") and save it to a file ("Save"): the fields of a record
// joined by the form's separator, one record a line ending in LF.

#include <QChar>
#include <QString>

namespace corvane::ui {

// How a table is written for a spreadsheet: tab-separated for the
// clipboard, or CSV with fields quoted where needed.
enum class TextForm { TabSeparated, Csv };

// One field of such text: for the clipboard with tabs and line breaks made
// spaces, for CSV quoted where it needs to be.
QString TextField(const QString &text, TextForm form);

// The field separator of the form: a tab or a comma.
QChar TextSeparator(TextForm form);

}  // namespace corvane::ui
