#include "export/cellref.h"

#include <cctype>

namespace corvane::exporting {

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Characters that make up one word of a formula: a reference, a number, a
// function, sheet or defined name. Bytes of multi-byte UTF-8 characters count
// as word characters, so a name spelt with accents stays one word.
bool IsWordChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '$' || c == '\\' ||
           (static_cast<unsigned char>(c) & 0x80);
}

// One part of a reference: a column ("$B"), a row ("7") or both ("B$7").
struct RefPart {
    bool columnAnchored = false;
    int column = 0;  // 0 when the part has no column
    bool rowAnchored = false;
    int row = 0;  // 0 when the part has no row
};

// Reads `$?LETTERS` then `$?DIGITS` from the whole of `text`; either may be
// missing, not both. Nothing for any other text or a place off the sheet.
std::optional<RefPart> ParsePart(std::string_view text)
{
    RefPart part;
    std::size_t i = 0;
    bool anchor = i < text.size() && text[i] == '$';
    if (anchor)
        ++i;
    std::size_t letters = 0;
    long column = 0;
    while (i < text.size() && IsLetter(text[i]) && letters < 4) {
        column = column * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
        ++i;
        ++letters;
    }
    if (letters > 3)
        return std::nullopt;
    if (letters > 0) {
        if (column > kMaxColumn)
            return std::nullopt;
        part.column = static_cast<int>(column);
        part.columnAnchored = anchor;
        anchor = i < text.size() && text[i] == '$';
        if (anchor)
            ++i;
    }
    std::size_t digits = 0;
    long row = 0;
    while (i < text.size() && IsDigit(text[i]) && digits < 8) {
        row = row * 10 + (text[i] - '0');
        ++i;
        ++digits;
    }
    if (i != text.size() || (letters == 0 && digits == 0))
        return std::nullopt;
    if (digits > 0) {
        if (row < 1 || row > kMaxRow)
            return std::nullopt;
        part.row = static_cast<int>(row);
        part.rowAnchored = anchor;
    } else if (anchor) {
        return std::nullopt;  // a trailing "$" with no row
    }
    return part;
}

// Moves the relative coordinates of a part; false when it leaves the sheet.
bool Move(RefPart &part, int rows, int columns)
{
    if (part.column != 0 && !part.columnAnchored) {
        part.column += columns;
        if (part.column < 1 || part.column > kMaxColumn)
            return false;
    }
    if (part.row != 0 && !part.rowAnchored) {
        part.row += rows;
        if (part.row < 1 || part.row > kMaxRow)
            return false;
    }
    return true;
}

std::string PartText(const RefPart &part)
{
    std::string text;
    if (part.column != 0) {
        if (part.columnAnchored)
            text += '$';
        text += ColumnName(part.column);
    }
    if (part.row != 0) {
        if (part.rowAnchored)
            text += '$';
        text += std::to_string(part.row);
    }
    return text;
}

enum class PartKind { Cell, Column, Row };

PartKind KindOf(const RefPart &part)
{
    if (part.column != 0 && part.row != 0)
        return PartKind::Cell;
    return part.column != 0 ? PartKind::Column : PartKind::Row;
}

std::size_t WordEnd(std::string_view text, std::size_t from)
{
    while (from < text.size() && IsWordChar(text[from]))
        ++from;
    return from;
}

// Copies a quoted run (string literal or quoted sheet name) starting at
// `from`, where `quote` doubled stands for itself; returns the index after it.
std::size_t CopyQuoted(std::string_view text, std::size_t from, char quote, std::string &out)
{
    std::size_t i = from + 1;
    while (i < text.size()) {
        if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        ++i;
    }
    out.append(text.substr(from, i - from));
    return i;
}

// Copies a bracketed run ("[1]", "Table1[[#This Row],[Flow]]") with nesting.
std::size_t CopyBracketed(std::string_view text, std::size_t from, std::string &out)
{
    int depth = 0;
    std::size_t i = from;
    while (i < text.size()) {
        if (text[i] == '[')
            ++depth;
        else if (text[i] == ']' && --depth == 0) {
            ++i;
            break;
        }
        ++i;
    }
    out.append(text.substr(from, i - from));
    return i;
}

}  // namespace

std::string ColumnName(int column)
{
    std::string name;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        name.insert(name.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

std::string CellName(CellRef cell)
{
    return ColumnName(cell.column) + std::to_string(cell.row);
}

std::string RangeName(const CellRange &range)
{
    if (range.first == range.last)
        return CellName(range.first);
    return CellName(range.first) + ":" + CellName(range.last);
}

std::optional<CellRef> ParseCell(std::string_view text)
{
    const std::optional<RefPart> part = ParsePart(text);
    if (!part || KindOf(*part) != PartKind::Cell)
        return std::nullopt;
    return CellRef{part->row, part->column};
}

std::optional<CellRange> ParseRange(std::string_view text)
{
    const std::size_t colon = text.find(':');
    const std::optional<CellRef> a = ParseCell(text.substr(0, colon));
    if (!a)
        return std::nullopt;
    if (colon == std::string_view::npos)
        return CellRange{*a, *a};
    const std::optional<CellRef> b = ParseCell(text.substr(colon + 1));
    if (!b)
        return std::nullopt;
    return CellRange{{std::min(a->row, b->row), std::min(a->column, b->column)},
                     {std::max(a->row, b->row), std::max(a->column, b->column)}};
}

std::string ShiftFormula(std::string_view formula, int rows, int columns)
{
    std::string out;
    out.reserve(formula.size() + 8);
    std::size_t i = 0;
    while (i < formula.size()) {
        const char c = formula[i];
        if (c == '"') {
            i = CopyQuoted(formula, i, '"', out);
            continue;
        }
        if (c == '\'') {
            i = CopyQuoted(formula, i, '\'', out);
            continue;
        }
        if (c == '[') {
            i = CopyBracketed(formula, i, out);
            continue;
        }
        if (!IsWordChar(c)) {
            out += c;
            ++i;
            continue;
        }

        const std::size_t end = WordEnd(formula, i);
        const std::string_view word = formula.substr(i, end - i);
        const char next = end < formula.size() ? formula[end] : '\0';
        std::optional<RefPart> first;
        if (next != '(' && next != '!')
            first = ParsePart(word);
        if (!first) {
            out.append(word);  // a function, sheet name, defined name or number
            i = end;
            continue;
        }

        // A range "A1:B2", "B:D" or "3:5" moves as one: if either end leaves
        // the sheet, the whole reference becomes #REF!.
        std::optional<RefPart> second;
        std::size_t after = end;
        if (next == ':') {
            const std::size_t secondEnd = WordEnd(formula, end + 1);
            second = ParsePart(formula.substr(end + 1, secondEnd - end - 1));
            if (second && KindOf(*second) == KindOf(*first))
                after = secondEnd;
            else
                second.reset();
        }
        // A lone column ("B") or row ("3") is a name or a number, not a reference.
        if (!second && KindOf(*first) != PartKind::Cell) {
            out.append(word);
            i = end;
            continue;
        }
        const bool moved = Move(*first, rows, columns) && (!second || Move(*second, rows, columns));
        if (!moved)
            out += "#REF!";
        else if (second)
            out += PartText(*first) + ":" + PartText(*second);
        else
            out += PartText(*first);
        i = after;
    }
    return out;
}

}  // namespace corvane::exporting
