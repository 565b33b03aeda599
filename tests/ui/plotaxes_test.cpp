// The ticks of the tool windows' linear axes: round steps (1, 2 or 5 times
// a power of ten) that cover the range, and nothing for a range that cannot
// be drawn.

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "ui/plotaxes.h"

namespace corvane::ui {
namespace {

TEST(NiceTicksTest, RoundStepsCoverTheRange)
{
    struct Case {
        double low, high;
        int count;
        std::vector<double> ticks;
    };
    // clang-format off
    const Case cases[] = {
        {0,    10,   5, {0, 2, 4, 6, 8, 10}},
        {0,    1.02, 6, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        {-3,   3,    3, {-2, 0, 2}},
        {12,   97,   7, {20, 40, 60, 80}},
        {0.5,  2.5,  4, {0.5, 1, 1.5, 2, 2.5}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " in " << c.count);
        const std::vector<double> ticks = NiceTicks(c.low, c.high, c.count);
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (std::size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12);
    }
}

TEST(NiceTicksTest, NoTicksForARangeThatCannotBeDrawn)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(NiceTicks(1, 1, 5).empty());
    EXPECT_TRUE(NiceTicks(2, 1, 5).empty());
    EXPECT_TRUE(NiceTicks(0, inf, 5).empty());
    EXPECT_TRUE(NiceTicks(std::nan(""), 1, 5).empty());
    EXPECT_TRUE(NiceTicks(0, 1, 0).empty());
}

}  // namespace
}  // namespace corvane::ui
