/*
 * Checks the zone model. This covers the row-major Grid, and how buildGrid clamps cell counts,
 * places cell-centre nodes inside a one-cell border ring and frames the outline. It covers point
 * containment and the per-node inside cache, which uncalculated zones can mark as holes. It also
 * covers reference-counted surface tables shared through pavimentos, resetting zones and bounds,
 * crossing an outline, bilinear reading of the displayed grid, cloning, and applying changed
 * colour settings.
 */
#include "core/model/Zona.h"

#include <gtest/gtest.h>

#include <string>

namespace norvak {
namespace {

// The corners run counterclockwise from (x0, y0), all at z = 0.
std::vector<TVector> rectangle(float x0, float y0, float x1, float y1)
{
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

// The requested counts only take effect through buildGrid, which also builds the zone's frame and
// bounding box.
TZona zoneOf(std::vector<TVector> outline, int nx, int ny)
{
    TZona z;
    z.outline = std::move(outline);
    z.requestedNx = nx;
    z.requestedNy = ny;
    buildGrid(z);
    return z;
}

TEST(Grid, IsOneRowMajorBlock)
{
    // Row r starts at data() + r·stride, as the address checks show.
    Grid<float> g(3, 4, 1.5f);
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cols(), 4);
    EXPECT_EQ(g.stride(), 4);
    g[2][1] = 7;
    EXPECT_EQ(g.data()[2 * 4 + 1], 7);
    EXPECT_EQ(&g[1][0], g.data() + 4);
    EXPECT_EQ(g[0][3], 1.5f);
    g.reset(0, 5);
    // Resetting to zero rows leaves the grid empty and reports zero columns, even though 5 were
    // asked for.
    EXPECT_TRUE(g.empty());
    EXPECT_EQ(g.cols(), 0);
}

TEST(Zona, GridCountsAreClamped)
{
    struct Case
    {
        int requested;
        int built;
    };
    // Counts are clamped as follows: 0 becomes 3, anything above 240 becomes 240, and anything
    // below 1 becomes 1. Each grid has built + 2 rows and columns, for the border ring.
    const Case cases[] = {{0, 3}, {500, 240}, {2, 2}, {240, 240}, {1, 1}, {-4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        const TZona z = zoneOf(rectangle(0, 0, 10, 10), c.requested, c.requested);
        EXPECT_EQ(z.grid.nx, c.built);
        EXPECT_EQ(z.grid.ny, c.built);
        EXPECT_EQ(z.grid.eh.rows(), c.built + 2);
        EXPECT_EQ(z.grid.inside.cols(), c.built + 2);
    }
}

TEST(Zona, GridNodesSitAtCellCentresWithTheTopRowFirst)
{
    // A 100 × 7 box in 10 × 3 cells gives dx = 10 and dy = 7/3. Column j sits at x = 10j − 5. Row
    // 1 is the top, at 7 − dy/2 = 5.833, then 3.5 and 1.167.
    TZona z = zoneOf(rectangle(0, 0, 100, 7), 10, 3);
    const CalcGrid& g = z.grid;
    EXPECT_FLOAT_EQ(g.dx, 10);
    EXPECT_FLOAT_EQ(g.dy, 7.0f / 3);
    for (int j = 1; j <= 10; ++j) {
        EXPECT_NEAR(g.nodes[1][j].x, 10 * j - 5, 1e-4);
    }
    const float ys[] = {5.833f, 3.5f, 1.167f};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_NEAR(g.nodes[r][4].y, ys[r - 1], 1e-3);
        EXPECT_EQ(g.nodes[r][4].z, 0);
    }
    // The border ring lies half a cell outside the box.
    EXPECT_NEAR(g.nodes[0][0].x, -5, 1e-4);
    EXPECT_NEAR(g.nodes[0][0].y, 7 + 7.0f / 6, 1e-4);
    EXPECT_NEAR(g.nodes[4][11].x, 105, 1e-4);
    EXPECT_NEAR(g.nodes[4][11].y, -7.0f / 6, 1e-4);
    // Fresh grids start at 0. In inside, 0 means not yet decided, as the caching test below shows.
    EXPECT_EQ(g.eh[2][2], 0);
    EXPECT_EQ(g.inside[2][2], 0);
    // Frame of a plain outline.
    EXPECT_FLOAT_EQ(z.axisX.x, 1);
    EXPECT_FLOAT_EQ(z.axisY.y, 1);
    EXPECT_FLOAT_EQ(z.axisZ.z, 1);
    EXPECT_EQ(z.origin.x, 0);
    EXPECT_EQ(z.bboxMax.x, 100);
}

TEST(Zona, GridOfEmptyAndDegenerateOutlines)
{
    // An outline with no vertices builds no grid, and reading a value from it gives 0.
    TZona empty = zoneOf({}, 10, 10);
    EXPECT_TRUE(empty.grid.empty());
    EXPECT_EQ(empty.grid.nx, 0);
    EXPECT_EQ(valueAt(empty, 1, 1), 0);

    // Zero width: the rows collapse onto the line y = 2.
    TZona line = zoneOf({{0, 2, 0}, {10, 2, 0}}, 5, 4);
    EXPECT_EQ(line.grid.dy, 0);
    EXPECT_EQ(line.axisY.y, 0);
    EXPECT_EQ(line.grid.nodes[0][3].y, 2);
    EXPECT_EQ(line.grid.nodes[5][3].y, 2);
    line.grid.displayed().fill(4);
    EXPECT_EQ(valueAt(line, 3, 2), 4);
}

TEST(Zona, RebuildingKeepsTheShownResultAndFramesTheLanes)
{
    // Rebuilding keeps the displayed result. Only the first laneCount lanes get frames, so lane 2
    // keeps its zero bbox.
    TZona z = zoneOf(rectangle(0, 0, 50, 8), 5, 2);
    z.grid.shown = kShowEv;
    z.laneCount = 2;
    z.lanes[0].outline = rectangle(0, 0, 50, 4);
    z.lanes[1].outline = rectangle(0, 4, 50, 8);
    z.lanes[2].outline = rectangle(0, 0, 1, 1); // not in use
    buildGrid(z);
    EXPECT_EQ(z.grid.shown, kShowEv);
    EXPECT_EQ(z.lanes[1].bboxMin.y, 4);
    EXPECT_EQ(z.lanes[1].bboxMax.x, 50);
    EXPECT_EQ(z.lanes[2].bboxMax.x, 0);
}

TEST(Zona, ContainsPoints)
{
    // Each test outline gets computeFrame before contains is called.
    TCarril square;
    square.outline = rectangle(0, 0, 10, 10);
    computeFrame(square);
    TCarril ell; // an L: the square without its upper right quarter
    ell.outline = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0}, {5, 10, 0}, {0, 10, 0}};
    computeFrame(ell);
    TCarril negative; // an outline around the origin
    negative.outline = rectangle(-100, -50, 1, 2);
    computeFrame(negative);

