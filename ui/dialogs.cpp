#include "ui/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

namespace corvane::ui {

namespace {

// "Corvane Files (*.cvn)|*.cvn" -> "Corvane Files (*.cvn)" entries for Qt's
// file dialogs, which take the description only (it carries the pattern).
QString ToQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i];
    return entries.join(QStringLiteral(";;"));
}

// Texts join their parts with a carriage return alone, which a label does not
// break on; it is shown as a line break.
QString ShownText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// A message box is as narrow as its text, and a window manager cuts a title
// wider than the box ("Corvane … sure Drop"): the box is made wide enough for
// its whole title, with room for the frame's buttons.
void FitTitle(QMessageBox &box)
{
    constexpr int kFrameButtons = 120;  // px: the close button and the icon in the title bar
    const int wanted = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kFrameButtons;
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

QString programTitle()
{
    return QStringLiteral("Corvane Flow Pressure Drop");
}

void QtDialogs::critical(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, ShownText(text), QMessageBox::Ok, parent);
    FitTitle(box);
    box.exec();
}

Answer QtDialogs::ask(QWidget *parent, const QString &title, const Question &question)
{
    QMessageBox box(QMessageBox::Warning, title, ShownText(question.text), QMessageBox::NoButton, parent);
    std::vector<std::pair<QAbstractButton *, Answer>> buttons;
    for (const Answer answer : question.answers) {
        QAbstractButton *button = nullptr;
        switch (answer) {
        case Answer::Save:
            button = box.addButton(QMessageBox::Save);
            break;
        case Answer::SaveAs:
            button = box.addButton(QStringLiteral("Save &As..."), QMessageBox::AcceptRole);
            break;
        case Answer::Discard:
            button = box.addButton(QMessageBox::Discard);
            break;
        case Answer::Replace:
            button = box.addButton(QStringLiteral("&Replace"), QMessageBox::DestructiveRole);
            break;
        case Answer::Cancel:
            button = box.addButton(QMessageBox::Cancel);
            box.setEscapeButton(button);
            break;
        }
        buttons.emplace_back(button, answer);
        if (answer == question.defaultAnswer)
            box.setDefaultButton(qobject_cast<QPushButton *>(button));
    }
    FitTitle(box);
    box.exec();
    for (const auto &[button, answer] : buttons)
        if (box.clickedButton() == button)
            return answer;
    return Answer::Cancel;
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
    const QString name = QFileDialog::getOpenFileName(
        parent, request.title, request.initialName, ToQtFilter(request.filter), nullptr,
        m_nativeFileDialogs ? QFileDialog::Options() : QFileDialog::DontUseNativeDialog);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> Dialogs::askSaveFile(QWidget *parent, FileRequest request, const QString &extension)
{
    for (;;) {
        std::optional<QString> chosen = chooseSaveFile(parent, request);
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        // A name typed without an extension gets the one its dialog filters
        // on, so that the file shows up when it is opened again.
        if (QFileInfo(*chosen).suffix().isEmpty())
            *chosen += extension;
        const QFileInfo target(*chosen);
        if (!target.exists() || target.isDir())
            return chosen;
        const Answer answer =
            ask(parent, programTitle(),
                {QStringLiteral("\"%1\" already exists.\rReplace it?").arg(target.fileName()),
                 {Answer::Replace, Answer::Cancel},
                 Answer::Cancel});
        if (answer == Answer::Replace)
            return chosen;
        // Not replaced: the dialog comes back for another name.
        request.initialName = *chosen;
    }
}

std::optional<QString> QtDialogs::chooseSaveFile(QWidget *parent, const FileRequest &request)
{
    // No question of the dialog's own: askSaveFile asks before a file is
    // replaced, after it has added a missing extension, so this one would
    // come twice or for the wrong name.
    QFileDialog::Options options = QFileDialog::DontConfirmOverwrite;
    if (!m_nativeFileDialogs)
        options |= QFileDialog::DontUseNativeDialog;
    const QString name = QFileDialog::getSaveFileName(parent, request.title, request.initialName,
                                                      ToQtFilter(request.filter), nullptr, options);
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
    QMessageBox box(QMessageBox::Information, title, ShownText(text), QMessageBox::Ok, parent);
    FitTitle(box);
    QPushButton *open = box.addButton(QStringLiteral("Open"), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == open;
}

bool QtDialogs::openWithDefaultApplication(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace corvane::ui
