#pragma once
// The chart windows ask for a picture file and report a failed save through
// the program's one dialog interface, so the scripted dialogs of the tests
// answer them too.

#include "app/dialogs.h"
#include "charts/picturedialogs.h"

namespace corvane::app {

class ChartPictureDialogs final : public charts::PictureDialogs {
public:
    // `title` heads every message box, as for the program's other messages.
    ChartPictureDialogs(Dialogs &dialogs, QString title) : m_dialogs(dialogs), m_title(std::move(title)) {}

    std::optional<QString> askSaveFile(QWidget *parent, const charts::PictureFileRequest &request) override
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
