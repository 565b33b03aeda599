#pragma once
// Scratch SQLite databases for tests: a reference database written, or an
// existing copy damaged, by a few SQL statements.

#include <string>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace corvane::project::testing {

// Runs `sql` on the database file at `path`, creating it when missing.
inline void RunSql(const std::string &path, const std::string &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

}  // namespace corvane::project::testing
