#include "core/view/Malla3D.h"

#include "core/view/ColourScale.h"

#include "ZoneFixture.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

using test::makeZone;
using test::nearColour;
using test::rectangle;

TZonas zonesWith(TZona zone)
{
    TZonas zones;
    zones.zonas[0] = std::move(zone);
    for (TZona& z : zones.zonas) {
        z.grid.shown = kShowEh;
    }
    return zones;
}

TEST(Malla3D, LShapedInsidePatternGivesTwoTrianglesPerFullCellAndOneForThreeCorners)
{
    TZonas zones = zonesWith(makeZone(rectangle(0, 0, 3, 3), 3, 3, [](float x, float) { return x; }));
    // Inside nodes (1) of the 5 x 5 grid, ring included.
    const int pattern[5][5] = {
        {1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 1, 1, 1, 0}, {1, 1, 1, 1, 0}, {0, 0, 0, 0, 0},
    };
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            zones.zonas[0].grid.inside[r][c] = pattern[r][c] ? 1 : -1;
        }
    }
    buildMalla(zones, {3, 0}, 6);
    // Full cells: (0,0), (1,0), (2,0), (2,1), (2,2); three corners: (1,1).
    EXPECT_EQ(zones.malla.size(), 11u);
}

TEST(Malla3D, HeightsAndShadesFollowTheValues)
{
    // 2 x 1 m, values 0 at x = 0 to 4 at x = 2 over the ring too.
    TZonas zones = zonesWith(makeZone(rectangle(0, 0, 2, 1), 2, 1, [](float x, float) { return 2 * x; }));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            zones.zonas[0].grid.inside[r][c] = 1; // every node counts
        }
    }
    const OverlayRange range{4, 0};
    buildMalla(zones, range, 10);
    ASSERT_EQ(zones.malla.size(), 2u * 3 * 2);
    const HslColour fill = colourToHsl(zones.zonas[0].colFill);
    for (const TTrianguloMalla& t : zones.malla) {
        float mean = 0;
        for (const TVector& v : t.v) {
            EXPECT_FLOAT_EQ(v.z, 2 * v.x * 10 / 4);
            mean += v.z / 3;
        }
        EXPECT_TRUE(nearColour(
            t.colour, hslToColour(fill.hue, fill.saturation, fill.lightness * (mean / 12.5f + 0.2f))));
    }
    // Kept until emptied: a second build changes nothing.
    const Colour first = zones.malla[0].colour;
    buildMalla(zones, {100, 0}, 1);
    EXPECT_EQ(zones.malla.size(), 12u);
    EXPECT_EQ(zones.malla[0].colour, first);

    // Coloured by the scale: the mean height as the fraction of the way up it.
    zones.malla.clear();
    buildMalla(zones, range, 10, ResultColouring::Scale);
    ASSERT_EQ(zones.malla.size(), 12u);
    for (const TTrianguloMalla& t : zones.malla) {
        EXPECT_EQ(t.colour, scaleColour((t.v[0].z + t.v[1].z + t.v[2].z) / 3 / 10));
    }
}

TEST(Malla3D, NoneForSmallGridsAndZonesWithoutOverlay)
{
    TZona zone = makeZone(rectangle(0, 0, 2, 2), 2, 2, [](float, float) { return 1; });
    zone.grid.eh.reset(2, 4, 1.0f);
    zone.grid.nodes.reset(2, 4);
    zone.grid.inside.reset(2, 4, 1);
    TZonas zones = zonesWith(std::move(zone));
    buildMalla(zones, {1, 0}, 5);
    EXPECT_TRUE(zones.malla.empty());

    TZonas uncalculated = zonesWith(makeZone(rectangle(0, 0, 2, 2), 2, 2, [](float, float) { return 1; }));
    uncalculated.zonas[0].calculate = false;
    buildMalla(uncalculated, {1, 0}, 5);
    EXPECT_TRUE(uncalculated.malla.empty());
}

TEST(Malla3D, SortPutsTheFarthestFirst)
{
    std::vector<TTrianguloMalla> malla(3);
    const float heights[3] = {1, 5, 3};
    for (size_t i = 0; i < 3; ++i) {
        malla[i].v = {TVector{0, 0, heights[i]}, TVector{1, 0, heights[i]}, TVector{0, 1, heights[i]}};
    }
    TObservador plan; // looking down: the highest is the nearest
    plan.setAngles(270, 90);
    sortMalla(malla, plan);
    EXPECT_EQ(malla[0].v[0].z, 1);
    EXPECT_EQ(malla[1].v[0].z, 3);
    EXPECT_EQ(malla[2].v[0].z, 5);
    EXPECT_GT(malla[0].depth, malla[2].depth);

    // From the 3-D preset (azimuth 240): the eye is towards -x, -y, so x = 10 is farther.
    std::vector<TTrianguloMalla> row(2);
    row[0].v = {TVector{0, 0, 0}, TVector{1, 0, 0}, TVector{0, 1, 0}};
    row[1].v = {TVector{10, 0, 0}, TVector{11, 0, 0}, TVector{10, 1, 0}};
    TObservador view;
    view.setAngles(240, 30);
    sortMalla(row, view);
    EXPECT_EQ(row[0].v[0].x, 10);
}

} // namespace
} // namespace norvak
