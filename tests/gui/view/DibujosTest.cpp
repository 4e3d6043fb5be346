// The drawing primitives and scene routines, observed through the recording canvas.
#include "gui/view/Dibujos.h"

#include "core/dxf/DxfDrawing.h"

#include <gtest/gtest.h>

namespace norvak::gui {
namespace {

using Kind = RecordingCanvas::Kind;

// Plan camera of 1000 x 1000 pixels, 10 pixels a metre, origin at the bottom left.
TObservador planCamera(float elevation = 90, float azimuth = 270)
{
    TObservador camera;
    camera.setWindow(1000, 1000);
    camera.setAngles(azimuth, elevation);
    camera.scale = 0.1f;
    return camera;
}

TZona rectangleZone(float x1, float y1, int lanes = 0)
{
    TZona zone;
    zone.outline = {{0, 0, 0}, {x1, 0, 0}, {x1, y1, 0}, {0, y1, 0}};
    zone.active = true;
    zone.laneCount = lanes;
    zone.colBorder = 0x000011;
    zone.colFill = 0x000022;
    zone.colLanes = 0x000033;
    computeFrame(zone);
    return zone;
}

TEST(Dibujos, ArcSegmentsFollowTheTenDegreeRule)
{
    struct Case
    {
        float start, end;
        size_t points; // 0: nothing drawn
    };
    const Case cases[] = {
        {0, 4.9f, 0}, // shorter than 5 degrees
        {0, 5, 2},    // one segment
        {350, 10, 3}, // an end below the start goes round: 20 degrees
        {0, 360, 37}, // the full circle
        {30, 30, 0},  // empty
    };
    const TObservador camera = planCamera();
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        drawArc(canvas, camera, {50, 50, 0}, 10, c.start, c.end, 0x123456, 2, PenMode::NotXor);
        if (c.points == 0) {
            EXPECT_TRUE(canvas.ops.empty()) << c.start << ".." << c.end;
            continue;
        }
        ASSERT_EQ(canvas.ops.size(), 1u) << c.start << ".." << c.end;
        const auto& op = canvas.ops[0];
        EXPECT_EQ(op.kind, Kind::Polyline);
        EXPECT_EQ(op.points.size(), c.points);
        EXPECT_EQ(op.pen, (CanvasPen{0x123456, 2, PenMode::NotXor, PenStyle::Solid}));
        EXPECT_EQ(op.points.front(),
                  camera.toPixel({static_cast<float>(50 + 10 * std::cos(c.start / 57.2957795)),
                                  static_cast<float>(50 + 10 * std::sin(c.start / 57.2957795)), 0}));
    }
}

TEST(Dibujos, PolygonWithoutBrushIsAnOpenPolyline)
{
    const TObservador camera = planCamera();
    const std::vector<TVector> pts = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};

    RecordingCanvas open;
    drawPolygon(open, camera, pts, 1, PenMode::Copy, 0x11, kNoColour, false);
    ASSERT_EQ(open.ops.size(), 1u);
    EXPECT_EQ(open.ops[0].kind, Kind::Polyline);
    EXPECT_EQ(open.ops[0].points.size(), 3u); // not closed by the routine

    RecordingCanvas filled;
    drawPolygon(filled, camera, pts, 1, PenMode::Copy, 0x11, 0x22, true);
    ASSERT_EQ(filled.ops.size(), 4u); // the polygon and a handle per vertex
    EXPECT_EQ(filled.ops[0].kind, Kind::Polygon);
    EXPECT_EQ(filled.ops[0].brush, 0x22u);
    const ScreenPoint v = camera.toPixel(pts[1]);
    EXPECT_EQ(filled.ops[2].points.front(), (ScreenPoint{v.x - 2, v.y - 2}));
    EXPECT_EQ(filled.ops[2].points[2], (ScreenPoint{v.x + 2, v.y + 2}));
}

TEST(Dibujos, ZoneOutlineNeedsTwoNodesAndClosesOnTheFirst)
{
    const TObservador camera = planCamera();
    TZona zone;
    zone.colBorder = 0x11;
    zone.colFill = kNoColour;

    RecordingCanvas canvas;
    zone.outline = {{1, 1, 0}};
    drawZoneOutline(canvas, camera, zone, PenMode::Copy, 1, false);
    EXPECT_TRUE(canvas.ops.empty());

    zone.outline = {{1, 1, 0}, {5, 1, 0}};
    drawZoneOutline(canvas, camera, zone, PenMode::Copy, 1, false);
    ASSERT_EQ(canvas.ops.size(), 1u);
    const auto& op = canvas.ops[0];
    EXPECT_EQ(op.kind, Kind::Polyline); // no fill: still looks closed
    ASSERT_EQ(op.points.size(), 3u);
    EXPECT_EQ(op.points[0], op.points[2]);
    EXPECT_EQ(op.pen.colour, 0x11u);
}

