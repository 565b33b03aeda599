#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "project/unitpreset.h"
#include "tests/support/tempdir.h"
#include "tests/support/watchdog.h"

namespace corvane::project {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

UnitPositions Sample()
{
    UnitPositions p{};
    for (int i = 0; i < kPresetPositions; ++i)
        p[i] = static_cast<std::int16_t>(i * 3 - 10);  // negatives included
    p[28] = 0x1234;
    return p;
}

TEST(UnitPresetTest, RoundTripIsExactlyFiftyEightLittleEndianBytes)
{
    TempDir dir;
    const std::string path = dir.path("Default.upz");
    ASSERT_TRUE(WritePresetFile(path, Sample()).ok);
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 58u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xF6\xFF", 2));  // -10
    EXPECT_EQ(bytes.substr(56, 2), std::string("\x34\x12", 2));

    const PresetReadResult read = ReadPresetFile(path);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(read.positions, Sample());
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"Default.upz"});
}

TEST(UnitPresetTest, UnreadableFilesGiveNoPositions)
{
    TempDir dir;
    const std::string shortPath = dir.path("short.upz");
    WriteBytes(shortPath, EncodePreset(Sample()).substr(0, 57));
    // A longer file is no preset either: a 339-byte project file read as one
    // would set 29 unit positions from its bytes.
    const std::string longPath = dir.path("long.upz");
    WriteBytes(longPath, EncodePreset(Sample()) + std::string(281, 'x'));
    const std::string oneMore = dir.path("59.upz");
    WriteBytes(oneMore, EncodePreset(Sample()) + "x");
    std::filesystem::create_directory(dir.path("folder.upz"));
    ASSERT_EQ(::mkfifo(dir.path("fifo.upz").c_str(), 0600), 0);
    const corvane::testing::Watchdog watchdog(10);  // seconds

    // clang-format off
    const struct { std::string path; std::string message; } cases[] = {
        {shortPath,                  "The unit preset was not loaded.\rThe file \"" + shortPath +
                                     "\" holds 57 bytes instead of 58"},
        {longPath,                   "The unit preset was not loaded.\rThe file \"" + longPath +
                                     "\" holds 339 bytes instead of 58"},
        {oneMore,                    "The unit preset was not loaded.\rThe file \"" + oneMore +
                                     "\" holds 59 bytes instead of 58"},
        {dir.path("missing.upz"),    "The unit preset was not loaded.\rCannot open \"" +
                                     dir.path("missing.upz") + "\": No such file or directory"},
        {dir.path("folder.upz"),     "The unit preset was not loaded.\rCannot open \"" +
                                     dir.path("folder.upz") + "\": Is a directory"},
        // Neither waits for a writer nor reads from a device.
        {dir.path("fifo.upz"),       "The unit preset was not loaded.\rCannot open \"" +
                                     dir.path("fifo.upz") + "\": Not a regular file"},
        {"/dev/zero",                "The unit preset was not loaded.\rCannot open \"/dev/zero\": "
                                     "Not a regular file"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const PresetReadResult read = ReadPresetFile(c.path);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.message, c.message);
    }
}

TEST(UnitPresetTest, FailedSaveLeavesTheOldFile)
{
    TempDir dir;
    const std::string missingFolder = dir.path("none/Default.upz");
    const PresetWriteResult noFolder = WritePresetFile(missingFolder, Sample());
    EXPECT_FALSE(noFolder.ok);
    EXPECT_EQ(noFolder.message, "The unit preset was not saved.\rCannot create a file in the folder of \"" +
                                    missingFolder + "\": No such file or directory");

    const std::string folder = dir.path("Default.upz");
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(WritePresetFile(folder, Sample()).ok);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"Default.upz"});
}

}  // namespace
}  // namespace corvane::project
