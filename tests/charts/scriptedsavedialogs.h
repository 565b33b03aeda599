#pragma once
// A SaveDialogs for tests: answers file requests from a script, records
// every request and message, and never blocks.

#include <deque>
#include <optional>
#include <vector>

#include <QString>

#include "charts/savedialogs.h"

namespace corvane::charts::testing {

class ScriptedSaveDialogs final : public SaveDialogs {
public:
    std::optional<QString> askSaveFile(QWidget *, const SaveFileRequest &request) override
    {
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void critical(QWidget *, const QString &text) override { messages.push_back(text); }

    std::deque<std::optional<QString>> answers;  // std::nullopt: the user cancels
    std::vector<SaveFileRequest> requests;
    std::vector<QString> messages;
};

}  // namespace corvane::charts::testing