TEST(Dibujos, ZonesDrawCalculatedThenHighlightedThenTheRest)
{
    const TObservador camera = planCamera();
    ColourSet colours = defaultColours();
    TZonas zones;
    zones.colSelected = 0xABCDEF;
    zones.zonas[0] = rectangleZone(5, 5);
    zones.zonas[0].colFill = 0x01;
    zones.zonas[1] = rectangleZone(6, 6);
    zones.zonas[1].colFill = 0x02;
    zones.zonas[1].calculate = false;
    zones.zonas[2] = rectangleZone(7, 7);
    zones.zonas[2].colFill = 0x03;

    ZonesStyle style;
    style.highlighted = 2;
    style.handles = true;
    style.areaStudy = true;
    RecordingCanvas canvas;
    drawZones(canvas, camera, colours, zones, style);

    std::vector<Colour> outlines; // brush of each zone outline (4 handles follow the highlighted ones)
    for (const auto& op : canvas.ops) {
        if (op.points.size() == 5) {
            outlines.push_back(op.brush);
        }
    }
    EXPECT_EQ(outlines, (std::vector<Colour>{0x01, 0xABCDEF, 0xABCDEF, 0x02}));
    EXPECT_EQ(canvas.ops.size(), 4u + 2 * 4u); // two highlighted draws carry four handles each
}

TEST(Dibujos, LanesOfASevenMetreTwoLaneCarriageway)
{
    const TObservador camera = planCamera();
    TZona zone = rectangleZone(21, 7, 2);
    zone.direction = 1;
    RecordingCanvas canvas;
    drawLanes(canvas, camera, zone, 0xFF, 0x44, "Carril", true, -1);

    // Dashes of 2 m every 2.5 m on the lane boundary y = 3.5, then the last to the end.
    std::vector<std::pair<float, float>> expectedDashes;
    for (float x = 0; x < 19; x += 2.5f) {
        expectedDashes.emplace_back(x, x + 2);
    }
    expectedDashes.emplace_back(20, 21);
    const auto lines = canvas.of(Kind::Line);
    ASSERT_EQ(lines.size(), expectedDashes.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].points[0], camera.toPixel({expectedDashes[i].first, 3.5f, 0})) << i;
        EXPECT_EQ(lines[i].points[1], camera.toPixel({expectedDashes[i].second, 3.5f, 0})) << i;
        EXPECT_EQ(lines[i].pen, (CanvasPen{0x33, 2, PenMode::Copy, PenStyle::Solid}));
    }

    // Arrows at x = 1, 5, 9, 13, 17 in each lane; the glyph's first point lies on the lane centre.
    const auto arrows = canvas.of(Kind::Polygon);
    ASSERT_EQ(arrows.size(), 10u);
    size_t i = 0;
    for (float centre : {1.75f, 5.25f}) {
        for (float x : {1.0f, 5.0f, 9.0f, 13.0f, 17.0f}) {
            const auto& arrow = arrows[i++];
            ASSERT_EQ(arrow.points.size(), 8u);
            EXPECT_EQ(arrow.points[0], camera.toPixel({x, centre - 0.6f + 0.6f, 0}));
            EXPECT_EQ(arrow.points[3], camera.toPixel({x + 1.2f, centre - 0.6f + 0.7f, 0})); // tip towards +x
            EXPECT_EQ(arrow.brush, kWhite);
            EXPECT_EQ(arrow.pen.colour, kNoColour);
        }
    }

    const auto texts = canvas.of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Carril 1");
    EXPECT_EQ(texts[1].text, "Carril 2");
    EXPECT_TRUE(texts[0].font.bold);
    EXPECT_EQ(texts[0].font.colour, 0x44u);
    EXPECT_EQ(texts[0].brush, kNoColour);
    const ScreenPoint centre = camera.toPixel({10.5f, 1.75f, 0});
    EXPECT_EQ(texts[0].points[0], (ScreenPoint{centre.x - 8 * 8 / 2, centre.y - 5})); // centred on the lane
}

