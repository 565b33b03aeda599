// The reference database reader on a damaged database: the file as any
// bytes, or a database built by any SQL script (tables of any shape, values
// of any storage class). Every unit list that reads is a non-empty list; the
// pipe-size table, when it reads, has rows whose nominal-size text reads back
// to their size, and a lookup by that text finds a row of the same size. A
// failure always says why.
//
// Input: the first byte picks the mode (0 file bytes, 1 SQL script), the
// rest is the content.

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "refdata/referencedb.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

namespace {

// The script may build and fill tables, nothing else: no other database is
// attached or written, no pragma changes the engine.
int Authorize(void *, int action, const char *, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_TABLE:
    case SQLITE_ALTER_TABLE:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

// Stops a statement that runs long (a recursive query without end).
int Interrupt(void *steps)
{
    return ++*static_cast<long *>(steps) > 2000 ? 1 : 0;
}

// The bytes of a database made in memory by `script`; statements that fail
// leave what the ones before them made.
std::string DatabaseFromScript(std::string_view script)
{
    std::string lower(script);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.find("attach") != std::string::npos || lower.find("vacuum") != std::string::npos)
        return {};
    sqlite3 *db = nullptr;
    Check(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK,
          "an in-memory database opens");
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 100000);  // bytes of one value
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_set_authorizer(db, Authorize, nullptr);
    long steps = 0;
    sqlite3_progress_handler(db, 1000, Interrupt, &steps);  // every 1000 VM steps
    sqlite3_exec(db, std::string(script).c_str(), nullptr, nullptr, nullptr);
    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(db, "main", &size, 0);
    std::string result;
    if (bytes)
        result.assign(reinterpret_cast<const char *>(bytes), static_cast<std::size_t>(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view content = fuzz::Bytes(data + 1, size - 1);
    static fuzz::MemoryFile file;
    const std::string &path =
        file.hold(data[0] % 2 == 1 ? std::string_view(DatabaseFromScript(content)) : content);

    std::string error;
    const std::vector<std::string> tables = refdata::ListMagnitudeTables(path, error);
    for (std::size_t i = 0; i < std::min<std::size_t>(tables.size(), 8); ++i) {
        std::vector<std::string> symbols;
        error.clear();
        if (refdata::ListMagnitudeUnits(path, tables[i], symbols, error))
            Check(!symbols.empty(), "a unit list that reads is not empty");
        else
            Check(!error.empty() && symbols.empty(), "a unit list that fails says why and lists nothing");
    }

    std::vector<refdata::PipeSize> rows;
    error.clear();
    if (!refdata::ReadPipeSizes(path, rows, error)) {
        Check(!error.empty() && rows.empty(), "a pipe-size table that fails says why and gives no rows");
        return 0;
    }
    Check(!rows.empty(), "a pipe-size table that reads has rows");
    for (std::size_t i = 0; i < std::min<std::size_t>(rows.size(), 4); ++i) {
        const refdata::PipeSize &row = rows[i];
        double dn = 0;
        const auto [end, ec] = std::from_chars(row.dnText.data(), row.dnText.data() + row.dnText.size(), dn);
        Check(ec == std::errc() && end == row.dnText.data() + row.dnText.size() &&
                  (dn == row.dn || (std::isnan(dn) && std::isnan(row.dn))),
              "a nominal size's text reads back to it");
        refdata::PipeSize found;
        if (refdata::FindPipeSize(path, std::string_view(row.dnText), found, error))
            Check(found.dn == row.dn, "a lookup by a size's text finds that size");
    }
    return 0;
}
