#pragma once
// The about window: title, version, what the program does, and a disclaimer.

#include <QDialog>

namespace corvane::app {

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

// The program's icon (app/icon.svg: a pipe section with gas bubbles over a
// liquid layer), from its renderings at 16 to 256 px.
QIcon programIcon();

}  // namespace corvane::app