TEST(Dibujos, TheOtherDirectionPointsBackAndCountsFromTheTop)
{
    const TObservador camera = planCamera();
    TZona zone = rectangleZone(21, 7, 2);
    zone.direction = 2;
    RecordingCanvas canvas;
    drawLanes(canvas, camera, zone, 0xFF, 0x44, "Carril", true, -1);
    const auto arrows = canvas.of(Kind::Polygon);
    ASSERT_FALSE(arrows.empty());
    EXPECT_EQ(arrows[0].points[3], camera.toPixel({1.0f, 1.75f - 0.6f + 0.7f, 0})); // tip at the origin side
    const auto texts = canvas.of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Carril 2"); // the lower lane
    EXPECT_EQ(texts[1].text, "Carril 1");
    EXPECT_LT(texts[1].points[0].y, texts[0].points[0].y);
}

TEST(Dibujos, LaneLabelsOnlyInPlanWithoutOverlay)
{
    struct Case
    {
        float azimuth, elevation;
        bool resultsValid, overlayShown;
        size_t labels;
    };
    const Case cases[] = {
        {270, 90, false, false, 2}, // plan
        {270, 0, false, false, 0},  // elevation
        {180, 0, false, false, 0},  // profile
        {240, 30, false, false, 0}, // 3-D
        {270, 90, true, true, 0},   // plan with a result overlay
        {270, 90, true, false, 2},  // plan, results without overlay
    };
    for (const Case& c : cases) {
        TEstudio estudio;
        estudio.zonas.zonas[1] = rectangleZone(21, 7, 2);
        TObservador camera = planCamera(c.elevation, c.azimuth);
        camera.resetExtent();
        camera.extendExtent({0, 0, 0}, {21, 7, 0});
        camera.fit();
        StudyViewOptions options;
        options.studyKind = 2;
        options.resultsValid = c.resultsValid;
        options.overlayShown = c.overlayShown;
        options.laneLabel = "Carril";
        RecordingCanvas canvas;
        drawStudyView(canvas, camera, defaultColours(), estudio, options);
        EXPECT_EQ(canvas.of(Kind::Text).size(), c.labels) << c.azimuth << "/" << c.elevation;
    }
}

TPunto pointAt(const TVector& base, const TVector& dims)
{
    TPunto p;
    resetPoint(p, base);
    p.dimensions = dims;
    p.arm = 1;
    orient(p);
    return p;
}

TEST(Dibujos, LightPointWithZeroDimensionsIsASinglePointBox)
{
    const TObservador camera = planCamera(30, 240);
    const ColourSet colours = defaultColours();
    TPuntos points;
    points.points.push_back(pointAt({20, 20, 10}, {0, 0, 0}));
    const TPunto& p = points.points[0];
    RecordingCanvas canvas;
    drawLightPoints(canvas, camera, colours, points, PenMode::Copy);

    const auto lines = canvas.of(Kind::Line);
    // cross (2) + aiming line + pole + arm + 12 box edges on their 12 white rings (the
    // square is a polyline)
    ASSERT_EQ(lines.size(), 2u + 1 + 1 + 1 + 12 + 12);
    const ScreenPoint aim = camera.toPixel(p.aim);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[static_cast<size_t>(i)].points[0], aim);
        EXPECT_EQ(lines[static_cast<size_t>(i)].points[1], aim);
        // White aiming on the white background would not show: black instead.
        EXPECT_EQ(lines[static_cast<size_t>(i)].pen.colour, kBlack);
    }
    const ScreenPoint lum = camera.toPixel(p.centre);
    for (size_t i = lines.size() - 12; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].points[0], lum);
        EXPECT_EQ(lines[i].points[1], lum);
        EXPECT_EQ(lines[i].pen.colour, colours[kColLuminaria]);
        // Under each edge a wider white one: the luminaire shows on a dark gradient.
        EXPECT_EQ(lines[i - 12].pen.colour, kWhite);
        EXPECT_EQ(lines[i - 12].pen.width, 3);
    }
    EXPECT_EQ(canvas.of(Kind::Polyline).size(), 1u); // the support square; no selection circle
    // A box of no size gets the diamond mark around the luminaire's pixel.
    const auto marks = canvas.of(Kind::Polygon);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].brush, kWhite);
    EXPECT_EQ(marks[0].points[0], (ScreenPoint{lum.x - 5, lum.y}));
    EXPECT_EQ(marks[1].brush, colours[kColLuminaria]);
    EXPECT_EQ(marks[1].points[0], (ScreenPoint{lum.x - 4, lum.y}));
}

