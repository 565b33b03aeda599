#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>

#include "project/projectfile.h"
#include "tests/support/tempdir.h"
#include "tests/support/watchdog.h"

namespace corvane::project {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Tagged values written out by hand, little-endian, independent of the encoder.
void U16(std::string &out, unsigned v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Empty(std::string &out)
{
    U16(out, 0);
}
void Int16(std::string &out, int v)
{
    U16(out, 2);
    U16(out, static_cast<unsigned>(v) & 0xFFFF);
}
void Double(std::string &out, double d)
{
    U16(out, 5);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}
void Text(std::string &out, const std::string &cp1252)
{
    U16(out, 8);
    U16(out, static_cast<unsigned>(cp1252.size()));
    out += cp1252;
}

// A record as Define Line writes it: texts 1 and 31..33, doubles 2..30 with
// field k holding k + seed.
std::string DefinedRecord(const std::string &cp1252Name, double seed = 0)
{
    std::string out;
    Text(out, cp1252Name);
    for (int k = 2; k <= 30; ++k)
        Double(out, k + seed);
    Text(out, "Slug");
    Text(out, "Annular");
    Text(out, "Bubble");
    return out;
}

std::string Records(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += DefinedRecord('L' + std::to_string(i + 1), i);
    return out;
}

// Two records: a line with a non-ASCII name, an empty pattern text and two
// kinds the program never writes itself; then a row as New leaves it.
std::string Fixture()
{
    std::string out;
    Text(out, "L\xEDnea \xF1 \x80");  // "Línea ñ €" in Windows-1252
    for (int k = 2; k <= 30; ++k) {
        if (k == 12)
            Empty(out);
        else if (k == 15)
            Int16(out, -3);
        else
            Double(out, k * 0.5);
    }
    Text(out, "");
    Text(out, "Slug");
    Empty(out);

    Text(out, "");
    for (int k = 2; k <= 33; ++k)
        Int16(out, 0);
    return out;
}

TEST(ProjectFileTest, HandBuiltFixtureStartsWithTheseBytes)
{
    // The builders above, checked once against the format spelled out.
    const std::string expected("\x08\x00\x09\x00"
                               "L\xEDnea \xF1 \x80"
                               "\x05\x00\x00\x00\x00\x00\x00\x00\xF0\x3F",  // field 2: 1.0
                               4 + 9 + 10);
    EXPECT_EQ(Fixture().substr(0, expected.size()), expected);
    EXPECT_EQ(DefinedRecord("abcd").size(), 306u + 4 + 4 + 7 + 6);
}

TEST(ProjectFileTest, FixtureReadsWithKindsAndWritesBackByteForByte)
{
    const std::string bytes = Fixture();
    const ProjectReadResult read = DecodeProject(bytes);
    ASSERT_EQ(read.status, ProjectReadStatus::Ok);
    EXPECT_FALSE(read.damage.has_value());
    EXPECT_FALSE(read.truncated);
    ASSERT_EQ(read.lines.size(), 2u);

    const LineRecord &first = read.lines[0];
    EXPECT_EQ(first.field(1), TaggedValue::text("L\u00EDnea \u00F1 \u20AC"));
    EXPECT_EQ(first.field(2), TaggedValue::real(1.0));
    EXPECT_EQ(first.field(12), TaggedValue());
    EXPECT_EQ(first.field(15), TaggedValue::integer(-3));
    EXPECT_EQ(first.field(30), TaggedValue::real(15.0));
    EXPECT_EQ(first.field(31), TaggedValue::text(""));
    EXPECT_EQ(first.field(32), TaggedValue::text("Slug"));
    EXPECT_EQ(first.field(33), TaggedValue());
    EXPECT_EQ(read.lines[1], LineRecord::cleared());

    // What the window shows for them.
    const LineView v = first.view();
    EXPECT_EQ(v.inputs[10], 0.0);   // field 12, empty
    EXPECT_EQ(v.inputs[13], -3.0);  // field 15, integer
    EXPECT_EQ(v.taitelDukler, "");

    const ProjectEncodeResult encoded = EncodeProject(read.lines);
    ASSERT_TRUE(encoded.ok);
    EXPECT_EQ(encoded.bytes, bytes);

    TempDir dir;
    const std::string path = dir.path("fixture.cvn");
    ASSERT_TRUE(WriteProjectFile(path, read.lines).ok);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(ReadProjectFile(path).lines, read.lines);
}

TEST(ProjectFileTest, DefinedLineIsWrittenWithTextAndDoubleTags)
{
    InputValues inputs{};
    ResultValues results{};
    for (int i = 0; i < kInputCount; ++i)
        inputs[i] = i + 2;
    for (int i = 0; i < kResultCount; ++i)
        results[i] = i + 16;
    const LineRecord line = LineRecord::fromWindow("abcd", inputs, results, "Slug", "Annular", "Bubble");
    const ProjectEncodeResult encoded = EncodeProject({line});
    ASSERT_TRUE(encoded.ok);
    EXPECT_EQ(encoded.bytes, DefinedRecord("abcd"));
}

TEST(ProjectFileTest, CharactersOutsideTheCodePageAreWrittenAsQuestionMarks)
{
    LineRecord line = LineRecord::cleared();
    line.setField(1, TaggedValue::text("\u03B1-\u20AC"));
    const ProjectEncodeResult encoded = EncodeProject({line});
    ASSERT_TRUE(encoded.ok);
    EXPECT_EQ(encoded.replacedCharacters, 1);
    EXPECT_EQ(encoded.bytes.substr(0, 7), std::string("\x08\x00\x03\x00?-\x80", 7));
}

TEST(ProjectFileTest, TextsTheCodePageCannotHoldAreListedBeforeSaving)
{
    LineRecord first = LineRecord::cleared();
    first.setField(1, TaggedValue::text("Línea 1 €"));  // all in Windows-1252
    LineRecord second = LineRecord::cleared();
    second.setField(1, TaggedValue::text("\u0394p \u7EBF"));
    second.setField(32, TaggedValue::text("Annular \u2192"));
    second.setField(33, TaggedValue::real(1.5));
    EXPECT_TRUE(TextsChangedBySaving({first}).empty());

    const std::vector<TextChange> changes = TextsChangedBySaving({first, second});
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].line, 2);
    EXPECT_EQ(changes[0].field, 1);
    EXPECT_EQ(changes[0].before, "\u0394p \u7EBF");
    EXPECT_EQ(changes[0].after, "?p ?");
    EXPECT_EQ(changes[1].field, 32);
    EXPECT_EQ(changes[1].after, "Annular ?");
    // What the list promises is what the file gives back.
    EXPECT_EQ(DecodeProject(EncodeProject({second}).bytes).lines[0].name(), changes[0].after);
}