    struct Case
    {
        const TCarril* outline;
        TVector p;
        bool inside;
    };
    // Points on edges and corners count as inside. The L's missing quarter and points beyond a box
    // that spans negative coordinates do not.
    const Case cases[] = {
        {&square, {5, 5, 0}, true},       {&square, {0, 0, 0}, true},       {&square, {10, 10, 0}, true},
        {&square, {10, 0, 0}, true},      {&square, {0, 10, 0}, true},      {&square, {11, 5, 0}, false},
        {&square, {-1, -1, 0}, false},    {&square, {5, -0.01f, 0}, false}, {&square, {-30, -95, 0}, false},
        {&ell, {2, 8, 0}, true},          {&ell, {8, 2, 0}, true},          {&ell, {8, 8, 0}, false},
        {&negative, {-90, -40, 0}, true}, {&negative, {0, 0, 0}, true},     {&negative, {-99, 1, 0}, true},
        {&negative, {2, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_EQ(contains(*c.outline, c.p), c.inside);
    }
    // An outline with no vertices contains nothing.
    EXPECT_FALSE(contains(TCarril(), TVector()));
}

TEST(Zona, NodeInsideIsCached)
{
    // With 2 × 2 cells of 5 m, node (1, 1) lies at (2.5, 7.5) and the ring node (0, 0) lies
    // outside the box.
    TZona z = zoneOf(rectangle(0, 0, 10, 10), 2, 2);
    EXPECT_TRUE(nodeInside(z, 1, 1));
    EXPECT_FALSE(nodeInside(z, 0, 0));
    // The cache stores 1 for inside and −1 for outside.
    EXPECT_EQ(z.grid.inside[1][1], 1);
    EXPECT_EQ(z.grid.inside[0][0], -1);
    z.outline = rectangle(20, 20, 30, 30); // the cache keeps its answer until rebuilt
    // The cached answer holds until buildGrid runs again.
    EXPECT_TRUE(nodeInside(z, 1, 1));
}

TEST(Zona, UncalculatedZonesAreHolesInCalculatedOnes)
{
    // Zone 0's nodes are at x 2.5 and 7.5, in rows y 7.5 and 2.5. Zone 1 covers the left column.
    // Zone 2 covers the top row but is calculated.
    TZonas zones;
    zones.zonas[0] = zoneOf(rectangle(0, 0, 10, 10), 2, 2);
    zones.zonas[1].outline = rectangle(0, 0, 5, 10); // left half, not calculated
    zones.zonas[1].calculate = false;
    zones.zonas[2].outline = rectangle(0, 5, 10, 10); // top half, calculated
    zones.zonas[3].calculate = false;                 // no outline: no hole

    // Only nodes under an uncalculated zone become −1. Top left is marked even though zone 2 also
    // covers it. The others stay undecided.
    maskCoveredNodes(zones, 0);
    const CalcGrid& g = zones.zonas[0].grid;
    EXPECT_EQ(g.inside[1][1], -1); // top left: in the hole
    EXPECT_EQ(g.inside[2][1], -1); // bottom left
    EXPECT_EQ(g.inside[1][2], 0);  // top right: inside the calculated zone 2, untouched
    EXPECT_EQ(g.inside[2][2], 0);
    EXPECT_FALSE(nodeInside(zones.zonas[0], 1, 1));
    EXPECT_TRUE(nodeInside(zones.zonas[0], 1, 2));

    // (2, 2) lies in uncalculated zone 1. (7, 7) lies only in zone 2, which is calculated.
    EXPECT_TRUE(insideUncalculatedZone(zones, TVector(2, 2, 0)));
    EXPECT_FALSE(insideUncalculatedZone(zones, TVector(7, 7, 0)));
}

TEST(Zona, ActiveZoneCount)
{
    TZonas zones;
    EXPECT_EQ(activeZoneCount(zones), 0);
    zones.zonas[2].active = true;
    zones.zonas[9].active = true;
    EXPECT_EQ(activeZoneCount(zones), 2);
}

TEST(Zona, NewZoneDefaults)
{
    // Defaults of a new zone: it is calculated but inactive, and 255 in shown means no result is
    // displayed yet.
    const TZona z;
    EXPECT_FLOAT_EQ(z.q0, 0.1f);
    EXPECT_EQ(z.arrangement, "UI");
    EXPECT_EQ(z.direction, 1);
    EXPECT_TRUE(z.calculate);
    EXPECT_FALSE(z.active);
    EXPECT_EQ(z.g, -1);
    EXPECT_EQ(z.sr, -1);
    EXPECT_EQ(z.ti, 0);
    EXPECT_EQ(z.grid.shown, 255);
    EXPECT_EQ(z.observer.x, 0);
}

class ZonaSurfaces : public testing::Test
{
protected:
    // Shipped surface tables are named without an extension. The failing load's error names
    // R9.TAB, so the extension is added when loading.
    static std::string table(const char* name)
    {
        return std::string(NORVAK_SOURCE_DIR) + "/data/TABLAS/" + name;
    }
    TZonas zones;
};

TEST_F(ZonaSurfaces, ResettingOneZoneReleasesItsSurfaceOnlyWhenUnshared)
{
    // Two zones using the same file share one loaded table with two references.
    ASSERT_TRUE(setZoneSurface(zones, 1, table("R3")));
    ASSERT_TRUE(setZoneSurface(zones, 3, table("R3")));
    EXPECT_EQ(zones.zonas[1].pav, zones.zonas[3].pav);
    EXPECT_EQ(zones.pavimentos.references("R3"), 2);
    zones.zonas[1].outline = rectangle(0, 0, 10, 3);
    zones.zonas[1].active = true;

    // Resetting one zone clears its outline and active flag and drops one reference. The table
    // stays loaded until the last user is reset.
    resetZones(zones, 1, defaultColours());
    EXPECT_EQ(zones.zonas[1].pav, nullptr);
    EXPECT_TRUE(zones.zonas[1].outline.empty());
    EXPECT_FALSE(zones.zonas[1].active);
    EXPECT_EQ(zones.pavimentos.references("R3"), 1);
    EXPECT_NE(zones.pavimentos.find("R3"), nullptr);

    resetZones(zones, 3, defaultColours());
    EXPECT_EQ(zones.pavimentos.find("R3"), nullptr);
    EXPECT_EQ(zones.pavimentos.count(), 0);
}

TEST_F(ZonaSurfaces, ChangingASurfaceGivesTheOldOneBack)
{
    ASSERT_TRUE(setZoneSurface(zones, 0, table("R1")));
    // Setting the same surface again adds no reference. Switching to R2 frees R1. A failed load
    // leaves the zone with no surface and also releases R2.
    ASSERT_TRUE(setZoneSurface(zones, 0, table("R1"))); // the same again: still loaded once
    EXPECT_EQ(zones.pavimentos.references("R1"), 1);
    ASSERT_TRUE(setZoneSurface(zones, 0, table("R2")));
    EXPECT_EQ(zones.pavimentos.find("R1"), nullptr);
    std::string error;
    EXPECT_FALSE(setZoneSurface(zones, 0, table("R9"), &error));
    EXPECT_EQ(zones.zonas[0].pav, nullptr);
    EXPECT_EQ(zones.pavimentos.count(), 0);
    EXPECT_NE(error.find("R9.TAB"), std::string::npos);
}

TEST_F(ZonaSurfaces, ResettingAllZonesCopiesTheColoursAndReleasesEverything)
{
    ASSERT_TRUE(setZoneSurface(zones, 0, table("R1")));
    ASSERT_TRUE(setZoneSurface(zones, 4, table("R4")));
    zones.zonas[4].outline = rectangle(0, 0, 10, 3);
    zones.zonas[4].laneCount = 2;
    zones.zonas[4].lanes[0].outline = rectangle(0, 0, 10, 1);
    zones.zonas[4].eh.avg = 12;
    zones.zonas[4].verticalAlongX = true;
    updateBounds(zones);

    // Each slot gets a distinct colour, 0x1000 + i, so every assignment can be traced back to its
    // slot.
    ColourSet colours{};
    for (int i = 0; i < kColourCount; ++i) {
        colours[static_cast<size_t>(i)] = 0x1000u + static_cast<Colour>(i);
    }
    // −1 resets every zone. Borders and fills come from each zone's own slot, the other colours
    // are shared, and lanes, averages and the orientation flag are cleared.
    resetZones(zones, -1, colours);

    EXPECT_EQ(zones.pavimentos.count(), 0);
    EXPECT_EQ(zones.colSelected, colours[kColZonasSelec]);
    EXPECT_EQ(zones.colLaneText, colours[kColTextoCarril]);
    for (int i = 0; i < kMaxZones; ++i) {
        SCOPED_TRACE(i);
        const TZona& z = zones.zonas[static_cast<size_t>(i)];
        EXPECT_EQ(z.pav, nullptr);
        EXPECT_EQ(z.colBorder, colours[static_cast<size_t>(kColZona1 + i)]);
        EXPECT_EQ(z.colFill, colours[static_cast<size_t>(kColFondoZona1 + i)]);
        EXPECT_EQ(z.colLanes, colours[kColCarriles]);
        EXPECT_EQ(z.colNumbers, colours[kColNumeros]);
        EXPECT_EQ(z.colMax, colours[kColMax]);
        EXPECT_EQ(z.colMin, colours[kColMin]);
        EXPECT_EQ(z.colCurves, colours[kColCurvas]);
        EXPECT_FLOAT_EQ(z.observer.x, 60);
        EXPECT_FLOAT_EQ(z.observer.z, 1.5f);
    }
    const TZona& z = zones.zonas[4];
    EXPECT_EQ(z.laneCount, 0);
    EXPECT_TRUE(z.lanes[0].outline.empty());
    EXPECT_EQ(z.eh.avg, 0);
    EXPECT_FALSE(z.verticalAlongX);
    // The bounds return to the empty sentinel, with the minimum at kBoundsStart and the maximum at
    // its negation, ready for the next updateBounds.
    EXPECT_EQ(zones.bboxMin.x, kBoundsStart);
    EXPECT_EQ(zones.bboxMax.x, -kBoundsStart);
}

TEST(Zona, StudyBoundsCoverEveryVertexInThreeDimensions)
{
    TZonas zones;
    zones.zonas[0].outline = rectangle(0, 0, 10, 3);
    // Bounds cover x, y and z over all zones, and each zone's own bbox is updated too.
    zones.zonas[5].outline = {{-2, 4, 1}, {6, 9, -1}, {1, 12, 0}};
    updateBounds(zones);
    EXPECT_EQ(zones.bboxMin.x, -2);
    EXPECT_EQ(zones.bboxMin.y, 0);
    EXPECT_EQ(zones.bboxMin.z, -1);
    EXPECT_EQ(zones.bboxMax.x, 10);
    EXPECT_EQ(zones.bboxMax.y, 12);
    EXPECT_EQ(zones.bboxMax.z, 1);
    EXPECT_EQ(zones.zonas[5].bboxMin.x, -2);

    TVector mn(5, 5, 0), mx(6, 6, 0);
    // zoneBounds only widens the given box, never shrinks it: mx.y stays at 6 because the outline
    // reaches only y 3.
    zoneBounds(zones.zonas[0], mn, mx);
    EXPECT_EQ(mn.x, 0);
    EXPECT_EQ(mn.y, 0);
    EXPECT_EQ(mx.x, 10);
    EXPECT_EQ(mx.y, 6);
    zoneBounds(zones.zonas[7], mn, mx); // no outline: nothing added
    EXPECT_EQ(mn.x, 0);
    EXPECT_EQ(mx.x, 10);
}

TEST(Zona, OutlineCrossing)
{
    const std::vector<TVector> square = rectangle(0, 0, 10, 10);
    TVector at(-1, -1, -1);
    // From inside to the right: the edge x = 10 is the first met in edge order.
    ASSERT_TRUE(outlineCrossing(square, TVector(5, 5, 0), TVector(15, 5, 0), at));
    EXPECT_FLOAT_EQ(at.x, 10);
    EXPECT_FLOAT_EQ(at.y, 5);
    // Across the closing edge x = 0.
    ASSERT_TRUE(outlineCrossing(square, TVector(5, 5, 0), TVector(-5, 5, 0), at));
    EXPECT_FLOAT_EQ(at.x, 0);
    // Crossing two edges: the one listed first (y = 0) wins.
    ASSERT_TRUE(outlineCrossing(square, TVector(5, -5, 0), TVector(5, 15, 0), at));
    EXPECT_FLOAT_EQ(at.y, 0);

    const TVector before(7, 7, 7);
    at = before;
    // When nothing is crossed, the output is left unchanged. Outlines with fewer than two vertices
    // have no edges.
    EXPECT_FALSE(outlineCrossing(square, TVector(2, 2, 0), TVector(8, 8, 0), at));
    EXPECT_TRUE(equals(at, before));
    EXPECT_FALSE(outlineCrossing({{1, 1, 0}}, TVector(0, 0, 0), TVector(2, 2, 0), at));
    EXPECT_FALSE(outlineCrossing({}, TVector(0, 0, 0), TVector(2, 2, 0), at));
}

TEST(Zona, ValueAtInterpolatesTheDisplayedGrid)
{
    // 2 x 2 cells of 10 m: node columns at x = -5, 5, 15, 25, rows at y = 25, 15, 5, -5.
    TZona z = zoneOf(rectangle(0, 0, 20, 20), 2, 2);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            z.grid.eh[r][c] = static_cast<float>(10 * r + c);
            z.grid.lum[r][c] = 1;
        }
    }
    z.grid.shown = kShowEh;
    struct Case
    {
        float x, y, value;
    };
    // Values are interpolated bilinearly between the four surrounding nodes. For (10, 10), those
    // are 11, 12, 21 and 22, averaging 16.5. Outside the ring the value is clamped to the nearest
    // edge: (−50, 10) lies between rows 1 and 2 of column 0, giving 15.
    const Case cases[] = {
        {5, 15, 11},     // on a node
        {15, 5, 22},     // on a node
        {10, 15, 11.5f}, // halfway along x
        {5, 10, 16},     // halfway along y
        {10, 10, 16.5f}, // centre of a cell
        {-5, 25, 0},     // the first node
        {25, -5, 33},    // the last node
        {-50, 10, 15},   // beyond the left edge: the edge value
        {100, 100, 3},   // beyond the top right corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_NEAR(valueAt(z, c.x, c.y), c.value, 1e-4);
    }
    z.grid.shown = 7; // anything else shows the luminance
    // Every luminance node is 1, so any point reads 1.
    EXPECT_FLOAT_EQ(valueAt(z, 10, 10), 1);
}

