#include "refdata/referencedb.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "tests/units/firstedition.h"

namespace corvane::refdata {
namespace {

namespace fs = std::filesystem;
using units::CatalogueEntry;

const std::string kDatabase = CORVANE_TEST_REFERENCE_DATABASE;

// The magnitude names in catalogue order, and each one's symbols, from the
// first-edition catalogue (the database lists every catalogued symbol).
std::vector<std::pair<std::string, std::vector<std::string>>> CatalogueGroups()
{
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const CatalogueEntry &entry : units::test::FirstEditionCatalogue()) {
        if (groups.empty() || groups.back().first != entry.magnitude)
            groups.emplace_back(std::string(entry.magnitude), std::vector<std::string>());
        groups.back().second.emplace_back(entry.symbol);
    }
    return groups;
}

TEST(ReferenceDatabase, HasOneTablePerMagnitudeInCatalogueOrder)
{
    std::string error;
    const std::vector<std::string> tables = ListMagnitudeTables(kDatabase, error);
    EXPECT_EQ(error, "");
    std::vector<std::string> expected;
    for (const auto &group : CatalogueGroups())
        expected.push_back(group.first);
    EXPECT_EQ(tables, expected);
}

TEST(ReferenceDatabase, EveryMagnitudeTableListsItsGroupInCatalogueOrder)
{
    for (const auto &[magnitude, symbols] : CatalogueGroups()) {
        SCOPED_TRACE(magnitude);
        std::vector<std::string> listed;
        std::string error;
        EXPECT_TRUE(ListMagnitudeUnits(kDatabase, magnitude, listed, error)) << error;
        EXPECT_EQ(listed, symbols);
    }
}

TEST(ReferenceDatabase, DefaultPositionsOfTheSystemsFieldsSelectTheirUnits)
{
    struct Row {
        const char *magnitude;
        std::size_t position;
        const char *symbol;
    };
    // clang-format off
    const Row rows[] = {
        {"Longitud",               8, "in"},
        {"Longitud",               3, "mm"},
        {"Presión",                4, "kgf/cm2"},
        {"Flujo Másico",           2, "kg/h"},
        {"Viscosidad Dinámica",    2, "cp"},
        {"Caída de Presión por L", 1, "kgf/cm2/km"},
        {"Temperatura",            0, "°F"},
        {"Densidad",               0, "kg/m3"},
        {"Tensión Superficial",    0, "N/m"},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.magnitude);
        std::vector<std::string> symbols;
        std::string error;
        ASSERT_TRUE(ListMagnitudeUnits(kDatabase, row.magnitude, symbols, error)) << error;
        ASSERT_LT(row.position, symbols.size());
        EXPECT_EQ(symbols[row.position], row.symbol);
    }
    EXPECT_EQ(std::string("Caída de Presión por L").size(), 22u + 2u);  // 22 characters, two of them 2-byte
}

TEST(ReferenceDatabase, PipeSizesAscendFromOneEighthInchWithThreeInchEleventh)
{
    std::vector<PipeSize> rows;
    std::string error;
    ASSERT_TRUE(ReadPipeSizes(kDatabase, rows, error)) << error;
    ASSERT_GE(rows.size(), 11u);
    EXPECT_EQ(rows.front().dn, 0.125);
    EXPECT_EQ(rows.front().dnText, "0.125");
    EXPECT_EQ(rows[10].dn, 3);
    EXPECT_EQ(rows[10].dnText, "3");
    EXPECT_GE(rows.back().dn, 36);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].dnText);
        if (i > 0) {
            EXPECT_LT(rows[i - 1].dn, rows[i].dn);
        }
        ASSERT_TRUE(rows[i].outsideDiameterInch.has_value());
        EXPECT_GE(*rows[i].outsideDiameterInch, rows[i].dn);
        for (const std::optional<double> &wall : rows[i].wallThicknessInch) {
            if (wall) {
                EXPECT_TRUE(*wall > 0 && *wall < *rows[i].outsideDiameterInch / 2);
            }
        }
    }
}