TEST(ProjectFileTest, TextTooLongForTheFileIsRefusedAndTheOldFileKept)
{
    TempDir dir;
    const std::string path = dir.path("p.cvn");
    WriteBytes(path, Records(1));

    LineRecord line = LineRecord::cleared();
    line.setField(32, TaggedValue::text(std::string(65535, 'x')));
    EXPECT_TRUE(EncodeProject({line}).ok);
    line.setField(32, TaggedValue::text(std::string(65536, 'x')));
    const ProjectSaveResult saved = WriteProjectFile(path, {line});
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message, "The project was not saved.\rThe text of field 32 of line 1 is longer than "
                             "65535 characters");
    EXPECT_EQ(ReadBytes(path), Records(1));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"p.cvn"});
}

struct DamageCase {
    const char *label;
    std::string bytes;
    std::size_t lines;
    int damagedRecord;  // 0: no damage
    DamageKind kind;
    int field;
    bool truncated;
};

std::string WithUnknownTagAt(int records, int field)
{
    std::string out = Records(records);
    std::string bad = DefinedRecord("bad");
    // Offset of the given field: text "bad" takes 7 bytes, every double 10.
    const std::size_t offset = field == 1 ? 0 : 7 + 10 * static_cast<std::size_t>(field - 2);
    bad[offset] = 3;  // tag 3 is no kind of this format
    return out + bad;
}