TEST(Zona, CloneHasItsOwnSurfaces)
{
    // The clone loads its own surface set, so its zone points at a different table registered in
    // its own pavimentos, and the clone outlives the original's reset.
    TZonas zones;
    ASSERT_TRUE(setZoneSurface(zones, 2, std::string(NORVAK_SOURCE_DIR) + "/data/TABLAS/R2"));
    zones.zonas[2].name = "Mediana";
    zones.malla.push_back(TTrianguloMalla{});
    TZonas copy = zones.clone();
    EXPECT_EQ(copy.zonas[2].name, "Mediana");
    EXPECT_EQ(copy.malla.size(), 1u);
    ASSERT_NE(copy.zonas[2].pav, nullptr);
    EXPECT_NE(copy.zonas[2].pav, zones.zonas[2].pav);
    EXPECT_EQ(copy.zonas[2].pav, copy.pavimentos.find("R2"));
    resetZones(zones, -1, defaultColours());
    EXPECT_FLOAT_EQ(copy.zonas[2].pav->q0, 0.07f); // still alive in the copy
}

TEST(Zona, ChangedSettingColoursReachTheZonesAndOthersStay)
{
    ColourSet before = defaultColours();
    TZonas zones;
    resetZones(zones, -1, before);
    // These two values differ from the defaults, standing for colours picked per zone.
    zones.zonas[3].colFill = 0x123456;   // chosen for this zone in the study
    zones.zonas[4].colCurves = 0x00AA00; // idem
    zones.malla.push_back({});

    ColourSet after = before;
    after[kColCurvas] = 0x0000AA;
    after[kColFondoZona1 + 1] = 0x445566; // slot 1's fill
    after[kColTextoCarril] = 0x778899;
    // Only settings that differ between before and after are applied. They overwrite zone values
    // even where a zone chose its own colour, and a changed fill clears the mesh.
    applyColourChanges(zones, before, after);

    EXPECT_EQ(zones.zonas[0].colCurves, 0x0000AAu);
    EXPECT_EQ(zones.zonas[4].colCurves, 0x0000AAu); // the setting changed: it wins
    EXPECT_EQ(zones.zonas[1].colFill, 0x445566u);
    EXPECT_EQ(zones.zonas[0].colFill, before[kColFondoZona1]);
    EXPECT_EQ(zones.zonas[3].colFill, 0x123456u); // its setting did not change
    EXPECT_EQ(zones.zonas[2].colBorder, before[kColZona1 + 2]);
    EXPECT_EQ(zones.colLaneText, 0x778899u);
    EXPECT_EQ(zones.colSelected, before[kColZonasSelec]);
    EXPECT_TRUE(zones.malla.empty()); // a fill changed

    // Nothing changed: nothing is touched, the mesh stays.
    zones.malla.push_back({});
    // When no setting changes, both the zone colours and the mesh are kept.
    applyColourChanges(zones, after, after);
    EXPECT_EQ(zones.zonas[3].colFill, 0x123456u);
    EXPECT_EQ(zones.malla.size(), 1u);
}

} // namespace
} // namespace norvak
