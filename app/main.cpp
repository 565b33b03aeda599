// Corvane: the desktop program.

#include <QApplication>
#include <QTextStream>

#include "app/aboutdialog.h"
#include "app/dialogs.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "fields/fieldfactory.h"

namespace {

int fail(corvane::app::Dialogs &dialogs, const QString &message)
{
    QString plain = message;
    plain.replace(QLatin1Char('\r'), QLatin1Char(' '));
    QTextStream(stderr) << "corvane: " << plain << '\n';
    dialogs.critical(nullptr, corvane::app::programTitle(), message);
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setWindowIcon(corvane::app::programIcon());

    corvane::app::QtDialogs dialogs;
    const QString programDir = QCoreApplication::applicationDirPath();
    QString error;
    if (corvane::app::findReferenceDatabase(programDir, &error).isEmpty())
        return fail(dialogs, error);

    corvane::fields::FieldFactory factory(programDir);
    std::unique_ptr<corvane::app::MainWindow> window =
        corvane::app::MainWindow::create(factory, dialogs, &error);
    if (!window)
        return fail(dialogs, error);
    window->show();
    return QApplication::exec();
}
