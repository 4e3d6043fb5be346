// Drawing DXF backgrounds through the canvas: what is drawn where, in which colour,
// which layers, clipping at deep zoom, texts, and the study view's step 2.
#include "gui/view/DxfPainting.h"

#include "core/app/Datos.h"
#include "core/dxf/DxfBackground.h"
#include "core/dxf/DxfReader.h"
#include "gui/view/Formvista.h"

#include <QApplication>
#include <QCheckBox>
#include <gtest/gtest.h>

#include <cmath>

namespace norvak::gui {
namespace {

using Kind = RecordingCanvas::Kind;

// Lines on two layers, a filled solid, a point and a text; placed at (0, 0).
const char* const kDrawing = "0\nSECTION\n2\nENTITIES\n"
                             "0\nLINE\n8\nA\n62\n1\n10\n0\n20\n0\n11\n100\n21\n0\n"
                             "0\nLWPOLYLINE\n8\nB\n90\n3\n10\n0\n20\n0\n10\n50\n20\n50\n10\n100\n20\n0\n"
                             "0\nSOLID\n8\nA\n10\n10\n20\n10\n11\n20\n21\n10\n12\n10\n22\n20\n13\n20\n23\n20\n"
                             "0\nPOINT\n8\nB\n62\n7\n10\n60\n20\n40\n"
                             "0\nTEXT\n8\nB\n10\n40\n20\n10\n40\n5\n50\n90\n1\nNorte\n"
                             "0\nENDSEC\n0\nEOF\n";

std::shared_ptr<const DxfDrawing> drawing()
{
    static const DxfLoadResult r = ReadDxf(kDrawing, "test.dxf");
    EXPECT_TRUE(r.ok) << r.message;
    return r.drawing;
}

TObservador planCamera(float x0, float y0, float x1, float y1)
{
    TObservador camera;
    camera.setWindow(400, 300);
    camera.resetExtent();
    camera.extendExtent({x0, y0, 0}, {x1, y1, 0});
    camera.fit();
    return camera;
}

std::vector<ScreenPoint> pixels(const TObservador& camera, std::initializer_list<TVector> points)
{
    std::vector<ScreenPoint> out;
    for (const TVector& p : points) {
        out.push_back(camera.toPixel(p));
    }
    return out;
}

TEST(DxfPainting, ChosenLayersAtTheCamerasPixelsInOneColourOrTheirOwn)
{
    const TObservador camera = planCamera(0, 0, 100, 50);
    RecordingCanvas canvas;
    DxfStyle style;
    style.colour = 0x808080;
    drawDxf(canvas, camera, *drawing(), {true, false}, style); // layer A only
    const auto lines = canvas.of(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, pixels(camera, {{0, 0, 0}, {100, 0, 0}}));
    EXPECT_EQ(lines[0].pen.colour, 0x808080u);
    const auto solids = canvas.of(Kind::Polygon);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0].points, pixels(camera, {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}}));
    EXPECT_EQ(solids[0].brush, 0x808080u);
    EXPECT_TRUE(canvas.of(Kind::PlacedText).empty());

    // Both layers in their own colours: red by number, the rest by layer (colour 7,
    // black on the white background, white on a dark one). Red hardly shows on the
    // dark grey: it goes halfway to white.
    style.ownColours = true;
    const struct
    {
        Colour background, red, seven;
    } cases[] = {{kWhite, 0x0000FF, kBlack}, {0x202020, 0x7F7FFF, kWhite}};
    for (const auto& c : cases) {
        canvas.clear();
        style.background = c.background;
        drawDxf(canvas, camera, *drawing(), {true, true}, style);
        const auto all = canvas.of(Kind::Polyline);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].pen.colour, c.red);
        EXPECT_EQ(all[1].pen.colour, c.seven);
        EXPECT_EQ(all[1].points, pixels(camera, {{0, 0, 0}, {50, 50, 0}, {100, 0, 0}}));
        const auto dots = canvas.of(Kind::FillRect);
        ASSERT_EQ(dots.size(), 1u);
        const ScreenPoint at = camera.toPixel({60, 40, 0});
        EXPECT_EQ(dots[0].points, (std::vector<ScreenPoint>{{at.x - 1, at.y - 1}, {at.x + 2, at.y + 2}}));
    }
}

