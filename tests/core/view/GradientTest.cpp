#include "core/view/Gradient.h"

#include "core/view/ColourScale.h"

#include "ZoneFixture.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

using test::makeZone;
using test::nearColour;
using test::rectangle;

TObservador planCamera(int width, int height, const TVector& min, const TVector& max)
{
    TObservador camera;
    camera.setWindow(width, height);
    camera.setAngles(270, 90);
    camera.resetExtent();
    camera.extendExtent(min, max);
    camera.fit();
    return camera;
}

TEST(Gradient, LightnessRunsFromAFifthOfTheFillToFull)
{
    const HslColour fill = colourToHsl(0x00C08040);
    const OverlayRange range{50, 10};
    EXPECT_EQ(gradientColour(fill, 10, range),
              hslToColour(fill.hue, fill.saturation, fill.lightness * 0.18f));
    EXPECT_EQ(gradientColour(fill, 50, range),
              hslToColour(fill.hue, fill.saturation, fill.lightness * 0.98f));
    EXPECT_EQ(gradientColour(fill, 30, range),
              hslToColour(fill.hue, fill.saturation, fill.lightness * 0.58f));
}

TEST(Gradient, SubdivisionKeepsSubCellsAboutABlockWide)
{
    EXPECT_EQ(gradientSubdivision(0.2f), 1);
    EXPECT_EQ(gradientSubdivision(3), 1);
    EXPECT_EQ(gradientSubdivision(12), 4);
    EXPECT_EQ(gradientSubdivision(1e6f), kMaxGradientSubdivision);
}

TEST(Gradient, SubCellsTakeTheInterpolatedValueAtTheirCentre)
{
    // 15 x 6 m, 5 x 2 cells of 3 m; values rise along x and y.
    TZona zone = makeZone(rectangle(0, 0, 15, 6), 5, 2, [](float x, float y) { return 10 + 3 * x + y; });
    zone.grid.shown = kShowEh;
    const OverlayRange range{61, 10};
    // 12 pixels per cell: 4 x 4 sub-cells of 0.75 m, 3 pixels each.
    TObservador camera = planCamera(200, 200, {0, 0, 0}, {15, 6, 0});
    camera.scale = 0.25f;
    const HslColour fill = colourToHsl(zone.colFill);
    for (const ResultColouring colouring : {ResultColouring::ZoneShades, ResultColouring::Scale}) {
        size_t subCells = 0;
        for (const GradientCell& cell : gradientCells(zone, range, camera, colouring)) {
            // Back from the corner pixels to metres (fromPixel gives the middle of a pixel,
            // half a pixel beyond the corner); a figure may cover a run of sub-cells.
            const TVector a = camera.fromPixel(cell.corners[0].x, cell.corners[0].y, 0);
            const TVector b = camera.fromPixel(cell.corners[2].x, cell.corners[2].y, 0);
            EXPECT_FLOAT_EQ(b.y - a.y, 0.75f);
            const int run = static_cast<int>(std::lround((b.x - a.x) / 0.75f));
            ASSERT_GE(run, 1);
            const float y = (a.y + b.y - camera.scale) / 2;
            for (int i = 0; i < run; ++i) {
                const float x = a.x - camera.scale / 2 + (static_cast<float>(i) + 0.5f) * 0.75f;
                const float value = valueAt(zone, x, y);
                // The scale runs over the range: (value - 10) / 51 of the way up.
                const Colour expected = colouring == ResultColouring::Scale
                                            ? scaleColour((value - 10) / 51)
                                            : gradientColour(fill, value, range);
                EXPECT_TRUE(nearColour(cell.colour, expected)) << x << " " << y;
            }
            subCells += static_cast<size_t>(run);
        }
        EXPECT_EQ(subCells, 5u * 2 * 16);
    }
}

// Sub-cells covered by the figures of a plan camera with `pixels` pixels per sub-cell.
size_t subCellsOf(const std::vector<GradientCell>& cells, int pixels)
{
    size_t count = 0;
    for (const GradientCell& cell : cells) {
        count += static_cast<size_t>((cell.corners[1].x - cell.corners[0].x) / pixels);
    }
    return count;
}

TEST(Gradient, OnlyInsideTheOutlineAndTheWindow)
{
    // A quadrilateral with a slanted top edge from (10, 3) to (0, 10) over 10 x 10 cells,
    // its values rising along y only.
    TZona zone =
        makeZone({{0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {0, 10, 0}}, 10, 10, [](float, float y) { return y; });
    zone.grid.shown = kShowEh;
    TObservador camera = planCamera(100, 100, {0, 0, 0}, {10, 10, 0});
    camera.scale = 0.5f; // 2 pixels per cell: one sub-cell each
    const OverlayRange range{10, 0};
    size_t inside = 0;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            inside += j + 0.5 < 3 + 0.7 * (10 - (i + 0.5)) ? 1 : 0;
        }
    }
    const std::vector<GradientCell> cells = gradientCells(zone, range, camera);
    EXPECT_EQ(subCellsOf(cells, 2), inside);
    EXPECT_EQ(cells.size(), 10u); // each row is one colour: one figure

    // A window that shows only part of the zone skips the cells beside it.
    TObservador narrow = camera;
    narrow.width = 5;
    const size_t shown = subCellsOf(gradientCells(zone, range, narrow), 2);
    EXPECT_LT(shown, inside);
    EXPECT_GT(shown, 0u);

    EXPECT_TRUE(gradientCells(zone, {0, 0}, camera).empty());
    zone.calculate = false;
    EXPECT_TRUE(gradientCells(zone, range, camera).empty());
}

} // namespace
} // namespace norvak
