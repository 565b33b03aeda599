#include "ui/toolwindow.h"

#include <QDialog>
#include <QPushButton>

namespace corvane::ui {

void PrepareToolWindow(QDialog &window, const QString &name, const QString &title, QWidget *owner)
{
    window.setObjectName(name);
    window.setWindowTitle(title);
    if (owner)
        window.setFont(owner->font());
}

QPushButton *PushButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace corvane::ui
