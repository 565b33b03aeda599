#pragma once
// The chart windows and the line-sizing window ask for a file and report a
// failed save through the program's one dialog interface, so the scripted
// dialogs of the tests answer them too.

#include "app/dialogs.h"
#include "charts/savedialogs.h"

namespace corvane::app {

class WindowSaveDialogs final : public charts::SaveDialogs {
public:
    // `title` heads every message box, as for the program's other messages.
    WindowSaveDialogs(Dialogs &dialogs, QString title) : m_dialogs(dialogs), m_title(std::move(title)) {}

    std::optional<QString> askSaveFile(QWidget *parent, const charts::SaveFileRequest &request) override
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
