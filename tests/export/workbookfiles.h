#pragma once
// Test helpers for workbook files: build a small workbook from the text of
// its parts, and read back the cells of a written one. The reading side parses
// the XML itself, so the tests check the file, not the writer's own view.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "export/ziparchive.h"

namespace corvane::exporting::testing {

// One cell as the file stores it.
struct StoredCell {
    std::string type;     // the "t" attribute: "" (number), "s", "inlineStr", "str", ...
    std::string value;    // <v>, or the text of an inline string
    std::string formula;  // <f>, empty when none
    std::string style;    // the "s" attribute
};

struct StoredSheet {
    std::map<std::string, StoredCell> cells;  // by address, "B7"
    std::vector<std::string> merges;          // "B4:G4"
    std::map<int, std::string> heights;       // row -> ht
};

inline std::map<std::string, std::string> Parts(const std::string &workbookBytes)
{
    std::string error;
    const auto entries = ReadZipArchive(workbookBytes, error);
    EXPECT_TRUE(entries) << error;
    std::map<std::string, std::string> parts;
    if (entries)
        for (const ZipEntry &e : *entries)
            parts[e.name] = e.bytes;
    return parts;
}

inline StoredSheet ReadSheet(const std::string &sheetXml)
{
    StoredSheet sheet;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(sheetXml.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
    const pugi::xml_node root = doc.document_element();
    for (pugi::xml_node row : root.child("sheetData").children("row")) {
        if (row.attribute("ht"))
            sheet.heights[row.attribute("r").as_int()] = row.attribute("ht").value();
        for (pugi::xml_node c : row.children("c")) {
            StoredCell cell;
            cell.type = c.attribute("t").value();
            cell.style = c.attribute("s").value();
            cell.formula = c.child("f").text().get();
            cell.value =
                cell.type == "inlineStr" ? c.child("is").child("t").text().get() : c.child("v").text().get();
            sheet.cells[c.attribute("r").value()] = cell;
        }
    }
    for (pugi::xml_node m : root.child("mergeCells").children("mergeCell"))
        sheet.merges.push_back(m.attribute("ref").value());
    return sheet;
}

// The parts of a one-sheet workbook (plus `extraParts`), with `sheetData`
// as the body of the sheet's <sheetData> and `definedNames` as the body of
// the workbook's <definedNames>.
struct WorkbookSource {
    std::string sheetData;
    std::string definedNames;
    std::string afterSheetData;  // e.g. "<mergeCells>...</mergeCells>"
    std::string sheets = R"(<sheet name="Lines" sheetId="1" r:id="rId1"/>)";
    std::string bookViews = R"(<workbookView activeTab="0"/>)";
    std::string workbookRels;  // more <Relationship> elements
    std::string contentTypes;  // more <Override> elements
    std::vector<ZipEntry> extraParts;
};

inline std::string BuildWorkbookFile(const WorkbookSource &source)
{
    const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    const std::string rns =
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
    std::vector<ZipEntry> entries{
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/>)"
         R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
         R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)" +
             source.contentTypes + "</Types>"},
        {"_rels/.rels",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
         R"(</Relationships>)"},
        {"xl/workbook.xml", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><workbook )" + ns +
                                " " + rns + "><bookViews>" + source.bookViews + "</bookViews><sheets>" +
                                source.sheets + "</sheets><definedNames>" + source.definedNames +
                                "</definedNames></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)" +
             source.workbookRels + "</Relationships>"},
        {"xl/worksheets/sheet1.xml", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet )" +
                                         ns + " " + rns + "><sheetData>" + source.sheetData + "</sheetData>" +
                                         source.afterSheetData + "</worksheet>"},
    };
    entries.insert(entries.end(), source.extraParts.begin(), source.extraParts.end());
    std::string error;
    const std::optional<std::string> bytes = WriteZipArchive(entries, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(std::string());
}

}  // namespace corvane::exporting::testing
