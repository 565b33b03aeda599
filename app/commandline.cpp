#include "app/commandline.h"

#include <cmath>

#include <QLocale>

namespace corvane::app {

namespace {

constexpr double kMaxQuitAfterSeconds = 86400;  // s, a day

CommandLine failure(const QString &message)
{
    CommandLine commandLine;
    commandLine.action = CommandLine::Action::Fail;
    commandLine.error = message;
    return commandLine;
}

// Seconds as given on the command line, in milliseconds; empty when the text
// is not a number in range.
std::optional<int> secondsToMs(const QString &text)
{
    bool ok = false;
    const double seconds = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > kMaxQuitAfterSeconds)
        return std::nullopt;
    return static_cast<int>(std::lround(seconds * 1000));  // s -> ms
}

}  // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    const qsizetype optionsEnd = arguments.indexOf(QStringLiteral("--"));
    const QStringList options = optionsEnd < 0 ? arguments : arguments.mid(0, optionsEnd);
    if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h"))) {
        CommandLine commandLine;
        commandLine.action = CommandLine::Action::ShowHelp;
        return commandLine;
    }
    if (options.contains(QStringLiteral("--version"))) {
        CommandLine commandLine;
        commandLine.action = CommandLine::Action::ShowVersion;
        return commandLine;
    }

    CommandLine commandLine;
    QStringList files;
    bool onlyFiles = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (onlyFiles || !argument.startsWith(QLatin1Char('-'))) {
            files.append(argument);
        } else if (argument == QLatin1String("--")) {
            onlyFiles = true;
        } else if (argument == QLatin1String("--quit-after") ||
                   argument.startsWith(QLatin1String("--quit-after="))) {
            QString value;
            if (argument.contains(QLatin1Char('=')))
                value = argument.section(QLatin1Char('='), 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            else
                return failure(QStringLiteral("--quit-after needs a number of seconds"));
            commandLine.quitAfterMs = secondsToMs(value);
            if (!commandLine.quitAfterMs)
                return failure(
                    QStringLiteral("--quit-after: \"%1\" is not a number of seconds above 0 and up to 86400")
                        .arg(value));
        } else {
            return failure(QStringLiteral("unknown option \"%1\"").arg(argument));
        }
    }
    if (files.size() > 1)
        return failure(QStringLiteral("one project file at most, not %1").arg(files.size()));
    if (!files.isEmpty())
        commandLine.projectFile = files.front();
    return commandLine;
}

QString commandLineHelp()
{
    return QStringLiteral("Usage: corvane [--quit-after SECONDS] [PROJECT.cvn]\n"
                          "       corvane report PROJECT.cvn [--line NAME]... -o FILE.pdf\n"
                          "       corvane --help | --version\n"
                          "\n"
                          "Corvane calculates the frictional pressure drop of gas-liquid (two-phase)\n"
                          "flow in pipes: the pressure gradient by six methods, the liquid holdup by\n"
                          "four, the mixture densities and the flow pattern on the Baker,\n"
                          "Taitel-Dukler and Govier maps, with every field in the unit of your choice.\n"
                          "\n"
                          "  PROJECT.cvn          opens this project file at start, as File > Open does\n"
                          "  --quit-after SECONDS closes the window after SECONDS, as File > Exit does\n"
                          "  -h, --help           shows this text\n"
                          "  --version            shows the version\n"
                          "  report ...           writes the calculation report as a PDF, without a\n"
                          "                       display (corvane report --help)\n"
                          "\n"
                          "The reference database Dbase_01.mdb, the unit presets SIconf.upz and\n"
                          "ENconf.upz and the workbook template Corvane.xlsx are looked for in the\n"
                          "current directory, beside the program, then in ../share/corvane from the\n"
                          "program.\n"
                          "\n"
                          "Exit status: 0 when the window was closed, 1 when it could not be\n"
                          "opened (the message names the missing file), 2 for a wrong argument.\n");
}

QString programVersion()
{
    return QStringLiteral(CORVANE_VERSION);
}

QString versionText()
{
    return QStringLiteral("corvane ") + programVersion();
}

}  // namespace corvane::app
