#include "gui/view/Overlays.h"

#include "core/app/Control.h"
#include "core/view/Gradient.h"
#include "core/view/IsolineDrawing.h"
#include "core/view/Malla3D.h"
#include "core/view/ResultValues.h"
#include "gui/view/Canvas.h"
#include "gui/view/Dibujos.h"

#include <algorithm>

namespace norvak::gui {

namespace {

// Fill lightness above which the outline over the gradient is drawn in black.
constexpr float kDarkFillLightness = 120;

void setFontColour(Canvas& canvas, Colour colour)
{
    CanvasFont font = canvas.font();
    if (font.colour != colour) {
        font.colour = colour;
        canvas.setFont(font);
    }
}

std::vector<ScreenPoint> pixelsOf(const TObservador& camera, const std::vector<TVector>& points)
{
    std::vector<ScreenPoint> pixels;
    pixels.reserve(points.size());
    for (const TVector& p : points) {
        pixels.push_back(camera.toPixel(p));
    }
    return pixels;
}

// Zones that are not calculated are drawn again on top, in their fill colour (white
// without one), so that they hide what the grids of the zones around them put there.
void maskUncalculatedZones(const OverlayContext& c)
{
    for (const TZona& zone : c.estudio.zonas.zonas) {
        if (zone.outline.size() >= 2 && !zone.calculate) {
            drawPolygon(c.canvas, c.camera, zone.outline, 1, PenMode::Copy, zone.colBorder,
                        zone.colFill == kNoColour ? kWhite : zone.colFill, false);
        }
    }
}

void drawValues(const OverlayContext& c)
{
    const int language = InterfaceLanguage();
    for (TZona& zone : c.estudio.zonas.zonas) {
        if (!hasOverlay(zone)) {
            continue;
        }
        drawZoneOutline(c.canvas, c.camera, zone, PenMode::Copy, 1, false);
        c.canvas.setBrush(kNoColour);
        for (const ValueText& value : valueTexts(zone, c.shownKind, language)) {
            setFontColour(c.canvas, value.colour);
            const ScreenPoint size = c.canvas.textExtent(value.text);
            const ScreenPoint at = c.camera.toPixel(value.at);
            c.canvas.text({at.x - size.x / 2, at.y - size.y / 2}, value.text);
        }
    }
    maskUncalculatedZones(c);
}

// The isolines of every zone, the masks, and the labels last so that nothing covers them.
void drawIsolines(const OverlayContext& c, const OverlayRange& range)
{
    const IsolineDrawing drawing = buildIsolineDrawing(
        c.estudio.zonas, range, showsLuminance(c.shownKind), c.camera, InterfaceLanguage(),
        [&](const std::string& text) { return c.canvas.textExtent(text); });
    for (const IsolineRun& run : drawing.runs) {
        c.canvas.setPen({c.estudio.zonas.zonas[static_cast<size_t>(run.zone)].colCurves, 1, PenMode::Copy,
                         PenStyle::Solid});
        c.canvas.polyline(pixelsOf(c.camera, run.points));
    }
    maskUncalculatedZones(c);
    c.canvas.setBrush(kNoColour);
    for (const IsolineLabel& label : drawing.labels) {
        setFontColour(c.canvas, label.colour);
        c.canvas.text(label.topLeft, label.text);
    }
}

void drawGradientCells(Canvas& canvas, const std::vector<GradientCell>& cells)
{
    canvas.setPen({kNoColour, 1, PenMode::Copy, PenStyle::Clear});
    for (const GradientCell& cell : cells) {
        canvas.setBrush(cell.colour);
        const auto& p = cell.corners;
        // In the plan view sub-cells are upright rectangles: filled as such, they tile
        // the zone exactly and much faster than polygons.
        if (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x) {
            canvas.fillRect(std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::max(p[0].x, p[1].x),
                            std::max(p[0].y, p[3].y));
        } else {
            canvas.polygon({p.begin(), p.end()});
        }
    }
}

void drawGradient(const OverlayContext& c, const OverlayRange& range)
{
    const TZonas& zones = c.estudio.zonas;
    for (const TZona& zone : zones.zonas) {
        if (!hasOverlay(zone)) {
            continue;
        }
        drawGradientCells(c.canvas, gradientCells(zone, range, c.camera));
        std::vector<TVector> outline = zone.outline;
        outline.push_back(outline.front());
        const Colour edge = colourToHsl(zone.colFill).lightness <= kDarkFillLightness ? kWhite : kBlack;
        drawPolygon(c.canvas, c.camera, outline, 1, PenMode::Copy, edge, kNoColour, false);
        if (c.studyKind != 1) {
            drawLanes(c.canvas, c.camera, zone, zones.colSelected, zones.colLaneText, "", true, -1);
        }
    }
    drawIsolines(c, range);
}

void drawMesh(const OverlayContext& c, const OverlayRange& range)
{
    TZonas& zones = c.estudio.zonas;
    // The highest point of the installation; a study without light points stays flat.
    const float height = std::max(0.0f, c.estudio.puntos.bboxMax.z);
    buildMalla(zones, range, height);
    sortMalla(zones.malla, c.camera);
    c.canvas.setPen({kNoColour, 1, PenMode::Copy, PenStyle::Clear});
    for (const TTrianguloMalla& t : zones.malla) {
        c.canvas.setBrush(t.colour);
        c.canvas.polygon({c.camera.toPixel(t.v[0]), c.camera.toPixel(t.v[1]), c.camera.toPixel(t.v[2])});
    }
}

} // namespace

void drawResultOverlay(const OverlayContext& context)
{
    const OverlayRange range = overlayRange(context.estudio.zonas, context.shownKind);
    switch (context.style) {
    case ResultStyle::Values:
        drawValues(context);
        break;
    case ResultStyle::Curves:
        drawIsolines(context, range);
        break;
    case ResultStyle::Gradient:
        if (showsIsolines(range, showsLuminance(context.shownKind))) {
            drawGradient(context, range);
        }
        break;
    case ResultStyle::Mesh3D:
        drawMesh(context, range);
        break;
    case ResultStyle::None:
        break;
    }
}

} // namespace norvak::gui
