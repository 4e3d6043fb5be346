#include "gui/view/Overlays.h"

#include "core/app/Control.h"
#include "gui/view/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace norvak::gui {
namespace {

using Kind = RecordingCanvas::Kind;

// One calculated 20 x 20 m zone with a pool of light in its middle, and a zone that is
// not calculated over its lower left corner.
struct Scene
{
    TEstudio estudio;
    ColourSet colours = defaultColours();
    TObservador camera;
    RecordingCanvas canvas;

    Scene()
    {
        TZona& zone = estudio.zonas.zonas[0];
        zone.active = true;
        zone.outline = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
        zone.requestedNx = 20;
        zone.requestedNy = 20;
        zone.colBorder = 0x00000000;
        zone.colFill = 0x00804020; // dark: outlined in white over the gradient
        zone.colCurves = 0x000000FF;
        zone.colNumbers = 0x00111111;
        zone.colMax = 0x00222222;
        zone.colMin = 0x00333333;
        buildGrid(zone);
        for (int r = 0; r < zone.grid.nodes.rows(); ++r) {
            for (int c = 0; c < zone.grid.nodes.cols(); ++c) {
                const TVector& p = zone.grid.nodes[r][c];
                zone.grid.eh[r][c] = std::max(1.0f, 30 - 2.5f * std::hypot(p.x - 10, p.y - 10));
            }
        }
        zone.eh = {28.23f, 10, 1, 0, 0}; // the nodes next to the peak
        estudio.zonas.eh = zone.eh;
        TZona& hole = estudio.zonas.zonas[1];
        hole.active = true;
        hole.calculate = false;
        hole.outline = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
        hole.colBorder = 0x00000000;
        hole.colFill = kNoColour;

        camera.setWindow(600, 600);
        camera.resetExtent();
        camera.extendExtent({0, 0, 0}, {20, 20, 0});
        camera.fit();
    }

    // The drawing the program started with: zone shades, no legend, small texts.
    static constexpr ResultDrawing kClassic{LabelSize::Small, ResultColouring::ZoneShades, false};

    void draw(ResultStyle style, uint8_t kind = 0, ResultDrawing drawing = kClassic, int drawingTop = 0)
    {
        canvas.clear();
        OverlayContext context{canvas, camera, colours, estudio, 1, kind, style, drawing};
        context.drawingTop = drawingTop;
        drawResultOverlay(context);
    }

    // Index of the first and one past the last recorded figure of a kind.
    size_t first(Kind kind) const
    {
        return static_cast<size_t>(std::find_if(canvas.ops.begin(), canvas.ops.end(),
                                                [&](const auto& op) { return op.kind == kind; }) -
                                   canvas.ops.begin());
    }
    size_t last(Kind kind) const
    {
        size_t end = 0;
        for (size_t i = 0; i < canvas.ops.size(); ++i) {
            end = canvas.ops[i].kind == kind ? i + 1 : end;
        }
        return end;
    }
    // The white mask of the zone that is not calculated.
    size_t mask() const
    {
        for (size_t i = 0; i < canvas.ops.size(); ++i) {
            if (canvas.ops[i].kind == Kind::Polygon && canvas.ops[i].brush == kWhite) {
                return i;
            }
        }
        return canvas.ops.size();
    }
};

TEST(Overlays, ValuesInTheirColoursThenTheMask)
{
    SetInterfaceLanguage(2);
    Scene s;
    s.draw(ResultStyle::Values);
    const auto texts = s.canvas.of(Kind::Text);
    ASSERT_EQ(texts.size(), 400u);
    size_t maxima = 0;
    for (const auto& t : texts) {
        const Colour expected = t.text == "28" ? 0x00222222u : t.text == "1" ? 0x00333333u : 0x00111111u;
        EXPECT_EQ(t.font.colour, expected) << t.text;
        maxima += t.text == "28" ? 1 : 0;
    }
    EXPECT_EQ(maxima, 4u); // the four nodes around the peak
    // Centred on the point: "1" is 6 x 10 pixels in the recording canvas.
    const ScreenPoint node = s.camera.toPixel(s.estudio.zonas.zonas[0].grid.nodes[1][1]);
    EXPECT_EQ(texts[0].text, "1");
    EXPECT_EQ(texts[0].points[0], (ScreenPoint{node.x - 3, node.y - 5}));
    EXPECT_GT(s.mask(), s.last(Kind::Text) - 1);
    EXPECT_LT(s.mask(), s.canvas.ops.size());
    SetInterfaceLanguage(1);
}

// Zoomed out so that the 20 x 20 values would run into each other: the texts written
// keep clear of one another, and the maximum and the minimum are among them.
TEST(Overlays, ValuesOfADenseGridDoNotRunIntoEachOther)
{
    SetInterfaceLanguage(2);
    Scene s;
    s.camera.setWindow(150, 150);
    s.camera.resetExtent();
    s.camera.extendExtent({0, 0, 0}, {20, 20, 0});
    s.camera.fit();
    s.draw(ResultStyle::Values);
    const auto texts = s.canvas.of(Kind::Text);
    ASSERT_GT(texts.size(), 20u);
    ASSERT_LT(texts.size(), 200u);
    // The recording canvas measures 6 x 10 pixels a character.
    const auto box = [](const auto& t) {
        const ScreenPoint at = t.points[0];
        return std::array<int, 4>{at.x, at.y, at.x + 6 * int(t.text.size()), at.y + 10};
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const auto a = box(texts[i]);
            const auto b = box(texts[j]);
            const bool overlap = a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
            EXPECT_FALSE(overlap) << texts[i].text << " and " << texts[j].text;
        }
    }
    const auto has = [&](const std::string& text) {
        return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
    };
    EXPECT_TRUE(has("28"));
    EXPECT_TRUE(has("1"));
    SetInterfaceLanguage(1);
}

