#pragma once
// Numbers as the tool windows show them in tables and plots, and as they
// copy and save them: short for the eye, whole for a spreadsheet.

#include <QString>

namespace corvane::ui {

// Four significant digits, fixed-point, for a table cell ("0.07790",
// "12.35", "1235"); the whole number from 1000 up. Empty for a value that
// is not finite.
QString ShownNumber(double value);

// The shortest text that reads back to the same double, in the C locale.
QString FullNumber(double value);

}  // namespace corvane::ui
