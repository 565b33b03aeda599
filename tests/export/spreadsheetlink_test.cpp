// The workbook layer on small workbooks built in the tests: names, clearing,
// writing, block copies, and what it refuses to read.

#include <gtest/gtest.h>

#include "export/spreadsheetlink.h"
#include "tests/export/workbookfiles.h"

namespace corvane::exporting {
namespace {

using testing::BuildWorkbookFile;
using testing::Parts;
using testing::ReadSheet;
using testing::StoredSheet;
using testing::WorkbookSource;

// Each test gets a fresh fixture with one SpreadsheetLink; the helpers below turn a refused load
// or save into a test failure that carries the link's reason text.
class SpreadsheetLinkTest : public ::testing::Test {
public:
    // Builds the zip from the source parts and loads it, then returns the link itself so a test
    // can chain a call, as in load(source).clear(...).
    SpreadsheetLink &load(const WorkbookSource &source)
    {
        std::string reason;
        EXPECT_TRUE(link.load(BuildWorkbookFile(source), reason)) << reason;
        return link;
    }
    // Saves, splits the archive into parts, optionally hands every part to the caller, and parses
    // only sheet1.xml into cells, merges and heights.
    StoredSheet saved(std::map<std::string, std::string> *parts = nullptr)
    {
        std::string reason;
        const std::optional<std::string> bytes = link.save(reason);
        EXPECT_TRUE(bytes) << reason;
        // A failed save still yields an empty part map, so the test goes on to report the missing
        // sheet instead of aborting.
        const std::map<std::string, std::string> all = Parts(bytes.value_or(""));
        if (parts)
            *parts = all;
        // The count check avoids std::out_of_range from at(); a missing sheet becomes empty text,
        // which ReadSheet's own parse expectation then fails.
        return ReadSheet(all.count("xl/worksheets/sheet1.xml") ? all.at("xl/worksheets/sheet1.xml") : "");
    }
    // The reason is dropped here; tests that check the wording call resolveName directly.
    std::optional<CellRange> resolve(const char *name)
    {
        std::string reason;
        return link.resolveName(name, reason);
    }

