#pragma once
// A PictureDialogs for tests: answers file requests from a script, records
// every request and message, and never blocks.

#include <deque>
#include <optional>
#include <vector>

#include <QString>

#include "charts/picturedialogs.h"

namespace corvane::charts::testing {

class ScriptedPictureDialogs final : public PictureDialogs {
public:
    std::optional<QString> askSaveFile(QWidget *, const PictureFileRequest &request) override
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
    std::vector<PictureFileRequest> requests;
    std::vector<QString> messages;
};

}  // namespace corvane::charts::testing
