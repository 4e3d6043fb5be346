// The small 3-D picture of the results windows, observed through the recording canvas:
// the chosen lane (or, without lanes, the chosen zone) is the one figure filled with
// the highlight colour.
#include "gui/results/ResultsPicture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace norvak::gui {
namespace {

using Kind = RecordingCanvas::Kind;

void rectangle(TCarril& c, float x0, float y0, float x1, float y1)
{
    c.outline = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    computeFrame(c);
}

// Two carriageways of two lanes each (slots 1 and 3) and a sidewalk (slot 0).
TEstudio roadStudy(const ColourSet& colours)
{
    TEstudio s;
    resetZones(s.zonas, -1, colours);
    const auto zone = [&](int slot, float y0, float y1, int lanes) {
        TZona& z = s.zonas.zonas[static_cast<size_t>(slot)];
        rectangle(z, 0, y0, 40, y1);
        z.active = true;
        z.laneCount = lanes;
        const float width = (y1 - y0) / static_cast<float>(std::max(lanes, 1));
        for (int k = 0; k < lanes; ++k) {
            rectangle(z.lanes[static_cast<size_t>(k)], 0, y0 + static_cast<float>(k) * width, 40,
                      y0 + static_cast<float>(k + 1) * width);
        }
    };
    zone(0, 16, 18, 0);
    zone(1, 9, 16, 2);
    zone(3, 0, 7, 2);
    updateBounds(s.zonas);
    return s;
}

// The distinct figures filled with `colour` (the highlighted zone is drawn twice: in
// its pass and again on top).
std::vector<RecordingCanvas::Op> highlighted(const RecordingCanvas& canvas, Colour colour)
{
    std::vector<RecordingCanvas::Op> out;
    for (const auto& op : canvas.of(Kind::Polygon)) {
        const bool seen = std::any_of(out.begin(), out.end(), [&](const auto& o) { return o.points == op.points; });
        if (op.brush == colour && !seen) {
            out.push_back(op);
        }
    }
    return out;
}

TEST(ResultsPicture, HighlightsOnlyTheChosenLaneOrZone)
{
    ColourSet colours = defaultColours();
    colours[kColZonasSelec] = 0x00ABCDEF;
    TEstudio study = roadStudy(colours);
    ASSERT_EQ(study.zonas.colSelected, 0x00ABCDEF);

    // Lane 2 of the upper carriageway: one filled figure, the lane (the other
    // carriageway's lane 2 stays plain, and the carriageway keeps its own fill).
    RecordingCanvas lane;
    drawResultsPicture(lane, 271, 279, colours, study, {2, 1, 1, true, {}});
    const auto laneFills = highlighted(lane, 0x00ABCDEF);
    ASSERT_EQ(laneFills.size(), 1u);
    // The lane lies in the upper half of the carriageway: its outline's pixels are
    // those of the lane polygon, four corners.
    EXPECT_EQ(laneFills[0].points.size(), 4u);

    // The sidewalk, which has no lanes: the zone itself is filled.
    RecordingCanvas walk;
    drawResultsPicture(walk, 271, 279, colours, study, {2, 0, -1, true, {}});
    const auto walkFills = highlighted(walk, 0x00ABCDEF);
    ASSERT_EQ(walkFills.size(), 1u);
    EXPECT_EQ(walkFills[0].points.size(), 5u); // the outline closed on its first node

    // Every drawing starts by filling the picture with the background colour.
    ASSERT_FALSE(walk.ops.empty());
    EXPECT_EQ(walk.ops.front().kind, Kind::FillRect);
    EXPECT_EQ(walk.ops.front().brush, colours[kColFondo]);
    EXPECT_EQ(walk.ops.front().points[1], (ScreenPoint{271, 279}));
}

TEST(ResultsPicture, AreaPictureDrawsTheBackgroundOnlyWhenLayersShow)
{
    const ColourSet colours = defaultColours();
    TEstudio study = roadStudy(colours);
    for (const bool layers : {true, false}) {
        int drawn = 0;
        RecordingCanvas canvas;
        ResultsPictureOptions options{1, 0, -1, layers, [&](Canvas&, const TObservador& camera) {
                                          ++drawn;
                                          EXPECT_EQ(camera.azimuth, 240);
                                          EXPECT_EQ(camera.elevation, 30);
                                      }};
        drawResultsPicture(canvas, 231, 167, colours, study, options);
        EXPECT_EQ(drawn, layers ? 1 : 0);
    }
}

} // namespace
} // namespace norvak::gui
