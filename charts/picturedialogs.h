#pragma once
// What a chart window asks of the user when it saves its picture. The chart
// windows sit below the program's windows and cannot reach its dialog
// interface; the program passes an implementation of this one in, built on
// its own, and the tests pass a scripted one.

#include <optional>

#include <QString>

class QWidget;

namespace corvane::charts {

struct PictureFileRequest {
    QString title;        // dialog title
    QString filter;       // "Description (*.ext)|*.ext" pairs separated by '|'
    QString initialName;  // file name offered at first
};

class PictureDialogs {
public:
    virtual ~PictureDialogs() = default;

    // A file to save to; std::nullopt when the user cancels.
    virtual std::optional<QString> askSaveFile(QWidget *parent, const PictureFileRequest &request) = 0;

    // A message box with the critical-error icon and one OK button; two-part
    // texts are joined by a carriage return alone ("\r").
    virtual void critical(QWidget *parent, const QString &text) = 0;
};

}  // namespace corvane::charts