std::vector<DamageCase> DamageCases()
{
    const std::string three = Records(3);
    std::string textBeyondEnd = Records(2);
    U16(textBeyondEnd, 8);
    U16(textBeyondEnd, 60000);
    textBeyondEnd += "abc";

    // clang-format off
    return {
        {"empty file",                   "",                          0,  0, DamageKind::CutShort,   0,  false},
        {"ends at a record boundary",    three,                       3,  0, DamageKind::CutShort,   0,  false},
        {"unknown tag in record 1",      WithUnknownTagAt(0, 1),      0,  1, DamageKind::UnknownTag, 1,  false},
        {"unknown tag in record 10",     WithUnknownTagAt(9, 1),      9, 10, DamageKind::UnknownTag, 1,  false},
        {"unknown tag mid record 3",     WithUnknownTagAt(2, 17),     2,  3, DamageKind::UnknownTag, 17, false},
        {"cut inside a tag",             three + "\x08",              3,  4, DamageKind::CutShort,   1,  false},
        {"cut inside a double",          three.substr(0, three.size() - 35), 2, 3, DamageKind::CutShort, 30, false},
        {"text length beyond the end",   textBeyondEnd,               2,  3, DamageKind::CutShort,   1,  false},
        {"exactly 50 records",           Records(50),                50,  0, DamageKind::CutShort,   0,  false},
        {"51 records",                   Records(51),                50,  0, DamageKind::CutShort,   0,  true},
        {"50 records and one more byte", Records(50) + "x",          50, 51, DamageKind::CutShort,   1,  false},
        {"50 records and a cut record",  Records(50) + three.substr(0, 100), 50, 51, DamageKind::CutShort, 11, false},
        {"51 records and one more byte", Records(51) + "x",          50,  0, DamageKind::CutShort,   0,  true},
        {"unknown tag in record 51",     WithUnknownTagAt(50, 1),    50, 51, DamageKind::UnknownTag, 1,  false},
    };
    // clang-format on
}

TEST(ProjectFileTest, DamagedFilesKeepTheWholeRecordsBeforeTheDamage)
{
    TempDir dir;
    for (const DamageCase &c : DamageCases()) {
        SCOPED_TRACE(c.label);
        const std::string path = dir.path("damaged.cvn");
        WriteBytes(path, c.bytes);
        // The same answer from memory and from the file.
        for (const ProjectReadResult &read : {DecodeProject(c.bytes), ReadProjectFile(path)}) {
            ASSERT_EQ(read.status, ProjectReadStatus::Ok);
            EXPECT_EQ(read.lines.size(), c.lines);
            EXPECT_EQ(read.truncated, c.truncated);
            if (c.damagedRecord == 0) {
                EXPECT_FALSE(read.damage.has_value());
                continue;
            }
            ASSERT_TRUE(read.damage.has_value());
            EXPECT_EQ(read.damage->record, c.damagedRecord);
            EXPECT_EQ(read.damage->kind, c.kind);
            EXPECT_EQ(read.damage->field, c.field);
            // The lines kept are the records the file begins with.
            const std::string kept = EncodeProject(read.lines).bytes;
            EXPECT_EQ(kept, c.bytes.substr(0, kept.size()));
            EXPECT_GE(read.damage->offset, kept.size());
        }
    }
    EXPECT_EQ(DamageMessage(10), "A mistake has been found \rin the line # 10");
}

TEST(ProjectFileTest, UnknownTagIsReportedWithItsValue)
{
    const ProjectReadResult read = DecodeProject(WithUnknownTagAt(1, 5));
    ASSERT_TRUE(read.damage.has_value());
    EXPECT_EQ(read.damage->tag, 3);
    EXPECT_EQ(read.damage->offset, DefinedRecord("L1").size() + 7 + 30);
}