// Spot checks against the published ASME B36.10M dimensions, in inches.
TEST(ReferenceDatabase, PipeDimensionsMatchThePublishedTables)
{
    struct Row {
        double dn;
        double outside;
        std::size_t schedule;  // index into kScheduleNames
        double wall;           // 0: the schedule does not exist for the size
    };
    enum { Std, XS, XXS, Sch10, Sch20, Sch30, Sch40, Sch60, Sch80, Sch100, Sch120, Sch140, Sch160 };
    // clang-format off
    const Row rows[] = {
        {0.125, 0.405,  Std,    0.068},
        {0.125, 0.405,  XXS,    0},
        {0.5,   0.840,  Sch160, 0.188},
        {1,     1.315,  Sch80,  0.179},
        {2,     2.375,  Sch40,  0.154},
        {3,     3.500,  Std,    0.216},
        {3,     3.500,  XS,     0.300},
        {3,     3.500,  XXS,    0.600},
        {3,     3.500,  Sch160, 0.438},
        {3,     3.500,  Sch20,  0},
        {4,     4.500,  Sch120, 0.438},
        {6,     6.625,  Sch40,  0.280},
        {8,     8.625,  Sch20,  0.250},
        {10,    10.750, Sch140, 1.000},
        {12,    12.750, Sch40,  0.406},
        {12,    12.750, Std,    0.375},
        {22,    22,     Sch40,  0},
        {24,    24,     Sch160, 2.344},
        {36,    36,     Sch40,  0.750},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.dn) + " " + std::string(kScheduleNames[row.schedule]));
        PipeSize size;
        std::string error;
        ASSERT_TRUE(FindPipeSize(kDatabase, row.dn, size, error)) << error;
        EXPECT_EQ(size.dn, row.dn);
        EXPECT_EQ(size.outsideDiameterInch, row.outside);
        if (row.wall == 0) {
            EXPECT_FALSE(size.wallThicknessInch[row.schedule].has_value());
        } else {
            EXPECT_EQ(size.wallThicknessInch[row.schedule], row.wall);
        }
    }
}

TEST(ReferenceDatabase, FindPipeSizeByTextBindsTheNumber)
{
    PipeSize size;
    std::string error;
    ASSERT_TRUE(FindPipeSize(kDatabase, std::string_view("0.5"), size, error)) << error;
    EXPECT_EQ(size.dn, 0.5);
    EXPECT_EQ(size.outsideDiameterInch, 0.84);

    // Texts that would change a criterion pasted into SQL are not numbers here.
    for (const char *hostile :
         {"3 OR 1=1", "3; DROP TABLE \"Diámetros\"", "0) OR (1=1", "", " 3", "3 ", "0x3"}) {
        SCOPED_TRACE(hostile);
        EXPECT_FALSE(FindPipeSize(kDatabase, std::string_view(hostile), size, error));
        EXPECT_NE(error.find("not a number"), std::string::npos) << error;
    }
    std::vector<PipeSize> rows;
    EXPECT_TRUE(ReadPipeSizes(kDatabase, rows, error)) << error;
}

