// Corvane: the desktop program.

#include <cstdio>

#include <QApplication>
#include <QTextStream>
#include <QTimer>

#include "app/aboutdialog.h"
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/reportcommand.h"
#include "app/startup.h"
#include "fields/fieldfactory.h"
#include "ui/dialogs.h"

namespace {

using corvane::app::CommandLine;

int fail(corvane::ui::Dialogs &dialogs, const QString &message)
{
    QString plain = message;
    plain.replace(QLatin1Char('\r'), QLatin1Char(' '));
    QTextStream(stderr) << "corvane: " << plain << '\n';
    dialogs.critical(nullptr, corvane::ui::programTitle(), message);
    return 1;
}

// Prints the answer to --help or --version; false for any other action.
bool answered(const CommandLine &commandLine)
{
    if (commandLine.action == CommandLine::Action::ShowHelp)
        QTextStream(stdout) << corvane::app::commandLineHelp();
    else if (commandLine.action == CommandLine::Action::ShowVersion)
        QTextStream(stdout) << corvane::app::versionText() << '\n';
    else
        return false;
    return true;
}

// Whether Qt can reach a window system. QApplication ends the process with
// SIGABRT when its platform plugin cannot connect, so the program asks first:
// a platform chosen explicitly is Qt's to judge, otherwise X11 or Wayland
// must be named in the environment.
bool windowSystemNamed(const QStringList &arguments)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || arguments.contains(QStringLiteral("-platform")))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// "corvane report ...": the calculation report, written without a display.
// Qt runs on its offscreen platform whatever the session offers, so the
// command works the same on a desktop, over ssh and in a build job.
int runReport(int argc, char **argv, const QStringList &arguments)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(corvane::app::programVersion());
    QTextStream out(stdout);
    QTextStream err(stderr);
    return corvane::app::runReportCommand(arguments.mid(1), QCoreApplication::applicationDirPath(), out, err);
}

}  // namespace

int main(int argc, char **argv)
{
    // --help and --version are answered before QApplication exists: it
    // needs a display, and they must work without one.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    if (!rawArguments.isEmpty() && rawArguments.front() == QLatin1String("report"))
        return runReport(argc, argv, rawArguments);
    const CommandLine raw = corvane::app::parseCommandLine(rawArguments);
    if (answered(raw))
        return 0;
    if (!windowSystemNamed(rawArguments)) {
        if (raw.action == CommandLine::Action::Fail) {
            QTextStream(stderr) << "corvane: " << raw.error << "\nTry 'corvane --help'.\n";
            return 2;
        }
        QTextStream(stderr)
            << "corvane: no display: the window needs a graphical session, and neither DISPLAY "
               "nor WAYLAND_DISPLAY is set.\ncorvane-calc calculates without one.\n";
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(corvane::app::programVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral(CORVANE_APP_ID));
    QApplication::setWindowIcon(corvane::app::programIcon());

    // QApplication has taken its own options (-platform, -style, ...) out.
    const CommandLine commandLine = corvane::app::parseCommandLine(QCoreApplication::arguments().mid(1));
    if (commandLine.action == CommandLine::Action::Fail) {
        QTextStream(stderr) << "corvane: " << commandLine.error << "\nTry 'corvane --help'.\n";
        return 2;
    }

    corvane::ui::QtDialogs dialogs;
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
    if (!commandLine.projectFile.isEmpty())
        window->openProject(commandLine.projectFile);
    if (commandLine.quitAfterMs)
        QTimer::singleShot(*commandLine.quitAfterMs, window.get(), &corvane::app::MainWindow::ExitT_Click);
    return QApplication::exec();
}
