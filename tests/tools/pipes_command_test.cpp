// The contract of "corvane-calc pipes": the built program run in a scratch
// current directory, its output read back and compared with the reader's
// rows of the shipped database.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "refdata/referencedb.h"
#include "tests/support/sqlscratch.h"
#include "tests/support/tempdir.h"
#include "units/unitconvert.h"

namespace corvane::tools {
namespace {

namespace fs = std::filesystem;
using project::testing::ReadBytes;
using project::testing::RunSql;
using project::testing::TempDir;
using project::testing::WriteBytes;

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

class PipesCommand : public ::testing::Test {
protected:
    // Runs `program` with `args` from the scratch folder as current directory.
    RunResult run(const std::string &args, const std::string &program = CORVANE_CALC)
    {
        const std::string command = "cd '" + folder.root().string() + "' && '" + program + "' " + args +
                                    " > '" + output.path("stdout") + "' 2> '" + output.path("stderr") + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes(output.path("stdout")),
                ReadBytes(output.path("stderr"))};
    }

    static std::vector<refdata::PipeSize> shippedRows()
    {
        std::vector<refdata::PipeSize> rows;
        std::string error;
        EXPECT_TRUE(refdata::ReadPipeSizes(shippedDatabase(), rows, error)) << error;
        return rows;
    }
    static std::string shippedDatabase()
    {
        return (fs::path(CORVANE_CALC).parent_path() / "Dbase_01.mdb").string();
    }
    static double metres(double inches) { return units::UnitConvert("in", inches, "A"); }

    TempDir folder;  // the current directory of the run
    TempDir output;
};

TEST_F(PipesCommand, JsonListsEverySizeInTableOrderInMetres)
{
    const RunResult result = run("pipes");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.err.empty()) << result.err;
    const auto document = nlohmann::ordered_json::parse(result.out);
    const std::vector<refdata::PipeSize> rows = shippedRows();
    ASSERT_TRUE(document.is_array());
    ASSERT_EQ(document.size(), rows.size());
    ASSERT_GE(rows.size(), 11u);
    EXPECT_EQ(document[10]["nps"], "3");

    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("size " + rows[i].dnText);
        const auto &size = document[i];
        EXPECT_EQ(size["nps"].get<std::string>(), rows[i].dnText);
        EXPECT_EQ(size["outsideDiameter"].get<double>(), metres(*rows[i].outsideDiameterInch));
        const auto &walls = size["walls"];
        ASSERT_EQ(walls.size(), refdata::kScheduleCount);
        std::size_t s = 0;
        for (const auto &[schedule, wall] : walls.items()) {
            EXPECT_EQ(schedule, refdata::kScheduleNames[s]);  // in column order
            if (rows[i].wallThicknessInch[s]) {
                EXPECT_EQ(wall.get<double>(), metres(*rows[i].wallThicknessInch[s])) << schedule;
            } else {
                EXPECT_TRUE(wall.is_null()) << schedule;
            }
            ++s;
        }
    }
}

TEST_F(PipesCommand, CsvHasAWallColumnPerScheduleAndEmptyCellsForMissingOnes)
{
    const RunResult result = run("pipes --csv");
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(
        line,
        "nps,outsideDiameter,Std,XS,XXS,Sch10,Sch20,Sch30,Sch40,Sch60,Sch80,Sch100,Sch120,Sch140,Sch160");

    const std::vector<refdata::PipeSize> rows = shippedRows();
    std::size_t i = 0;
    for (; std::getline(lines, line); ++i) {
        ASSERT_LT(i, rows.size());
        SCOPED_TRACE(line);
        std::vector<std::string> cells;
        std::istringstream fields(line + ",");
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        ASSERT_EQ(cells.size(), 2 + refdata::kScheduleCount);
        EXPECT_EQ(cells[0], rows[i].dnText);
        EXPECT_EQ(std::stod(cells[1]), metres(*rows[i].outsideDiameterInch));
        for (std::size_t s = 0; s < refdata::kScheduleCount; ++s) {
            const auto &wall = rows[i].wallThicknessInch[s];
            if (wall) {
                EXPECT_EQ(std::stod(cells[2 + s]), metres(*wall)) << refdata::kScheduleNames[s];
            } else {
                EXPECT_TRUE(cells[2 + s].empty()) << refdata::kScheduleNames[s];
            }
        }
    }
    EXPECT_EQ(i, rows.size());
}

TEST_F(PipesCommand, AnUnreadableDatabaseIsAMessageAndStatusTwo)
{
    // The current directory is looked in first, so these hide the shipped file.
    WriteBytes(folder.path("Dbase_01.mdb"), std::string(300, 'x'));
    RunResult result = run("pipes");
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("Dbase_01.mdb"), std::string::npos) << result.err;

    // A database without the pipe-size table.
    fs::remove(folder.path("Dbase_01.mdb"));
    WriteBytes(folder.path("Dbase_01.mdb"), ReadBytes(shippedDatabase()));
    RunSql(folder.path("Dbase_01.mdb"), "DROP TABLE \"Diámetros\"");
    result = run("pipes --csv");
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("\"Diámetros\""), std::string::npos) << result.err;
}

TEST_F(PipesCommand, NoDatabaseAnywhereIsAMessageAndStatusTwo)
{
    // A copy of the program in a folder that holds no database, run there.
    const std::string program = folder.path("corvane-calc");
    fs::copy_file(CORVANE_CALC, program);
    fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
    const RunResult result = run("pipes --csv", program);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("Dbase_01.mdb"), std::string::npos) << result.err;
}

TEST_F(PipesCommand, UnknownOptionsAreBadUsage)
{
    const std::pair<const char *, const char *> cases[] = {
        {"pipes --json", "corvane-calc pipes: unknown option '--json'; try --help\n"},
        {"pipes --csv extra", "corvane-calc pipes: unexpected argument 'extra'; try --help\n"},
        {"pipes -", "corvane-calc pipes: unexpected argument '-'; try --help\n"},
    };
    for (const auto &[args, message] : cases) {
        const RunResult result = run(args);
        EXPECT_EQ(result.status, 2) << args;
        EXPECT_EQ(result.err, message) << args;
        EXPECT_TRUE(result.out.empty()) << args;
    }
}

}  // namespace
}  // namespace corvane::tools
