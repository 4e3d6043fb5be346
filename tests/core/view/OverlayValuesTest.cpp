#include "core/view/OverlayRange.h"
#include "core/view/ResultValues.h"

#include "ZoneFixture.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

using test::makeZone;
using test::rectangle;

TEST(OverlayRange, PerKindAndPointsTheZonesAtIt)
{
    TZonas zones;
    zones.eh = {40, 20, 5, 0, 0};
    zones.ev = {12, 6, 1, 0, 0};
    zones.zonas[0] = makeZone(rectangle(0, 0, 4, 4), 2, 2, [](float, float) { return 1; });
    zones.zonas[0].lum.max = 2.5f;
    zones.zonas[0].lum.min = 0.5f;
    zones.zonas[1] = makeZone(rectangle(4, 0, 8, 4), 2, 2, [](float, float) { return 1; });
    zones.zonas[1].lum.max = 1.5f;
    zones.zonas[1].lum.min = 0.8f;
    // A zone that is not calculated holds no luminance worth ranging over.
    zones.zonas[2] = makeZone(rectangle(0, 4, 8, 8), 2, 2, [](float, float) { return 1; });
    zones.zonas[2].calculate = false;

    const OverlayRange eh = overlayRange(zones, kShowEh);
    EXPECT_EQ(eh.max, 40);
    EXPECT_EQ(eh.min, 5);
    EXPECT_EQ(zones.zonas[9].grid.shown, kShowEh);
    EXPECT_EQ(overlayRange(zones, kShowEv).min, 1);
    const OverlayRange lum = overlayRange(zones, kShowL);
    EXPECT_EQ(lum.max, 2.5f);
    EXPECT_EQ(lum.min, 0.5f);
    EXPECT_EQ(&zones.zonas[0].grid.displayed(), &zones.zonas[0].grid.lum);

    EXPECT_TRUE(lum.drawable());
    EXPECT_FALSE((OverlayRange{0, 0}).drawable());
    EXPECT_FALSE((OverlayRange{3, 3}).drawable());
    TZonas none;
    EXPECT_FALSE(overlayRange(none, kShowL).drawable());
}

TEST(ResultValues, FormatsInsidePointsAndMarksTextsEqualToTheExtremes)
{
    // An L over 3 x 3 cells of 1 m: the four cells top right of (1, 1) are outside.
    TZona zone = makeZone({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}, 3, 3,
                          [](float x, float y) { return x + 10 * y + 0.2f; });
    zone.eh.max = 25.4f;
    zone.eh.min = 5.6f;
    const std::vector<ValueText> texts = valueTexts(zone, kShowEh, 1);
    // Top row first: 25.7, then 15.7, then the bottom row 5.7, 6.7, 7.7.
    ASSERT_EQ(texts.size(), 5u);
    for (const ValueText& t : texts) {
        EXPECT_FALSE(t.at.x > 1 && t.at.y > 1);
    }
    EXPECT_EQ(texts[0].text, "26");
    EXPECT_EQ(texts[0].colour, zone.colNumbers); // "26" is not the maximum's "25"
    EXPECT_EQ(texts[2].text, "6");
    EXPECT_EQ(texts[2].colour, zone.colMin); // 5.7 reads as the minimum's "6"
    EXPECT_EQ(texts[3].colour, zone.colNumbers);

    zone.eh.max = 26.4f;
    EXPECT_EQ(valueTexts(zone, kShowEh, 1)[0].colour, zone.colMax);

    EXPECT_EQ(valueTexts(zone, kShowL, 1)[0].text, "2,6");
    EXPECT_EQ(valueTexts(zone, kShowL, 2)[0].text, "2.6");

    zone.calculate = false;
    EXPECT_TRUE(valueTexts(zone, kShowEh, 1).empty());
}

// A 10 x 10 grid whose points lie 10 pixels apart, texts 24 x 8 pixels kept 2 apart:
// every third column (1, 4, 7, 10) of every row has room; an extreme goes first and
// pushes out the lattice texts it would cover.
TEST(ResultValues, ReadableValuesThinTheGridToWhatFitsAndKeepTheExtremes)
{
    std::vector<ValueText> texts;
    for (int r = 1; r <= 10; ++r) {
        for (int c = 1; c <= 10; ++c) {
            texts.push_back({TVector(float(c), float(r), 0), "1234", 0, r, c, false});
        }
    }
    const auto pixelOf = [](const TVector& at) { return ScreenPoint{int(at.x * 10), int(at.y * 10)}; };
    const auto extent = [](const std::string&) { return ScreenPoint{24, 8}; };
    const auto rowAndColumn = [&](size_t i) { return std::make_pair(texts[i].row, texts[i].column); };

    std::vector<size_t> shown = ReadableValues(texts, pixelOf, extent, 2);
    ASSERT_EQ(shown.size(), 40u);
    for (const size_t i : shown) {
        EXPECT_EQ((texts[i].column - 1) % 3, 0) << texts[i].column;
    }

    texts[44].extreme = true; // row 5, column 5
    shown = ReadableValues(texts, pixelOf, extent, 2);
    ASSERT_EQ(shown.size(), 39u);
    EXPECT_EQ(rowAndColumn(shown[0]), std::make_pair(5, 5));
    for (const size_t i : shown) {
        // Columns 4 and 7 of row 5 reach within 2 pixels of the extreme's text.
        EXPECT_NE(rowAndColumn(i), std::make_pair(5, 4));
        EXPECT_NE(rowAndColumn(i), std::make_pair(5, 7));
    }

    // Room for every text: all of them; a single point: itself; none: none.
    const auto wide = [](const TVector& at) { return ScreenPoint{int(at.x * 30), int(at.y * 30)}; };
    EXPECT_EQ(ReadableValues(texts, wide, extent, 2).size(), 100u);
    EXPECT_EQ(ReadableValues({texts[0]}, pixelOf, extent, 2).size(), 1u);
    EXPECT_TRUE(ReadableValues({}, pixelOf, extent, 2).empty());
}

} // namespace
} // namespace norvak
