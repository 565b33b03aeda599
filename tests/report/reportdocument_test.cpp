// The report's parts that need no window: the sections' list, the paper of
// a locale, the JSON lines and the writing of the file.

#include <fstream>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/calculatecase.h"
#include "matching/measureddata.h"
#include "report/linesjson.h"
#include "report/reportdocument.h"

namespace corvane::report {
namespace {

// From the cases: names are trimmed of surrounding spaces and are case-sensitive, while an empty
// list, an empty item, a repeated name or an unknown name gives nullopt. The brace order of
// Sections is line, maps, sources, sizing, profile, comparison.
TEST(ReportSections, AListOfKnownNamesWithoutRepeats)
{
    // clang-format off
    const std::vector<std::pair<QString, std::optional<Sections>>> cases = {
        {QStringLiteral("line,maps,sources"), Sections{true, true, true}},
        {QStringLiteral("sources,line"),      Sections{true, false, true}},
        {QStringLiteral("maps"),              Sections{false, true, false}},
        {QStringLiteral("sizing,line"),       Sections{true, false, false, true}},
        {QStringLiteral("comparison"),        Sections{false, false, false, false, false, true}},
        {QStringLiteral("line,comparison,profile"), Sections{true, false, false, false, true, true}},
        {QStringLiteral(" line , maps "),     Sections{true, true, false}},
        {QStringLiteral(""),                  std::nullopt},
        {QStringLiteral("line,,maps"),        std::nullopt},
        {QStringLiteral("line,line"),         std::nullopt},
        {QStringLiteral("graphs"),            std::nullopt},
        {QStringLiteral("Line"),              std::nullopt},
    };
    // clang-format on
    for (const auto &[list, expected] : cases)
        EXPECT_EQ(ParseSections(list), expected) << list.toStdString();
}

// Letter is expected for the US, Canada and Mexico locales; the UK, Germany, Spain and the "C"
// locale get A4.
TEST(ReportPaper, LetterWhereTheLocalePrintsOnLetter)
{
    // clang-format off
    const std::vector<std::pair<const char *, QPageSize::PageSizeId>> cases = {
        {"en_US", QPageSize::Letter}, {"en_CA", QPageSize::Letter}, {"es_MX", QPageSize::Letter},
        {"en_GB", QPageSize::A4},     {"de_DE", QPageSize::A4},     {"es_ES", QPageSize::A4},
        {"C",     QPageSize::A4},
    };
    // clang-format on
    for (const auto &[name, paper] : cases)
        EXPECT_EQ(PageSizeFor(QLocale(QLatin1String(name))), paper) << name;
}

// The fourteen line inputs without braces. Tests wrap this in an object or array, add "name"
// before or after it, cut the last key off, or swap a value's type.
const QByteArray kLine = QByteArrayLiteral(
    "\"massFlow\": 2, \"temperature\": 293.15, \"gaugePressure\": 500000, \"atmosphericPressure\": 101325, "
    "\"liquidDensity\": 998, \"liquidViscosity\": 0.001, \"surfaceTension\": 0.072, \"innerDiameter\": 0.0779, "
    "\"wallThickness\": 0.0055, \"roughness\": 4.6e-5, \"inclination\": 0, \"gasDensity\": 7, "
    "\"gasViscosity\": 1.8e-5, \"gasMassFraction\": 0.03");

TEST(ReportJsonLines, OneObjectOrAnArrayOfWholeLines)
{
    // The second argument is the name the messages quote; a single object reads as one line that
    // keeps its "name".
    const JsonLinesResult one = ReadJsonLines("{\"name\": \"A\", " + kLine + "}", QStringLiteral("a.json"));
    ASSERT_TRUE(one.ok) << one.message.toStdString();
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_EQ(one.lines[0].name, QStringLiteral("A"));
    EXPECT_EQ(one.lines[0].inputs.roughness, 4.6e-5);
    EXPECT_EQ(one.lines[0].inputs.gasMassFraction, 0.03);

    const JsonLinesResult two =
        ReadJsonLines("[{" + kLine + "}, {" + kLine + ", \"name\": \"B\"}]", QStringLiteral("b"));
    ASSERT_TRUE(two.ok);
    // An array entry without "name" is named by its one-based position.
    EXPECT_EQ(two.lines[0].name, QStringLiteral("Line 1"));
    EXPECT_EQ(two.lines[1].name, QStringLiteral("B"));

    // clang-format off
    const std::vector<std::pair<QByteArray, const char *>> refused = {
        {"not json",                                        "is not JSON"},
        {"[]",                                              "holds no line"},
        {"[1]",                                             "line 1: not an object"},
        {"{\"name\": 3, " + kLine + "}",                     "\"name\" is not a text"},
        {"{" + kLine.left(kLine.indexOf(", \"gasMass")) + "}", "\"gasMassFraction\" must be a finite number"},
        {"[{" + kLine + "}, {" + QByteArray(kLine).replace("\"massFlow\": 2", "\"massFlow\": \"2\"") + "}]",
                                                            "line 2: \"massFlow\" must be a finite number"},
    };
    // clang-format on
    for (const auto &[bytes, why] : refused) {
        // Every refusal starts with the quoted file name and then gives the reason; inside an
        // array, the reason carries a one-based "line N:" prefix. Cutting kLine before ",
        // \"gasMass" drops that key, and the missing key is reported as "must be a finite number".
        const JsonLinesResult read = ReadJsonLines(bytes, QStringLiteral("c.json"));
        EXPECT_FALSE(read.ok) << bytes.toStdString();
        EXPECT_TRUE(read.message.startsWith(QStringLiteral("\"c.json\"")) &&
                    read.message.contains(QLatin1String(why)))
            << read.message.toStdString();
    }
    // With a limit of 1 as the third argument, an array of two otherwise valid lines is refused.
    EXPECT_FALSE(ReadJsonLines("[{" + kLine + "}, {" + kLine + "}]", QStringLiteral("d"), 1).ok);
}

// Builds a request holding the single "Air-water" line with its computed results and the remaining
// entry members left empty, and every field shown in "m" with the unit hidden.
ReportRequest oneLine()
{
    const JsonLinesResult read =
        ReadJsonLines("{\"name\": \"Air-water\", " + kLine + "}", QStringLiteral("a"));
    ReportRequest request;
    request.title.program = QStringLiteral("Corvane");
    for (FieldLook &look : request.looks) {
        look.unit = QStringLiteral("m");  // factor 1: the SI value as it is
        look.unitShown = false;
    }
    request.lines.push_back({read.lines[0].name,
                             read.lines[0].inputs,
                             engine::CalculateCase(read.lines[0].inputs),
                             {},
                             std::nullopt});
    return request;
}

TEST(ReportDocument, PagesForTheSectionsChosen)
{
    ReportRequest request = oneLine();
    // With two copies of the line, the title can no longer name a single line.
    request.lines.push_back(request.lines.front());
    // clang-format off
    const std::vector<std::pair<Sections, int>> cases = {
        {{true, true, true}, 5}, {{true, false, false}, 2}, {{false, true, false}, 2}, {{false, false, true}, 1},
    };
    // clang-format on
    for (const auto &[sections, pages] : cases) {
        request.sections = sections;
        const ReportPdf pdf = RenderReport(request);
        EXPECT_EQ(pdf.pages, pages);
        // Each rendering must be PDF bytes, checked by the "%PDF-" header.
        EXPECT_TRUE(pdf.bytes.startsWith("%PDF-"));
    }
    // With more than one line, the title falls back to "unsaved project"; after pop_back, the
    // single line's name is used.
    EXPECT_EQ(ReportTitle(request), QStringLiteral("Calculation report: unsaved project"));
    request.lines.pop_back();
    EXPECT_EQ(ReportTitle(request), QStringLiteral("Calculation report: Air-water"));
}

TEST(ReportDocument, TheComparisonHasAPageForEachQuantityMeasured)
{
    // CORVANE_SOURCE_DIR is joined to the path as an adjacent string literal at compile time.
    std::ifstream file(CORVANE_SOURCE_DIR "/data/examples/matching-synthetic.csv", std::ios::binary);
    matching::DataRead read = matching::ReadMeasuredData(file);
    ASSERT_FALSE(read.problem);
    // The data must carry both quantities so that each case can switch one of them off.
    ASSERT_TRUE(read.data.hasGradient && read.data.hasHoldup);
    ReportRequest request = oneLine();
    request.comparison.dataName = QStringLiteral("matching-synthetic.csv");
    request.comparison.data = read.data;
    // The comparison comes once, after the lines, whatever their number;
    // without a line its data file names the document.
    // clang-format off
    const std::vector<std::tuple<bool, bool, std::size_t, int, const char *>> cases = {
        // gradient, holdup, lines, pages, title
        {true,  true,  1, 4, "Air-water"},
        {true,  true,  2, 5, "unsaved project"},
        {true,  false, 0, 1, "matching-synthetic.csv"},
        {false, true,  0, 1, "matching-synthetic.csv"},
    };
    // clang-format on
    for (const auto &[gradient, holdup, lines, pages, title] : cases) {
        request.comparison.data.hasGradient = gradient;
        request.comparison.data.hasHoldup = holdup;
        // The list is padded with fresh copies of the line up to the case's count, or truncated,
        // so the later cases shrink it from 2 to 0.
        request.lines.resize(lines, oneLine().lines.front());
        // Sections on: line, sources and comparison.
        request.sections = {true, false, true, false, false, true};
        // With no line, sources is switched off too, so the expected page count is the
        // comparison's alone: one page for the single quantity left.
        if (lines == 0)
            request.sections.sources = false;
        const ReportPdf pdf = RenderReport(request);
        EXPECT_EQ(pdf.pages, pages) << lines;
        EXPECT_EQ(ReportTitle(request), QStringLiteral("Calculation report: ") + QLatin1String(title));
    }
}

TEST(ReportDocument, AWriteReplacesAFileWholeOrLeavesItAlone)
{
    // QTemporaryDir deletes the folder and its contents when it goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The inner scope closes the file, so "old" is on disk before WriteReport replaces it.
        old.write("old");
    }
    const ReportRequest request = oneLine();
    const ReportWriteResult written = WriteReport(request, path);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    // A request from oneLine with its default sections renders three pages.
    EXPECT_EQ(written.pages, 3);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));

    const QString folder = dir.filePath(QStringLiteral("folder.pdf"));
    // A folder named like the report occupies the target path, so the write has to fail.
    ASSERT_TRUE(QDir().mkdir(folder));
    const ReportWriteResult failed = WriteReport(request, folder);
    EXPECT_FALSE(failed.ok);
    // The message opens with a fixed sentence ended by a carriage return and then names the path.
    EXPECT_TRUE(failed.message.startsWith(QStringLiteral("The report was not written.\r")))
        << failed.message.toStdString();
    EXPECT_TRUE(failed.message.contains(folder)) << failed.message.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The folder is left as it was, and nothing but the earlier report.pdf remains in the
    // directory: no partial or temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
}

}  // namespace
}  // namespace corvane::report
