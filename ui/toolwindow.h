#pragma once
// What the tool windows over the main window (line sizing, line profile,
// comparison with measurements) share: their set-up, their buttons and the
// filters of their file dialogs.

#include <QString>

class QDialog;
class QPushButton;
class QWidget;

namespace corvane::ui {

// The file dialog filters of tables saved as CSV and of plots saved as
// pictures.
inline const QString kCsvFilter = QStringLiteral("CSV Files (*.csv)|*.csv");
inline const QString kPictureFilter = QStringLiteral("PNG Pictures (*.png)|*.png|SVG Pictures (*.svg)|*.svg");

// Names the window and titles it, and gives it its owner's font: a window
// does not inherit it, and the fields are drawn for the main window's small
// design font.
void PrepareToolWindow(QDialog &window, const QString &name, const QString &title, QWidget *owner);

// A push button named `name` that Enter in the window's fields does not
// press.
QPushButton *PushButton(QWidget *parent, const QString &name, const QString &caption);

}  // namespace corvane::ui
