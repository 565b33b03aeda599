#pragma once
// What the windows below the program (the chart windows, the line-sizing
// window) ask of the user when they save a picture or a table: a file to save
// to, and a message when saving fails. They cannot reach the program's dialog
// interface; the program passes an implementation of this one in, built on
// its own, and the tests pass a scripted one.

#include <optional>

#include <QString>

class QWidget;

namespace corvane::charts {

struct SaveFileRequest {
    QString title;        // dialog title
    QString filter;       // "Description (*.ext)|*.ext" pairs separated by '|'
    QString initialName;  // file name offered at first
};

class SaveDialogs {
public:
    virtual ~SaveDialogs() = default;

    // A file to save to; std::nullopt when the user cancels.
    virtual std::optional<QString> askSaveFile(QWidget *parent, const SaveFileRequest &request) = 0;

    // A message box with the critical-error icon and one OK button; two-part
    // texts are joined by a carriage return alone ("\r").
    virtual void critical(QWidget *parent, const QString &text) = 0;
};

}  // namespace corvane::charts
