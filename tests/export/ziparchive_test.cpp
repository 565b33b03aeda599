#include "export/ziparchive.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace corvane::exporting {
namespace {

// What reads writes back, down to an archive without entries (a damaged
// workbook can be one), which libzip alone would not write at all.
TEST(ZipArchive, WritesWhatItReadsEvenWithoutEntries)
{
    for (const std::vector<ZipEntry> &entries :
         {std::vector<ZipEntry>{},
          std::vector<ZipEntry>{{"a.xml", "<a/>"}, {"dir/b.bin", std::string(3, '\0')}}}) {
        std::string error;
        const auto bytes = WriteZipArchive(entries, error);
        ASSERT_TRUE(bytes) << error;
        const auto read = ReadZipArchive(*bytes, error);
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(read->size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ((*read)[i].name, entries[i].name);
            EXPECT_EQ((*read)[i].bytes, entries[i].bytes);
        }
    }
}

}  // namespace
}  // namespace corvane::exporting
