#include "export/spreadsheetlink.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "export/ziparchive.h"
#include "units/numbertext.h"
#include "units/utf8.h"

namespace corvane::exporting {

namespace {

constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// "x:worksheet" -> "x:"; "worksheet" -> "".
std::string PrefixOf(const pugi::xml_node &node)
{
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

std::string_view LocalName(const pugi::xml_node &node)
{
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The attribute whose local name is `local` and that carries a prefix, such
// as "r:id" whatever the prefix of the relationships namespace is.
pugi::xml_attribute PrefixedAttribute(const pugi::xml_node &node, std::string_view local)
{
    for (pugi::xml_attribute a : node.attributes()) {
        const std::string_view name = a.name();
        const std::size_t colon = name.find(':');
        if (colon != std::string_view::npos && name.substr(colon + 1) == local)
            return a;
    }
    return {};
}

// The folder of a part name: "xl/workbook.xml" -> "xl/".
std::string FolderOf(const std::string &part)
{
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship target resolved against the folder of its source part,
// with "." and ".." folded: ("xl/", "worksheets/sheet1.xml") ->
// "xl/worksheets/sheet1.xml"; an absolute target "/xl/x.xml" -> "xl/x.xml".
std::string ResolveTarget(const std::string &sourceFolder, std::string_view target)
{
    std::string joined = !target.empty() && target.front() == '/' ? std::string(target.substr(1))
                                                                  : sourceFolder + std::string(target);
    std::vector<std::string> parts;
    std::stringstream stream(joined);
    std::string piece;
    while (std::getline(stream, piece, '/')) {
        if (piece.empty() || piece == ".")
            continue;
        if (piece == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(piece);
    }
    std::string resolved;
    for (const std::string &p : parts)
        resolved += (resolved.empty() ? "" : "/") + p;
    return resolved;
}

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
std::string RelsPartOf(const std::string &part)
{
    const std::size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Text ready for a cell: characters that XML 1.0 cannot carry (control
// characters other than tab and line feed, carriage return which a parser
// would turn into a line feed, U+FFFE, U+FFFF) become "_xHHHH_", the
// spreadsheet escape; a literal "_xHHHH_" gets its underscore escaped so it
// reads back as typed; malformed UTF-8 becomes U+FFFD.
std::string CellText(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        const std::size_t length = units::DecodeUtf8(text, i, code);
        if (length == 0) {
            units::AppendUtf8(out, 0xFFFD);
            ++i;
            continue;
        }
        const bool escaped =
            (code < 0x20 && code != '\t' && code != '\n') || code == 0xFFFE || code == 0xFFFF;
        const bool looksEscaped = code == '_' && i + 6 < text.size() && text[i + 1] == 'x' &&
                                  IsHex(text[i + 2]) && IsHex(text[i + 3]) && IsHex(text[i + 4]) &&
                                  IsHex(text[i + 5]) && text[i + 6] == '_';
        if (escaped || looksEscaped) {
            out += "_x";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(code >> shift) & 0xF];
            out += '_';
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

// Reads the sheet part of a defined name's reference: "Lines!$A$1:$M$3" ->
// sheet "Lines", range text "$A$1:$M$3"; "'Line table'!$B$2" -> "Line table".
// False for anything that is not one reference.
bool SplitReference(std::string_view text, std::string &sheet, std::string_view &range)
{
    sheet.clear();
    if (!text.empty() && text.front() == '=')
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '\'') {
        std::size_t i = 1;
        for (; i < text.size(); ++i) {
            if (text[i] == '\'') {
                if (i + 1 < text.size() && text[i + 1] == '\'') {
                    sheet += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            sheet += text[i];
        }
        if (i + 1 >= text.size() || text[i] != '\'' || text[i + 1] != '!')
            return false;
        range = text.substr(i + 2);
        return true;
    }
    const std::size_t bang = text.rfind('!');
    if (bang != std::string_view::npos) {
        sheet = std::string(text.substr(0, bang));
        range = text.substr(bang + 1);
    } else {
        range = text;
    }
    return true;
}

// A sheet name as a reference writes it: quoted when it is not a plain word.
std::string QuotedSheetName(const std::string &sheet)
{
    const bool plain = !sheet.empty() && std::all_of(sheet.begin(), sheet.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.' || (static_cast<unsigned char>(c) & 0x80);
    }) && !(sheet.front() >= '0' && sheet.front() <= '9');
    if (plain && !ParseCell(sheet))
        return sheet;
    std::string quoted = "'";
    for (char c : sheet) {
        if (c == '\'')
            quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

std::string AnchoredRange(const CellRange &range)
{
    const auto anchored = [](CellRef c) { return "$" + ColumnName(c.column) + "$" + std::to_string(c.row); };
    if (range.first == range.last)
        return anchored(range.first);
    return anchored(range.first) + ":" + anchored(range.last);
}

// Inserts a new child `name` into `parent` before the first child whose
// local name is one of `followers` (the elements the schema puts after it),
// else at the end.
pugi::xml_node InsertInOrder(pugi::xml_node parent, const std::string &name,
                             std::initializer_list<std::string_view> followers)
{
    for (pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string_view local = LocalName(child);
        if (std::find(followers.begin(), followers.end(), local) != followers.end())
            return parent.insert_child_before(name.c_str(), child);
    }
    return parent.append_child(name.c_str());
}

struct XmlPart {
    std::string name;
    pugi::xml_document doc;
};

}  // namespace

struct SpreadsheetLink::Impl {
    std::vector<ZipEntry> entries;

    XmlPart contentTypes;
    XmlPart workbook;
    XmlPart workbookRels;
    XmlPart sheet;
    std::string workbookPrefix;  // "" or "x:" for the spreadsheet namespace
    std::string sheetPrefix;
    std::string sheetName;
    int activeIndex = 0;  // position of the active sheet in <sheets>

    pugi::xml_node sheetData;
    std::map<int, pugi::xml_node> rows;  // row number -> <row>

    const ZipEntry *entry(const std::string &name) const
    {
        for (const ZipEntry &e : entries)
            if (e.name == name)
                return &e;
        return nullptr;
    }

    bool parsePart(const std::string &name, XmlPart &part, std::string &reason)
    {
        const ZipEntry *e = entry(name);
        if (!e) {
            reason = "is not a workbook file: the part \"" + name + "\" is missing";
            return false;
        }
        part.name = name;
        const pugi::xml_parse_result parsed =
            part.doc.load_buffer(e->bytes.data(), e->bytes.size(), kParseOptions, pugi::encoding_auto);
        if (!parsed) {
            reason = "has a damaged part \"" + name + "\": " + parsed.description() + " at byte " +
                     std::to_string(parsed.offset);
            return false;
        }
        return true;
    }

    // Element names with the part's prefix. pugixml keeps the pointer of a
    // name it iterates by, so the names live as long as the link does.
    const char *sheetElement(std::string_view local) const
    {
        return prefixed(sheetNames, sheetPrefix, local);
    }
    const char *workbookElement(std::string_view local) const
    {
        return prefixed(workbookNames, workbookPrefix, local);
    }
    static const char *prefixed(std::map<std::string, std::string, std::less<>> &names,
                                const std::string &prefix, std::string_view local)
    {
        auto found = names.find(local);
        if (found == names.end())
            found = names.emplace(std::string(local), prefix + std::string(local)).first;
        return found->second.c_str();
    }
    mutable std::map<std::string, std::string, std::less<>> sheetNames;
    mutable std::map<std::string, std::string, std::less<>> workbookNames;

    bool loadSheet(std::string &reason);
    bool indexRows(std::string &reason);
    bool expandSharedFormulas(std::string &reason);

    pugi::xml_node row(int number, bool create);
    pugi::xml_node cell(CellRef ref, bool create);
    void removeCellsIn(const CellRange &range);
    void removeMergesTouching(const CellRange &range);
    void dropRowIfBare(int number);
    void setValueChildren(pugi::xml_node cell);
    void updateDimension();
    void dropCalculationChain();
    void askForRecalculation();
};

SpreadsheetLink::SpreadsheetLink() : m_impl(std::make_unique<Impl>())
{}
SpreadsheetLink::~SpreadsheetLink() = default;

bool SpreadsheetLink::load(std::string_view bytes, std::string &reason)
{
    auto impl = std::make_unique<Impl>();
    std::optional<std::vector<ZipEntry>> entries = ReadZipArchive(bytes, reason);
    if (!entries)
        return false;
    impl->entries = std::move(*entries);

    if (!impl->parsePart("[Content_Types].xml", impl->contentTypes, reason))
        return false;
    XmlPart packageRels;
    if (!impl->parsePart("_rels/.rels", packageRels, reason))
        return false;
    std::string workbookName;
    for (pugi::xml_node rel : packageRels.doc.document_element().children()) {
        if (LocalName(rel) == "Relationship" && EndsWith(rel.attribute("Type").value(), "/officeDocument")) {
            workbookName = ResolveTarget("", rel.attribute("Target").value());
            break;
        }
    }
    if (workbookName.empty()) {
        reason = "is not a workbook file: its package names no workbook";
        return false;
    }
    if (!impl->parsePart(workbookName, impl->workbook, reason))
        return false;
    const pugi::xml_node workbookRoot = impl->workbook.doc.document_element();
    if (LocalName(workbookRoot) != "workbook") {
        reason =
            "is not a spreadsheet workbook (its main part is \"" + std::string(workbookRoot.name()) + "\")";
        return false;
    }
    impl->workbookPrefix = PrefixOf(workbookRoot);
    if (!impl->parsePart(RelsPartOf(workbookName), impl->workbookRels, reason))
        return false;

    // The active sheet is the one the book view shows (the first by default).
    const pugi::xml_node view =
        workbookRoot.child(impl->workbookElement("bookViews")).child(impl->workbookElement("workbookView"));
    impl->activeIndex = view.attribute("activeTab").as_int(0);
    std::vector<pugi::xml_node> sheets;
    for (pugi::xml_node s : workbookRoot.child(impl->workbookElement("sheets")).children())
        if (s.type() == pugi::node_element)
            sheets.push_back(s);
    if (impl->activeIndex < 0 || impl->activeIndex >= static_cast<int>(sheets.size())) {
        reason = sheets.empty() ? "has no sheet" : "names an active sheet that it does not have";
        return false;
    }
    const pugi::xml_node activeSheet = sheets[static_cast<std::size_t>(impl->activeIndex)];
    impl->sheetName = activeSheet.attribute("name").value();
    const std::string relId = PrefixedAttribute(activeSheet, "id").value();
    std::string sheetPart;
    bool isWorksheet = false;
    for (pugi::xml_node rel : impl->workbookRels.doc.document_element().children()) {
        if (rel.attribute("Id").value() == relId) {
            sheetPart = ResolveTarget(FolderOf(workbookName), rel.attribute("Target").value());
            isWorksheet = EndsWith(rel.attribute("Type").value(), "/worksheet");
            break;
        }
    }
    if (sheetPart.empty()) {
        reason = "does not say where its active sheet \"" + impl->sheetName + "\" is stored";
        return false;
    }
    if (!isWorksheet) {
        reason = "has an active sheet \"" + impl->sheetName + "\" that is not a worksheet";
        return false;
    }
    if (!impl->parsePart(sheetPart, impl->sheet, reason) || !impl->loadSheet(reason))
        return false;
    m_impl = std::move(impl);
    return true;
}

bool SpreadsheetLink::Impl::loadSheet(std::string &reason)
{
    const pugi::xml_node root = sheet.doc.document_element();
    if (LocalName(root) != "worksheet") {
        reason = "has an active sheet \"" + sheetName + "\" that is not a worksheet";
        return false;
    }
    sheetPrefix = PrefixOf(root);
    sheetData = root.child(sheetElement("sheetData"));
    if (!sheetData) {
        reason = "has an active sheet \"" + sheetName + "\" without cell data";
        return false;
    }
    return indexRows(reason) && expandSharedFormulas(reason);
}

// Gives every row and cell its explicit address (the file format lets them
// follow on from the previous one) and indexes the rows.
bool SpreadsheetLink::Impl::indexRows(std::string &reason)
{
    const std::string rowName = sheetElement("row");
    const std::string cellName = sheetElement("c");
    const auto unreadable = [&](const std::string &what) {
        reason = "has an active sheet \"" + sheetName + "\" with " + what;
        return false;
    };
    int previousRow = 0;
    for (pugi::xml_node r : sheetData.children(rowName.c_str())) {
        int number = previousRow + 1;
        if (pugi::xml_attribute a = r.attribute("r")) {
            number = a.as_int(0);
            if (number <= previousRow || number > kMaxRow || std::to_string(number) != a.value())
                return unreadable("a row number \"" + std::string(a.value()) + "\" out of order");
        } else {
            r.append_attribute("r") = number;
        }
        r.remove_attribute("spans");  // a hint that changes when cells do
        previousRow = number;
        rows.emplace(number, r);

        int previousColumn = 0;
        for (pugi::xml_node c : r.children(cellName.c_str())) {
            int column = previousColumn + 1;
            if (pugi::xml_attribute a = c.attribute("r")) {
                const std::optional<CellRef> ref = ParseCell(a.value());
                if (!ref || ref->row != number || ref->column <= previousColumn)
                    return unreadable("a cell address \"" + std::string(a.value()) + "\" it cannot place");
                column = ref->column;
            } else {
                if (column > kMaxColumn)
                    return unreadable("more cells in row " + std::to_string(number) + " than columns");
                c.append_attribute("r") = CellName({number, column}).c_str();
            }
            previousColumn = column;
        }
    }
    return true;
}

// A shared formula is written once, in its first cell, and the other cells
// of its range refer to it; it becomes a formula of each cell's own.
bool SpreadsheetLink::Impl::expandSharedFormulas(std::string &reason)
{
    struct Master {
        CellRef at;
        std::string text;
    };
    std::map<std::string, Master> masters;
    const std::string fName = sheetElement("f");
    for (const auto &[number, r] : rows) {
        for (pugi::xml_node c : r.children(sheetElement("c"))) {
            pugi::xml_node f = c.child(fName.c_str());
            if (!f || std::string_view(f.attribute("t").value()) != "shared")
                continue;
            const CellRef at = *ParseCell(c.attribute("r").value());
            const std::string si = f.attribute("si").value();
            const std::string text = f.text().get();
            if (f.attribute("ref") && !text.empty()) {
                masters[si] = {at, text};
            } else {
                const auto master = masters.find(si);
                if (master == masters.end()) {
                    reason = "has an active sheet \"" + sheetName + "\" whose cell " + CellName(at) +
                             " uses a shared formula that is not defined";
                    return false;
                }
                f.text().set(ShiftFormula(master->second.text, at.row - master->second.at.row,
                                          at.column - master->second.at.column)
                                 .c_str());
            }
            f.remove_attribute("t");
            f.remove_attribute("ref");
            f.remove_attribute("si");
        }
    }
    return true;
}

pugi::xml_node SpreadsheetLink::Impl::row(int number, bool create)
{
    const auto found = rows.find(number);
    if (found != rows.end())
        return found->second;
    if (!create)
        return {};
    const std::string rowName = sheetElement("row");
    const auto next = rows.upper_bound(number);
    pugi::xml_node r = next == rows.end() ? sheetData.append_child(rowName.c_str())
                                          : sheetData.insert_child_before(rowName.c_str(), next->second);
    r.append_attribute("r") = number;
    rows.emplace(number, r);
    return r;
}

pugi::xml_node SpreadsheetLink::Impl::cell(CellRef ref, bool create)
{
    pugi::xml_node r = row(ref.row, create);
    if (!r)
        return {};
    const std::string cellName = sheetElement("c");
    for (pugi::xml_node c : r.children(cellName.c_str())) {
        const int column = ParseCell(c.attribute("r").value())->column;
        if (column == ref.column)
            return c;
        if (column > ref.column) {
            if (!create)
                return {};
            pugi::xml_node added = r.insert_child_before(cellName.c_str(), c);
            added.append_attribute("r") = CellName(ref).c_str();
            return added;
        }
    }
    if (!create)
        return {};
    // Cells come before a row's extension list.
    pugi::xml_node ext = r.child(sheetElement("extLst"));
    pugi::xml_node added =
        ext ? r.insert_child_before(cellName.c_str(), ext) : r.append_child(cellName.c_str());
    added.append_attribute("r") = CellName(ref).c_str();
    return added;
}

void SpreadsheetLink::Impl::dropRowIfBare(int number)
{
    const auto found = rows.find(number);
    if (found == rows.end())
        return;
    pugi::xml_node r = found->second;
    if (r.first_child())
        return;
    // A row that only names itself says nothing; one with a height or a
    // style stays.
    for (pugi::xml_attribute a : r.attributes())
        if (std::string_view(a.name()) != "r")
            return;
    sheetData.remove_child(r);
    rows.erase(found);
}

void SpreadsheetLink::Impl::removeCellsIn(const CellRange &range)
{
    const std::string cellName = sheetElement("c");
    std::vector<int> touched;
    for (auto it = rows.lower_bound(range.first.row); it != rows.end() && it->first <= range.last.row; ++it) {
        pugi::xml_node r = it->second;
        for (pugi::xml_node c = r.child(cellName.c_str()); c;) {
            pugi::xml_node next = c.next_sibling(cellName.c_str());
            const int column = ParseCell(c.attribute("r").value())->column;
            if (column >= range.first.column && column <= range.last.column)
                r.remove_child(c);
            c = next;
        }
        touched.push_back(it->first);
    }
    for (int number : touched)
        dropRowIfBare(number);
}

void SpreadsheetLink::Impl::removeMergesTouching(const CellRange &range)
{
    pugi::xml_node root = sheet.doc.document_element();
    pugi::xml_node merges = root.child(sheetElement("mergeCells"));
    if (!merges)
        return;
    for (pugi::xml_node m = merges.first_child(); m;) {
        pugi::xml_node next = m.next_sibling();
        const std::optional<CellRange> area = ParseRange(m.attribute("ref").value());
        if (m.type() == pugi::node_element && area && area->intersects(range))
            merges.remove_child(m);
        m = next;
    }
    // The schema wants at least one merged area in the list.
    int count = 0;
    for (pugi::xml_node m : merges.children(sheetElement("mergeCell"))) {
        (void)m;
        ++count;
    }
    if (count == 0)
        root.remove_child(merges);
    else if (pugi::xml_attribute a = merges.attribute("count"))
        a = count;
}

void SpreadsheetLink::Impl::setValueChildren(pugi::xml_node cell)
{
    for (const char *local : {"f", "v", "is"})
        while (pugi::xml_node child = cell.child(sheetElement(local)))
            cell.remove_child(child);
    cell.remove_attribute("t");
}

void SpreadsheetLink::Impl::updateDimension()
{
    pugi::xml_node root = sheet.doc.document_element();
    pugi::xml_node dimension = root.child(sheetElement("dimension"));
    if (!dimension)
        return;
    CellRange used{{kMaxRow, kMaxColumn}, {1, 1}};
    bool any = false;
    for (const auto &[number, r] : rows) {
        for (pugi::xml_node c : r.children(sheetElement("c"))) {
            const CellRef at = *ParseCell(c.attribute("r").value());
            used.first = {std::min(used.first.row, at.row), std::min(used.first.column, at.column)};
            used.last = {std::max(used.last.row, at.row), std::max(used.last.column, at.column)};
            any = true;
        }
    }
    dimension.attribute("ref").set_value(any ? RangeName(used).c_str() : "A1");
}

void SpreadsheetLink::Impl::dropCalculationChain()
{
    pugi::xml_node relsRoot = workbookRels.doc.document_element();
    for (pugi::xml_node rel = relsRoot.first_child(); rel;) {
        pugi::xml_node next = rel.next_sibling();
        if (EndsWith(rel.attribute("Type").value(), "/calcChain")) {
            const std::string part = ResolveTarget(FolderOf(workbook.name), rel.attribute("Target").value());
            std::erase_if(entries, [&](const ZipEntry &e) { return e.name == part; });
            pugi::xml_node typesRoot = contentTypes.doc.document_element();
            for (pugi::xml_node o = typesRoot.first_child(); o;) {
                pugi::xml_node nextType = o.next_sibling();
                if (std::string_view(o.attribute("PartName").value()) == "/" + part)
                    typesRoot.remove_child(o);
                o = nextType;
            }
            relsRoot.remove_child(rel);
        }
        rel = next;
    }
}

void SpreadsheetLink::Impl::askForRecalculation()
{
    pugi::xml_node root = workbook.doc.document_element();
    const std::string name = workbookElement("calcPr");
    pugi::xml_node calc = root.child(name.c_str());
    if (!calc)
        calc = InsertInOrder(root, name,
                             {"oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr", "smartTagTypes",
                              "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"});
    if (pugi::xml_attribute a = calc.attribute("fullCalcOnLoad"))
        a.set_value("1");
    else
        calc.append_attribute("fullCalcOnLoad") = "1";
}

std::string SpreadsheetLink::activeSheetName() const
{
    return m_impl->sheetName;
}

std::optional<CellRange> SpreadsheetLink::resolveName(std::string_view name, std::string &reason) const
{
    const Impl &impl = *m_impl;
    const pugi::xml_node names =
        impl.workbook.doc.document_element().child(impl.workbookElement("definedNames"));
    pugi::xml_node local;
    pugi::xml_node global;
    for (pugi::xml_node n : names.children(impl.workbookElement("definedName"))) {
        if (!EqualIgnoringAsciiCase(n.attribute("name").value(), name))
            continue;
        const pugi::xml_attribute scope = n.attribute("localSheetId");
        if (!scope && !global)
            global = n;
        else if (scope && scope.as_int(-1) == impl.activeIndex && !local)
            local = n;
    }
    const pugi::xml_node chosen = local ? local : global;
    const std::string quotedName = "\"" + std::string(name) + "\"";
    if (!chosen) {
        reason = "does not define the name " + quotedName + " on its active sheet \"" + impl.sheetName + "\"";
        return std::nullopt;
    }
    const std::string text = chosen.text().get();
    std::string sheet;
    std::string_view rangeText;
    std::optional<CellRange> range;
    if (SplitReference(text, sheet, rangeText))
        range = ParseRange(rangeText);
    if (!range) {
        reason = "defines the name " + quotedName + " as \"" + text + "\", which is not one block of cells";
        return std::nullopt;
    }
    if (!sheet.empty() && !EqualIgnoringAsciiCase(sheet, impl.sheetName)) {
        reason = "defines the name " + quotedName + " on the sheet \"" + sheet +
                 "\", not on its active sheet \"" + impl.sheetName + "\"";
        return std::nullopt;
    }
    return range;
}

void SpreadsheetLink::clear(const CellRange &range)
{
    m_impl->removeCellsIn(range);
    m_impl->removeMergesTouching(range);
}

void SpreadsheetLink::writeNumber(CellRef cell, double value)
{
    pugi::xml_node c = m_impl->cell(cell, true);
    m_impl->setValueChildren(c);
    const std::string v = m_impl->sheetElement("v");
    pugi::xml_node ext = c.child(m_impl->sheetElement("extLst"));
    pugi::xml_node node = ext ? c.insert_child_before(v.c_str(), ext) : c.append_child(v.c_str());
    node.text().set(units::FormatNumber(std::isfinite(value) ? value : 0.0).c_str());
}

void SpreadsheetLink::writeText(CellRef cell, std::string_view utf8)
{
    pugi::xml_node c = m_impl->cell(cell, true);
    m_impl->setValueChildren(c);
    c.append_attribute("t") = "inlineStr";
    const std::string is = m_impl->sheetElement("is");
    pugi::xml_node ext = c.child(m_impl->sheetElement("extLst"));
    pugi::xml_node inlineString = ext ? c.insert_child_before(is.c_str(), ext) : c.append_child(is.c_str());
    pugi::xml_node t = inlineString.append_child(m_impl->sheetElement("t"));
    t.append_attribute("xml:space") = "preserve";
    t.text().set(CellText(utf8).c_str());
}

void SpreadsheetLink::clearValue(CellRef cell)
{
    if (pugi::xml_node c = m_impl->cell(cell, false))
        m_impl->setValueChildren(c);
}

void SpreadsheetLink::copyBlock(const CellRange &source, CellRef destination)
{
    Impl &impl = *m_impl;
    const int dRow = destination.row - source.first.row;
    const int dColumn = destination.column - source.first.column;
    const CellRange target{destination, {source.last.row + dRow, source.last.column + dColumn}};
    impl.removeCellsIn(target);
    impl.removeMergesTouching(target);

    const std::string cellName = impl.sheetElement("c");
    const std::string fName = impl.sheetElement("f");
    for (int sourceRow = source.first.row; sourceRow <= source.last.row; ++sourceRow) {
        const pugi::xml_node from = impl.row(sourceRow, false);
        const int targetRow = sourceRow + dRow;
        // The target row takes the source row's own settings (height, style,
        // hidden, outline level), or the defaults when the source has none.
        pugi::xml_node to = impl.row(targetRow, false);
        if (to)
            for (pugi::xml_attribute a = to.first_attribute(); a;) {
                pugi::xml_attribute next = a.next_attribute();
                if (std::string_view(a.name()) != "r")
                    to.remove_attribute(a);
                a = next;
            }
        if (!from) {
            impl.dropRowIfBare(targetRow);
            continue;
        }
        for (pugi::xml_node c : from.children(cellName.c_str())) {
            const CellRef at = *ParseCell(c.attribute("r").value());
            if (at.column < source.first.column || at.column > source.last.column)
                continue;
            if (!to)
                to = impl.row(targetRow, true);
            // Cells stay in column order: the copy goes before the first
            // cell of the row to the right of it.
            pugi::xml_node next;
            for (pugi::xml_node existing : to.children(cellName.c_str())) {
                if (ParseCell(existing.attribute("r").value())->column > at.column + dColumn) {
                    next = existing;
                    break;
                }
            }
            pugi::xml_node copy = next ? to.insert_copy_before(c, next) : to.append_copy(c);
            copy.attribute("r").set_value(CellName({targetRow, at.column + dColumn}).c_str());
            if (pugi::xml_node f = copy.child(fName.c_str())) {
                f.text().set(ShiftFormula(f.text().get(), dRow, dColumn).c_str());
                if (pugi::xml_attribute ref = f.attribute("ref")) {
                    if (const std::optional<CellRange> area = ParseRange(ref.value()))
                        ref.set_value(RangeName({{area->first.row + dRow, area->first.column + dColumn},
                                                 {area->last.row + dRow, area->last.column + dColumn}})
                                          .c_str());
                }
                // The value kept with a formula is the one it had in the
                // template; the reader recalculates it.
                while (pugi::xml_node v = copy.child(impl.sheetElement("v")))
                    copy.remove_child(v);
                copy.remove_attribute("t");
            }
        }
        if (!to)
            to = impl.row(targetRow, true);
        for (pugi::xml_attribute a : from.attributes()) {
            const std::string_view attributeName = a.name();
            if (attributeName == "r")
                continue;
            if (pugi::xml_attribute existing = to.attribute(a.name()))
                existing.set_value(a.value());
            else
                to.append_attribute(a.name()) = a.value();
        }
        impl.dropRowIfBare(targetRow);
    }

    const pugi::xml_node root = impl.sheet.doc.document_element();
    if (pugi::xml_node merges = root.child(impl.sheetElement("mergeCells"))) {
        std::vector<CellRange> added;
        for (pugi::xml_node m : merges.children(impl.sheetElement("mergeCell"))) {
            const std::optional<CellRange> area = ParseRange(m.attribute("ref").value());
            if (area && source.contains(area->first) && source.contains(area->last))
                added.push_back({{area->first.row + dRow, area->first.column + dColumn},
                                 {area->last.row + dRow, area->last.column + dColumn}});
        }
        for (const CellRange &area : added)
            merges.append_child(impl.sheetElement("mergeCell")).append_attribute("ref") =
                RangeName(area).c_str();
        if (pugi::xml_attribute count = merges.attribute("count"))
            count = count.as_int() + static_cast<int>(added.size());
    }
}

void SpreadsheetLink::setPrintAreaLastRow(int lastRow)
{
    Impl &impl = *m_impl;
    const pugi::xml_node names =
        impl.workbook.doc.document_element().child(impl.workbookElement("definedNames"));
    for (pugi::xml_node n : names.children(impl.workbookElement("definedName"))) {
        if (std::string_view(n.attribute("name").value()) != "_xlnm.Print_Area" ||
            n.attribute("localSheetId").as_int(-1) != impl.activeIndex)
            continue;
        std::string sheet;
        std::string_view rangeText;
        const std::string text = n.text().get();
        if (!SplitReference(text, sheet, rangeText))
            return;
        std::optional<CellRange> area = ParseRange(rangeText);
        if (!area)
            return;
        area->last.row = std::max(area->first.row, lastRow);
        n.text().set(
            (QuotedSheetName(sheet.empty() ? impl.sheetName : sheet) + "!" + AnchoredRange(*area)).c_str());
        return;
    }
}

void SpreadsheetLink::select(CellRef cell)
{
    Impl &impl = *m_impl;
    const pugi::xml_node views = impl.sheet.doc.document_element().child(impl.sheetElement("sheetViews"));
    const std::string name = CellName(cell);
    for (pugi::xml_node view : views.children(impl.sheetElement("sheetView"))) {
        for (pugi::xml_node selection : view.children(impl.sheetElement("selection"))) {
            for (const char *attribute : {"activeCell", "sqref"}) {
                if (pugi::xml_attribute a = selection.attribute(attribute))
                    a.set_value(name.c_str());
                else
                    selection.append_attribute(attribute) = name.c_str();
            }
            selection.remove_attribute("activeCellId");
        }
    }
}

std::optional<std::string> SpreadsheetLink::save(std::string &reason)
{
    Impl &impl = *m_impl;
    impl.updateDimension();
    impl.dropCalculationChain();
    impl.askForRecalculation();

    std::vector<ZipEntry> entries = impl.entries;
    for (const XmlPart *part : {&impl.contentTypes, &impl.workbook, &impl.workbookRels, &impl.sheet}) {
        // The declaration, when there is one, must name the encoding the
        // part is now written in.
        pugi::xml_node first = part->doc.first_child();
        if (first.type() == pugi::node_declaration && first.attribute("encoding"))
            first.attribute("encoding").set_value("UTF-8");
        std::ostringstream out;
        part->doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
        for (ZipEntry &e : entries)
            if (e.name == part->name)
                e.bytes = out.str();
    }
    return WriteZipArchive(entries, reason);
}

}  // namespace corvane::exporting