TEST(Overlays, IsolinesInTheCurveColourLabelsLast)
{
    Scene s;
    s.draw(ResultStyle::Curves);
    const auto lines = s.canvas.of(Kind::Polyline);
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.pen.colour, 0x000000FFu);
    }
    ASSERT_FALSE(s.canvas.of(Kind::Text).empty());
    EXPECT_GT(s.first(Kind::Text), s.mask());
    EXPECT_GT(s.mask(), s.last(Kind::Polyline) - 1);
}

TEST(Overlays, GradientUnderTheIsolinesOutlinedByLightness)
{
    Scene s;
    s.draw(ResultStyle::Gradient);
    const size_t cells = s.canvas.of(Kind::FillRect).size();
    EXPECT_GT(cells, 400u);
    EXPECT_EQ(s.last(Kind::FillRect), s.first(Kind::Polyline));
    // The first polyline after the cells is the outline, white over a dark fill.
    EXPECT_EQ(s.canvas.ops[s.last(Kind::FillRect)].kind, Kind::Polyline);
    EXPECT_EQ(s.canvas.ops[s.last(Kind::FillRect)].pen.colour, kWhite);
    EXPECT_GT(s.first(Kind::Text), s.last(Kind::Polyline) - 1);

    // A range without extent, or beyond the level table, draws neither gradient nor
    // isolines.
    s.estudio.zonas.eh.min = s.estudio.zonas.eh.max;
    s.draw(ResultStyle::Gradient);
    EXPECT_TRUE(s.canvas.ops.empty());
    s.estudio.zonas.eh = {6000, 3000, 1, 0, 0};
    s.draw(ResultStyle::Gradient);
    EXPECT_TRUE(s.canvas.ops.empty());
}

TEST(Overlays, MeshIsBuiltOnceAndDrawnWithoutOutline)
{
    Scene s;
    s.draw(ResultStyle::Mesh3D);
    const auto triangles = s.canvas.of(Kind::Polygon);
    // 20 x 20 nodes inside (the ring is outside): 19 x 19 cells, two triangles each.
    ASSERT_EQ(triangles.size(), 722u);
    EXPECT_EQ(s.estudio.zonas.malla.size(), 722u);
    for (const auto& t : triangles) {
        EXPECT_EQ(t.points.size(), 3u);
        EXPECT_EQ(t.pen.colour, kNoColour);
    }
    // Kept: another kind drawn without discarding the mesh still shows the first.
    const Colour firstColour = s.estudio.zonas.malla.front().colour;
    s.draw(ResultStyle::Mesh3D, 2);
    EXPECT_EQ(s.estudio.zonas.malla.front().colour, firstColour);
}

TEST(Overlays, ValuesAndLabelsTakeTheSizeOfTheSettingWithAHalo)
{
    struct Case
    {
        LabelSize size;
        int points;
    };
    for (const Case& c :
         {Case{LabelSize::Small, 6}, Case{LabelSize::Normal, 8}, Case{LabelSize::Large, 11}}) {
        Scene s;
        s.draw(ResultStyle::Values, 0, {c.size, ResultColouring::ZoneShades, false});
        const auto values = s.canvas.of(Kind::Text);
        ASSERT_EQ(values.size(), 400u);
        for (const auto& t : values) {
            EXPECT_EQ(t.font.size, c.points);
            EXPECT_EQ(t.font.halo, kWhite); // the numbers are near black
        }
        s.draw(ResultStyle::Curves, 0, {c.size, ResultColouring::ZoneShades, false});
        const auto labels = s.canvas.of(Kind::Text);
        ASSERT_FALSE(labels.empty());
        for (const auto& t : labels) {
            EXPECT_EQ(t.font.size, c.points);
            EXPECT_EQ(t.font.colour, 0x000000FFu); // the zone's curve colour, red
            EXPECT_EQ(t.font.halo, kWhite);
        }
    }
}

// The levels of the scene's range (1 to 28.23 lx: a step of 5 gives five inside it) and
// the scale's colour of each.
std::vector<Colour> levelColours()
{
    std::vector<Colour> colours;
    for (const float level : {25.0f, 20.0f, 15.0f, 10.0f, 5.0f}) {
        colours.push_back(scaleColour((level - 1) / 27.23f));
    }
    return colours;
}