// Whatever the bytes, reading ends, keeps at most 50 lines, and the lines kept
// are exactly the bytes the file begins with.
TEST(ProjectFileTest, RandomBytesNeverCrashAndKeepOnlyWholeRecords)
{
    std::mt19937 random(20261213);
    const std::string valid = Records(4) + Fixture();
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        if (round % 2 == 0) {
            // Pure noise, biased towards the known tags so records get far.
            const std::size_t size = random() % 3000;
            for (std::size_t i = 0; i < size; ++i) {
                const unsigned r = random() % 16;
                bytes += static_cast<char>(r < 4 ? (r == 0   ? 0
                                                    : r == 1 ? 2
                                                    : r == 2 ? 5
                                                             : 8)
                                                 : random() & 0xFF);
            }
        } else {
            // A valid file with a few bytes flipped and maybe cut short.
            bytes = valid;
            for (int flips = 1 + random() % 4; flips > 0; --flips)
                bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
            bytes.resize(random() % (bytes.size() + 1));
        }
        const ProjectReadResult read = DecodeProject(bytes);
        ASSERT_LE(read.lines.size(), 50u);
        const std::string rewritten = EncodeProject(read.lines).bytes;
        ASSERT_EQ(rewritten, bytes.substr(0, rewritten.size())) << "round " << round;
        if (!read.damage && !read.truncated) {
            ASSERT_EQ(rewritten.size(), bytes.size()) << "round " << round;
        }
    }
}

TEST(ProjectFileTest, OpenFailuresAreReportedNotTreatedAsEmpty)
{
    TempDir dir;
    const ProjectReadResult missing = ReadProjectFile(dir.path("none.cvn"));
    EXPECT_EQ(missing.status, ProjectReadStatus::CannotOpen);
    EXPECT_TRUE(missing.missing());
    EXPECT_TRUE(missing.lines.empty());
    EXPECT_NE(missing.message.find("none.cvn"), std::string::npos);
    EXPECT_NE(missing.message.find("No such file or directory"), std::string::npos);

    const ProjectReadResult folder = ReadProjectFile(dir.root().string());
    EXPECT_EQ(folder.status, ProjectReadStatus::CannotOpen);
    EXPECT_FALSE(folder.missing());
    EXPECT_NE(folder.message.find("Is a directory"), std::string::npos);

    // A FIFO would wait for a writer, a device would be read as a project:
    // both are refused at once.
    const std::string fifo = dir.path("fifo.cvn");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const corvane::testing::Watchdog watchdog(10);  // seconds
    for (const std::string &path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const ProjectReadResult special = ReadProjectFile(path);
        EXPECT_EQ(special.status, ProjectReadStatus::CannotOpen);
        EXPECT_FALSE(special.missing());
        EXPECT_EQ(special.message, "Cannot open \"" + path + "\": Not a regular file");
        EXPECT_TRUE(special.lines.empty());
    }
}

TEST(ProjectFileTest, SaveReplacesTheOldFileAndKeepsItsPermissions)
{
    TempDir dir;
    const std::string path = dir.path("p.cvn");
    WriteBytes(path, "old content");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);

    const std::vector<LineRecord> lines = DecodeProject(Records(2)).lines;
    const ProjectSaveResult saved = WriteProjectFile(path, lines);
    ASSERT_TRUE(saved.ok) << saved.message;
    EXPECT_EQ(ReadBytes(path), Records(2));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"p.cvn"});
}

TEST(ProjectFileTest, SaveThatCannotCreateOrReplaceLeavesEverythingAsItWas)
{
    TempDir dir;
    const std::vector<LineRecord> lines = DecodeProject(Records(1)).lines;

    // The folder does not exist.
    const std::string nowhere = dir.path("missing/p.cvn");
    const ProjectSaveResult noFolder = WriteProjectFile(nowhere, lines);
    EXPECT_FALSE(noFolder.ok);
    EXPECT_EQ(noFolder.message, "The project was not saved.\rCannot create a file in the folder of \"" +
                                    nowhere + "\": No such file or directory");

    // The target is a folder holding a file: the rename fails, the folder and
    // its file stay, and no temporary file is left beside it.
    const std::string folder = dir.path("p.cvn");
    std::filesystem::create_directory(folder);
    WriteBytes(folder + "/keep", "kept");
    const ProjectSaveResult onFolder = WriteProjectFile(folder, lines);
    EXPECT_FALSE(onFolder.ok);
    EXPECT_EQ(onFolder.message.rfind("The project was not saved.\rCannot replace \"" + folder + "\": ", 0),
              0u)
        << onFolder.message;
    EXPECT_EQ(ReadBytes(folder + "/keep"), "kept");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"p.cvn"});
}

