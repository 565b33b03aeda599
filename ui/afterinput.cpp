#include "ui/afterinput.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>

namespace corvane::ui {

AfterEachInput::AfterEachInput(QObject *owner, std::function<void()> check)
    : QObject(owner), m_check(std::move(check))
{
    QCoreApplication::instance()->installEventFilter(this);
}

AfterEachInput::~AfterEachInput()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool AfterEachInput::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        if (!m_queued) {
            m_queued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_queued = false;
                    m_check();
                },
                Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace corvane::ui