TEST(Overlays, WithTheLegendIsolinesTakeTheColoursOfTheirLevels)
{
    Scene s;
    const ResultDrawing legend{LabelSize::Normal, ResultColouring::Scale, true};
    s.draw(ResultStyle::Curves, 0, legend);
    const std::vector<Colour> expected = levelColours();
    size_t isolines = 0;
    for (const auto& op : s.canvas.ops) {
        if (op.kind == Kind::Polyline && op.pen.width == 2) {
            ++isolines;
            EXPECT_NE(std::find(expected.begin(), expected.end(), op.pen.colour), expected.end())
                << std::hex << op.pen.colour;
        }
    }
    EXPECT_GT(isolines, 0u);
    // Without the legend they keep the zone's colour.
    s.draw(ResultStyle::Curves, 0, {LabelSize::Normal, ResultColouring::Scale, false});
    for (const auto& line : s.canvas.of(Kind::Polyline)) {
        EXPECT_EQ(line.pen.colour, 0x000000FFu);
    }
}

TEST(Overlays, ScaleGradientWithDarkIsolinesAndTheLegendInTheCorner)
{
    Scene s;
    s.draw(ResultStyle::Gradient, 0, {LabelSize::Normal, ResultColouring::Scale, true});
    // Isolines over the scale: a white underlay, then the dark line.
    size_t underlays = 0;
    for (size_t i = 0; i + 1 < s.canvas.ops.size(); ++i) {
        const auto& op = s.canvas.ops[i];
        if (op.kind == Kind::Polyline && op.pen.width == 3) {
            ++underlays;
            EXPECT_EQ(op.pen.colour, kWhite);
            EXPECT_EQ(s.canvas.ops[i + 1].pen.colour, 0x202020u);
            EXPECT_EQ(s.canvas.ops[i + 1].points, op.points);
        }
    }
    EXPECT_GT(underlays, 0u);

    // The legend: its box against the top right corner, the unit, the end values and the
    // ticks, and 64 bands of the scale from the bottom up.
    const auto texts = s.canvas.of(Kind::Text);
    const auto has = [&](const std::string& text) {
        return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
    };
    for (const char* text : {"lx", "1", "28", "5", "10", "15", "20", "25"}) {
        EXPECT_TRUE(has(text)) << text;
    }
    // The legend comes last: its bands are the last filled rectangles.
    const auto fills = s.canvas.of(Kind::FillRect);
    ASSERT_GT(fills.size(), 64u);
    const std::vector<RecordingCanvas::Op> bands(fills.end() - 64, fills.end());
    for (const auto& band : bands) {
        EXPECT_EQ(band.points[1].x - band.points[0].x, 12);
    }
    for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].brush, scaleColour((static_cast<float>(i) + 0.5f) / 64)) << i;
        if (i > 0) {
            EXPECT_LT(bands[i].points[0].y, bands[i - 1].points[0].y); // upwards
        }
    }
    // Half a line (the recording canvas's lines are 10 high) from the corner, the bar
    // 45 % of the 600 rows high (within 8 to 25 lines).
    const auto legendBox = [&] {
        return std::find_if(s.canvas.ops.begin(), s.canvas.ops.end(), [](const auto& op) {
            return op.kind == Kind::Polygon && op.brush == kWhite && op.points.size() == 4 && op.points[1].x == 595;
        });
    };
    auto box = legendBox();
    ASSERT_NE(box, s.canvas.ops.end());
    EXPECT_EQ(box->points[0].y, 5);
    EXPECT_EQ(bands.front().points[1].y - bands.back().points[0].y, 250); // 45 % is 270: capped
    // A drawing in a box lower on a page (a report): the legend stands at the box's top.
    s.draw(ResultStyle::Gradient, 0, {LabelSize::Normal, ResultColouring::Scale, true}, 400);
    box = legendBox();
    ASSERT_NE(box, s.canvas.ops.end());
    EXPECT_EQ(box->points[0].y, 405);
    const auto boxFills = s.canvas.of(Kind::FillRect);
    EXPECT_EQ(boxFills[boxFills.size() - 64].points[1].y - boxFills.back().points[0].y, 90); // 45 % of 200

    // Values have no legend; the classic colouring has none either.
    s.draw(ResultStyle::Values, 0, {LabelSize::Normal, ResultColouring::Scale, true});
    EXPECT_EQ(s.canvas.of(Kind::Text).size(), 400u);
    s.draw(ResultStyle::Gradient, 0, {LabelSize::Normal, ResultColouring::ZoneShades, true});
    const auto classic = s.canvas.of(Kind::Text);
    EXPECT_FALSE(std::any_of(classic.begin(), classic.end(), [](const auto& t) { return t.text == "lx"; }));
}

} // namespace
} // namespace norvak::gui