    SpreadsheetLink link;
};

TEST_F(SpreadsheetLinkTest, NamesResolveOnTheActiveSheetOnly)
{
    WorkbookSource source;
    // Sheet order gives "Other" index 0 and "Line table" index 1, so activeTab 1 makes "Line
    // table" active, and localSheetId counts in the same order.
    source.sheets =
        R"(<sheet name="Other" sheetId="1" r:id="rId2"/><sheet name="Line table" sheetId="2" r:id="rId1"/>)";
    source.bookViews = R"(<workbookView activeTab="1"/>)";
    // "Other" uses rId2, which the default relationships lack, so it gets its own relationship and
    // part here.
    source.workbookRels =
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>)";
    source.extraParts = {
        {"xl/worksheets/sheet2.xml",
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)"}};
    // Qm is defined three times: globally as B5, local to index 1 as C6, and local to index 0 as
    // D7. The expected result C6 becomes {6, 3}, row first and then column.
    source.definedNames = R"(<definedName name="Qm">'Line table'!$B$5</definedName>)"
                          R"(<definedName name="Qm" localSheetId="1">'Line table'!$C$6</definedName>)"
                          R"(<definedName name="Qm" localSheetId="0">Other!$D$7</definedName>)"
                          R"(<definedName name="TABLA">'Line table'!$A$2001:$M$2016</definedName>)"
                          R"(<definedName name="Elsewhere">Other!$A$1</definedName>)"
                          R"(<definedName name="Two">'Line table'!$A$1,'Line table'!$B$1</definedName>)"
                          R"(<definedName name="Broken">#REF!</definedName>)";
    load(source);
    EXPECT_EQ(link.activeSheetName(), "Line table");
    // The name scoped to the active sheet wins; names ignore letter case.
    EXPECT_EQ(resolve("Qm"), (CellRange{{6, 3}, {6, 3}}));
    EXPECT_EQ(resolve("QM"), (CellRange{{6, 3}, {6, 3}}));
    // $A$2001:$M$2016 becomes rows 2001 to 2016 and columns 1 to 13, since M is the 13th column.
    EXPECT_EQ(resolve("tabla"), (CellRange{{2001, 1}, {2016, 13}}));

    std::string reason;
    // A name with no definition at all.
    EXPECT_FALSE(link.resolveName("QmR", reason));
    EXPECT_EQ(reason, "does not define the name \"QmR\" on its active sheet \"Line table\"");
    // A global name is refused when its cells lie on a sheet other than the active one.
    EXPECT_FALSE(link.resolveName("Elsewhere", reason));
    EXPECT_EQ(
        reason,
        "defines the name \"Elsewhere\" on the sheet \"Other\", not on its active sheet \"Line table\"");
    // A name covering two separate areas is not one block, so it is refused.
    EXPECT_FALSE(link.resolveName("Two", reason));
    EXPECT_NE(reason.find("not one block of cells"), std::string::npos) << reason;
    // A name whose reference is #REF! is also refused; the reason text is not checked here.
    EXPECT_FALSE(link.resolveName("Broken", reason));
}

TEST_F(SpreadsheetLinkTest, ClearEmptiesTheRangeAndSplitsItsMerges)
{
    WorkbookSource source;
    // M3 lies above the cleared range, A4 and M2000 lie inside it, N4 is column 14 just right of
    // it, and A2001 lies just below it.
    source.sheetData =
        R"(<row r="3"><c r="M3" t="inlineStr"><is><t>keep</t></is></c></row>)"
        R"(<row r="4" ht="30" customHeight="1"><c r="A4" s="2"><v>1</v></c><c r="N4"><v>2</v></c></row>)"
        R"(<row r="2000"><c r="M2000"><f>A4</f><v>1</v></c></row>)"
        R"(<row r="2001"><c r="A2001"><v>3</v></c></row>)";
    // A4:B5 lies inside the range, M1:N4 only overlaps it, and A2001:B2001 lies wholly outside it.
    source.afterSheetData =
        R"(<mergeCells count="3"><mergeCell ref="A4:B5"/><mergeCell ref="M1:N4"/><mergeCell ref="A2001:B2001"/></mergeCells>)";
    // The range covers rows 4 to 2000 and columns A to M.
    load(source).clear({{4, 1}, {2000, 13}});
    const StoredSheet sheet = saved();
    // Only A4 and M2000 are gone. M2000's formula pointed at A4, and it is removed as well.
    EXPECT_EQ(sheet.cells.size(), 3u);
    EXPECT_EQ(sheet.cells.at("M3").value, "keep");
    EXPECT_EQ(sheet.cells.at("N4").value, "2");
    EXPECT_EQ(sheet.cells.at("A2001").value, "3");
    EXPECT_EQ(sheet.heights.at(4), "30");  // row heights stay
    // M1:N4 is dropped even though part of it lies outside the range, so any merge that touches
    // the range is removed.
    EXPECT_EQ(sheet.merges, (std::vector<std::string>{"A2001:B2001"}));
}

TEST_F(SpreadsheetLinkTest, TextIsNeverAFormula)
{
    WorkbookSource source;
    // B5 starts as a formula with style 3. Writing text must drop the formula but keep the style.
    source.sheetData = R"(<row r="5"><c r="B5" s="3"><f>1+1</f><v>2</v></c></row>)";
    load(source);
    // Each string opens with a character a spreadsheet could read as the start of a formula or a
    // number. All of them must still be stored as inline strings.
    const std::vector<std::string> texts{
        "=HYPERLINK(\"http://example.com\",\"x\")", "=cmd|' /C calc'!A0", "+1+2", "@SUM(A1)", "-3", "123"};
    for (std::size_t i = 0; i < texts.size(); ++i)
        link.writeText({5, 2 + static_cast<int>(i)}, texts[i]);
    // Numbers are stored with no "t" attribute, and 0.1 must come back as exactly the text "0.1".
    link.writeNumber({6, 2}, 0.1);
    link.writeNumber({6, 3}, -2.5e-7);
    const StoredSheet sheet = saved();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // CellName turns {row, column} into an address such as "B5", which is the key ReadSheet
        // uses.
        const auto &cell = sheet.cells.at(CellName({5, 2 + static_cast<int>(i)}));
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(cell.type, "inlineStr");
        EXPECT_EQ(cell.value, texts[i]);
        EXPECT_EQ(cell.formula, "");
    }
    EXPECT_EQ(sheet.cells.at("B5").style, "3");  // the cell keeps its style
    EXPECT_EQ(sheet.cells.at("B6").type, "");
    EXPECT_EQ(sheet.cells.at("B6").value, "0.1");
    // The value is compared after parsing, so any exponent spelling passes as long as it reads
    // back as the same double.
    EXPECT_EQ(std::stod(sheet.cells.at("C6").value), -2.5e-7);
}

TEST_F(SpreadsheetLinkTest, TextThatXmlCannotCarryIsEscaped)
{
    load({});
    // The literal is split because "\x01b" would read as one hex escape. The input holds a control
    // byte, a CR, a tab, a literal "_x0041_" and the invalid UTF-8 byte 0xff.
    link.writeText({1, 1}, "a\x01"
                           "b\rc\td_x0041_e\xff");
    const StoredSheet sheet = saved();
    // The control byte and the CR become _x0001_ and _x000D_, and the tab is kept. The literal
    // _x0041_ gets its underscore escaped as _x005F_ so a reader does not decode it, and 0xff
    // becomes U+FFFD.
    EXPECT_EQ(sheet.cells.at("A1").value, "a_x0001_b_x000D_c\td_x005F_x0041_e\xEF\xBF\xBD");
}

TEST_F(SpreadsheetLinkTest, CopyBlockPastesValuesStylesMergesHeightsAndMovedFormulas)
{
    WorkbookSource source;
    // The block's rows start at 2001. The target rows 4 and 5 already hold values and a custom
    // height of 40, all of which the paste must overwrite or remove.
    source.sheetData =
        R"(<row r="4"><c r="A4"><v>99</v></c><c r="C4"><v>old</v></c></row>)"
        R"(<row r="5" ht="40" customHeight="1"><c r="A5"><v>1</v></c></row>)"
        R"(<row r="2001" ht="18" customHeight="1"><c r="A2001" s="8" t="inlineStr"><is><t>Line</t></is></c>)"
        R"(<c r="B2001" s="9" t="s"><v>0</v></c></row>)"
        R"(<row r="2003"><c r="B2003" s="3"><v>5.5</v></c><c r="F2003"><f>B2003*2+$B$2+Qm</f><v>11</v></c>)"
        R"(<c r="G2003" t="str"><f>C2003</f><v>kg/h</v></c><c r="N2003"><v>outside</v></c></row>)";
    source.afterSheetData =
        R"(<mergeCells count="2"><mergeCell ref="B2001:G2001"/><mergeCell ref="A1:B1"/></mergeCells>)";
    load(source);
    // The block is 16 rows by 13 columns, so a paste at row 4 fills rows 4 to 19 and one at row 20
    // fills rows 20 to 35, and the two do not overlap.
    const CellRange block{{2001, 1}, {2016, 13}};
    link.copyBlock(block, {4, 1});
    link.copyBlock(block, {20, 1});
    const StoredSheet sheet = saved();

    for (int top : {4, 20}) {
        SCOPED_TRACE(top);
        // at("F", 2) with top 4 reads F6, the copy of F2003.
        const auto at = [&](const char *column, int offset) {
            return sheet.cells.at(column + std::to_string(top + offset));
        };
        EXPECT_EQ(at("A", 0).value, "Line");
        EXPECT_EQ(at("A", 0).style, "8");
        EXPECT_EQ(at("B", 0).type, "s");
        EXPECT_EQ(at("B", 2).value, "5.5");
        // Relative references shift by top minus 2001, so for top 4 B2003 becomes B6. The absolute
        // $B$2 and the name Qm stay as they are.
        EXPECT_EQ(at("F", 2).formula, "B" + std::to_string(top + 2) + "*2+$B$2+Qm");
        // The cached value is dropped rather than copied.
        EXPECT_EQ(at("F", 2).value, "");  // recalculated by the reader
        EXPECT_EQ(at("G", 2).formula, "C" + std::to_string(top + 2));
        EXPECT_EQ(sheet.heights.at(top), "18");
    }
    // The cells the block left empty were emptied; columns beyond it stay out.
    EXPECT_EQ(sheet.cells.count("C4"), 0u);
    // N2003 is column 14, outside the block's 13 columns, so N6 is never written.
    EXPECT_EQ(sheet.cells.count("N6"), 0u);
    EXPECT_EQ(sheet.cells.count("A5"), 0u);
    EXPECT_EQ(sheet.heights.count(5), 0u);  // row 2002 of the block has no height of its own
    // The original merges stay first, and each paste appends its shifted copy of B2001:G2001 in
    // the order of the pastes.
    EXPECT_EQ(sheet.merges, (std::vector<std::string>{"B2001:G2001", "A1:B1", "B4:G4", "B20:G20"}));
}

TEST_F(SpreadsheetLinkTest, SharedFormulasBecomeFormulasOfEachCell)
{
    WorkbookSource source;
    // A2001 is the master of shared formula 0 over A2001:A2003. A2002 and A2003 carry only the
    // index, and each must get the master's text shifted by its own row offset.
    source.sheetData =
        R"(<row r="2001"><c r="A2001"><f t="shared" ref="A2001:A2003" si="0">B2001*2</f><v>0</v></c></row>)"
        R"(<row r="2002"><c r="A2002"><f t="shared" si="0"/><v>0</v></c></row>)"
        R"(<row r="2003"><c r="A2003"><f t="shared" si="0"/><v>0</v></c></row>)";
    load(source);
    link.copyBlock({{2001, 1}, {2003, 1}}, {4, 1});
    const StoredSheet sheet = saved();
    // Expansion also rewrites the source cells in place, not just the pasted copies.
    EXPECT_EQ(sheet.cells.at("A2002").formula, "B2002*2");
    // A6 is the copy of A2003, whose expanded formula B2003*2 moves down by 1997 rows.
    EXPECT_EQ(sheet.cells.at("A6").formula, "B6*2");
    EXPECT_EQ(sheet.cells.at("A4").formula, "B4*2");
}

TEST_F(SpreadsheetLinkTest, SavingDropsTheCalculationChainAndKeepsEveryOtherPart)
{
    WorkbookSource source;
    source.sheetData = R"(<row r="1"><c r="A1"><f>1+1</f><v>2</v></c></row>)";
    source.workbookRels =
        R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>)"
        R"(<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
    source.contentTypes =
        R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)";
    const std::string styles =
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">\n"
        "  <!-- kept byte for byte -->\n</styleSheet>";
    // The PNG bytes contain NULs, so the length-10 constructor is needed to keep them. The test
    // checks that binary parts survive unchanged.
    source.extraParts = {{"xl/calcChain.xml", R"(<calcChain><c r="A1" i="1"/></calcChain>)"},
                         {"xl/styles.xml", styles},
                         {"xl/media/image1.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)}};
    load(source);
    std::map<std::string, std::string> parts;
    saved(&parts);
    EXPECT_EQ(parts.count("xl/calcChain.xml"), 0u);
    EXPECT_EQ(parts.at("xl/styles.xml"), styles);
    EXPECT_EQ(parts.at("xl/media/image1.png"), std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    // The chain is removed from the relationships and the content types as well as from the
    // archive, so no reference to it is left dangling.
    EXPECT_EQ(parts.at("xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
    EXPECT_EQ(parts.at("[Content_Types].xml").find("calcChain"), std::string::npos);
    // With the chain and the cached values gone, the workbook is marked to recalculate everything
    // when it is opened.
    EXPECT_NE(parts.at("xl/workbook.xml").find(R"(<calcPr fullCalcOnLoad="1"/>)"), std::string::npos);
}

TEST_F(SpreadsheetLinkTest, PrintAreaFollowsTheLastRow)
{
    WorkbookSource source;
    source.sheets = R"(<sheet name="Line table" sheetId="1" r:id="rId1"/>)";
    source.definedNames =
        R"(<definedName name="_xlnm.Print_Area" localSheetId="0">'Line table'!$A$1:$M$3</definedName>)";
    // Only the end row changes, from $M$3 to $M$51.
    load(source).setPrintAreaLastRow(51);
    std::map<std::string, std::string> parts;
    saved(&parts);
    // The trailing "<" pins the end of the reference, so a longer row such as $M$510 would not
    // match.
    EXPECT_NE(parts.at("xl/workbook.xml").find("'Line table'!$A$1:$M$51<"), std::string::npos)
        << parts.at("xl/workbook.xml");
}

// Each row pairs a case label with raw file bytes and a fragment that the refusal reason must
// contain.
struct RefusedRow {
    const char *what;
    std::string bytes;
    const char *reason;  // a part of the reason given
};

class RefusedWorkbook : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(RefusedWorkbook, IsNotRead)
{
    SpreadsheetLink link;
    std::string reason;
    // The load must fail, and the reason must contain the row's fragment.
    EXPECT_FALSE(link.load(GetParam().bytes, reason));
    EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
}

WorkbookSource WithSheetXml(std::string sheetData)
{
    WorkbookSource source;
    source.sheetData = std::move(sheetData);
    return source;
}

// Rebuilds the default workbook archive with one named entry removed. It dereferences the read
// result and calls value() without checking either.
std::string WithoutPart(const std::string &name)
{
    std::string error;
    auto entries = ReadZipArchive(BuildWorkbookFile({}), error);
    std::erase_if(*entries, [&](const ZipEntry &e) { return e.name == name; });
    return WriteZipArchive(*entries, error).value();
}

// Turns the active sheet's relationship into a chartsheet one. With no extra relationships, the
// first "relationships/worksheet" found belongs to rId1.
std::string ChartsheetActive()
{
    WorkbookSource source;
    source.workbookRels = "";
    std::string bytes = BuildWorkbookFile(source);
    std::string error;
    auto entries = ReadZipArchive(bytes, error);
    for (ZipEntry &e : *entries)
        if (e.name == "xl/_rels/workbook.xml.rels") {
            const std::string from = "relationships/worksheet";
            e.bytes.replace(e.bytes.find(from), from.size(), "relationships/chartsheet");
        }
    return WriteZipArchive(*entries, error).value();
}

// Keeps only the first half of a valid archive. A zip's central directory sits at its end, so the
// cut file is not recognised as an archive.
std::string CutShort()
{
    const std::string bytes = BuildWorkbookFile({});
    return bytes.substr(0, bytes.size() / 2);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, RefusedWorkbook, ::testing::Values(
    RefusedRow{"text",        "Job;Line\n1;2\n",                                "not a zip archive"},
    RefusedRow{"empty",       "",                                               "is not a workbook file"},
    RefusedRow{"cut short",   CutShort(),                                       "not a zip archive"},
    RefusedRow{"no workbook", WithoutPart("xl/workbook.xml"),                   "the part \"xl/workbook.xml\" is missing"},
    RefusedRow{"no types",    WithoutPart("[Content_Types].xml"),               "is missing"},
    RefusedRow{"bad XML",     BuildWorkbookFile(WithSheetXml("<row r=\"1\">")), "damaged part \"xl/worksheets/sheet1.xml\""},
    RefusedRow{"bad address", BuildWorkbookFile(WithSheetXml(R"(<row r="1"><c r="Q9"/></row>)")), "cell address \"Q9\""},
    RefusedRow{"row order",   BuildWorkbookFile(WithSheetXml(R"(<row r="5"/><row r="2"/>)")), "out of order"},
    RefusedRow{"shared",      BuildWorkbookFile(WithSheetXml(R"(<row r="1"><c r="A1"><f t="shared" si="3"/></c></row>)")),
                                                                                "shared formula that is not defined"},
    RefusedRow{"chartsheet",  ChartsheetActive(),                               "not a worksheet"}),
    [](const auto &info) {
        // Builds each case's test name from its label; spaces become underscores because gtest
        // names allow only letters, digits and underscores.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });
// clang-format on

}  // namespace
}  // namespace corvane::exporting
