#pragma once
// The spreadsheet operations the line export asks for, done on a workbook
// file (.xlsx, Office Open XML) held in memory: resolve defined names, clear
// a range, write numbers and texts, copy a block of cells as a paste would,
// and give the bytes of the changed workbook. Every operation acts on the
// workbook's active sheet; the other sheets and every part the operations do
// not touch (styles, shared strings, drawings, printer settings) are written
// back byte for byte.
//
// Failures are values: an operation that can fail returns false or nothing
// and puts into `reason` a phrase that reads after the file's name, such as
// "does not define the name \"TABLA\"".

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "export/cellref.h"

namespace corvane::exporting {

class SpreadsheetLink {
public:
    SpreadsheetLink();
    ~SpreadsheetLink();
    SpreadsheetLink(const SpreadsheetLink &) = delete;
    SpreadsheetLink &operator=(const SpreadsheetLink &) = delete;

    // Reads the workbook in `bytes`. Refuses, without keeping anything, a file
    // that is not a zip archive, lacks the workbook or its active worksheet,
    // holds a part that is not well-formed XML, or a sheet whose cell
    // addresses it cannot read. Shared formulas of the active sheet are
    // written out cell by cell, so every cell can be cleared or copied alone.
    [[nodiscard]] bool load(std::string_view bytes, std::string &reason);

    // The name of the active sheet ("Lines"); empty before load.
    std::string activeSheetName() const;

    // The cells a defined name stands for on the active sheet. A name scoped
    // to the active sheet wins over a workbook-wide one of the same name;
    // names compare with ASCII letters in either case, as spreadsheets do.
    // Nothing when the name is not defined, or refers to something other
    // than one rectangle of cells of the active sheet.
    [[nodiscard]] std::optional<CellRange> resolveName(std::string_view name, std::string &reason) const;

    // Empties `range`: values, formulas and cell styles go, and every merged
    // area that reaches into the range is split. Row heights stay.
    void clear(const CellRange &range);

    // A number as a number. `value` must be finite. The cell keeps its style.
    void writeNumber(CellRef cell, double value);

    // UTF-8 text as text, never as a formula, whatever it starts with.
    // Characters that XML cannot carry are escaped the spreadsheet way
    // ("_x0001_"); bytes that are not UTF-8 become U+FFFD. The cell keeps
    // its style.
    void writeText(CellRef cell, std::string_view utf8);

    // Empties the value of one cell and keeps its style.
    void clearValue(CellRef cell);

    // Pastes a copy of `source` with its top-left cell at `destination`:
    // every cell of the destination rectangle is replaced by its source cell
    // (empty source cells empty it), with values, styles and formulas, whose
    // relative references move as the block moves; the merged areas inside
    // the source and the heights of its rows come along. The destination
    // must not overlap the source.
    void copyBlock(const CellRange &source, CellRef destination);

    // When the active sheet has a print area of one rectangle, its last row
    // becomes `lastRow` (never above its first row). Without one, nothing.
    void setPrintAreaLastRow(int lastRow);

    // Makes `cell` the active cell of the active sheet.
    void select(CellRef cell);

    // The bytes of the workbook as it stands: the changed parts re-written,
    // every other part as it was read. The calculation chain, which lists
    // the formula cells of the file read, is dropped and the workbook asks
    // for a full recalculation when opened, so copied formulas show values.
    [[nodiscard]] std::optional<std::string> save(std::string &reason);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace corvane::exporting
