// Writes the seed inputs of the fuzz targets that are binary or made from
// files of the build: project and preset files made by the project library's
// own encoders, Windows-1252 texts, the doubles of calculation and conversion
// cases, a small reference database, and the workbook template with its
// parts. The text seeds are checked in under corpus/; these are built so that
// no binary file is.
//
// Usage: make_seeds OUTPUT_DIR TEMPLATE_FILE TEMPLATE_PARTS_DIR
// (a folder per target is made in OUTPUT_DIR).

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "project/projectfile.h"
#include "project/unitpreset.h"

namespace {

namespace fs = std::filesystem;
using namespace corvane;

bool failed = false;

void Write(const fs::path &folder, const std::string &name, const std::string &bytes)
{
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "make_seeds: cannot write " << (folder / name) << '\n';
        failed = true;
    }
}

std::string DoubleBytes(double value)
{
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// An air-water line in a 3-inch pipe, SI, in CaseInputs order.
const project::InputValues kAirWater = {5.55,   293.15, 490332.5, 101325, 998.2, 0.001002, 0.0728,
                                        0.0779, 0.0055, 4.57e-05, 0,      7.0,   1.81e-05, 0.05};

std::string CaseBytes(const project::InputValues &inputs)
{
    std::string bytes;
    for (const double value : inputs)
        bytes += DoubleBytes(value);
    return bytes;
}

void ProjectSeeds(const fs::path &folder)
{
    project::ResultValues results{};
    for (std::size_t i = 0; i < results.size(); ++i)
        results[i] = 100.0 / static_cast<double>(i + 1);
    const project::LineRecord line = project::LineRecord::fromWindow("L\xC3\xADnea \xE2\x82\xAC", kAirWater,
                                                                     results, "Slug", "Bubble", "Plug");
    project::LineRecord mixed = project::LineRecord::cleared();
    mixed.setField(1, project::TaggedValue::text("B"));
    mixed.setField(3, project::TaggedValue::integer(-3));
    mixed.setField(4, project::TaggedValue());
    Write(folder, "one-line.cvn", project::EncodeProject({line}).bytes);
    Write(folder, "two-lines.cvn", project::EncodeProject({line, mixed}).bytes);
    Write(folder, "empty.cvn", "");
}

void PresetSeeds(const fs::path &folder)
{
    project::UnitPositions positions{};
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<std::int16_t>(i % 9);
    const std::string preset = project::EncodePreset(positions);
    Write(folder, "preset.upz", preset);
    Write(folder, "short.upz", preset.substr(0, preset.size() - 1));
}

void CodePageSeeds(const fs::path &folder)
{
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    Write(folder, "every-byte", every);
    Write(folder, "cp1252-name", "L\xEDnea \xF1 \x80 \x9D");
}

// The double in the first eight bytes and the pattern's decimals (byte % 42
// - 1, so 0 is the general form) in the ninth.
void NumberSeeds(const fs::path &folder)
{
    constexpr double kLargest = std::numeric_limits<double>::max();
    Write(folder, "largest-general", DoubleBytes(kLargest) + std::string(1, '\0'));
    Write(folder, "largest-negative-3-decimals", DoubleBytes(-kLargest) + std::string(1, '\4'));
    Write(folder, "third-40-decimals", DoubleBytes(1.0 / 3.0) + std::string(1, '\51'));
    Write(folder, "smallest-general",
          DoubleBytes(std::numeric_limits<double>::denorm_min()) + std::string(1, '\0'));
    // A subnormal whose three shown digits (-1.00E-321) have no double of
    // their own, with 27 decimals: its rounding must still show the same.
    Write(folder, "subnormal-27-decimals",
          DoubleBytes(-203 * std::numeric_limits<double>::denorm_min()) + std::string(1, '\34'));
}

void CalculationSeeds(const fs::path &folder)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    Write(folder, "air-water", CaseBytes(kAirWater));
    Write(folder, "zeros", CaseBytes({}));
    project::InputValues unusedNaN = kAirWater;
    unusedNaN[1] = kNaN;  // temperature, read by no correlation
    Write(folder, "unused-nan", CaseBytes(unusedNaN));
    project::InputValues infiniteFlow = kAirWater;
    infiniteFlow[0] = kInf;
    Write(folder, "infinite-flow", CaseBytes(infiniteFlow));
    project::InputValues allGas = kAirWater;
    allGas[13] = 1;
    Write(folder, "all-gas", CaseBytes(allGas));
}

