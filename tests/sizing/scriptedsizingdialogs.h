#pragma once
// A SizingDialogs for tests: answers file requests from a script, records
// messages, never blocks.

#include <deque>
#include <optional>
#include <vector>

#include <QString>

#include "sizing/sizingdialogs.h"

namespace corvane::sizing::testing {

class ScriptedSizingDialogs final : public SizingDialogs {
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

    std::vector<SaveFileRequest> requests;
    std::deque<std::optional<QString>> answers;  // std::nullopt: the user cancels
    std::vector<QString> messages;
};

}  // namespace corvane::sizing::testing
