// Build-time generator of the two unit presets that ship with the program.
//
//   corvane_make_presets PRESETS.tsv Dbase_01.mdb OUTPUT_DIR
//
// Reads the table of data/presets.tsv (field, magnitude, SI symbol, English
// symbol; 29 rows in preset order), looks every symbol up in its magnitude's
// unit list in the reference database, and writes the positions found to
// OUTPUT_DIR/SIconf.upz and OUTPUT_DIR/ENconf.upz. A symbol that the table
// does not list stops the build with a message naming it.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/generators/tsvreader.h"
#include "project/unitpreset.h"
#include "refdata/referencedb.h"

namespace {

using corvane::project::kPresetPositions;
using corvane::project::UnitPositions;

struct PresetRow {
    int lineNumber = 0;
    std::string field;
    std::string magnitude;
    std::string si;
    std::string english;
};

bool ReadRows(const std::string &path, std::vector<PresetRow> &rows, std::string &error)
{
    std::vector<corvane::data::TsvRecord> records;
    if (!corvane::data::ReadTsv(path, records, error))
        return false;
    for (const corvane::data::TsvRecord &record : records) {
        const std::vector<std::string> &parts = record.fields;
        if (parts.size() != 4) {
            error = path + ":" + std::to_string(record.lineNumber) + ": expected 4 tab-separated columns";
            return false;
        }
        rows.push_back({record.lineNumber, parts[0], parts[1], parts[2], parts[3]});
    }
    if (rows.size() != kPresetPositions) {
        error = path + ": " + std::to_string(rows.size()) + " rows instead of " +
                std::to_string(kPresetPositions);
        return false;
    }
    return true;
}

// Position of symbol in the unit list of the row's magnitude, or -1 with a
// message.
int PositionOf(const std::string &tsvPath, const std::string &dbPath, const PresetRow &row,
               const std::string &symbol, std::string &error)
{
    std::vector<std::string> symbols;
    if (!corvane::refdata::ListMagnitudeUnits(dbPath, row.magnitude, symbols, error)) {
        error = tsvPath + ":" + std::to_string(row.lineNumber) + ": " + error;
        return -1;
    }
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i] == symbol)
            return static_cast<int>(i);
    }
    error = tsvPath + ":" + std::to_string(row.lineNumber) + ": the unit \"" + symbol + "\" of " + row.field +
            " is not in the table \"" + row.magnitude + "\" of " + dbPath;
    return -1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage: corvane_make_presets PRESETS.tsv Dbase_01.mdb OUTPUT_DIR\n";
        return 2;
    }
    const std::string tsvPath = argv[1];
    const std::string dbPath = argv[2];
    const std::string outputDir = argv[3];

    std::vector<PresetRow> rows;
    std::string error;
    if (!ReadRows(tsvPath, rows, error)) {
        std::cerr << "corvane_make_presets: " << error << '\n';
        return 1;
    }

    UnitPositions si{};
    UnitPositions english{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int siPosition = PositionOf(tsvPath, dbPath, rows[i], rows[i].si, error);
        const int englishPosition =
            siPosition < 0 ? -1 : PositionOf(tsvPath, dbPath, rows[i], rows[i].english, error);
        if (englishPosition < 0) {
            std::cerr << "corvane_make_presets: " << error << '\n';
            return 1;
        }
        si[i] = static_cast<std::int16_t>(siPosition);
        english[i] = static_cast<std::int16_t>(englishPosition);
    }

    const std::pair<const char *, const UnitPositions *> outputs[] = {
        {corvane::project::kSiPresetFile, &si},
        {corvane::project::kEnglishPresetFile, &english},
    };
    for (const auto &[name, positions] : outputs) {
        const auto written = corvane::project::WritePresetFile(outputDir + "/" + name, *positions);
        if (!written.ok) {
            std::cerr << "corvane_make_presets: " << written.message << '\n';
            return 1;
        }
    }
    return 0;
}
