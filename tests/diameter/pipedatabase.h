#pragma once
// Scratch pipe-size tables for the diameter selection tests: the SQL of a
// "Diámetros" table from a few rows, for RunSql to write.

#include <optional>
#include <string>
#include <vector>

#include "tests/support/sqlscratch.h"

namespace corvane::diameter::testing {

using project::testing::RunSql;

// One row of a scratch "Diámetros" table; every schedule but "Std" is empty.
struct PipeRow {
    double dn;                           // in
    std::optional<double> outside;       // in; empty: NULL
    std::optional<double> standardWall;  // in; empty: NULL
};

inline std::string SqlNumber(const std::optional<double> &value)
{
    return value ? std::to_string(*value) : std::string("NULL");
}

// CREATE TABLE "Diámetros" with its 15 columns and one INSERT per row, in order.
inline std::string PipeTableSql(const std::vector<PipeRow> &rows)
{
    std::string sql = "CREATE TABLE \"Diámetros\" (\"DN\" REAL, \"DE\" REAL, \"Std\" REAL, \"XS\" REAL, "
                      "\"XXS\" REAL, \"Sch10\" REAL, \"Sch20\" REAL, \"Sch30\" REAL, \"Sch40\" REAL, "
                      "\"Sch60\" REAL, \"Sch80\" REAL, \"Sch100\" REAL, \"Sch120\" REAL, \"Sch140\" REAL, "
                      "\"Sch160\" REAL);";
    for (const PipeRow &row : rows) {
        sql += "INSERT INTO \"Diámetros\" VALUES (" + std::to_string(row.dn) + ", " + SqlNumber(row.outside) +
               ", " + SqlNumber(row.standardWall) +
               ", NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
               "NULL, NULL, NULL);";
    }
    return sql;
}

// Twelve sizes, not in ascending order, with DN 3 twice (different outside
// diameters) and DN 0.125 on the eleventh row, where the window opens.
inline std::vector<PipeRow> UnsortedRowsWithATwin()
{
    return {
        {10, 10.75, 0.365}, {8, 8.625, 0.322},   {6, 6.625, 0.28},      {3, 3.5, 0.216},
        {4, 4.5, 0.237},    {3, 9.9, 0.5},       {2, 2.375, 0.154},     {1, 1.315, 0.133},
        {0.5, 0.84, 0.109}, {0.25, 0.54, 0.088}, {0.125, 0.405, 0.068}, {12, 12.75, 0.375},
    };
}

}  // namespace corvane::diameter::testing
