// The colour scale of results and its legend.
#include "core/view/ColourScale.h"

#include "core/app/Control.h"

#include <gtest/gtest.h>

#include <cmath>

namespace norvak {
namespace {

double luminanceOf(Colour c)
{
    const auto linear = [](uint32_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c & 0xFF) + 0.7152 * linear((c >> 8) & 0xFF) + 0.0722 * linear((c >> 16) & 0xFF);
}

TEST(ColourScale, RunsFromDarkVioletToYellowGettingLighterAllTheWay)
{
    EXPECT_EQ(scaleColour(0), 0x540144u);    // (68, 1, 84) as 0x00BBGGRR
    EXPECT_EQ(scaleColour(0.5f), 0x8C9121u); // (33, 145, 140)
    EXPECT_EQ(scaleColour(1), 0x25E7FDu);    // (253, 231, 37)
    EXPECT_EQ(scaleColour(-3), scaleColour(0));
    EXPECT_EQ(scaleColour(7), scaleColour(1));
    EXPECT_EQ(scaleColour(std::nanf("")), scaleColour(0));
    // Higher values are lighter: the order survives in grey.
    for (int i = 1; i <= 20; ++i) {
        EXPECT_GT(luminanceOf(scaleColour(i / 20.0f)), luminanceOf(scaleColour((i - 1) / 20.0f))) << i;
    }
    EXPECT_EQ(valueColour(18.5f, {37, 0}), scaleColour(0.5f));
    EXPECT_EQ(valueColour(37, {37, 0}), scaleColour(1));
    EXPECT_EQ(valueColour(5, {5, 5}), scaleColour(0.5f)); // no extent
}

TEST(ColourScale, LegendTicksFromTheRange)
{
    struct Case
    {
        const char* what;
        OverlayRange range; // max, min
        bool luminance;
        int language;
        const char* minText;
        const char* maxText;
        const char* unit;
        std::vector<std::string> ticks;
    };
    const Case cases[] = {
        // The isoline levels of the range: 35 30 … 5, all inside.
        {"illuminance from 0",
         {37, 0},
         false,
         kSpanish,
         "0",
         "37",
         "lx",
         {"5", "10", "15", "20", "25", "30", "35"}},
        // Only the levels above 12.4 + 4 %.
        {"illuminance from 12.4",
         {37, 12.4f},
         false,
         kSpanish,
         "12",
         "37",
         "lx",
         {"15", "20", "25", "30", "35"}},
        // Levels 1.8 1.6 … 0.2 (step 0.2): 0.2 and 1.8 sit on the ends.
        {"luminance",
         {1.8f, 0.2f},
         true,
         kSpanish,
         "0,2",
         "1,8",
         "cd/m\u00B2",
         {"0,4", "0,6", "0,8", "1,0", "1,2", "1,4", "1,6"}},
        {"luminance in English",
         {1.8f, 0.2f},
         true,
         kEnglish,
         "0.2",
         "1.8",
         "cd/m\u00B2",
         {"0.4", "0.6", "0.8", "1.0", "1.2", "1.4", "1.6"}},
        // Beyond the level table: the ends only.
        {"above the table", {6000, 100}, false, kSpanish, "100", "6000", "lx", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Legend legend = buildLegend(c.range, c.luminance, c.language);
        EXPECT_EQ(legend.minText, c.minText);
        EXPECT_EQ(legend.maxText, c.maxText);
        EXPECT_EQ(legend.unit, c.unit);
        std::vector<std::string> ticks;
        for (size_t i = 0; i < legend.ticks.size(); ++i) {
            ticks.push_back(legend.ticks[i].text);
            if (i > 0) {
                EXPECT_GT(legend.ticks[i].value, legend.ticks[i - 1].value);
            }
        }
        EXPECT_EQ(ticks, c.ticks);
    }
    const Legend none = buildLegend({0, 0}, false, kSpanish);
    EXPECT_TRUE(none.ticks.empty());
    EXPECT_TRUE(none.maxText.empty());
}

} // namespace
} // namespace norvak
