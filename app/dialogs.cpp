#include "app/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

namespace corvane::app {

namespace {

// "Corvane Files (*.cvn)|*.cvn" -> "Corvane Files (*.cvn)" entries for Qt's
// file dialogs, which take the description only (it carries the pattern).
QString toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i];
    return entries.join(QStringLiteral(";;"));
}

}  // namespace

void QtDialogs::critical(QWidget *parent, const QString &title, const QString &text)
{
    // The message texts join their two parts with a carriage return alone,
    // which a label does not break on; show it as a line break.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Critical, title, shown, QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogs::beep()
{
    QApplication::beep();
}

void QtDialogs::setBusy(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

std::optional<QString> QtDialogs::askOpenFile(QWidget *parent, const FileRequest &request)
{
    const QString name =
        QFileDialog::getOpenFileName(parent, request.title, request.initialName, toQtFilter(request.filter));
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> QtDialogs::askSaveFile(QWidget *parent, const FileRequest &request)
{
    // No overwrite question: an existing file of the chosen name is replaced.
    const QString name =
        QFileDialog::getSaveFileName(parent, request.title, request.initialName, toQtFilter(request.filter),
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

int QtDialogs::execModal(QDialog &dialog)
{
    return dialog.exec();
}

bool QtDialogs::informOfferingOpen(QWidget *parent, const QString &title, const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Information, title, shown, QMessageBox::Ok, parent);
    QPushButton *open = box.addButton(QStringLiteral("Open"), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == open;
}

bool QtDialogs::openWithDefaultApplication(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace corvane::app
