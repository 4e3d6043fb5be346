#include "core/view/IsolineDrawing.h"

#include "ZoneFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace norvak {
namespace {

using test::makeZone;
using test::rectangle;

TObservador planCamera()
{
    TObservador camera;
    camera.setWindow(800, 800);
    camera.setAngles(270, 90);
    camera.resetExtent();
    camera.extendExtent({0, 0, 0}, {40, 40, 0});
    camera.fit();
    return camera;
}

ScreenPoint sixPerCharacter(const std::string& text)
{
    return {6 * static_cast<int>(text.size()), 10};
}

// A cone of 40 lx at (20, 20) falling 2 lx per metre.
float cone(float x, float y)
{
    return std::max(0.0f, 40 - 2 * std::hypot(x - 20, y - 20));
}

TEST(IsolineDrawing, RingsOfTheLevelsClippedToTheZoneWithLabels)
{
    TZonas zones;
    zones.zonas[0] = makeZone(rectangle(0, 0, 40, 40), 40, 40, cone);
    // The right half is cut off by a narrower outline: the rings beyond x = 30 go.
    zones.zonas[1] = makeZone({{40, 0, 0}, {80, 0, 0}, {80, 40, 0}, {40, 40, 0}}, 4, 4, cone);
    zones.zonas[1].calculate = false;
    zones.eh = {40, 10, 0, 0, 0};
    const OverlayRange range = overlayRange(zones, kShowEh);
    const IsolineDrawing drawing = buildIsolineDrawing(zones, range, false, planCamera(), 2, sixPerCharacter);

    // Levels 35, 30, ..., 10, 8, ..., 2: radii 2.5 ... 19 m, all closed rings inside.
    ASSERT_FALSE(drawing.runs.empty());
    for (const IsolineRun& run : drawing.runs) {
        EXPECT_EQ(run.zone, 0);
        for (const TVector& p : run.points) {
            EXPECT_TRUE(contains(zones.zonas[0], p));
            EXPECT_EQ(p.z, 0);
            // On the ring of some level: the cone's value there is a level.
            EXPECT_NEAR(cone(p.x, p.y), std::round(cone(p.x, p.y)), 0.6f);
        }
    }
    // One label per level, at most, each inside the zone, none overlapping.
    EXPECT_GE(drawing.labels.size(), 5u);
    EXPECT_LE(drawing.labels.size(), 11u);
    for (size_t i = 0; i < drawing.labels.size(); ++i) {
        EXPECT_EQ(drawing.labels[i].colour, zones.zonas[0].colCurves);
        for (size_t j = 0; j < i; ++j) {
            const IsolineLabel& a = drawing.labels[i];
            const IsolineLabel& b = drawing.labels[j];
            EXPECT_FALSE(a.topLeft.x < b.topLeft.x + b.size.x && b.topLeft.x < a.topLeft.x + a.size.x &&
                         a.topLeft.y < b.topLeft.y + b.size.y && b.topLeft.y < a.topLeft.y + a.size.y);
        }
    }
    EXPECT_EQ(drawing.labels[0].text, "35");
    EXPECT_EQ(drawing.labels[0].size, (ScreenPoint{12, 10}));
}

TEST(IsolineDrawing, SegmentsLeavingTheOutlineAreDroppedAndLabelsAvoidUncalculatedZones)
{
    TZonas zones;
    // A triangle over the cone: rings are cut where they cross the slanted edge.
    zones.zonas[0] = makeZone({{0, 0, 0}, {40, 0, 0}, {0, 40, 0}}, 40, 40, cone);
    // A hole that is not calculated covers the lower left quarter.
    zones.zonas[1].outline = rectangle(0, 0, 20, 20);
    zones.zonas[1].calculate = false;
    zones.eh = {40, 10, 0, 0, 0};
    const TObservador camera = planCamera();
    const IsolineDrawing drawing =
        buildIsolineDrawing(zones, overlayRange(zones, kShowEh), false, camera, 2, sixPerCharacter);
    ASSERT_FALSE(drawing.runs.empty());
    for (const IsolineRun& run : drawing.runs) {
        for (const TVector& p : run.points) {
            EXPECT_LE(p.x + p.y, 40.001f);
        }
    }
    for (const IsolineLabel& label : drawing.labels) {
        const TVector at = camera.fromPixel(label.topLeft.x, label.topLeft.y, 0);
        EXPECT_FALSE(at.x < 19.9f && at.y < 19.9f) << label.text;
    }

    // A range too high for the level table draws nothing.
    EXPECT_TRUE(buildIsolineDrawing(zones, {6000, 0}, false, camera, 2, sixPerCharacter).runs.empty());
}

} // namespace
} // namespace norvak
