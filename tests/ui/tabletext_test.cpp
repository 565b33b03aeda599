// A table as text for a spreadsheet, the one rule of every window's "Copy"
// and "Save": tab-separated text has no quoting, CSV quotes what a reader
// would otherwise misread. A field that starts or ends with a space is
// quoted in CSV (the sizing and profile windows once wrote it bare, the
// comparison quoted it): bare, a record of spaces alone reads as no record
// at all, and readers that trim their cells lose the spaces.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ui/tabletext.h"
#include "units/csvtext.h"

namespace corvane::ui {
namespace {

TEST(TableTextTest, OneFieldInEachForm)
{
    struct Case {
        const char *text;
        const char *csv;
        const char *tabs;
    };
    // clang-format off
    const Case cases[] = {
        {"Slug",            "Slug",                  "Slug"},
        {"",                "",                      ""},
        {"Air-water, 3 in", "\"Air-water, 3 in\"",   "Air-water, 3 in"},
        {"say \"hi\"",      "\"say \"\"hi\"\"\"",    "say \"hi\""},
        {"two\nlines",      "\"two\nlines\"",        "two lines"},
        {"tab\there\r",     "\"tab\there\r\"",       "tab here "},
        {" leading",        "\" leading\"",          " leading"},
        {"trailing ",       "\"trailing \"",         "trailing "},
        {"  ",              "\"  \"",                "  "},
        {"in between",      "in between",            "in between"},
        {"\u00f1, \u20ac",  "\"\u00f1, \u20ac\"",    "\u00f1, \u20ac"},
    };
    // clang-format on
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TextField(text, TextForm::Csv), QString::fromUtf8(c.csv)) << c.text;
        EXPECT_EQ(TextField(text, TextForm::TabSeparated), QString::fromUtf8(c.tabs)) << c.text;
        // The windows write what corvane-calc and the comparison write.
        std::string csv;
        units::AppendCsvField(csv, c.text);
        EXPECT_EQ(TextField(text, TextForm::Csv).toStdString(), csv) << c.text;
    }
    EXPECT_EQ(TextSeparator(TextForm::Csv), QLatin1Char(','));
    EXPECT_EQ(TextSeparator(TextForm::TabSeparated), QLatin1Char('\t'));
}

// A record of spaces alone, as a window writes it, reads back as that
// record: written bare it would be a blank line, which readers skip.
TEST(TableTextTest, ARecordOfSpacesReadsBack)
{
    std::istringstream in((TextField(QStringLiteral("  "), TextForm::Csv) + QLatin1Char('\n')).toStdString());
    units::CsvReader reader(in);
    ASSERT_EQ(reader.next(), units::CsvReader::Status::Record);
    ASSERT_EQ(reader.fields().size(), 1u);
    EXPECT_EQ(reader.fields()[0], "  ");
}

}  // namespace
}  // namespace corvane::ui