TEST(DxfPainting, TextsScaleWithTheViewAndTinyOnesAreLeftOut)
{
    TObservador camera = planCamera(0, 0, 100, 50); // about 0.26 m a pixel
    RecordingCanvas canvas;
    drawDxf(canvas, camera, *drawing(), {true, true}, DxfStyle());
    auto texts = canvas.of(Kind::PlacedText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Norte");
    EXPECT_EQ(texts[0].points[0], camera.toPixel({40, 10, 0}));
    EXPECT_NEAR(texts[0].placement.height, 5 / camera.scale, 1e-6);
    EXPECT_NEAR(texts[0].placement.angle, 90, 1e-6);

    // Far out the five-metre text is under three pixels high.
    camera = planCamera(0, 0, 500, 500);
    canvas.clear();
    drawDxf(canvas, camera, *drawing(), {true, true}, DxfStyle());
    EXPECT_TRUE(canvas.of(Kind::PlacedText).empty());
}

TEST(DxfPainting, DeepZoomClipsLinesToTheWindowAndSkipsWhatIsOutside)
{
    // A window 1 m wide around (50, 0): the long line crosses it, the polyline of
    // layer B passes near but the solid and the point are far outside.
    const TObservador camera = planCamera(49.5f, -0.5f, 50.5f, 0.5f);
    RecordingCanvas canvas;
    drawDxf(canvas, camera, *drawing(), {true, true}, DxfStyle());
    EXPECT_TRUE(canvas.of(Kind::Polygon).empty());
    EXPECT_TRUE(canvas.of(Kind::FillRect).empty());
    const auto lines = canvas.of(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    const ScreenPoint on = camera.toPixel({50, 0, 0});
    for (const ScreenPoint& p : lines[0].points) {
        EXPECT_GE(p.x, -17);
        EXPECT_LE(p.x, camera.width + 17);
        EXPECT_EQ(p.y, on.y); // still the horizontal line through (50, 0)
    }
}

TEST(DxfPainting, TheStudyBackgroundFollowsItsLayersAndColourChoice)
{
    TSuperficie surface;
    ColourSet colours = defaultColours();
    colours[kColDXF] = 0x00AA00;
    const TObservador camera = planCamera(0, 0, 100, 50);
    RecordingCanvas canvas;
    drawDxfBackground(canvas, camera, colours, surface); // nothing loaded
    EXPECT_TRUE(canvas.ops.empty());

    setBackgroundDrawing(surface, drawing());
    surface.dxfLayers = {"b"};
    drawDxfBackground(canvas, camera, colours, surface);
    ASSERT_EQ(canvas.of(Kind::Polyline).size(), 1u);
    EXPECT_EQ(canvas.of(Kind::Polyline)[0].pen.colour, 0x00AA00u);
}

TEST(DxfPainting, TheStudyViewDrawsTheBackgroundUnderTheZonesOfAreaStudies)
{
    TDatos& datos = TDatos::Instance();
    datos.project.studyKind = kStudyArea;
    datos.project.code = "Plaza";
    auto estudio = std::make_unique<TEstudio>();
    resetZones(estudio->zonas, -1, datos.colours);
    // A zone over part of the drawing's solid (10..20 x 10..20).
    TZona& zone = estudio->zonas.zonas[0];
    zone.outline = {{12, 12, 0}, {14, 12, 0}, {14, 14, 0}, {12, 14, 0}};
    zone.colFill = 0x0000C0;
    setBackgroundDrawing(estudio->superficie, drawing());
    estudio->superficie.dxfLayers = {"A"};
    TfrmVista view(std::move(estudio));
    view.resize(800, 500);
    view.show();
    QApplication::processEvents();
    view.fitToExtents();
    // The surface grew to the drawing; the solid shows in the DXF colour, under the zone,
    // which is outlined in its colour, not filled, while the plan is shown.
    EXPECT_FLOAT_EQ(view.estudio().superficie.areaMax.x, 100);
    const auto colourAt = [&](float x, float y) {
        const ScreenPoint p = view.estudio().drawingCamera.toPixel({x, y, 0});
        const QColor c = view.sceneImage().pixelColor(p.x, p.y);
        return static_cast<Colour>(c.red() | (c.green() << 8) | (c.blue() << 16));
    };
    EXPECT_EQ(colourAt(18, 18), datos.colours[kColDXF]);
    EXPECT_EQ(colourAt(13, 13), datos.colours[kColDXF]);
    EXPECT_EQ(colourAt(12, 13), 0x0000C0u);
    // Without "Dibuix capes" the background is not drawn.
    auto* capes = view.findChild<QCheckBox*>("aoCheckBoxDibuixarCapes");
    ASSERT_NE(capes, nullptr);
    capes->setChecked(false);
    EXPECT_FALSE(view.showsLayers());
    EXPECT_EQ(colourAt(18, 18), datos.colours[kColFondo]);
    EXPECT_EQ(colourAt(13, 13), 0x0000C0u); // filled again: nothing to see beneath
    datos.project.code.clear();
    datos.project.studyKind = kStudyRoad;
}

} // namespace
} // namespace norvak::gui
