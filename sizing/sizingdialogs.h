#pragma once
// What the line-sizing window asks of the user: a file to save a table or a
// picture to, and a message when that fails. The window sits below the
// program's main window and cannot reach its dialog interface; the program
// passes an implementation built on its own, and the tests a scripted one.

#include <optional>

#include <QString>

class QWidget;

namespace corvane::sizing {

struct SaveFileRequest {
    QString title;        // dialog title
    QString filter;       // "Description (*.ext)|*.ext" pairs separated by '|'
    QString initialName;  // file name offered at first
};

class SizingDialogs {
public:
    virtual ~SizingDialogs() = default;

    // A file to save to; std::nullopt when the user cancels.
    virtual std::optional<QString> askSaveFile(QWidget *parent, const SaveFileRequest &request) = 0;

    // A message box with the critical-error icon and one OK button; two-part
    // texts are joined by a carriage return alone ("\r").
    virtual void critical(QWidget *parent, const QString &text) = 0;
};

}  // namespace corvane::sizing