TEST(Dibujos, PoleAndArmStandOnTheGroundInElevation)
{
    // Elevation (270, 0): u = x, v = z.
    const TObservador camera = planCamera(0);
    ColourSet colours = defaultColours();
    colours[kColSoporte] = 0x000011;
    colours[kColBrazo] = 0x000022;
    colours[kColFondo] = 0x000000;   // black background
    colours[kColEnfoque] = 0x0000FF; // red aiming stands out: kept
    TPuntos points;
    points.points.push_back(pointAt({20, 5, 8}, {600, 300, 100})); // arm 1 m along +x
    const TPunto& p = points.points[0];
    RecordingCanvas canvas;
    drawLightPoints(canvas, camera, colours, points, PenMode::Copy);
    const auto lines = canvas.of(Kind::Line);
    const auto with = [&](Colour colour) {
        std::vector<RecordingCanvas::Op> found;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                     [&](const auto& op) { return op.pen.colour == colour; });
        return found;
    };
    const auto pole = with(0x000011);
    ASSERT_EQ(pole.size(), 1u);
    EXPECT_EQ(pole[0].pen.width, 3);
    EXPECT_EQ(pole[0].points[0], camera.toPixel({20, 5, 0}));
    EXPECT_EQ(pole[0].points[1], camera.toPixel({20, 5, 8}));
    const auto arm = with(0x000022);
    ASSERT_EQ(arm.size(), 1u);
    EXPECT_EQ(arm[0].points[0], camera.toPixel({20, 5, 8}));
    EXPECT_EQ(arm[0].points[1], camera.toPixel(p.centre));
    EXPECT_EQ(camera.toPixel(p.centre).x - camera.toPixel({20, 5, 8}).x, 10); // 1 m at 10 px/m
    EXPECT_EQ(with(0x0000FF).size(), 3u);                                     // the cross and the aiming line
}

TEST(Dibujos, LuminaireBoxFollowsThePointAxes)
{
    const TObservador camera = planCamera();
    TPuntos points;
    TPunto p = pointAt({20, 20, 10}, {600, 200, 100});
    p.angles.z = 90; // turned: the arm points to +y
    orient(p);
    points.points.push_back(p);
    RecordingCanvas canvas;
    drawLightPoints(canvas, camera, defaultColours(), points, PenMode::Copy);
    const auto lines = canvas.of(Kind::Line);
    // In plan the box covers +-0.3 m along e1 (now along x) and +-0.1 m along the arm (y).
    int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    for (size_t i = lines.size() - 12; i < lines.size(); ++i) {
        for (const ScreenPoint& q : lines[i].points) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
    }
    EXPECT_NEAR(maxX - minX, 6, 1);
    EXPECT_NEAR(maxY - minY, 2, 1);
}

TEST(Dibujos, LightPointSkipRuleAndSelection)
{
    const TObservador camera = planCamera();
    TPuntos points;
    points.points.push_back(pointAt({20, 20, 10}, {100, 100, 100}));
    points.points.push_back(pointAt({500, 500, 10}, {100, 100, 100})); // beyond the window
    points.points.push_back(pointAt({30, 30, 10}, {100, 100, 100}));
    points.points[2].shown = false;
    points.points[0].zone = 4;
    points.selection = {0};

    RecordingCanvas canvas;
    drawLightPoints(canvas, camera, defaultColours(), points, PenMode::NotXor);
    const auto polylines = canvas.of(Kind::Polyline);
    ASSERT_EQ(polylines.size(), 2u); // support square and selection circle of point 0 only
    EXPECT_EQ(polylines[1].points.size(), 37u);
    EXPECT_EQ(polylines[1].pen, (CanvasPen{kBlue, 2, PenMode::NotXor, PenStyle::Solid}));
    for (const auto& op : canvas.ops) {
        EXPECT_EQ(op.pen.mode, PenMode::NotXor);
    }

    RecordingCanvas filtered;
    drawLightPoints(filtered, camera, defaultColours(), points, PenMode::Copy, 3);
    EXPECT_TRUE(filtered.ops.empty());
}