void ConversionSeeds(const fs::path &folder)
{
    // Value, then a byte whose bit 0 picks "A" and whose bits 1..3 pick a
    // viscometer scale, then the symbol.
    const struct {
        const char *name;
        double value;
        unsigned char pick;
        const char *symbol;
    } rows[] = {
        {"kpa", 101.325, 1, "kPa"},
        {"celsius", 20, 1,
         "\xC2\xB0"
         "C"},
        {"fahrenheit", 300, 0,
         "\xC2\xB0"
         "F"},
        {"baume", 1000, 0,
         "\xC2\xB0"
         "Be"},
        {"api", 850, 2,
         "\xC2\xB0"
         "API"},
        {"saybolt", 50, 0x81, "SU"},
        {"engler", 3, 0x8B, "Eng"},
        {"unknown", 1, 13, "nope"},
    };
    for (const auto &row : rows)
        Write(folder, row.name,
              DoubleBytes(row.value) + std::string(1, static_cast<char>(row.pick)) + row.symbol);
}

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "make_seeds: cannot read " << path << '\n';
        failed = true;
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Mode 0 of fuzz_referencedb: the bytes of a small database with a unit table
// and a pipe-size table.
void DatabaseSeeds(const fs::path &folder)
{
    std::string columns = "\"DN\" REAL, \"DE\" REAL";
    std::string walls;
    for (const char *schedule : {"Std", "XS", "XXS", "Sch10", "Sch20", "Sch30", "Sch40", "Sch60", "Sch80",
                                 "Sch100", "Sch120", "Sch140", "Sch160"}) {
        columns += std::string(", \"") + schedule + "\" REAL";
        walls += ", 0.2";
    }
    const std::string sql = "CREATE TABLE \"Longitud\" (p INTEGER, u TEXT);"
                            "INSERT INTO \"Longitud\" VALUES (0, 'm'), (1, 'in');"
                            "CREATE TABLE \"Di\xC3\xA1metros\" (" +
                            columns + "); INSERT INTO \"Di\xC3\xA1metros\" VALUES (2, 2.375" + walls +
                            "), (3, 3.5" + walls + ");";
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::cerr << "make_seeds: " << sqlite3_errmsg(db) << '\n';
        failed = true;
    }
    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(db, "main", &size, 0);
    if (bytes)
        Write(folder, "small-database",
              "0" + std::string(reinterpret_cast<const char *>(bytes), static_cast<std::size_t>(size)));
    sqlite3_free(bytes);
    sqlite3_close(db);
}

// Modes of fuzz_workbook: 0 the archive, 1 the sheet part, 2 the workbook part.
void WorkbookSeeds(const fs::path &folder, const fs::path &templateFile, const fs::path &parts)
{
    Write(folder, "template", "0" + ReadFile(templateFile));
    Write(folder, "sheet", "1" + ReadFile(parts / "xl" / "worksheets" / "sheet1.xml"));
    Write(folder, "workbook", "2" + ReadFile(parts / "xl" / "workbook.xml"));
    // An archive without entries: its end-of-central-directory record alone.
    Write(folder, "empty-archive", "0" + std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage: make_seeds OUTPUT_DIR TEMPLATE_FILE TEMPLATE_PARTS_DIR\n";
        return 2;
    }
    const fs::path out = argv[1];
    ProjectSeeds(out / "projectfile");
    PresetSeeds(out / "unitpreset");
    CodePageSeeds(out / "cp1252");
    NumberSeeds(out / "numbertext");
    CalculationSeeds(out / "calculatecase");
    ConversionSeeds(out / "unitconvert");
    DatabaseSeeds(out / "referencedb");
    WorkbookSeeds(out / "workbook", argv[2], argv[3]);
    return failed ? 1 : 0;
}
