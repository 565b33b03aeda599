#pragma once
// A check run after the user's input. A unit picked from a field's list sets
// no property, so no change notice tells a window of it; the windows that
// show values in a field's unit look at the units after each input instead.

#include <functional>

#include <QObject>

namespace corvane::ui {

// Runs `check` once after each mouse button or key released, or wheel
// turned, anywhere in the application, when the input has been handled (a
// queued call); inputs that come before the check has run share one call.
// Watches the whole application from construction to destruction; a child
// of `owner`, it ends with it.
class AfterEachInput final : public QObject {
public:
    AfterEachInput(QObject *owner, std::function<void()> check);
    ~AfterEachInput() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_check;
    bool m_queued = false;
};

}  // namespace corvane::ui
