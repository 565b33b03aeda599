// The program's command line, and the icon and version it presents.

#include <QIcon>

#include <gtest/gtest.h>

#include "app/aboutdialog.h"
#include "app/commandline.h"

namespace corvane::app {
namespace {

using Action = CommandLine::Action;

struct CommandLineCase {
    const char *label;
    QStringList arguments;
    Action action;
    QString projectFile;
    std::optional<int> quitAfterMs;
    const char *errorPart;  // a part of the message for Fail
};

void PrintTo(const CommandLineCase &row, std::ostream *out)
{
    *out << row.label;
}

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, Parses)
{
    const CommandLineCase &row = GetParam();
    const CommandLine parsed = parseCommandLine(row.arguments);
    EXPECT_EQ(parsed.action, row.action);
    EXPECT_EQ(parsed.projectFile, row.projectFile);
    EXPECT_EQ(parsed.quitAfterMs, row.quitAfterMs);
    if (row.action == Action::Fail)
        EXPECT_TRUE(parsed.error.contains(QLatin1String(row.errorPart))) << parsed.error.toStdString();
    else
        EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
}

using L = QStringList;
const QString kPlant = QStringLiteral("plant.cvn");

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, CommandLineTest, testing::Values(
    CommandLineCase{"nothing",               L{},                                        Action::Run,         {},     {},   ""},
    CommandLineCase{"a project",             L{kPlant},                                  Action::Run,         kPlant, {},   ""},
    CommandLineCase{"quit after seconds",    L{"--quit-after", "2", kPlant},             Action::Run,         kPlant, 2000, ""},
    CommandLineCase{"quit after, joined",    L{"--quit-after=0.25"},                     Action::Run,         {},     250,  ""},
    CommandLineCase{"after --, a file",      L{"--", "--quit-after"},                    Action::Run,         "--quit-after", {}, ""},
    // --help and --version answer beside anything else.
    CommandLineCase{"help",                  L{"--help"},                                Action::ShowHelp,    {},     {},   ""},
    CommandLineCase{"short help",            L{"-h", "--no-such"},                       Action::ShowHelp,    {},     {},   ""},
    CommandLineCase{"version",               L{"--bogus", "--version"},                  Action::ShowVersion, {},     {},   ""},
    CommandLineCase{"help wins",             L{"--version", "--help"},                   Action::ShowHelp,    {},     {},   ""},
    CommandLineCase{"version after --",      L{"--", "--version"},                       Action::Run,         "--version", {}, ""},
    // Wrong arguments.
    CommandLineCase{"unknown option",        L{"--quit"},                                Action::Fail,        {},     {},   "unknown option \"--quit\""},
    CommandLineCase{"two projects",          L{kPlant, "other.cvn"},                     Action::Fail,        {},     {},   "one project file"},
    CommandLineCase{"seconds missing",       L{"--quit-after"},                          Action::Fail,        {},     {},   "needs a number"},
    CommandLineCase{"seconds not a number",  L{"--quit-after", "soon"},                  Action::Fail,        {},     {},   "\"soon\""},
    CommandLineCase{"decimal comma",         L{"--quit-after", "0,5"},                   Action::Fail,        {},     {},   "\"0,5\""},
    CommandLineCase{"zero seconds",          L{"--quit-after=0"},                        Action::Fail,        {},     {},   "\"0\""},
    CommandLineCase{"negative seconds",      L{"--quit-after", "-1"},                    Action::Fail,        {},     {},   "\"-1\""},
    CommandLineCase{"more than a day",       L{"--quit-after", "86401"},                 Action::Fail,        {},     {},   "\"86401\""},
    CommandLineCase{"not finite",            L{"--quit-after", "inf"},                   Action::Fail,        {},     {},   "\"inf\""}
));
// clang-format on

TEST(ProgramIdentity, VersionAndIcon)
{
    EXPECT_EQ(versionText(), QStringLiteral("corvane ") + QStringLiteral(CORVANE_VERSION));
    EXPECT_TRUE(commandLineHelp().startsWith(QStringLiteral("Usage: corvane ")));

    // The icon is the drawing installed for the desktop, rendered at the
    // sizes a desktop asks for.
    const QList<QSize> sizes = programIcon().availableSizes();
    for (const int side : {16, 32, 48, 256})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
}

}  // namespace
}  // namespace corvane::app