TEST(Dibujos, SurfaceGridIsSuppressedBelowFivePixels)
{
    struct Case
    {
        float scale; // metres per pixel
        bool gridVisible;
        size_t dots;
    };
    const Case cases[] = {
        {0.1f, true, 40 * 40}, // 0.5 m = 5 px each way, 7 px apart diagonally
        {0.15f, true, 0},      // 3.3 px each way, 4.7 px diagonally: suppressed
        {0.1f, false, 0},      // grid hidden
    };
    TSuperficie surface; // 20 x 20 m, 0.5 m step
    const ColourSet colours = defaultColours();
    for (const Case& c : cases) {
        TObservador camera = planCamera();
        camera.scale = c.scale;
        camera.gridVisible = c.gridVisible;
        RecordingCanvas canvas;
        drawSurface(canvas, camera, colours, surface);
        const auto boundary = canvas.of(Kind::Polyline);
        ASSERT_EQ(boundary.size(), 1u);
        EXPECT_EQ(boundary[0].pen, (CanvasPen{colours[kColMalla], 1, PenMode::Copy, PenStyle::Dash}));
        const auto dots = canvas.of(Kind::Pixel);
        EXPECT_EQ(dots.size(), c.dots) << c.scale;
        for (const auto& dot : dots) {
            EXPECT_LT(dot.points[0].x, camera.toPixel({20, 0, 0}).x); // none on the maximum edges
            EXPECT_GT(dot.points[0].y, camera.toPixel({0, 20, 0}).y);
        }
    }
}

TEST(Dibujos, CalculationPointsAreCrossesAtInsideNodes)
{
    const TObservador camera = planCamera();
    TZonas zones;
    zones.zonas[0] = rectangleZone(4, 2);
    zones.zonas[0].requestedNx = 4;
    zones.zonas[0].requestedNy = 2;
    buildGrid(zones.zonas[0]);
    zones.zonas[1] = rectangleZone(4, 2);
    zones.zonas[1].calculate = false;
    buildGrid(zones.zonas[1]);

    RecordingCanvas canvas;
    drawCalculationPoints(canvas, camera, zones, 0x77, 1);
    const auto lines = canvas.of(Kind::Line);
    ASSERT_EQ(lines.size(), 2u * 4 * 2); // the ring lies outside the rectangle
    EXPECT_EQ(lines[0].points[0], camera.toPixel({0.5f - 0.1f, 1.5f, 0}));
    EXPECT_EQ(lines[1].points[1], camera.toPixel({0.5f, 1.5f + 0.1f, 0}));
}

TEST(Dibujos, FitEdgeCases)
{
    // 100 m x 20 m in 500 x 500: 0.21 m a pixel, 95 rows centred vertically.
    TObservador camera;
    camera.setWindow(500, 500);
    TSuperficie surface;
    surface.areaMax = {100, 20, 0};
    camera.resetExtent();
    extendBySurface(camera, surface);
    camera.fit();
    EXPECT_NEAR(camera.scale, 0.21f, 1e-6);
    EXPECT_EQ(camera.offsetY, (500 - 95) / 2);
    EXPECT_EQ(camera.offsetX, (500 - 476) / 2);
    EXPECT_EQ(camera.toPixel({0, 0, 0}), (ScreenPoint{camera.offsetX, 500 - camera.offsetY - 1}));

    // An empty study with a zero-size surface: scale 0, everything on one pixel.
    TEstudio empty;
    empty.superficie.areaMax = {0, 0, 0};
    TObservador zero;
    zero.setWindow(300, 200);
    zero.resetExtent();
    extendByPoints(zero, empty.puntos);
    extendByZones(zero, empty.zonas);
    extendBySurface(zero, empty.superficie);
    zero.fit();
    EXPECT_EQ(zero.scale, 0.0f);
    for (const TVector& p : {TVector(0, 0, 0), TVector(50, -3, 7)}) {
        EXPECT_EQ(zero.toPixel(p), (ScreenPoint{zero.offsetX, 200 - zero.offsetY - 1}));
    }
}

