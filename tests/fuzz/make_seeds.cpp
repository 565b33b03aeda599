// Writes the binary seed inputs of the fuzz targets: project and preset files
// made by the project library's own encoders, Windows-1252 texts, and the
// doubles of calculation and conversion cases. The text seeds are checked in
// under corpus/; these are built so that no binary file is.
//
// Usage: make_seeds OUTPUT_DIR (a folder per target is made in it).

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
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

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_seeds OUTPUT_DIR\n";
        return 2;
    }
    const fs::path out = argv[1];
    ProjectSeeds(out / "projectfile");
    PresetSeeds(out / "unitpreset");
    CodePageSeeds(out / "cp1252");
    NumberSeeds(out / "numbertext");
    CalculationSeeds(out / "calculatecase");
    ConversionSeeds(out / "unitconvert");
    return failed ? 1 : 0;
}
