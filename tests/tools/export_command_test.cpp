// corvane-calc export: usage, the failures that leave no file, and the units
// of a preset or of the window's start.

#include <gtest/gtest.h>

#include <sstream>

#include "export/ziparchive.h"
#include "project/projectfile.h"
#include "project/unitpreset.h"
#include "tests/support/tempdir.h"
#include "tools/commands.h"

namespace corvane::tools {
namespace {

using project::testing::ReadBytes;
using project::testing::TempDir;
using project::testing::WriteBytes;

// Holds one in-process run's result: the exit status and everything written to standard output and
// standard error, kept apart so a test can require that one of them stays empty.
struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// Runs runExport with an empty input stream and fresh output streams, so nothing reaches the real
// console and each call starts with empty output.
CommandRun Export(const Args &args)
{
    std::istringstream in;
    std::ostringstream out, err;
    const int status = runExport(args, {in, out, err});
    return {status, out.str(), err.str()};
}

class ExportCommandTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Fourteen inputs in the order of project::InputValues; the tests read back only units and
        // the job name, never these numbers.
        project::InputValues inputs{2.0,    293.15, 2e5,    101325, 998, 0.001,  0.072,
                                    0.0525, 0.0039, 4.6e-5, 0,      3.5, 1.8e-5, 0.1};
        project::ResultValues results{};
        const auto line = project::LineRecord::fromWindow("P-1", inputs, results, "Slug", "Bubble", "Slug");
        // An ASSERT in SetUp ends the test here, so a project that could not be written is not
        // reported as an export failure.
        ASSERT_TRUE(project::WriteProjectFile(projectPath, {line}).ok);
    }
    // The text of the sheet, enough to find a value written into it.
    std::string sheetOf(const std::string &workbook)
    {
        std::string error;
        // On an unreadable archive, the EXPECT records the error and the loop runs over an empty
        // vector, so the caller gets an empty sheet and its find checks fail instead of crashing.
        const auto entries = exporting::ReadZipArchive(ReadBytes(workbook), error);
        EXPECT_TRUE(entries) << error;
        for (const auto &e : entries.value_or(std::vector<exporting::ZipEntry>{}))
            if (e.name == "xl/worksheets/sheet1.xml")
                return e.bytes;
        return {};
    }

    TempDir dir;
    // dir is declared before these two paths, and members are initialized in declaration order, so
    // dir.path already has a directory to name.
    std::string projectPath = dir.path("plant.cvn");
    std::string output = dir.path("plant.xlsx");
};

TEST_F(ExportCommandTest, WritesInTheStartUnitsOrAPresetsUnits)
{
    // With no --units, the sheet uses the start units, which write mass flow in kg/h, and the job
    // name appears as a preserved inline string.
    CommandRun run = Export({projectPath, "-o", output, "--job", "Plant A"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1 line exported to \"" + output + "\"\n");
    std::string sheet = sheetOf(output);
    EXPECT_NE(sheet.find("<t xml:space=\"preserve\">kg/h</t>"), std::string::npos);
    EXPECT_NE(sheet.find("<t xml:space=\"preserve\">Plant A</t>"), std::string::npos);

    project::UnitPositions positions{};  // the first unit of every list: the SI set for these fields
    // The second export writes over the same output path, so the checks that follow see only the
    // preset's units.
    ASSERT_TRUE(project::WritePresetFile(dir.path("first.upz"), positions).ok);
    run = Export({projectPath, "--units", dir.path("first.upz"), "-o", output});
    ASSERT_EQ(run.status, 0) << run.err;
    sheet = sheetOf(output);
    EXPECT_NE(sheet.find("<t xml:space=\"preserve\">kg/s</t>"), std::string::npos);
    // Searched across the whole sheet, not only inside a text cell, so no kg/h may remain
    // anywhere.
    EXPECT_EQ(sheet.find("kg/h"), std::string::npos);
}

TEST_F(ExportCommandTest, EveryFailureExitsWithTwoAndWritesNothing)
{
    WriteBytes(dir.path("short.upz"), "0123");
    // The two-argument std::string constructor keeps the NUL byte that a plain literal would end
    // at; the project's own bytes plus two trailing bytes make the damaged file.
    WriteBytes(dir.path("damaged.cvn"), ReadBytes(projectPath) + std::string("\x07\x00", 2));
    project::UnitPositions outside{};
    // The preset is well formed, so this case fails on the value 99 and not on the file's size.
    outside[0] = 99;
    ASSERT_TRUE(project::WritePresetFile(dir.path("outside.upz"), outside).ok);
    // clang-format off
    const std::vector<std::pair<Args, std::string>> cases{
        {{projectPath},                                          "corvane-calc export: name the project file and the workbook (PROJECT.cvn -o OUT.xlsx); try --help"},
        {{projectPath, "-o"},                                    "corvane-calc export: -o needs a value; try --help"},
        {{projectPath, projectPath, "-o", output},               "corvane-calc export: unexpected argument '" + projectPath + "'; try --help"},
        {{projectPath, "-o", output, "--colour", "red"},         "corvane-calc export: unknown option '--colour'; try --help"},
        {{dir.path("none.cvn"), "-o", output},                   "none.cvn\": No such file or directory"},
        {{dir.path("damaged.cvn"), "-o", output},                "is damaged; nothing was exported"},
        {{projectPath, "-o", output, "--template", dir.path("none.xlsx")}, "none.xlsx\" cannot be read"},
        {{projectPath, "-o", output, "--template", projectPath}, "is not a workbook file"},
        {{projectPath, "-o", output, "--units", dir.path("short.upz")}, "holds 4 bytes instead of 58"},
        {{projectPath, "-o", output, "--units", dir.path("outside.upz")},
                                           "Unit position 99 of the field QuantBox1(0) is outside the"},
        {{projectPath, "-o", dir.path("missing/out.xlsx")},      "missing/out.xlsx\": No such file or directory"},
    };
    // clang-format on
    for (const auto &[args, message] : cases) {
        SCOPED_TRACE(message);
        const CommandRun run = Export(args);
        EXPECT_EQ(run.status, 2);
        // Only part of each message is matched, because the full text carries temporary paths.
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Only the files made by SetUp and this test remain, listed in sorted order: neither
    // plant.xlsx nor a missing/ directory exists, so no failing case left a partial or complete
    // workbook.
    EXPECT_EQ(dir.entries(),
              (std::vector<std::string>{"damaged.cvn", "outside.upz", "plant.cvn", "short.upz"}));
}

}  // namespace
}  // namespace corvane::tools