TEST(Dibujos, StudyViewPaintOrder)
{
    TEstudio estudio;
    estudio.zonas.zonas[0] = rectangleZone(10, 5);
    estudio.zonas.zonas[0].colFill = 0x05;
    estudio.puntos.points.push_back(pointAt({5, 7, 8}, {100, 100, 100}));
    TObservador camera = planCamera();
    const ColourSet colours = defaultColours();

    struct Case
    {
        int kind;
        bool valid, overlay, layers;
        bool dxfCalled, overlayCalled, surface;
    };
    const Case cases[] = {
        {1, true, true, true, true, true, true},
        {1, true, false, false, false, false, true},
        {1, false, true, true, true, false, true},
        {2, true, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        size_t dxfAt = 0, overlayAt = 0;
        bool dxf = false, overlay = false;
        StudyViewOptions options;
        options.studyKind = c.kind;
        options.resultsValid = c.valid;
        options.overlayShown = c.overlay;
        options.showLayers = c.layers;
        options.selectedZone = 0;
        options.dxfBackground = [&] {
            dxf = true;
            dxfAt = canvas.ops.size();
        };
        options.resultOverlay = [&] {
            overlay = true;
            overlayAt = canvas.ops.size();
            EXPECT_EQ(canvas.font().size, 6);
            EXPECT_EQ(canvas.brush(), kNoColour);
        };
        drawStudyView(canvas, camera, colours, estudio, options);

        ASSERT_FALSE(canvas.ops.empty());
        EXPECT_EQ(canvas.ops[0].kind, Kind::FillRect);
        EXPECT_EQ(canvas.ops[0].brush, colours[kColFondo]);
        EXPECT_EQ(canvas.ops[1].kind, Kind::Polygon); // the zone
        // Only an area study without results highlights the selected zone.
        EXPECT_EQ(canvas.ops[1].brush, c.kind == 1 && !c.valid ? estudio.zonas.colSelected : 0x05u);
        EXPECT_EQ(dxf, c.dxfCalled);
        EXPECT_EQ(overlay, c.overlayCalled);
        if (dxf) {
            EXPECT_EQ(dxfAt, 1u);
        }
        const bool hasSurface = !canvas.of(Kind::Pixel).empty();
        EXPECT_EQ(hasSurface, c.surface);
        if (overlay) {
            // After the zone and surface, before the light point (which ends the drawing).
            // (The default white aiming shows black on the white background.)
            EXPECT_EQ(canvas.ops[overlayAt].pen.colour, kBlack);
            EXPECT_EQ(canvas.ops[overlayAt - 1].kind, c.surface ? Kind::Pixel : Kind::Polygon);
        }
        EXPECT_EQ(canvas.ops.back().pen.colour, colours[kColLuminaria]);
    }
}

TEST(Dibujos, ZonesOverASitePlanAreOutlinedNotFilled)
{
    TEstudio estudio;
    estudio.zonas.zonas[0] = rectangleZone(10, 5);
    estudio.zonas.zonas[1] = rectangleZone(4, 3);
    estudio.zonas.zonas[1].colFill = 0x44;
    estudio.superficie.dxf.drawing = std::make_shared<const DxfDrawing>();
    TObservador camera = planCamera();
    StudyViewOptions options;
    options.studyKind = 1;
    options.selectedZone = 1;
    options.dxfBackground = [] {};
    for (const bool layers : {true, false}) {
        options.showLayers = layers;
        RecordingCanvas canvas;
        drawStudyView(canvas, camera, defaultColours(), estudio, options);
        const auto filled = canvas.of(Kind::Polygon);
        const auto outlined = canvas.of(Kind::Polyline);
        if (!layers) {
            // The plan is hidden: filled zones as always.
            EXPECT_GE(filled.size(), 2u);
            continue;
        }
        // Each zone a closed line in its fill colour; the selected one (drawn twice,
        // the second time on top) in the selection colour and thicker.
        ASSERT_GE(outlined.size(), 3u);
        EXPECT_EQ(outlined[0].pen.colour, 0x000022u);
        EXPECT_EQ(outlined[0].pen.width, 2);
        EXPECT_EQ(outlined[0].points.size(), 5u);
        EXPECT_EQ(outlined[2].pen.colour, estudio.zonas.colSelected);
        EXPECT_EQ(outlined[2].pen.width, 3);
        for (const auto& op : filled) {
            EXPECT_NE(op.brush, 0x000022u); // no zone fill anywhere
            EXPECT_NE(op.brush, estudio.zonas.colSelected);
        }
    }
}

TEST(Dibujos, ANoColourBackgroundIsPaintedInTheWindowsBase)
{
    TEstudio estudio;
    TObservador camera = planCamera();
    ColourSet colours = defaultColours();
    colours[kColFondo] = kNoColour;
    StudyViewOptions options;
    options.baseColour = 0x00F0E0D0;
    RecordingCanvas canvas;
    drawStudyView(canvas, camera, colours, estudio, options);
    ASSERT_FALSE(canvas.ops.empty());
    EXPECT_EQ(canvas.ops[0].kind, Kind::FillRect);
    EXPECT_EQ(canvas.ops[0].brush, 0x00F0E0D0u);
}

} // namespace
} // namespace norvak::gui
