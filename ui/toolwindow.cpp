#include "ui/toolwindow.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace corvane::ui {

void PrepareToolWindow(QDialog &window, const QString &name, const QString &title, QWidget *owner)
{
    window.setObjectName(name);
    window.setWindowTitle(title);
    if (owner)
        window.setFont(owner->font());
}

QRect FitToScreen(QSize wanted, const QRect &available)
{
    QRect frame(QPoint(0, 0), wanted.boundedTo(available.size()));
    frame.moveCenter(available.center());
    return frame;
}

QSize FitToolWindow(QWidget &window, QSize wanted)
{
    QSize frameExtra = window.frameGeometry().size() - window.geometry().size();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (const QWidget *owner = window.parentWidget() ? window.parentWidget()->window() : nullptr) {
        if (!window.isVisible())
            frameExtra = owner->frameGeometry().size() - owner->geometry().size();
        screen = owner->screen();
    }
    if (!screen) {
        window.resize(wanted);
        return wanted;
    }
    const QRect frame = FitToScreen(wanted + frameExtra, screen->availableGeometry());
    window.resize(frame.size() - frameExtra);
    window.move(frame.topLeft());
    return frame.size() - frameExtra;
}

QPushButton *PushButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace corvane::ui
