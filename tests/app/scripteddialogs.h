#pragma once
// A Dialogs implementation for tests: it records every message and modal
// window, answers file dialogs from a script, and never blocks.

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QDialog>
#include <QString>

#include "app/dialogs.h"

namespace corvane::app::testing {

struct ShownMessage {
    QString title;
    QString text;
};

class ScriptedDialogs final : public Dialogs {
public:
    void critical(QWidget *, const QString &title, const QString &text) override
    {
        messages.push_back({title, text});
    }
    void beep() override { ++beeps; }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    std::optional<QString> askOpenFile(QWidget *, const FileRequest &request) override
    {
        return answer(request);
    }
    std::optional<QString> askSaveFile(QWidget *, const FileRequest &request) override
    {
        return answer(request);
    }
    int execModal(QDialog &dialog) override
    {
        modalWindows.push_back(dialog.objectName());
        if (onModal)
            return onModal(dialog);
        return QDialog::Rejected;
    }

    bool informOfferingOpen(QWidget *, const QString &title, const QString &text) override
    {
        informations.push_back({title, text});
        return openAnswer;
    }
    bool openWithDefaultApplication(const QString &path) override
    {
        openedFiles.push_back(path);
        return openSucceeds;
    }

    std::vector<ShownMessage> messages;
    std::vector<ShownMessage> informations;  // shown by informOfferingOpen
    bool openAnswer = false;                 // the user picks "Open"
    std::vector<QString> openedFiles;        // never opened, only recorded
    bool openSucceeds = true;
    std::vector<FileRequest> fileRequests;
    std::deque<std::optional<QString>> fileAnswers;  // std::nullopt: the user cancels
    std::vector<QString> modalWindows;
    std::function<int(QDialog &)> onModal;
    int beeps = 0;
    int busyDepth = 0;

private:
    std::optional<QString> answer(const FileRequest &request)
    {
        fileRequests.push_back(request);
        if (fileAnswers.empty())
            return std::nullopt;
        const bool cancelled = !fileAnswers.front().has_value();
        const QString name = fileAnswers.front().value_or(QString());
        fileAnswers.pop_front();
        if (cancelled)
            return std::nullopt;
        return name;
    }
};

}  // namespace corvane::app::testing
