#pragma once
// The program's command line:
//
//   corvane [--quit-after SECONDS] [PROJECT.cvn]
//   corvane --help | --version
//
// A project file named on the command line is opened as "Open" would open
// it; this is how the desktop opens a .cvn file in Corvane. --quit-after
// closes the main window after SECONDS as "Exit" would, for scripted start-up
// checks of an installed program.

#include <optional>

#include <QString>
#include <QStringList>

namespace corvane::app {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };

    Action action = Action::Run;
    QString projectFile;             // opened at start when not empty
    std::optional<int> quitAfterMs;  // ms after which the main window is closed
    QString error;                   // for Fail: what is wrong, for standard error
};

// Reads the arguments that follow the program's name. --help (-h) and
// --version answer wherever they stand, even beside a wrong argument, so that
// they can be answered before the window system is started. After "--"
// every argument is a file name. SECONDS is a number with a point as decimal
// separator, more than 0 and at most 86400 (a day).
CommandLine parseCommandLine(const QStringList &arguments);

// The text printed by --help.
QString commandLineHelp();

// The text printed by --version: "corvane 1.1".
QString versionText();

// The program's version alone: "1.1".
QString programVersion();

}  // namespace corvane::app