// Save through a symbolic link replaces the file the link leads to, beside
// which the temporary file is made; the link stays a link.
TEST(ProjectFileTest, SaveThroughSymbolicLinksReplacesTheirTarget)
{
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directory(dir.path("work"));
    fs::create_directory(dir.path("links"));
    const std::string target = dir.path("work/real.cvn");
    WriteBytes(target, Records(1));
    // links/first -> ../work/real.cvn (relative), links/second -> links/first (absolute)
    fs::create_symlink("../work/real.cvn", dir.path("links/first.cvn"));
    fs::create_symlink(dir.path("links/first.cvn"), dir.path("links/second.cvn"));
    const std::vector<LineRecord> lines = DecodeProject(Records(3)).lines;

    for (const char *link : {"links/first.cvn", "links/second.cvn"}) {
        SCOPED_TRACE(link);
        const ProjectSaveResult saved = WriteProjectFile(dir.path(link), lines);
        ASSERT_TRUE(saved.ok) << saved.message;
        EXPECT_TRUE(fs::is_symlink(dir.path("links/first.cvn")));
        EXPECT_TRUE(fs::is_symlink(dir.path("links/second.cvn")));
        EXPECT_EQ(ReadBytes(target), Records(3));
        WriteBytes(target, Records(1));
    }
    EXPECT_EQ(fs::read_symlink(dir.path("links/first.cvn")), "../work/real.cvn");
    EXPECT_EQ(ReadProjectFile(dir.path("links/second.cvn")).lines.size(), 1u);

    // A link to a file that does not exist yet: the save creates that file.
    fs::create_symlink("new.cvn", dir.path("work/pending.cvn"));
    ASSERT_TRUE(WriteProjectFile(dir.path("work/pending.cvn"), lines).ok);
    EXPECT_EQ(ReadBytes(dir.path("work/new.cvn")), Records(3));
    EXPECT_TRUE(fs::is_symlink(dir.path("work/pending.cvn")));

    // A loop of links cannot be saved through and is left as it was.
    fs::create_symlink("loop-b.cvn", dir.path("links/loop-a.cvn"));
    fs::create_symlink("loop-a.cvn", dir.path("links/loop-b.cvn"));
    const ProjectSaveResult loop = WriteProjectFile(dir.path("links/loop-a.cvn"), lines);
    EXPECT_FALSE(loop.ok);
    EXPECT_NE(loop.message.find("loop-a.cvn"), std::string::npos) << loop.message;

    // No temporary file is left in either folder.
    for (const char *folder : {"work", "links"})
        for (const auto &entry : fs::directory_iterator(dir.path(folder)))
            EXPECT_EQ(entry.path().filename().string().rfind(".cvn-", 0), std::string::npos) << entry.path();
}

// A name as long as the folder allows is saved: the temporary file beside it
// has a short name of its own.
TEST(ProjectFileTest, SaveUnderANameAtTheLengthLimit)
{
    TempDir dir;
    const long limit = ::pathconf(dir.root().c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 8);
    const std::string path = dir.path(std::string(static_cast<std::size_t>(limit) - 4, 'n') + ".cvn");
    const ProjectSaveResult saved = WriteProjectFile(path, DecodeProject(Records(2)).lines);
    ASSERT_TRUE(saved.ok) << saved.message;
    EXPECT_EQ(ReadBytes(path), Records(2));
    EXPECT_EQ(dir.entries().size(), 1u);
}

// Runs in a child process: saves under a file-size limit of 1000 bytes and
// exits with 0 when the save failed with a clear message.
void SaveUnderFileSizeLimit(const std::string &path, const std::vector<LineRecord> &lines)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};  // bytes
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const ProjectSaveResult saved = WriteProjectFile(path, lines);
    const std::string expected = "Cannot write \"" + path + "\": File too large";
    std::exit(!saved.ok && saved.message.find(expected) != std::string::npos ? 0 : 1);
}

// A write that fails half-way (here the file-size limit stops it, as a full
// disk would) leaves the old file whole and no temporary file behind.
TEST(ProjectFileTest, SaveThatFailsWhileWritingKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.path("p.cvn");
    WriteBytes(path, Records(1));
    const std::vector<LineRecord> lines = DecodeProject(Records(20)).lines;

    EXPECT_EXIT(SaveUnderFileSizeLimit(path, lines), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadBytes(path), Records(1));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"p.cvn"});
}

}  // namespace
}  // namespace corvane::project
