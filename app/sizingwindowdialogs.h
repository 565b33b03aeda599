#pragma once
// The line-sizing window asks for a file and reports a failed save through
// the program's one dialog interface, so the scripted dialogs of the tests
// answer it too.

#include "app/dialogs.h"
#include "sizing/sizingdialogs.h"

namespace corvane::app {

class SizingWindowDialogs final : public sizing::SizingDialogs {
public:
    // `title` heads every message box, as for the program's other messages.
    SizingWindowDialogs(Dialogs &dialogs, QString title) : m_dialogs(dialogs), m_title(std::move(title)) {}

    std::optional<QString> askSaveFile(QWidget *parent, const sizing::SaveFileRequest &request) override
    {
        return m_dialogs.askSaveFile(parent, FileRequest{request.title, request.filter, request.initialName});
    }

    void critical(QWidget *parent, const QString &text) override
    {
        m_dialogs.critical(parent, m_title, text);
    }

private:
    Dialogs &m_dialogs;
    QString m_title;
};

}  // namespace corvane::app