TEST(ReferenceDatabase, FindPipeSizeWithoutAMatchFailsWithAMessage)
{
    PipeSize size;
    std::string error;
    for (const double dn : {2.2, -1.0, 0.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(dn);
        EXPECT_FALSE(FindPipeSize(kDatabase, dn, size, error));
        EXPECT_NE(error.find("Diámetros"), std::string::npos) << error;
    }
}

// Databases built for one test in a folder of their own.
class ScratchDatabase : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("corvane_units_test_" + std::to_string(::getpid()) + "_" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string path(const std::string &name) const { return (m_dir / name).string(); }

    std::string create(const std::string &name, const std::string &sql) const
    {
        const std::string file = path(name);
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char *message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
        sqlite3_free(message);
        sqlite3_close(db);
        return file;
    }

    fs::path m_dir;
};

TEST_F(ScratchDatabase, AMissingFileIsReportedAndNeverCreated)
{
    const std::string missing = path("Dbase_01.mdb");
    std::vector<std::string> symbols{"stale"};
    std::vector<PipeSize> rows(3);
    PipeSize size;
    std::string error;

    EXPECT_FALSE(ListMagnitudeUnits(missing, "Longitud", symbols, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_TRUE(symbols.empty());
    EXPECT_FALSE(ReadPipeSizes(missing, rows, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(FindPipeSize(missing, 3.0, size, error));
    EXPECT_TRUE(ListMagnitudeTables(missing, error).empty());
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(missing));

    EXPECT_FALSE(ListMagnitudeUnits("", "Longitud", symbols, error));
    EXPECT_NE(error.find("Dbase_01.mdb"), std::string::npos) << error;
}

TEST_F(ScratchDatabase, AFileThatIsNotADatabaseIsReported)
{
    const std::string file = path("Dbase_01.mdb");
    std::ofstream(file) << "Standard Jet DB, or anything else that is not SQLite\n";
    std::vector<std::string> symbols;
    std::string error;
    EXPECT_FALSE(ListMagnitudeUnits(file, "Longitud", symbols, error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    std::vector<PipeSize> rows;
    EXPECT_FALSE(ReadPipeSizes(file, rows, error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
}

TEST_F(ScratchDatabase, MissingEmptyAndNarrowTablesAreReportedByName)
{
    const std::string file =
        create("Dbase_01.mdb", "CREATE TABLE \"Vacía\" (p INTEGER, u TEXT);"
                               "CREATE TABLE \"Narrow\" (u TEXT); INSERT INTO \"Narrow\" VALUES ('m');"
                               "CREATE TABLE \"Diámetros\" (\"DN\" REAL, \"DE\" REAL);"
                               "INSERT INTO \"Diámetros\" VALUES (3, 3.5);");
    std::vector<std::string> symbols;
    std::string error;

    EXPECT_FALSE(ListMagnitudeUnits(file, "Longitud", symbols, error));
    EXPECT_EQ(error, "table \"Longitud\" not found in \"" + file + "\"");
    EXPECT_FALSE(ListMagnitudeUnits(file, "Vacía", symbols, error));
    EXPECT_EQ(error, "table \"Vacía\" in \"" + file + "\" is empty");
    EXPECT_FALSE(ListMagnitudeUnits(file, "Narrow", symbols, error));
    EXPECT_NE(error.find("\"Narrow\""), std::string::npos) << error;

    std::vector<PipeSize> rows;
    EXPECT_FALSE(ReadPipeSizes(file, rows, error));
    EXPECT_NE(error.find("fewer than 15 columns"), std::string::npos) << error;
}

// A unit symbol that is not text would be listed as a unit no conversion
// knows, and every value shown in it would read as 0: the table is damaged,
// and the message names the file, the table and the row.
TEST_F(ScratchDatabase, SymbolsThatAreNotTextAreRefusedByTableAndRow)
{
    struct Row {
        const char *value;  // SQL literal stored as the second row's symbol
        const char *named;  // how the message names it
    };
    // clang-format off
    const Row rows[] = {
        {"101325",    "an integer"},
        {"1.5",       "a real number"},
        {"X'6B5061'", "a BLOB"},       // the bytes of "kPa"
        {"NULL",      "NULL"},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.value);
        // No declared type: the column keeps each value's own storage class.
        const std::string file =
            create("Dbase_01.mdb", std::string("DROP TABLE IF EXISTS \"Presión\";"
                                               "CREATE TABLE \"Presión\" (p, u);"
                                               "INSERT INTO \"Presión\" VALUES (0, 'Pa'), (1, ") +
                                       row.value + "), (2, 'bar');");
        std::vector<std::string> symbols{"stale"};
        std::string error;
        EXPECT_FALSE(ListMagnitudeUnits(file, "Presión", symbols, error));
        EXPECT_EQ(error, "table \"Presión\" in \"" + file + "\" holds " + row.named +
                             " instead of a unit symbol in row 2");
        EXPECT_TRUE(symbols.empty());
    }
}

// A magnitude name is a quoted identifier, never SQL text: a name with quotes
// reads its own table, and a name that looks like SQL is just a missing table.
TEST_F(ScratchDatabase, MagnitudeNamesAreIdentifiersNotSql)
{
    const std::string file =
        create("Dbase_01.mdb", "CREATE TABLE \"Lon\"\"gitud\" (p INTEGER, u TEXT);"
                               "INSERT INTO \"Lon\"\"gitud\" VALUES (0, 'zz'), (1, 'aa'), (2, '');"
                               "CREATE TABLE \"Longitud\" (p INTEGER, u TEXT);"
                               "INSERT INTO \"Longitud\" VALUES (0, 'm');");
    std::vector<std::string> symbols;
    std::string error;
    ASSERT_TRUE(ListMagnitudeUnits(file, "Lon\"gitud", symbols, error)) << error;
    EXPECT_EQ(symbols, (std::vector<std::string>{"zz", "aa", ""}));  // table order, not sorted

    const std::string hostile = "Longitud\"; DROP TABLE \"Longitud";
    EXPECT_FALSE(ListMagnitudeUnits(file, hostile, symbols, error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    ASSERT_TRUE(ListMagnitudeUnits(file, "Longitud", symbols, error)) << error;
    EXPECT_EQ(symbols, std::vector<std::string>{"m"});
    EXPECT_EQ(ListMagnitudeTables(file, error), (std::vector<std::string>{"Lon\"gitud", "Longitud"}));
}

TEST_F(ScratchDatabase, FindPipeSizeReturnsTheFirstMatchInTableOrder)
{
    std::string columns = "\"DN\" REAL, \"DE\" REAL";
    std::string nulls;
    for (std::string_view schedule : kScheduleNames) {
        columns += ", \"" + std::string(schedule) + "\" REAL";
        nulls += ", NULL";
    }
    const std::string file =
        create("Dbase_01.mdb", "CREATE TABLE \"Diámetros\" (" + columns + ");" +
                                   "INSERT INTO \"Diámetros\" VALUES (4, 4.5" + nulls + ");" +
                                   "INSERT INTO \"Diámetros\" VALUES (3, 3.5" + nulls + ");" +
                                   "INSERT INTO \"Diámetros\" VALUES (3, 9.9" + nulls + ");");
    PipeSize size;
    std::string error;
    ASSERT_TRUE(FindPipeSize(file, 3.0, size, error)) << error;
    EXPECT_EQ(size.outsideDiameterInch, 3.5);
    EXPECT_FALSE(size.wallThicknessInch[0].has_value());
    std::vector<PipeSize> rows;
    ASSERT_TRUE(ReadPipeSizes(file, rows, error)) << error;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].dnText, "4");
}

// A cell stored as text counts when the whole text is a finite number; any
// other text ("nan", "inf", blanks around it) is a missing size, not a number.
TEST_F(ScratchDatabase, TextCellsAreNumbersOnlyWhenTheWholeTextIsOne)
{
    std::string columns = "\"DN\" TEXT, \"DE\" TEXT";
    for (std::string_view schedule : kScheduleNames)
        columns += ", \"" + std::string(schedule) + "\" TEXT";
    const std::string file = create(
        "Dbase_01.mdb", "CREATE TABLE \"Diámetros\" (" + columns + ");" +
                            "INSERT INTO \"Diámetros\" VALUES ('3', '3.5', '0.216', 'nan', 'inf', ' 0.3', "
                            "'0.3 ', '+-0.3', '1e999', '0x1', '', '.25', '2.5E-1', '-0', NULL);");
    std::vector<PipeSize> rows;
    std::string error;
    ASSERT_TRUE(ReadPipeSizes(file, rows, error)) << error;
    ASSERT_EQ(rows.size(), 1u);
    const PipeSize &row = rows[0];
    EXPECT_EQ(row.dn, 3.0);
    EXPECT_EQ(row.dnText, "3");
    EXPECT_EQ(row.outsideDiameterInch, 3.5);
    const std::array<std::optional<double>, kScheduleCount> expected = {
        0.216,        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, 0.25,         0.25,         -0.0,         std::nullopt};
    for (std::size_t i = 0; i < kScheduleCount; ++i)
        EXPECT_EQ(row.wallThicknessInch[i], expected[i]) << kScheduleNames[i];
}

// The lookup runs in a scratch tree laid out like an installation:
// prefix/bin holds the program, prefix/share/corvane the shipped files, and
// work/ is the folder the user starts from.
class ProgramFileLookup : public ScratchDatabase {
protected:
    void SetUp() override
    {
        ScratchDatabase::SetUp();
        m_previous = fs::current_path();
        m_work = m_dir / "work";
        m_program = m_dir / "prefix" / "bin";
        m_share = m_dir / "prefix" / "share" / "corvane";
        for (const fs::path &folder : {m_work, m_program, m_share})
            fs::create_directories(folder);
        fs::current_path(m_work);
    }
    void TearDown() override
    {
        fs::current_path(m_previous);
        ScratchDatabase::TearDown();
    }

    fs::path m_previous, m_work, m_program, m_share;
};

// The database is looked for in the current directory first, then beside the
// program, then in ../share/corvane from the program.
TEST_F(ProgramFileLookup, CurrentDirectoryThenBesideTheProgramThenShareCorvane)
{
    const std::string program = m_program.string();
    EXPECT_EQ(LocateReferenceDatabase(program), "");
    std::ofstream(m_share / "Dbase_01.mdb") << "x";
    EXPECT_EQ(LocateReferenceDatabase(program), (m_share / "Dbase_01.mdb").string());
    std::ofstream(m_program / "Dbase_01.mdb") << "x";
    EXPECT_EQ(LocateReferenceDatabase(program), (m_program / "Dbase_01.mdb").string());
    std::ofstream(m_work / "Dbase_01.mdb") << "x";
    EXPECT_EQ(LocateReferenceDatabase(program), "Dbase_01.mdb");
    EXPECT_EQ(LocateReferenceDatabase(""), "Dbase_01.mdb");
}

// A folder, not a file, of the looked-for name is passed over.
TEST_F(ProgramFileLookup, AFolderOfTheNameIsNotTheFile)
{
    fs::create_directories(m_work / "SIconf.upz");
    fs::create_directories(m_program / "SIconf.upz");
    std::ofstream(m_share / "SIconf.upz") << "x";
    EXPECT_EQ(LocateProgramFile("SIconf.upz", m_program.string()), (m_share / "SIconf.upz").string());
}

// Each place is named once, also when the program runs from its own folder
// or from its shared-data folder, and the ".." is resolved in what is shown.
TEST_F(ProgramFileLookup, EachPlaceIsListedOnce)
{
    const std::string program = m_program.string();
    const std::string besideProgram = (m_program / "Dbase_01.mdb").string();
    const std::string inShare = (m_share / "Dbase_01.mdb").string();

    EXPECT_EQ(ProgramFileLocations("Dbase_01.mdb", program),
              (std::vector<std::string>{"Dbase_01.mdb", besideProgram, inShare}));
    EXPECT_EQ(ProgramFileFoldersText("Dbase_01.mdb", program),
              fs::current_path().string() + ", " + program + " and " + m_share.string());
    EXPECT_EQ(ProgramFileLocations("Dbase_01.mdb", ""), std::vector<std::string>{"Dbase_01.mdb"});

    fs::current_path(m_program);
    EXPECT_EQ(ProgramFileLocations("Dbase_01.mdb", program),
              (std::vector<std::string>{"Dbase_01.mdb", inShare}));
    EXPECT_EQ(ProgramFileFoldersText("Dbase_01.mdb", program),
              fs::current_path().string() + " and " + m_share.string());

    fs::current_path(m_share);
    EXPECT_EQ(ProgramFileLocations("Dbase_01.mdb", program),
              (std::vector<std::string>{"Dbase_01.mdb", besideProgram}));
}

}  // namespace
}  // namespace corvane::refdata
