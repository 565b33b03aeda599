// The route table: a route typed wrong names the table's row and why and
// keeps the text; spreadsheet text pasted fills the rows; a new unit shows
// the same points converted, and texts that are no number stay as typed.

#include "profile/routetablemodel.h"

#include <gtest/gtest.h>

namespace corvane::profile {
namespace {

void Type(RouteTableModel &model, int row, int column, const QString &text)
{
    ASSERT_TRUE(model.setData(model.index(row, column), text, Qt::EditRole));
}

QString Shown(const RouteTableModel &model, int row, int column)
{
    return model.index(row, column).data(Qt::DisplayRole).toString();
}

struct WrongRoute {
    const char *what;
    std::vector<std::array<const char *, 2>> rows;  // distance, elevation as typed, in m
    std::size_t row;                                // the row named, from 1; 0 for none
    const char *reason;                             // a part of the reason
};

class RouteTableWrong : public ::testing::TestWithParam<WrongRoute> {};

TEST_P(RouteTableWrong, NamesTheRowAndKeepsTheText)
{
    const WrongRoute &c = GetParam();
    RouteTableModel model;
    model.addRows(0, int(c.rows.size()));
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        for (int col = 0; col < 2; ++col)
            Type(model, int(r), col, QString::fromUtf8(c.rows[r][std::size_t(col)]));
    const TableRoute route = model.route();
    ASSERT_TRUE(route.problem);
    EXPECT_EQ(route.problem->point, c.row);
    EXPECT_NE(route.problem->reason.find(c.reason), std::string::npos) << route.problem->reason;
    EXPECT_TRUE(route.points.empty());
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        for (int col = 0; col < 2; ++col)
            EXPECT_EQ(Shown(model, int(r), col), QString::fromUtf8(c.rows[r][std::size_t(col)]).trimmed());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RouteTableWrong, ::testing::Values(
    WrongRoute{"decimal comma",      {{"0", "0"}, {"500", "12,5"}},               2, "\"12,5\" is not a number (use a point: 12.5)"},
    WrongRoute{"word",               {{"0", "0"}, {"abc", "1"}},                  2, "the distance \"abc\" is not a number"},
    WrongRoute{"half a row",         {{"0", "0"}, {"500", ""}, {"900", "1"}},     2, "the elevation is empty"},
    WrongRoute{"not increasing",     {{"0", "0"}, {"800", "0"}, {"500", "0"}},    3, "must be beyond the previous point's 800 m"},
    WrongRoute{"blank rows counted", {{"0", "0"}, {"", ""}, {"100", "0"}, {"50", "0"}}, 4, "must be beyond"},
    WrongRoute{"too steep",          {{"0", "0"}, {"10", "11"}},                  2, "rises 11 m over only 10 m"},
    WrongRoute{"first not at 0",     {{"5", "0"}, {"10", "0"}},                   1, "the first point must be at distance 0 m"},
    WrongRoute{"one point",          {{"0", "0"}, {"", ""}},                      0, "at least two points"}
), [](const auto &info) {
    std::string name = info.param.what;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});
// clang-format on

TEST(RouteTable, PastedSpreadsheetRowsFillTheTableBelowTheCell)
{
    RouteTableModel model;
    model.setUnits(QStringLiteral("km"), QStringLiteral("ft"));
    model.setRoute({{0, 0}});
    // A header, Windows line ends, a third column left out, a trailing line break.
    const int filled =
        model.paste(QStringLiteral("Distance\tElevation\r\n0.5\t100\tnote\r\n1.25\t-20\r\n"), 1, 0);
    EXPECT_EQ(filled, 2);
    ASSERT_EQ(model.rowCount(), 3);
    const TableRoute route = model.route();
    ASSERT_FALSE(route.problem) << route.problem->reason;
    ASSERT_EQ(route.points.size(), 3u);
    EXPECT_DOUBLE_EQ(route.points[1].distance, 500.0);
    EXPECT_DOUBLE_EQ(route.points[1].elevation, 100 * 0.3048);
    EXPECT_DOUBLE_EQ(route.points[2].distance, 1250.0);
    EXPECT_DOUBLE_EQ(route.points[2].elevation, -20 * 0.3048);
    EXPECT_EQ(Shown(model, 1, 0), QStringLiteral("0.5"));

    // One column pasted into the elevation column replaces only that column.
    model.paste(QStringLiteral("7\n8\n"), 1, RouteTableModel::Elevation);
    EXPECT_EQ(Shown(model, 1, 0), QStringLiteral("0.5"));
    EXPECT_EQ(Shown(model, 2, 1), QStringLiteral("8"));

    // A formula or any other text stays text, and is named as no number.
    model.paste(QStringLiteral("=1+1\t0\n"), 2, 0);
    EXPECT_EQ(Shown(model, 2, 0), QStringLiteral("=1+1"));
    ASSERT_TRUE(model.route().problem);
    EXPECT_EQ(model.route().problem->point, 3u);
}

TEST(RouteTable, ANewUnitShowsTheSamePointsAndKeepsTextsThatAreNoNumber)
{
    RouteTableModel model;
    model.addRows(0, 3);
    Type(model, 0, 0, QStringLiteral("0"));
    Type(model, 0, 1, QStringLiteral("10"));
    Type(model, 1, 0, QStringLiteral("1500"));
    Type(model, 1, 1, QStringLiteral("25.5"));
    Type(model, 2, 0, QStringLiteral("2x"));
    model.setUnits(QStringLiteral("km"), QStringLiteral("m"));
    EXPECT_EQ(Shown(model, 1, 0), QStringLiteral("1.5"));
    EXPECT_EQ(Shown(model, 1, 1), QStringLiteral("25.5"));
    EXPECT_EQ(Shown(model, 2, 0), QStringLiteral("2x"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Distance (km)"));
    model.removeRowList({2, 7});
    const TableRoute route = model.route();
    ASSERT_FALSE(route.problem) << route.problem->reason;
    EXPECT_EQ(route.points[1].distance, 1500.0);
    EXPECT_EQ(route.points[1].elevation, 25.5);
    // Typed in the new unit.
    Type(model, 1, 0, QStringLiteral("2"));
    EXPECT_EQ(model.route().points[1].distance, 2000.0);
}

}  // namespace
}  // namespace corvane::profile
