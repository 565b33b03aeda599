#pragma once
// The about window: title, version, what the program does, and a disclaimer.

#include <QDialog>

namespace corvane::app {

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

// The program's icon, drawn rather than shipped: a pipe section with gas
// bubbles over a liquid layer.
QIcon programIcon();

}  // namespace corvane::app
