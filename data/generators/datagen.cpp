// corvane_datagen: build-time generator of the unit data.
//
//   corvane_datagen catalogue UNITS.tsv OUT.inc
//       writes the C++ catalogue table (one CORVANE_UNIT(...) row per unit)
//   corvane_datagen database UNITS.tsv EXTRA.sql OUT.mdb
//       writes the reference database: one table per magnitude listing its
//       symbols in list order, then the statements of EXTRA.sql (the
//       pipe-size table). The file is built under a temporary name and
//       renamed at the end, so a failed run never leaves a half-made file.
//
// Both outputs come from the one catalogue source, so the C++ table and the
// database's unit lists cannot drift apart. The TSV format is described at
// the top of data/units.tsv.

#include <sqlite3.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/generators/tsvreader.h"
#include "refdata/sqlidentifier.h"
#include "units/numbertext.h"

namespace {

using corvane::refdata::QuotedIdentifier;

struct Unit {
    int position = 0;
    std::string symbol;
    std::string factorText;  // as written: a literal or "1/x"
    std::string mark;        // "", "T", "B", "V" or "Q1"
};

struct Group {
    std::string name;       // English, e.g. "Length"
    std::string magnitude;  // reference table name, e.g. "Longitud"
    std::string siUnit;
    std::vector<Unit> units;
};

// A factor is a positive number (units/numbertext.h), or "1/" and one.
std::optional<double> FactorValue(std::string_view text)
{
    const std::optional<double> value = corvane::units::ParseNumber(text);
    return value && *value > 0 ? value : std::nullopt;
}

bool IsValidFactor(std::string_view text)
{
    return FactorValue(text.starts_with("1/") ? text.substr(2) : text).has_value();
}

bool ReadCatalogue(const std::string &path, std::vector<Group> &groups)
{
    std::vector<corvane::data::TsvRecord> records;
    std::string error;
    if (!corvane::data::ReadTsv(path, records, error)) {
        std::cerr << error << '\n';
        return false;
    }
    std::set<std::string> symbols;
    std::set<std::string> magnitudes;
    int lineNumber = 0;
    auto fail = [&](const std::string &what) {
        std::cerr << path << ':' << lineNumber << ": " << what << '\n';
        return false;
    };
    for (const corvane::data::TsvRecord &record : records) {
        lineNumber = record.lineNumber;
        const std::vector<std::string> &fields = record.fields;
        if (fields.front() == "group") {
            if (fields.size() != 4 || fields[1].empty() || fields[2].empty())
                return fail("a group line needs: group, name, table name, SI unit");
            if (!magnitudes.insert(fields[2]).second)
                return fail("table name \"" + fields[2] + "\" used twice");
            groups.push_back({fields[1], fields[2], fields[3], {}});
            continue;
        }
        if (groups.empty())
            return fail("unit line before the first group line");
        if (fields.size() != 3 && fields.size() != 4)
            return fail("a unit line needs: position, symbol, factor[, mark]");
        Unit unit;
        const std::string &positionText = fields[0];
        const auto [end, ec] =
            std::from_chars(positionText.data(), positionText.data() + positionText.size(), unit.position);
        if (ec != std::errc() || end != positionText.data() + positionText.size())
            return fail("position \"" + positionText + "\" is not a whole number");
        Group &group = groups.back();
        if (unit.position != static_cast<int>(group.units.size()))
            return fail("position " + positionText + " out of order in group " + group.name);
        unit.symbol = fields[1] == "\"\"" ? std::string() : fields[1];
        if (unit.symbol.find_first_of("\"\\") != std::string::npos)
            return fail("symbol \"" + unit.symbol + "\" contains a quote or a backslash");
        if (!symbols.insert(unit.symbol).second)
            return fail("symbol \"" + unit.symbol + "\" occurs twice");
        unit.factorText = fields[2];
        if (!IsValidFactor(unit.factorText))
            return fail("factor \"" + unit.factorText + "\" is not a positive number or 1/number");
        if (fields.size() == 4)
            unit.mark = fields[3];
        if (!unit.mark.empty() && unit.mark != "T" && unit.mark != "B" && unit.mark != "V" &&
            unit.mark != "Q1")
            return fail("unknown mark \"" + unit.mark + "\"");
        group.units.push_back(std::move(unit));
    }
    if (groups.empty()) {
        std::cerr << path << ": no groups\n";
        return false;
    }
    for (const Group &group : groups)
        if (group.units.empty()) {
            std::cerr << path << ": group " << group.name << " has no units\n";
            return false;
        }
    return true;
}

// The quotes are chars: GCC 12 at -O3 falsely warns (-Wrestrict) on a
// string literal added in front of a std::string.
std::string CppString(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

// The factor as a C++ expression. The number is written again by the one
// writer rather than copied, so that the compiler reads exactly the double
// that was checked ("010" would be an octal literal). 1/x is one double
// division, the same whether done at compile time or at run time.
std::string CppFactor(std::string_view factorText)
{
    const bool reciprocal = factorText.starts_with("1/");
    const std::string number =
        corvane::units::FormatNumber(*FactorValue(reciprocal ? factorText.substr(2) : factorText));
    return reciprocal ? "1.0 / " + number : number;
}

std::string RuleName(const std::string &mark)
{
    if (mark == "T")
        return "Temperature";
    if (mark == "B")
        return "DensityScale";
    if (mark == "V")
        return "ViscosityScale";
    return "Plain";
}

// Moves a finished temporary file over the target, so that a failed run
// never leaves a half-written file behind.
bool ReplaceFile(const std::string &temporary, const std::string &outPath)
{
    std::error_code ec;
    std::filesystem::rename(temporary, outPath, ec);
    if (ec) {
        std::cerr << outPath << ": cannot replace: " << ec.message() << '\n';
        return false;
    }
    return true;
}

bool WriteCatalogue(const std::vector<Group> &groups, const std::string &outPath)
{
    std::ostringstream out;
    out << "// Generated from data/units.tsv by corvane_datagen. Do not edit.\n"
           "// CORVANE_UNIT(group, magnitude, SI unit, position, symbol, factor, rule, first edition only)\n";
    for (const Group &group : groups)
        for (const Unit &unit : group.units)
            out << "CORVANE_UNIT(" << CppString(group.name) << ", " << CppString(group.magnitude) << ", "
                << CppString(group.siUnit) << ", " << unit.position << ", " << CppString(unit.symbol) << ", "
                << CppFactor(unit.factorText) << ", " << RuleName(unit.mark) << ", "
                << (unit.mark == "Q1" ? "true" : "false") << ")\n";
    const std::string temporary = outPath + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) {
            std::cerr << temporary << ": cannot write\n";
            return false;
        }
    }
    return ReplaceFile(temporary, outPath);
}

