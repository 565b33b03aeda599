// Numbers as the tool windows show them (four significant digits) and as
// they copy and save them (the shortest text that reads back the same).

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ui/shownnumber.h"

namespace corvane::ui {
namespace {

TEST(ShownNumberTest, FourSignificantDigitsFixedPoint)
{
    struct Case {
        double value;
        const char *shown;
    };
    // clang-format off
    const Case cases[] = {
        {0.0779,   "0.07790"},
        {12.3456,  "12.35"},
        {1234.6,   "1235"},
        {-5.5,     "-5.500"},
        {0,        "0"},
        {1e-12,    "0.000000000"},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(ShownNumber(c.value), QString::fromLatin1(c.shown)) << c.value;
    EXPECT_TRUE(ShownNumber(std::numeric_limits<double>::infinity()).isEmpty());
    EXPECT_TRUE(ShownNumber(std::nan("")).isEmpty());
}

TEST(FullNumberTest, ReadsBackToTheSameDouble)
{
    for (const double v : {0.1, 1.0 / 3.0, 123456.789, -2.5e-7, 0.8999999999999999})
        EXPECT_EQ(FullNumber(v).toDouble(), v) << FullNumber(v).toStdString();
    EXPECT_EQ(FullNumber(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(FullNumber(1500), QStringLiteral("1500"));
}

}  // namespace
}  // namespace corvane::ui
