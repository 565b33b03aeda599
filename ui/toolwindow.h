#pragma once
// What the tool windows over the main window (line sizing, line profile,
// comparison with measurements) share: their set-up, their buttons and the
// filters of their file dialogs.

#include <QRect>
#include <QSize>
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

// The frame of a window that would like the frame size `wanted`, on a
// screen whose free area is `available`: no larger than that area, centred
// in it.
QRect FitToScreen(QSize wanted, const QRect &available);

// Gives `window` the client size `wanted`, no larger than its owner's
// screen's free area allows with the window's frame, and centres it there.
// Before the window is first shown its frame is unknown and is taken as
// its owner's; once shown, its own. Returns the client size it got.
QSize FitToolWindow(QWidget &window, QSize wanted);

// A push button named `name` that Enter in the window's fields does not
// press.
QPushButton *PushButton(QWidget *parent, const QString &name, const QString &caption);

}  // namespace corvane::ui
