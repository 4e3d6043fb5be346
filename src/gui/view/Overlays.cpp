#include "gui/view/Overlays.h"

#include "core/app/Control.h"
#include "core/view/ColourScale.h"
#include "core/view/Gradient.h"
#include "core/view/IsolineDrawing.h"
#include "core/view/Malla3D.h"
#include "core/view/ResultValues.h"
#include "gui/view/Canvas.h"
#include "gui/view/Dibujos.h"

#include <algorithm>
#include <cmath>

namespace norvak::gui {

namespace {

// Fill lightness above which the outline over the gradient is drawn in black.
constexpr float kDarkFillLightness = 120;
// Isolines over a gradient in the colour scale: dark grey over a white underlay.
constexpr Colour kIsolineOverScale = 0x202020;
// Pixels kept clear between two values written on the grid.
constexpr int kValueGap = 3;

// Values and labels in the size of the settings, in `colour` with a ring of the colour
// that contrasts with it, so that they read on any fill.
void setLabelFont(const OverlayContext& c, Colour colour)
{
    CanvasFont font = c.canvas.font();
    font.size = LabelPoints(c.drawing.labelSize);
    font.colour = colour;
    font.halo = HaloColour(colour);
    if (!(font == c.canvas.font())) {
        c.canvas.setFont(font);
    }
}

bool scaleColours(const OverlayContext& c)
{
    return c.drawing.colouring == ResultColouring::Scale;
}

// The legend, and isolines in the colours of their levels, go with the colour scale.
bool legendShown(const OverlayContext& c)
{
    return c.drawing.legend && scaleColours(c) && c.style != ResultStyle::Values &&
           c.style != ResultStyle::None;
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
        // Zoomed out, the values of a dense grid would run into each other: every k-th
        // row and column is written, with the extremes, and zooming in brings the rest.
        const std::vector<ValueText> values = valueTexts(zone, c.shownKind, language);
        setLabelFont(c, zone.colNumbers);
        const std::vector<size_t> shown = ReadableValues(
            values, [&](const TVector& at) { return c.camera.toPixel(at); },
            [&](const std::string& text) { return c.canvas.textExtent(text); }, kValueGap);
        for (const size_t i : shown) {
            const ValueText& value = values[i];
            setLabelFont(c, value.colour);
            const ScreenPoint size = c.canvas.textExtent(value.text);
            const ScreenPoint at = c.camera.toPixel(value.at);
            c.canvas.text({at.x - size.x / 2, at.y - size.y / 2}, value.text);
        }
    }
    maskUncalculatedZones(c);
}

// The isolines of every zone, the masks, and the labels last so that nothing covers them.
// Over a gradient in the colour scale they are dark on a light underlay, which reads on
// every colour of the scale; with the legend alone they take the colour of their level.
void drawIsolines(const OverlayContext& c, const OverlayRange& range, bool overGradient)
{
    c.canvas.setFont({"MS Sans Serif", LabelPoints(c.drawing.labelSize), false, 0});
    const IsolineDrawing drawing = buildIsolineDrawing(
        c.estudio.zonas, range, showsLuminance(c.shownKind), c.camera, InterfaceLanguage(),
        [&](const std::string& text) { return c.canvas.textExtent(text); });
    const bool underlay = overGradient && scaleColours(c);
    const bool levelColours = !overGradient && legendShown(c);
    const auto colourOf = [&](int zone, float level) {
        if (underlay) {
            return kIsolineOverScale;
        }
        return levelColours ? valueColour(level, range)
                            : c.estudio.zonas.zonas[static_cast<size_t>(zone)].colCurves;
    };
    for (const IsolineRun& run : drawing.runs) {
        const std::vector<ScreenPoint> pixels = pixelsOf(c.camera, run.points);
        if (underlay) {
            c.canvas.setPen({kWhite, 3, PenMode::Copy, PenStyle::Solid});
            c.canvas.polyline(pixels);
        }
        c.canvas.setPen(
            {colourOf(run.zone, run.level), levelColours ? 2 : 1, PenMode::Copy, PenStyle::Solid});
        c.canvas.polyline(pixels);
    }
    maskUncalculatedZones(c);
    c.canvas.setBrush(kNoColour);
    for (const IsolineLabel& label : drawing.labels) {
        setLabelFont(c, underlay || levelColours ? colourOf(0, label.level) : label.colour);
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
        drawGradientCells(c.canvas, gradientCells(zone, range, c.camera, c.drawing.colouring));
        std::vector<TVector> outline = zone.outline;
        outline.push_back(outline.front());
        const Colour edge =
            !scaleColours(c) && colourToHsl(zone.colFill).lightness <= kDarkFillLightness ? kWhite : kBlack;
        drawPolygon(c.canvas, c.camera, outline, 1, PenMode::Copy, edge, kNoColour, false);
        if (c.studyKind != 1) {
            drawLanes(c.canvas, c.camera, zone, zones.colSelected, zones.colLaneText, "", true, -1);
        }
    }
    drawIsolines(c, range, true);
}

void drawMesh(const OverlayContext& c, const OverlayRange& range)
{
    TZonas& zones = c.estudio.zonas;
    // The highest point of the installation; a study without light points stays flat.
    const float height = std::max(0.0f, c.estudio.puntos.bboxMax.z);
    buildMalla(zones, range, height, c.drawing.colouring);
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
        drawIsolines(context, range, false);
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
    if (legendShown(context) && range.drawable()) {
        const Legend legend = buildLegend(range, showsLuminance(context.shownKind), InterfaceLanguage());
        // Sized by the text, so that it keeps its proportions on a screen, in a picture
        // and on a printed page alike: the bar takes 45 % of the drawing's height, from 8
        // to 25 lines of text, a margin of half a line.
        const int points = LabelPoints(context.drawing.labelSize);
        context.canvas.setFont({"MS Sans Serif", points, false, kBlack});
        const int line = std::max(1, context.canvas.textExtent("0").y);
        const int height = context.camera.height - context.drawingTop;
        const int barHeight = std::clamp(height * 45 / 100, 8 * line, 25 * line);
        const int margin = std::max(2, line / 2);
        drawLegend(context.canvas, legend, {context.camera.width - margin, context.drawingTop + margin},
                   barHeight, points);
    }
}

int LabelPoints(LabelSize size)
{
    switch (size) {
    case LabelSize::Small:
        return 6;
    case LabelSize::Large:
        return 11;
    case LabelSize::Normal:
        break;
    }
    return 8;
}

void drawLegend(Canvas& canvas, const Legend& legend, ScreenPoint topRight, int barHeight, int points)
{
    if (legend.maxText.empty()) {
        return;
    }
    CanvasFont font{"MS Sans Serif", points, false, kBlack};
    canvas.setFont(font);
    // Sizes from the texts: the widest number beside the bar, the unit above it.
    int labelWidth = std::max(canvas.textExtent(legend.minText).x, canvas.textExtent(legend.maxText).x);
    for (const LegendTick& tick : legend.ticks) {
        labelWidth = std::max(labelWidth, canvas.textExtent(tick.text).x);
    }
    const ScreenPoint unit = canvas.textExtent(legend.unit);
    const int textHeight = unit.y;
    // Spacings grow with the text, for printers' fine pixels.
    const int pad = std::max(6, textHeight / 2);
    const int gap = std::max(4, textHeight / 3);
    const int barWidth = std::max(12, textHeight);
    const int width = std::max(barWidth + 2 * gap + labelWidth, unit.x) + 2 * pad;
    const int height = pad + textHeight + gap + textHeight / 2 + barHeight + textHeight / 2 + pad;
    const int left = topRight.x - width;
    const int top = topRight.y;

    // A light box with a frame, so the legend reads over the drawing.
    canvas.setPen({0x808080, 1, PenMode::Copy, PenStyle::Solid});
    canvas.setBrush(kWhite);
    canvas.polygon({{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}});
    canvas.setBrush(kNoColour);
    canvas.text({left + pad, top + pad}, legend.unit);

    // The bar, bottom (minimum) to top (maximum), in thin bands of the scale.
    const int barLeft = left + pad;
    const int barTop = top + pad + textHeight + gap + textHeight / 2;
    const int barBottom = barTop + barHeight;
    constexpr int kBands = 64;
    canvas.setPen({kNoColour, 1, PenMode::Copy, PenStyle::Clear});
    for (int i = 0; i < kBands; ++i) {
        const int y0 = barBottom - barHeight * i / kBands;
        const int y1 = barBottom - barHeight * (i + 1) / kBands;
        canvas.setBrush(scaleColour((static_cast<float>(i) + 0.5f) / kBands));
        canvas.fillRect(barLeft, y1, barLeft + barWidth, y0);
    }
    canvas.setPen({0x404040, 1, PenMode::Copy, PenStyle::Solid});
    canvas.setBrush(kNoColour);
    canvas.polyline({{barLeft, barTop},
                     {barLeft + barWidth, barTop},
                     {barLeft + barWidth, barBottom},
                     {barLeft, barBottom},
                     {barLeft, barTop}});

    // Each value at its height, with a tick on the bar.
    const auto mark = [&](float value, const std::string& text) {
        const float t = legend.max > legend.min ? (value - legend.min) / (legend.max - legend.min) : 0.5f;
        const int y = barBottom - static_cast<int>(std::lround(t * static_cast<float>(barHeight)));
        canvas.line({barLeft + barWidth, y}, {barLeft + barWidth + gap, y});
        canvas.text({barLeft + barWidth + 2 * gap, y - textHeight / 2}, text);
    };
    mark(legend.min, legend.minText);
    for (const LegendTick& tick : legend.ticks) {
        mark(tick.value, tick.text);
    }
    mark(legend.max, legend.maxText);
}

} // namespace norvak::gui
