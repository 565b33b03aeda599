// Every command of corvane-calc reads its arguments alike (tools/arguments.h):
// the same help layout, the same messages for an unknown option, an option
// without its value, a value it cannot use and an argument too many, each
// with exit status 2 and nothing on standard output, a quoted argument cut
// to its start.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/commands.h"

namespace corvane::tools {
namespace {

struct CommandRun {
    int status = 0;
    std::string out;
    std::string err;
};

using Run = int (*)(const Args &, CommandIo);

CommandRun Call(Run run, const Args &args)
{
    std::istringstream in;
    std::ostringstream out, err;
    CommandRun result;
    result.status = run(args, {in, out, err});
    result.out = out.str();
    result.err = err.str();
    return result;
}

struct CommandRow {
    const char *name;
    Run run;
    void (*printHelp)(std::ostream &);
    Args tooMany;       // the last is one argument too many
    Args missingValue;  // an option without its value (empty: the command has none)
    Args badValue;      // an option with a value it cannot use
    const char *badValueMessage;
};

void PrintTo(const CommandRow &row, std::ostream *os)
{
    *os << row.name;
}

class EveryCommand : public ::testing::TestWithParam<CommandRow> {
protected:
    std::string prefix() const { return "corvane-calc " + std::string(GetParam().name) + ": "; }
    void expectUsageError(const Args &args, const std::string &message) const
    {
        const CommandRun run = Call(GetParam().run, args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, prefix() + message + "; try --help\n");
    }
};

TEST_P(EveryCommand, PrintsItsHelpInTheSharedLayout)
{
    for (const char *help : {"--help", "-h"}) {
        const CommandRun run = Call(GetParam().run, {help});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("Usage: corvane-calc " + std::string(GetParam().name), 0), 0u) << run.out;
        // The usage lines, a blank line, the summary indented by two spaces.
        const std::size_t blank = run.out.find("\n\n  ");
        ASSERT_NE(blank, std::string::npos) << run.out;
        const std::size_t options = run.out.find("\nOptions:\n");
        ASSERT_NE(options, std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\n  -h, --help                prints this help\n", options),
                  std::string::npos)
            << run.out;
        // Every line of the options' list within 79 columns, a description
        // going on at column 28.
        const std::size_t end = run.out.find("\n\n", options);
        std::istringstream list(run.out.substr(options + 1, end == std::string::npos ? end : end - options));
        for (std::string line; std::getline(list, line);) {
            EXPECT_LE(line.size(), 79u) << line;
            if (line.starts_with("   "))
                EXPECT_EQ(line.find_first_not_of(' '), 28u) << line;
        }
        std::ostringstream printed;
        GetParam().printHelp(printed);
        EXPECT_EQ(printed.str(), run.out);
    }
}

TEST_P(EveryCommand, RefusesAnUnknownOptionAndAnArgumentTooMany)
{
    // convert reads every argument but --help as SYMBOL, VALUE or DIRECTION.
    if (GetParam().name != std::string("convert")) {
        expectUsageError({"--no-such-option"}, "unknown option '--no-such-option'");
        const std::string huge = "--" + std::string(200, 'x');
        expectUsageError({huge}, "unknown option '" + huge.substr(0, 80) + "... (202 bytes)'");
    }
    const Args &extra = GetParam().tooMany;
    expectUsageError(extra, "unexpected argument '" + extra.back() + "'");
}

TEST_P(EveryCommand, TellsAnOptionWithoutItsValueAndAValueItCannotUse)
{
    const CommandRow &row = GetParam();
    if (!row.missingValue.empty())
        expectUsageError(row.missingValue, row.missingValue.back() + " needs a value");
    if (!row.badValue.empty())
        expectUsageError(row.badValue, row.badValueMessage);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Commands, EveryCommand, ::testing::Values(
    //         name        run          help               too many              no value            bad value
    CommandRow{"calc",     runCalc,     printCalcHelp,     {"a", "b"},           {"--jobs"},         {"--csv", "--jobs", "0"},
               "--jobs takes a whole number of threads from 1 to 1024, not '0'"},
    CommandRow{"convert",  runConvert,  printConvertHelp,  {"m", "1", "A", "d"}, {},                 {"m", "1,5"},
               "VALUE takes a number (write it like 1.5 or -2e3), not '1,5'"},
    CommandRow{"units",    runUnits,    printUnitsHelp,    {"a", "b"},           {},                 {}, ""},
    CommandRow{"pipes",    runPipes,    printPipesHelp,    {"a"},                {},                 {}, ""},
    CommandRow{"size",     runSize,     printSizeHelp,     {"a", "b"},           {"--max-gradient"}, {"--min-velocity", "0"},
               "--min-velocity takes a positive number, not '0'"},
    CommandRow{"turndown", runTurndown, printTurndownHelp, {"a", "b"},           {"--nps"},          {"--points", "1e9"},
               "--points takes a whole number from 2 to 100000, not '1e9'"},
    CommandRow{"profile",  runProfile,  printProfileHelp,  {"a", "b"},           {"--route"},        {"--acceleration", "fast"},
               "--acceleration takes one of: homogeneous, published, none, not 'fast'"},
    CommandRow{"match",    runMatch,    printMatchHelp,    {"a", "b"},           {"--folds"},        {"--folds", "many"},
               "--folds takes a whole number from 2, not 'many'"},
    CommandRow{"show",     runShow,     printShowHelp,     {"a", "b"},           {},                 {}, ""},
    CommandRow{"export",   runExport,   printExportHelp,   {"a", "b"},           {"x.cvn", "--job"}, {}, ""}
), [](const auto &info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace corvane::tools
