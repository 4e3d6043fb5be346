#include "core/view/ViewEditing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace norvak {
namespace {

// A luminaire 600 mm long and 300 mm wide on a support without arm at (x, y).
TPunto luminaireAt(float x, float y, float arm = 0)
{
    TPunto p;
    resetPoint(p, TVector(x, y, 8));
    p.dimensions = TVector(600, 300, 100);
    p.arm = arm;
    orient(p);
    return p;
}

TPuntos pointsAt(std::initializer_list<TVector> bases)
{
    TPuntos points;
    for (const TVector& b : bases) {
        points.points.push_back(luminaireAt(b.x, b.y));
    }
    updatePointBounds(points);
    return points;
}

// Zones with the square (0, 0)-(10, 10) in slot 1.
TZonas squareZone()
{
    TZonas zones;
    zones.zonas[1].outline = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    zones.zonas[1].active = true;
    computeFrame(zones.zonas[1]);
    return zones;
}

TSuperficie surface20()
{
    TSuperficie s;
    s.areaMax = TVector(20, 20, 0);
    return s;
}

void expectOutline(const std::vector<TVector>& outline, const std::vector<TVector>& expected)
{
    ASSERT_EQ(outline.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(outline[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(outline[i].y, expected[i].y, 1e-4) << i;
    }
}

TEST(ViewEditing, LightPointAndAimingHitTestsUseTheLuminaireSizeStrictly)
{
    TPuntos points = pointsAt({{5, 5, 0}, {5.2f, 5, 0}});
    TPunto hidden = luminaireAt(12, 12);
    hidden.shown = false;
    points.points.push_back(hidden);
    struct Case
    {
        TVector at;
        int hit;
    };
    const Case cases[] = {
        {{5, 5, 0}, 0},                             // the first of two overlapping points
        {{5.59f, 5, 0}, 0},                         // within the 0.6 m length along x
        {{5.81f, 5, 0}, -1},                        // 0.61 m from the second one's centre
        {{5.79f, 5, 0}, 1},                         // only the second one reaches
        {{5, 5.29f, 0}, 0},                         // within the 0.3 m width along y
        {{5, 5.31f, 0}, -1},                        // beyond it
        {{4.39f, 4.75f, 0}, -1}, {{12, 12, 0}, -1}, // hidden points are not hit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hitLightPoint(points, c.at), c.hit) << c.at.x << " " << c.at.y;
    }

    // The aiming test looks at where the luminaire aims, not where it hangs.
    TPuntos aimed;
    aimed.points.push_back(luminaireAt(0, 0));
    aimAt(aimed.points[0], TVector(6, 0, 0));
    orient(aimed.points[0]);
    EXPECT_EQ(hitAimingPoint(aimed, {6.5f, 0.1f, 0}), 0);
    EXPECT_EQ(hitAimingPoint(aimed, {0, 0, 0}), -1);
    EXPECT_EQ(hitLightPoint(aimed, {6, 0, 0}), -1);
}

TEST(ViewEditing, NodeHitTestLooksAtTheSelectedZoneOnly)
{
    const TZonas zones = squareZone();
    EXPECT_EQ(hitNode(zones, 1, {10.24f, 9.76f, 0}), 2);
    EXPECT_EQ(hitNode(zones, 1, {10.26f, 10, 0}), -1); // 0.25 is outside
    EXPECT_EQ(hitNode(zones, 1, {5, 5, 0}), -1);
    EXPECT_EQ(hitNode(zones, 0, {0, 0, 0}), -1);  // another zone
    EXPECT_EQ(hitNode(zones, -1, {0, 0, 0}), -1); // none selected
}

TEST(ViewEditing, EdgeHitTests)
{
    const std::vector<TVector> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // An oblique edge from (0, 0) to (10, 5), a repeated node (zero-length edge) after.
    const std::vector<TVector> slanted = {{0, 0, 0}, {10, 5, 0}, {10, 5, 0}, {0, 5, 0}};
    struct Case
    {
        const std::vector<TVector>* outline;
        TVector at;
        int insertAt; // -1: no hit
        TVector on;
    };
    const Case cases[] = {
        {&square, {4, 0.09f, 0}, 1, {4, 0, 0}},    // horizontal edge, within 0.1
        {&square, {4, 0.11f, 0}, -1, {}},          // beyond 0.1
        {&square, {9.95f, 3, 0}, 2, {10, 3, 0}},   // vertical edge: the node goes on x = 10
        {&square, {0.05f, 7, 0}, 4, {0, 7, 0}},    // the closing edge: the node goes last
        {&square, {11, 0, 0}, -1, {}},             // past the end of the edge
        {&slanted, {5, 2.9f, 0}, 1, {5, 2.5f, 0}}, // fractions 0.5 and 0.58 differ by < 0.25
        {&slanted, {5, 3.8f, 0}, -1, {}},          // 0.5 and 0.76: no (and y = 5 is 1.2 away)
        {&slanted, {6, 5.05f, 0}, 3, {6, 5, 0}},   // the zero-length edge 1-2 is skipped
    };
    for (const Case& c : cases) {
        const auto hit = hitEdge(*c.outline, c.at);
        if (c.insertAt < 0) {
            EXPECT_FALSE(hit.has_value()) << c.at.x << " " << c.at.y;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.at.x << " " << c.at.y;
        EXPECT_EQ(hit->insertAt, c.insertAt);
        EXPECT_NEAR(hit->at.x, c.on.x, 1e-4);
        EXPECT_NEAR(hit->at.y, c.on.y, 1e-4);
    }
    EXPECT_FALSE(hitEdge({{1, 1, 0}}, {1, 1, 0}).has_value());
}

// Zoomed out, the metric tolerances shrink to a pixel or two: a reach of a few pixels,
// in metres, widens each of them that is smaller, and leaves larger ones as they are.
TEST(ViewEditing, APixelReachWidensOnlyTheToleranceSmallerThanIt)
{
    const TPuntos points = pointsAt({{5, 5, 0}}); // luminaire 0.6 x 0.3 m
    const TZonas zones = squareZone();
    // A thin triangle whose first edge, oblique, runs 0.4 m from (0, 0) to (0.32, 0.24).
    const std::vector<TVector> shortEdge = {{0, 0, 0}, {0.32f, 0.24f, 0}, {5, 0, 0}};
    struct Case
    {
        const char* what;
        float reach;
        int light, aiming, node; // light point at (5.45, 5.4), aiming the same, node near (10, 10)
        TVector nodeAt;
        bool edge; // (0.1, 0.2) against the short oblique edge: 0.1 m square to it
        TVector edgeAt;
    };
    const Case cases[] = {
        {"no reach: the metric tolerances", 0, -1, -1, -1, {10.3f, 10, 0}, false, {0.1f, 0.2f, 0}},
        {"0.45 m reach: only y widens to reach 0.4", 0.45f, 0, 0, -1, {10.5f, 10, 0}, true, {0.1f, 0.2f, 0}},
        {"reach below the tolerances: nothing changes", 0.05f, -1, -1, 2, {10.2f, 10, 0}, false, {0.1f, 0.2f, 0}},
        {"a 1 m reach", 1, 0, 0, 2, {10.9f, 9.2f, 0}, true, {0.1f, 0.2f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hitLightPoint(points, {5.45f, 5.4f, 0}, c.reach), c.light);
        EXPECT_EQ(hitAimingPoint(points, {5.45f, 5.4f, 0}, c.reach), c.aiming);
        EXPECT_EQ(hitNode(zones, 1, c.nodeAt, c.reach), c.node);
        const auto hit = hitEdge(shortEdge, c.edgeAt, c.reach);
        ASSERT_EQ(hit.has_value(), c.edge);
        if (hit) {
            // The foot of the perpendicular: (0.1, 0.2) projected on the direction (0.8, 0.6).
            EXPECT_EQ(hit->insertAt, 1);
            EXPECT_NEAR(hit->at.x, 0.16f, 1e-5);
            EXPECT_NEAR(hit->at.y, 0.12f, 1e-5);
        }
    }
    // Beyond the luminaire's length along x even a reach of 0.6 m does not hit.
    EXPECT_EQ(hitLightPoint(points, {5.61f, 5, 0}, 0.6f), -1);
    // The perpendicular is measured between the ends only: (0.4, 0.35) lies 0.04 m from
    // the first edge's line, beyond its end.
    EXPECT_FALSE(hitEdge(shortEdge, {0.4f, 0.35f, 0}, 0.1f).has_value());
}

TEST(ViewEditing, NodesAreInsertedOnEdgesAndRemovedUntilTheZoneCannotEncloseAnything)
{
    TZonas zones = squareZone();
    EXPECT_FALSE(insertNode(zones, 1, {5, 5, 0})); // inside, on no edge
    ASSERT_TRUE(insertNode(zones, 1, {5, 10.05f, 0}));
    expectOutline(zones.zonas[1].outline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 10, 0}, {0, 10, 0}});
    EXPECT_FLOAT_EQ(zones.bboxMax.y, 10);

    EXPECT_FALSE(removeNode(zones, 1, 7));
    ASSERT_TRUE(removeNode(zones, 1, 0));
    ASSERT_TRUE(removeNode(zones, 1, 0));
    expectOutline(zones.zonas[1].outline, {{10, 10, 0}, {5, 10, 0}, {0, 10, 0}});
    EXPECT_TRUE(zones.zonas[1].active);
    // Two nodes left: the zone is gone (its name stays for the next outline).
    zones.zonas[1].name = "Isleta";
    ASSERT_TRUE(removeNode(zones, 1, 1));
    EXPECT_TRUE(zones.zonas[1].outline.empty());
    EXPECT_FALSE(zones.zonas[1].active);
    EXPECT_EQ(zones.zonas[1].name, "Isleta");
}

TEST(ViewEditing, DragsStayOnTheSurfaceAndZoneMovesThatWouldLeaveItAreRefused)
{
    TZonas zones = squareZone();
    const TSuperficie surface = surface20();
    moveNode(zones, surface, 1, 2, {25, -3, 0});
    EXPECT_FLOAT_EQ(zones.zonas[1].outline[2].x, 20);
    EXPECT_FLOAT_EQ(zones.zonas[1].outline[2].y, 0);

    zones = squareZone();
    EXPECT_TRUE(moveZone(zones, surface, 1, {10, 4, 0}));
    expectOutline(zones.zonas[1].outline, {{10, 4, 0}, {20, 4, 0}, {20, 14, 0}, {10, 14, 0}});
    EXPECT_FLOAT_EQ(zones.zonas[1].bboxMin.x, 10);
    EXPECT_FALSE(moveZone(zones, surface, 1, {0.5f, 0, 0})); // x would reach 20.5
    EXPECT_FALSE(moveZone(zones, surface, 1, {0, -4.5f, 0}));
    EXPECT_FLOAT_EQ(zones.zonas[1].outline[0].x, 10);

    TPuntos points = pointsAt({{5, 5, 0}});
    movePointBase(points, surface, 0, {-2, 30, 0});
    EXPECT_FLOAT_EQ(points.points[0].base.x, 0);
    EXPECT_FLOAT_EQ(points.points[0].base.y, 20);
    EXPECT_FLOAT_EQ(points.points[0].base.z, 8); // the height stays
    EXPECT_FLOAT_EQ(points.bboxMax.y, 20);
}

TEST(ViewEditing, RectanglesEllipsesAndPolygons)
{
    TZonas zones;
    setRectangleZone(zones, 2, {2, 3, 0}, {6, 1, 0});
    expectOutline(zones.zonas[2].outline, {{2, 3, 0}, {6, 3, 0}, {6, 1, 0}, {2, 1, 0}});
    EXPECT_TRUE(zones.zonas[2].active);
    EXPECT_FLOAT_EQ(zones.bboxMax.x, 6);

    // Four nodes of the ellipse in the box (0, 0)-(4, 2), from angle 0.
    ASSERT_TRUE(setEllipseZone(zones, 3, {4, 2, 0}, {0, 0, 0}, 4));
    expectOutline(zones.zonas[3].outline, {{4, 1, 0}, {2, 2, 0}, {0, 1, 0}, {2, 0, 0}});
    EXPECT_TRUE(zones.zonas[3].active);
    // Fewer than three nodes make no zone: the slot keeps what it had.
    EXPECT_FALSE(setEllipseZone(zones, 3, {0, 0, 0}, {8, 8, 0}, 2));
    EXPECT_FALSE(setEllipseZone(zones, 3, {0, 0, 0}, {8, 8, 0}, 51));
    EXPECT_EQ(zones.zonas[3].outline.size(), 4u);
    // The rubber figure: 21 points around, the last closing on the first.
    const auto rubber = ellipseOutline({0, 0, 0}, {4, 2, 0}, 21);
    EXPECT_EQ(rubber.size(), 21u);
    EXPECT_NEAR(rubber[0].x, 4, 1e-5);
    EXPECT_NEAR(rubber[5].x, 2 + 2 * std::cos(2 * 3.14159265 * 5 / 21), 1e-4);

    TSuperficie surface = surface20();
    zones.zonas[4].outline = {{1, 1, 0}, {5, 1, 0}};
    EXPECT_FALSE(finishPolygon(zones, surface, 4));
    EXPECT_TRUE(zones.zonas[4].outline.empty());
    EXPECT_FALSE(zones.zonas[4].active);
    zones.zonas[4].outline = {{1, 1, 0}, {25, 1, 0}, {3, 4, 0}};
    EXPECT_TRUE(finishPolygon(zones, surface, 4));
    EXPECT_TRUE(zones.zonas[4].active);
    EXPECT_FLOAT_EQ(surface.areaMax.x, 25); // the surface grows to hold the zone
    EXPECT_FLOAT_EQ(surface.areaMax.y, 20);
}

TEST(ViewEditing, OutlinesThatCrossThemselvesAreFound)
{
    const auto v = [](float x, float y) { return TVector(x, y, 0); };
    const struct
    {
        const char* what;
        std::vector<TVector> outline;
        bool crosses;
    } cases[] = {
        {"square", {v(0, 0), v(10, 0), v(10, 10), v(0, 10)}, false},
        {"bow tie: two triangles", {v(0, 0), v(10, 10), v(10, 0), v(0, 10)}, true},
        {"concave L", {v(0, 0), v(10, 0), v(10, 4), v(4, 4), v(4, 10), v(0, 10)}, false},
        {"a node on another side", {v(0, 0), v(10, 0), v(10, 10), v(5, 0), v(0, 10)}, true},
        {"star of five crossing sides", {v(0, 0), v(5, 10), v(10, 0), v(0, 6), v(10, 6)}, true},
        {"triangle", {v(0, 0), v(10, 0), v(5, 8)}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outlineCrossesItself(c.outline), c.crosses) << c.what;
    }
}

TEST(ViewEditing, EllipseNodeAnswers)
{
    struct Case
    {
        const char* text;
        int nodes; // 0: refused
    };
    const Case cases[] = {{"20", 20}, {" 3 ", 3}, {"50", 50}, {"2", 0},   {"0", 0},  {"51", 0},
                          {"abc", 0}, {"", 0},    {"-5", 0},  {"3.5", 0}, {"1e1", 0}};
    for (const Case& c : cases) {
        const auto n = ParseEllipseNodes(c.text);
        EXPECT_EQ(n.value_or(0), c.nodes) << c.text;
    }
}

TEST(ViewEditing, OverlappingZonesAnswerWithTheHighestSlot)
{
    TZonas zones = squareZone();
    setRectangleZone(zones, 6, {4, 4, 0}, {8, 8, 0});
    EXPECT_EQ(zoneAt(zones, {5, 5, 0}), 6);
    EXPECT_EQ(zoneAt(zones, {1, 1, 0}), 1);
    EXPECT_EQ(zoneAt(zones, {15, 15, 0}), -1);
}

TEST(ViewEditing, SelectionsTakePointsOnTheSameSpotTogether)
{
    TPuntos points = pointsAt({{5, 5, 0}, {5.0009f, 4.9991f, 0}, {5.002f, 5, 0}, {9, 9, 0}});
    toggleSpot(points, 1);
    EXPECT_EQ(points.selection, (std::vector<int>{0, 1})); // not 2: 2 mm away
    toggleSpot(points, 0);
    EXPECT_TRUE(points.selection.empty());

    // A box takes a point when the point's whole luminaire box lies inside it.
    EXPECT_EQ(selectWithin(points, {8.3f, 9.2f, 0}, {9.7f, 8.7f, 0}), 0); // 9 +- 0.6 does not fit
    EXPECT_EQ(selectWithin(points, {8.3f, 9.4f, 0}, {9.7f, 8.6f, 0}), 1);
    EXPECT_EQ(points.selection, (std::vector<int>{3}));
    EXPECT_EQ(selectWithin(points, {4, 4, 0}, {6.7f, 6, 0}), 3);
    EXPECT_EQ(points.selection.size(), 4u);
    EXPECT_EQ(selectWithin(points, {0, 0, 0}, {20, 20, 0}), 0); // all taken already

    // Deleting a point keeps the selection pointing at the same points.
    points.selection = {3, 1};
    EXPECT_TRUE(removeLightPoint(points, 1));
    EXPECT_EQ(points.selection, (std::vector<int>{2}));
    EXPECT_EQ(points.points.size(), 3u);
    EXPECT_FLOAT_EQ(points.points[2].base.x, 9);
    EXPECT_FALSE(removeLightPoint(points, 3));
}

TEST(ViewEditing, AimingAPointTurnsAndTiltsItTowardsTheTarget)
{
    const TSuperficie surface = surface20();
    TPuntos points;
    points.points.push_back(luminaireAt(2, 2, 1.5f));
    moveAimingPoint(points, surface, 0, {6, 5, 0});
    const TPunto& p = points.points[0];
    // Turned towards (4, 3) from the base, and tilted so that the line from where the
    // luminaire now hangs meets the ground at the target.
    EXPECT_NEAR(p.orientation(), std::atan2(3.0, 4.0) * 180 / 3.14159265, 0.01);
    const double reach = std::hypot(6.0 - p.centre.x, 5.0 - p.centre.y);
    EXPECT_NEAR(p.tilt(), std::atan2(reach, static_cast<double>(p.centre.z)) * 180 / 3.14159265, 0.05);
    EXPECT_NEAR(p.aim.x, 6, 0.01);
    EXPECT_NEAR(p.aim.y, 5, 0.01);
    moveAimingPoint(points, surface, 0, {30, 2, 0}); // clamped to x = 20
    EXPECT_NEAR(points.points[0].aim.x, 20, 0.01);
}

} // namespace
} // namespace norvak
