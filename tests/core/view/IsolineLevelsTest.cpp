#include "core/view/IsolineLevels.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

struct LevelCase
{
    float maximum;
    bool luminance;
    std::vector<float> levels;
};

TEST(IsolineLevels, FollowTheBandOfTheMaximumAndShrinkTheStepBelowEachBound)
{
    const LevelCase cases[] = {
        {10, false, {10, 8, 6, 4, 2}},
        {37, false, {35, 30, 25, 20, 15, 10, 8, 6, 4, 2}},
        {11, false, {10, 8, 6, 4, 2}},
        {60, false, {60, 50, 45, 40, 35, 30, 25, 20, 15, 10, 8, 6, 4, 2}},
        {1.5f, false, {}},
        // Fifteen levels at most, the rest is cut.
        {5000, false, {5000, 4000, 3000, 2000, 1000, 900, 800, 700, 600, 500, 450, 400, 350, 300, 250}},
        {1, true, {1, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f}},
        {2.3f, true, {2, 1, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f}},
        {0.35f, true, {0.3f, 0.2f, 0.1f}},
        {0.3f, true, {0.3f, 0.2f, 0.1f}},
        {37, true, {35, 30, 25, 20, 15, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const LevelCase& c : cases) {
        EXPECT_EQ(isolineLevels(c.maximum, c.luminance), c.levels)
            << c.maximum << (c.luminance ? " cd/m2" : " lx");
    }
}

// The levels drawn show the range: the largest round step that gives five levels
// inside it.
TEST(IsolineLevels, InRangeShowTheRange)
{
    struct RangeCase
    {
        float minimum;
        float maximum;
        bool luminance;
        std::vector<float> levels;
    };
    const RangeCase cases[] = {
        {0.47f, 1.34f, true, {1.3f, 1.2f, 1.1f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f}},
        {5.2f, 40.7f, false, {40, 35, 30, 25, 20, 15, 10}},
        {0, 30, false, {30, 25, 20, 15, 10, 5}},
        {120, 980, false, {900, 800, 700, 600, 500, 400, 300, 200}},
        // A range too narrow for five levels at the labels' precision keeps the finest.
        {0.12f, 0.38f, true, {0.3f, 0.2f}},
        {14.2f, 15.9f, false, {15}},
    };
    for (const RangeCase& c : cases) {
        EXPECT_EQ(isolineLevelsInRange(c.minimum, c.maximum, c.luminance), c.levels)
            << c.minimum << " - " << c.maximum;
    }
    EXPECT_TRUE(isolineLevelsInRange(10, 5001, false).empty());
    EXPECT_TRUE(isolineLevelsInRange(3, 3, false).empty());
}

TEST(IsolineLevels, NoneForAMaximumOutsideTheTable)
{
    EXPECT_TRUE(isolineLevels(0, false).empty());
    EXPECT_TRUE(isolineLevels(-3, false).empty());
    EXPECT_TRUE(isolineLevels(5001, false).empty());
    EXPECT_TRUE(isolineLevels(501, true).empty());
    EXPECT_EQ(isolineLevels(500, true).size(), 15u);
}

} // namespace
} // namespace norvak
