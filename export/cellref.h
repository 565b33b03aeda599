#pragma once
// Cell addresses of a worksheet in the A1 notation of spreadsheet files:
// columns "A".."XFD" (1..16384), rows 1..1048576. Rows and columns count
// from 1, as the addresses do.

#include <optional>
#include <string>
#include <string_view>

namespace corvane::exporting {

inline constexpr int kMaxColumn = 16384;  // "XFD"
inline constexpr int kMaxRow = 1048576;

struct CellRef {
    int row = 1;
    int column = 1;
    friend bool operator==(const CellRef &, const CellRef &) = default;
};

// A rectangle of cells, `first` its top-left and `last` its bottom-right corner.
struct CellRange {
    CellRef first;
    CellRef last;

    int rows() const { return last.row - first.row + 1; }
    int columns() const { return last.column - first.column + 1; }
    bool contains(CellRef cell) const
    {
        return cell.row >= first.row && cell.row <= last.row && cell.column >= first.column &&
               cell.column <= last.column;
    }
    bool intersects(const CellRange &other) const
    {
        return first.row <= other.last.row && other.first.row <= last.row &&
               first.column <= other.last.column && other.first.column <= last.column;
    }
    friend bool operator==(const CellRange &, const CellRange &) = default;
};

// "A" for 1, "Z" for 26, "AA" for 27; column must be 1..kMaxColumn.
std::string ColumnName(int column);

// "B7" for row 7, column 2.
std::string CellName(CellRef cell);

// "A4:M19"; a single cell as "A4".
std::string RangeName(const CellRange &range);

// "B7", "$B$7", "b7": a single cell, "$" anchors allowed and ignored. Nothing
// for any other text, or a cell outside the sheet.
std::optional<CellRef> ParseCell(std::string_view text);

// "A4:M2000", "$A$4:$M$2000", or a single cell as a one-cell range; the
// corners may be given in either order. Nothing for any other text.
std::optional<CellRange> ParseRange(std::string_view text);

// The formula text `formula` (without its leading "=") as it reads after the
// cell that holds it is copied `rows` down and `columns` right (negative for
// up and left), the way a spreadsheet pastes it: every relative row or column
// of a cell reference moves, "$"-anchored ones stay; whole-row ("3:5") and
// whole-column ("B:D") references move the same way. A reference moved off
// the sheet becomes "#REF!". Text in double quotes, sheet names, function
// names and defined names are left as they are.
std::string ShiftFormula(std::string_view formula, int rows, int columns);

}  // namespace corvane::exporting
