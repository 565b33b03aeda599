#include "units/csvtext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace corvane::units {
namespace {

using Records = std::vector<std::vector<std::string>>;

struct ReadOutcome {
    Records records;
    CsvReader::Status last = CsvReader::Status::End;
    long lastLine = 0;  // lineNumber() after the last next()
};

ReadOutcome ReadAll(const std::string &text)
{
    std::istringstream in(text);
    CsvReader reader(in);
    ReadOutcome outcome;
    for (;;) {
        outcome.last = reader.next();
        outcome.lastLine = reader.lineNumber();
        if (outcome.last != CsvReader::Status::Record)
            return outcome;
        outcome.records.emplace_back(reader.fields().begin(), reader.fields().end());
    }
}

struct ReadCase {
    const char *label;
    std::string text;
    Records records;
    CsvReader::Status last = CsvReader::Status::End;
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.label;
}

class CsvReaderCases : public testing::TestWithParam<ReadCase> {};

TEST_P(CsvReaderCases, ReadsTheRecords)
{
    const ReadCase &c = GetParam();
    const ReadOutcome outcome = ReadAll(c.text);
    EXPECT_EQ(outcome.records, c.records);
    EXPECT_EQ(outcome.last, c.last);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, CsvReaderCases, testing::Values(
    ReadCase{"plain",                 "a,b,c\n1,2,3\n",            {{"a", "b", "c"}, {"1", "2", "3"}}},
    ReadCase{"no final line break",   "a,b",                       {{"a", "b"}}},
    ReadCase{"CRLF",                  "a,b\r\n1,2\r\n",            {{"a", "b"}, {"1", "2"}}},
    ReadCase{"empty fields",          ",a,,\n",                    {{"", "a", "", ""}}},
    ReadCase{"spaces kept",           " a , b\n",                  {{" a ", " b"}}},
    ReadCase{"quoted comma",          "\"a,b\",c\n",               {{"a,b", "c"}}},
    ReadCase{"doubled quote",         "\"say \"\"hi\"\"\",x\n",    {{"say \"hi\"", "x"}}},
    ReadCase{"empty quoted",          "\"\",x\n",                  {{"", "x"}}},
    ReadCase{"spaces before a quote", "  \"a\",b\n",               {{"a", "b"}}},
    ReadCase{"text after the quote",  "\"a\"b\"c,d\n",             {{"ab\"c", "d"}}},
    ReadCase{"quote inside plain",    "a\"b,c\n",                  {{"a\"b", "c"}}},
    ReadCase{"line break in quotes",  "\"two\nlines\",x\ny,z\n",   {{"two\nlines", "x"}, {"y", "z"}}},
    ReadCase{"CRLF in quotes",        "\"two\r\nlines\",x\r\n",    {{"two\nlines", "x"}}},
    ReadCase{"blank line in quotes",  "\"a\n\nb\"\n",              {{"a\n\nb"}}},
    ReadCase{"blank lines skipped",   "\n  \n\t\na\n\r\nb\n",      {{"a"}, {"b"}}},
    ReadCase{"byte-order mark",       "\xef\xbb\xbf" "name,x\n1,2\n", {{"name", "x"}, {"1", "2"}}},
    ReadCase{"only the first BOM",    "a\n\xef\xbb\xbf" "b\n",     {{"a"}, {"\xef\xbb\xbf" "b"}}},
    ReadCase{"BOM before a quote",    "\xef\xbb\xbf\"n\",x\n",     {{"n", "x"}}},
    ReadCase{"empty input",           "",                          {}},
    ReadCase{"unterminated quote",    "a\n\"b,c\nd\n",             {{"a"}}, CsvReader::Status::UnterminatedQuote}));
// clang-format on

TEST(CsvReaderTest, LineNumbersCountPhysicalLinesAndNameWhereARecordStarts)
{
    std::istringstream in("h\n\n\"a\nb\"\nc\n\"open\nx\n");
    CsvReader reader(in);
    ASSERT_EQ(reader.next(), CsvReader::Status::Record);
    EXPECT_EQ(reader.lineNumber(), 1);
    ASSERT_EQ(reader.next(), CsvReader::Status::Record);
    EXPECT_EQ(reader.lineNumber(), 3);
    ASSERT_EQ(reader.next(), CsvReader::Status::Record);
    EXPECT_EQ(reader.lineNumber(), 5);
    EXPECT_EQ(reader.next(), CsvReader::Status::UnterminatedQuote);
    EXPECT_EQ(reader.lineNumber(), 6);
}

TEST(CsvFieldTest, QuotesOnlyWhatNeedsIt)
{
    const struct {
        const char *text;
        const char *csv;
    } cases[] = {
        {"Slug", "Slug"},
        {"", ""},
        {"Air-water, 3 in", "\"Air-water, 3 in\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {" padded ", "\" padded \""},
        {"in between", "in between"},
    };
    for (const auto &c : cases) {
        std::string out;
        AppendCsvField(out, c.text);
        EXPECT_EQ(out, c.csv);
    }
}

// What AppendCsvField writes, CsvReader reads back as the same fields.
TEST(CsvFieldTest, WrittenFieldsReadBackUnchanged)
{
    const std::vector<std::string> fields = {"plain",   "",           " lead", "trail ",    "a,b", "\"",
                                             "\"\"x\"", "two\nlines", "=1+2",  "ñ, \u20ac", ",",   "  "};
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        AppendCsvField(text, fields[i]);
        text += i + 1 < fields.size() ? ',' : '\n';
    }
    const ReadOutcome outcome = ReadAll(text);
    ASSERT_EQ(outcome.records.size(), 1u) << text;
    EXPECT_EQ(outcome.records[0], fields);
}

}  // namespace
}  // namespace corvane::units
