#pragma once
// CSV as spreadsheets read and write it (RFC 4180): the one reader of CSV
// input (corvane-calc's cases, route files) and the one quoting of CSV output,
// which every table the program writes as text (CSV or tab-separated, the
// windows' and corvane-calc's) follows.

#include <istream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane::units {

// Reads records from a stream, one `next()` at a time.
//
// Fields are separated by commas. A field whose first character other than
// spaces is '"' is quoted: the spaces before the quote are dropped, a doubled
// quote inside stands for one quote, and commas and line breaks inside are
// part of the field, so one record may span several lines. Text after the
// closing quote, up to the next comma, is kept as it stands. Any other field
// is taken exactly as written, spaces included.
//
// A line ends at LF; a CR before it is dropped (also inside a quoted field,
// where the line break is then kept as LF). A UTF-8 byte-order mark at the
// very start of the stream, as spreadsheets write "CSV UTF-8", is dropped.
// Lines that hold nothing but spaces and tabs outside a quoted field are
// skipped.
class CsvReader {
public:
    enum class Status {
        Record,             // fields() holds the next record
        End,                // no more records
        UnterminatedQuote,  // a quoted field was still open at the end of the input
        ReadError,          // the stream failed
    };

    explicit CsvReader(std::istream &in) : m_in(in) {}

    Status next();

    // The fields of the last record; valid until the next call of next().
    const std::vector<std::string_view> &fields() const { return m_fields; }
    // The line, counted from 1, on which the last record starts (also the
    // unterminated one).
    long lineNumber() const { return m_recordLine; }

private:
    bool readLine();

    std::istream &m_in;
    std::string m_line;
    std::string m_text;                                         // the unquoted fields, one after the other
    std::vector<std::pair<std::size_t, std::size_t>> m_bounds;  // start and length of each in m_text
    std::vector<std::string_view> m_fields;
    long m_lineNumber = 0;
    long m_recordLine = 0;
};

// Appends `text` as one CSV field: as it stands when it holds no comma,
// quote, CR or LF and does not start or end with a space, else in quotes
// with every quote doubled.
void AppendCsvField(std::string &out, std::string_view text);

// How a table is written as text for a spreadsheet: CSV for files, or
// tab-separated as spreadsheets paste it from the clipboard.
enum class TextForm {
    TabSeparated,  // tabs, no quoting: tabs and line breaks in a text become spaces
    Csv,           // commas, each field as AppendCsvField writes it
};

// Appends `text` as one field of `form`: for CSV by AppendCsvField, for
// tab-separated text as it stands with every tab, CR and LF made a space.
// The one rule of every table the program writes as text.
void AppendTextField(std::string &out, std::string_view text, TextForm form);

// The field separator of `form`: ',' or '\t'.
char FieldSeparator(TextForm form);

// A field read without the spaces and tabs around it, as the readers of
// cases, routes and measured points take their names and numbers.
std::string_view TrimCellSpaces(std::string_view text);

}  // namespace corvane::units