class Database {
public:
    explicit Database(const std::string &path)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            m_error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
    }
    ~Database() { sqlite3_close(m_db); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool ok() const { return m_error.empty(); }
    const std::string &error() const { return m_error; }

    bool exec(const std::string &sql)
    {
        char *message = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            m_error = message ? message : sqlite3_errmsg(m_db);
            sqlite3_free(message);
            return false;
        }
        return true;
    }

    bool insertUnits(const Group &group)
    {
        const std::string sql = "INSERT INTO " + QuotedIdentifier(group.magnitude) + " VALUES (?1, ?2)";
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            m_error = sqlite3_errmsg(m_db);
            return false;
        }
        bool ok = true;
        for (const Unit &unit : group.units) {
            sqlite3_bind_int(statement, 1, unit.position);
            sqlite3_bind_text(statement, 2, unit.symbol.c_str(), static_cast<int>(unit.symbol.size()),
                              SQLITE_TRANSIENT);
            if (sqlite3_step(statement) != SQLITE_DONE) {
                m_error = sqlite3_errmsg(m_db);
                ok = false;
                break;
            }
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        return ok;
    }

private:
    sqlite3 *m_db = nullptr;
    std::string m_error;
};

bool WriteDatabase(const std::vector<Group> &groups, const std::string &sqlPath, const std::string &outPath)
{
    std::ifstream sqlFile(sqlPath, std::ios::binary);
    if (!sqlFile) {
        std::cerr << sqlPath << ": cannot open\n";
        return false;
    }
    std::ostringstream sqlText;
    sqlText << sqlFile.rdbuf();

    const std::string temporary = outPath + ".tmp";
    std::filesystem::remove(temporary);
    bool ok = false;
    {
        Database db(temporary);
        ok = db.ok() && db.exec("BEGIN");
        for (const Group &group : groups) {
            if (!ok)
                break;
            ok = db.exec("CREATE TABLE " + QuotedIdentifier(group.magnitude) +
                         " (\"Posición\" INTEGER NOT NULL, \"Unidad\" TEXT NOT NULL)") &&
                 db.insertUnits(group);
        }
        ok = ok && db.exec(sqlText.str()) && db.exec("COMMIT");
        if (!ok)
            std::cerr << temporary << ": " << db.error() << '\n';
    }
    if (!ok) {
        std::filesystem::remove(temporary);
        return false;
    }
    return ReplaceFile(temporary, outPath);
}

}  // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<Group> groups;
    if (args.size() == 3 && args[0] == "catalogue")
        return ReadCatalogue(args[1], groups) && WriteCatalogue(groups, args[2]) ? 0 : 1;
    if (args.size() == 4 && args[0] == "database")
        return ReadCatalogue(args[1], groups) && WriteDatabase(groups, args[2], args[3]) ? 0 : 1;
    std::cerr << "usage: corvane_datagen catalogue UNITS.tsv OUT.inc\n"
                 "       corvane_datagen database UNITS.tsv EXTRA.sql OUT.mdb\n";
    return 2;
}
