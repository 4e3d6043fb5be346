#include "gui/view/Dibujos.h"

#include "core/app/Colours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace norvak::gui {

namespace {

// Half size, pixels, below which a luminaire is also drawn as a small diamond.
constexpr int kLuminaireMark = 4;

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

void setPen(Canvas& canvas, Colour colour, int width, PenMode mode, PenStyle style = PenStyle::Solid)
{
    canvas.setPen({colour, width, mode, style});
}

std::vector<ScreenPoint> toPixels(const TObservador& camera, const std::vector<TVector>& points)
{
    std::vector<ScreenPoint> pixels;
    pixels.reserve(points.size());
    for (const TVector& p : points) {
        pixels.push_back(camera.toPixel(p));
    }
    return pixels;
}

// An outline closed on its first node; empty below two nodes.
std::vector<TVector> closedOutline(const std::vector<TVector>& outline)
{
    if (outline.size() < 2) {
        return {};
    }
    std::vector<TVector> closed = outline;
    closed.push_back(outline.front());
    return closed;
}

bool insideWindow(const TObservador& camera, ScreenPoint p)
{
    return p.x >= 0 && p.y >= 0 && p.x < camera.width && p.y < camera.height;
}

// The traffic-direction arrow glyphs, in units of 0.2 m from the glyph's origin.
constexpr std::array<std::array<float, 2>, 8> kArrowForward{
    {{0, 3}, {4, 3}, {4, 2}, {6, 3.5f}, {4, 5}, {4, 4}, {0, 4}, {0, 3}}};
constexpr std::array<std::array<float, 2>, 8> kArrowBackward{
    {{6, 3}, {2, 3}, {2, 2}, {0, 3.5f}, {2, 5}, {2, 4}, {6, 4}, {6, 3}}};

void drawOutlineWith(Canvas& canvas, const TObservador& camera, const TZona& zone, PenMode mode, int width,
                     Colour brush, bool handles)
{
    const std::vector<TVector> closed = closedOutline(zone.outline);
    if (!closed.empty()) {
        drawPolygon(canvas, camera, closed, width, mode, zone.colBorder, brush, handles);
    }
}

} // namespace

void drawLine(Canvas& canvas, const TObservador& camera, const TVector& from, const TVector& to,
              Colour colour, int width, PenMode mode, PenStyle style)
{
    setPen(canvas, colour, width, mode, style);
    canvas.line(camera.toPixel(from), camera.toPixel(to));
}

void drawPixel(Canvas& canvas, const TObservador& camera, const TVector& at, Colour colour)
{
    canvas.pixel(camera.toPixel(at), colour);
}

void drawArc(Canvas& canvas, const TObservador& camera, const TVector& centre, float radius, float startDeg,
             float endDeg, Colour colour, int width, PenMode mode)
{
    if (endDeg < startDeg) {
        endDeg += 360;
    }
    const int n = static_cast<int>((endDeg - startDeg) * 0.1 + 0.5);
    if (n <= 0) {
        return;
    }
    std::vector<ScreenPoint> pixels;
    pixels.reserve(static_cast<size_t>(n) + 1);
    const double step = (endDeg - startDeg) / static_cast<double>(n);
    for (int i = 0; i <= n; ++i) {
        const double a = (startDeg + i * step) * kRadiansPerDegree;
        pixels.push_back(camera.toPixel(TVector(static_cast<float>(centre.x + radius * std::cos(a)),
                                                static_cast<float>(centre.y + radius * std::sin(a)), 0)));
    }
    setPen(canvas, colour, width, mode);
    canvas.polyline(pixels);
}

void drawCircle(Canvas& canvas, const TObservador& camera, const TVector& centre, float radius, Colour colour,
                int width, PenMode mode)
{
    drawArc(canvas, camera, centre, radius, 0, 360, colour, width, mode);
}

void drawRectangle(Canvas& canvas, const TObservador& camera, const TVector& p, const TVector& q,
                   Colour colour, int width, PenMode mode, PenStyle style)
{
    setPen(canvas, colour, width, mode, style);
    canvas.polyline(toPixels(camera, {p, {q.x, p.y, p.z}, q, {p.x, q.y, p.z}, p}));
}

void drawPolygon(Canvas& canvas, const TObservador& camera, const std::vector<TVector>& points, int width,
                 PenMode mode, Colour pen, Colour brush, bool handles)
{
    const std::vector<ScreenPoint> pixels = toPixels(camera, points);
    setPen(canvas, pen, width, mode);
    canvas.setBrush(brush);
    if (brush == kNoColour) {
        canvas.polyline(pixels);
    } else {
        canvas.polygon(pixels);
    }
    if (handles) {
        // A closing point that repeats the first is the same vertex: one handle, so that
        // a not-xor redraw does not cancel it.
        size_t count = pixels.size();
        if (count > 1 && pixels.back() == pixels.front()) {
            --count;
        }
        for (size_t i = 0; i < count; ++i) {
            const ScreenPoint& p = pixels[i];
            canvas.polygon({{p.x - 2, p.y - 2}, {p.x + 2, p.y - 2}, {p.x + 2, p.y + 2}, {p.x - 2, p.y + 2}});
        }
    }
}

void drawZoneOutline(Canvas& canvas, const TObservador& camera, const TZona& zone, PenMode mode, int width,
                     bool handles)
{
    drawOutlineWith(canvas, camera, zone, mode, width, zone.colFill, handles);
}

void drawLanes(Canvas& canvas, const TObservador& camera, const TZona& zone, Colour highlight,
               Colour labelColour, const std::string& label, bool arrows, int highlightedLane)
{
    const int n = zone.laneCount;
    if (n <= 0 || zone.outline.empty()) {
        return;
    }
    const float x0 = zone.bboxMin.x;
    const float x1 = zone.bboxMax.x;
    const float y0 = zone.bboxMin.y;
    const float laneWidth = (zone.bboxMax.y - y0) / static_cast<float>(n);

    for (int i = 1; i < n; ++i) {
        const float y = y0 + static_cast<float>(i) * laneWidth;
        float start = x0;
        for (; start < x1 - 2; start += 2.5f) {
            drawLine(canvas, camera, {start, y, 0}, {start + 2, y, 0}, zone.colLanes, 2, PenMode::Copy);
        }
        drawLine(canvas, camera, {start, y, 0}, {x1, y, 0}, zone.colLanes, 2, PenMode::Copy);
    }

    if (highlightedLane >= 0 && highlightedLane < n) {
        drawPolygon(canvas, camera, zone.lanes[static_cast<size_t>(highlightedLane)].outline, 1,
                    PenMode::Copy, zone.colBorder, highlight, false);
    }

    if (arrows) {
        const auto& glyph = zone.direction == 1 ? kArrowForward : kArrowBackward;
        for (int i = 0; i < n; ++i) {
            const float y = y0 + (static_cast<float>(i) + 0.5f) * laneWidth - 0.6f;
            for (float x = x0 + 1.0f; x < x1 - 1.2f; x += 4.0f) {
                std::vector<TVector> points;
                for (const auto& g : glyph) {
                    points.emplace_back(x + g[0] * 0.2f, y + g[1] * 0.2f, 0);
                }
                drawPolygon(canvas, camera, points, 1, PenMode::Copy, kNoColour, kWhite, false);
            }
        }
    }

    if (!label.empty()) {
        CanvasFont font = canvas.font();
        font.bold = true;
        font.colour = labelColour;
        canvas.setFont(font);
        canvas.setBrush(kNoColour);
        for (int i = 0; i < n; ++i) {
            // Lanes count from the lower edge for direction 1 and from the upper edge for
            // direction 2, as the zone's lane records and their results do.
            const int number = zone.direction == 1 ? i + 1 : n - i;
            const std::string text = label + " " + std::to_string(number);
            const ScreenPoint at =
                camera.toPixel({(x0 + x1) / 2, y0 + (static_cast<float>(i) + 0.5f) * laneWidth, 0});
            const ScreenPoint size = canvas.textExtent(text);
            canvas.text({at.x - size.x / 2, at.y - size.y / 2}, text);
        }
    }
}

void drawZones(Canvas& canvas, const TObservador& camera, const ColourSet& colours, const TZonas& zones,
               const ZonesStyle& style)
{
    const auto drawOne = [&](int slot) {
        const TZona& zone = zones.zonas[static_cast<size_t>(slot)];
        const bool highlighted = slot == style.highlighted;
        const Colour brush = highlighted && style.highlightedLane < 0 ? zones.colSelected : zone.colFill;
        const bool handles = highlighted && style.handles && style.areaStudy;
        if (style.outlinesOnly) {
            const std::vector<TVector> closed = closedOutline(zone.outline);
            if (!closed.empty()) {
                const Colour pen = brush != kNoColour ? brush : zone.colBorder;
                drawPolygon(canvas, camera, closed, style.width + (highlighted ? 2 : 1), style.mode, pen, kNoColour,
                            handles);
            }
        } else {
            drawOutlineWith(canvas, camera, zone, style.mode, style.width, brush, handles);
        }
        // The highlighted lane is a lane of the highlighted zone: other zones with lanes
        // keep theirs plain.
        drawLanes(canvas, camera, zone, colours[kColZonasSelec], zones.colLaneText, style.laneLabel,
                  style.roadStudy, highlighted ? style.highlightedLane : -1);
    };
    for (int slot = 0; slot < kMaxZones; ++slot) {
        if (zones.zonas[static_cast<size_t>(slot)].calculate) {
            drawOne(slot);
        }
    }
    if (style.highlighted >= 0 && style.highlighted < kMaxZones) {
        drawOne(style.highlighted);
    }
    for (int slot = 0; slot < kMaxZones; ++slot) {
        if (!zones.zonas[static_cast<size_t>(slot)].calculate) {
            drawOne(slot);
        }
    }
}

void drawLightPoints(Canvas& canvas, const TObservador& camera, const ColourSet& colours,
                     const TPuntos& points, PenMode mode, int zoneFilter)
{
    for (size_t index = 0; index < points.points.size(); ++index) {
        const TPunto& p = points.points[index];
        if (!p.shown || (zoneFilter >= 0 && p.zone != zoneFilter)) {
            continue;
        }
        const TVector& aim = p.aim;
        const TVector& lum = p.centre;
        const TVector& base = p.base;
        if (!insideWindow(camera, camera.toPixel(aim)) && !insideWindow(camera, camera.toPixel(lum)) &&
            !insideWindow(camera, camera.toPixel(base))) {
            continue;
        }

        // The aiming in its colour unless that is lost against the background.
        const Colour fondo = colours[kColFondo];
        const Colour enfoque = ReadableColour(colours[kColEnfoque], fondo);
        const float cross = p.dimensions.z * 0.0005f;
        drawLine(canvas, camera, aim - p.e1 * cross, aim + p.e1 * cross, enfoque, 1, mode);
        drawLine(canvas, camera, aim - p.e2 * cross, aim + p.e2 * cross, enfoque, 1, mode);
        drawLine(canvas, camera, aim, lum, enfoque, 1, mode);

        // The pole from the ground to the mounting height (it shows in elevation, profile
        // and 3-D), the square at its head and the arm out to the luminaire.
        const Colour soporte = colours[kColSoporte];
        drawLine(canvas, camera, TVector(base.x, base.y, 0), base, soporte, 3, mode);
        drawRectangle(canvas, camera, base - TVector(0.15f, 0.15f, 0), base + TVector(0.15f, 0.15f, 0),
                      soporte, 2, mode);
        drawLine(canvas, camera, base, lum, colours[kColBrazo], 2, mode);

        for (int selected : points.selection) {
            if (selected == static_cast<int>(index)) {
                drawCircle(canvas, camera, base, 2, kBlue, 2, mode);
                break;
            }
        }

        const TVector h1 = p.e1 * (p.dimensions.x * 0.0005f);
        const TVector h2 = p.e2 * (p.dimensions.y * 0.0005f);
        const TVector h3 = p.e3 * (p.dimensions.z * 0.0005f);
        std::array<TVector, 8> corner;
        for (int c = 0; c < 8; ++c) {
            corner[static_cast<size_t>(c)] = lum + h1 * ((c & 1) ? 1.0f : -1.0f) +
                                             h2 * ((c & 2) ? 1.0f : -1.0f) + h3 * ((c & 4) ? 1.0f : -1.0f);
        }
        // Each edge joins two corners that differ in one of the three bits. Drawn for
        // good (not while dragging), the edges lie on a white ring first, so that the
        // luminaire stays visible on the dark end of a result gradient.
        int boxWidth = 0;
        const ScreenPoint centre = camera.toPixel(lum);
        const auto edges = [&](Colour colour, int width) {
            for (int c = 0; c < 8; ++c) {
                for (int bit = 1; bit < 8; bit <<= 1) {
                    if ((c & bit) == 0) {
                        drawLine(canvas, camera, corner[static_cast<size_t>(c)],
                                 corner[static_cast<size_t>(c | bit)], colour, width, mode);
                    }
                }
            }
        };
        for (int c = 0; c < 8; ++c) {
            const ScreenPoint q = camera.toPixel(corner[static_cast<size_t>(c)]);
            boxWidth = std::max({boxWidth, std::abs(q.x - centre.x), std::abs(q.y - centre.y)});
        }
        if (mode == PenMode::Copy) {
            edges(kWhite, 3);
        }
        edges(colours[kColLuminaria], 1);
        // A luminaire of a few pixels gets a mark of its own colour, so it can be seen,
        // on a white diamond one pixel larger for the same reason.
        if (boxWidth < kLuminaireMark) {
            const auto diamond = [&](Colour colour, int r) {
                canvas.setPen({colour, 1, mode, PenStyle::Solid});
                canvas.setBrush(colour);
                canvas.polygon({{centre.x - r, centre.y},
                                {centre.x, centre.y - r},
                                {centre.x + r, centre.y},
                                {centre.x, centre.y + r}});
            };
            if (mode == PenMode::Copy) {
                diamond(kWhite, kLuminaireMark + 1);
            }
            diamond(colours[kColLuminaria], kLuminaireMark);
            canvas.setBrush(kNoColour);
        }
    }
}

void drawSurface(Canvas& canvas, const TObservador& camera, const ColourSet& colours,
                 const TSuperficie& surface)
{
    const Colour malla = colours[kColMalla];
    drawRectangle(canvas, camera, surface.areaMin, surface.areaMax, malla, 1, PenMode::Copy, PenStyle::Dash);
    const float s = surface.gridStep;
    if (!camera.gridVisible || s <= 0) {
        return;
    }
    const ScreenPoint step = screenDifference(camera.toPixel({s, s, 0}), camera.toPixel({0, 0, 0}));
    if (screenDistance(step) < 5) {
        return;
    }
    const int nx = static_cast<int>((surface.areaMax.x - surface.areaMin.x) / s + 0.5f);
    const int ny = static_cast<int>((surface.areaMax.y - surface.areaMin.y) / s + 0.5f);
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            drawPixel(canvas, camera,
                      surface.areaMin + TVector(static_cast<float>(i) * s, static_cast<float>(j) * s, 0),
                      malla);
        }
    }
}

void drawCalculationPoints(Canvas& canvas, const TObservador& camera, TZonas& zones, Colour colour, int width)
{
    for (TZona& zone : zones.zonas) {
        if (!zone.hasOutline() || !zone.calculate) {
            continue;
        }
        const Grid<TVector>& nodes = zone.grid.nodes;
        for (int r = 0; r < nodes.rows(); ++r) {
            for (int c = 0; c < nodes.cols(); ++c) {
                if (!nodeInside(zone, r, c)) {
                    continue;
                }
                const TVector& node = nodes[r][c];
                drawLine(canvas, camera, node - TVector(0.1f, 0, 0), node + TVector(0.1f, 0, 0), colour,
                         width, PenMode::Copy);
                drawLine(canvas, camera, node - TVector(0, 0.1f, 0), node + TVector(0, 0.1f, 0), colour,
                         width, PenMode::Copy);
            }
        }
    }
}

void drawAxes(Canvas& canvas, TObservador camera, Colour panelColour)
{
    canvas.setPen({panelColour, 1, PenMode::Copy, PenStyle::Solid});
    canvas.setBrush(panelColour);
    canvas.fillRect(0, 0, camera.width, camera.height);
    camera.resetExtent();
    camera.extendExtent({-20, -20, -5}, {20, 20, 20});
    camera.fit();

    const std::array<std::array<TVector, 3>, 3> axes{{
        {TVector(15, 0, 0), TVector(12, 2, 0), TVector(12, -2, 0)},
        {TVector(0, 15, 0), TVector(2, 12, 0), TVector(-2, 12, 0)},
        {TVector(0, 0, 15), TVector(2, 0, 12), TVector(-2, 0, 12)},
    }};
    for (const auto& axis : axes) {
        drawLine(canvas, camera, {0, 0, 0}, axis[0], kRed, 1, PenMode::Copy);
        drawLine(canvas, camera, axis[0], axis[1], kRed, 1, PenMode::Copy);
        drawLine(canvas, camera, axis[0], axis[2], kRed, 1, PenMode::Copy);
    }
    CanvasFont font = canvas.font();
    font.colour = kBlack;
    font.bold = false;
    canvas.setFont(font);
    canvas.setBrush(kNoColour);
    canvas.text(camera.toPixel({18, 0, 0}), "X");
    canvas.text(camera.toPixel({0, 18, 0}), "Y");
    canvas.text(camera.toPixel({0, 0, 18}), "Z");
}

void extendByZones(TObservador& camera, const TZonas& zones)
{
    if (zones.bboxMin.x <= zones.bboxMax.x) {
        camera.extendExtent(zones.bboxMin, zones.bboxMax);
    }
}

void extendByPoints(TObservador& camera, const TPuntos& points)
{
    if (points.bboxMin.x <= points.bboxMax.x) {
        camera.extendExtent(points.bboxMin, points.bboxMax);
    }
}

void extendBySurface(TObservador& camera, TSuperficie& surface)
{
    surface.fitSurfaceToDxf();
    camera.extendExtent(surface.areaMin, surface.areaMax);
}

void drawNote(Canvas& canvas, const std::string& text, Colour background)
{
    // A boxed line in the top left corner, in the background's contrasting colour.
    CanvasFont font;
    font.family = "MS Sans Serif";
    font.size = 9;
    font.bold = true;
    font.colour = ContrastingColour(background);
    canvas.setFont(font);
    const ScreenPoint size = canvas.textExtent(text);
    const int margin = 6;
    canvas.setPen({font.colour, 1, PenMode::Copy, PenStyle::Solid});
    canvas.setBrush(background);
    canvas.fillRect(margin, margin, margin + size.x + 8, margin + size.y + 4);
    canvas.polyline({{margin, margin},
                     {margin + size.x + 8, margin},
                     {margin + size.x + 8, margin + size.y + 4},
                     {margin, margin + size.y + 4},
                     {margin, margin}});
    canvas.setBrush(kNoColour);
    canvas.text({margin + 4, margin + 2}, text);
}

void drawStudyView(Canvas& canvas, const TObservador& camera, const ColourSet& colours,
                   const TEstudio& estudio, const StudyViewOptions& options)
{
    // "No colour" as background still paints the whole image: in the window's base.
    const Colour fondo = colours[kColFondo] != kNoColour ? colours[kColFondo] : options.baseColour;
    canvas.setPen({fondo, 1, PenMode::Copy, PenStyle::Solid});
    canvas.setBrush(fondo);
    canvas.fillRect(0, 0, camera.width, camera.height);

    const bool area = options.studyKind == 1;
    if (area && options.showLayers && options.dxfBackground) {
        options.dxfBackground();
    }

    const bool overlay = options.resultsValid && options.overlayShown;
    ZonesStyle zones;
    zones.handles = true;
    zones.areaStudy = area;
    zones.roadStudy = !area;
    zones.highlighted = options.resultsValid || !area ? -1 : options.selectedZone;
    zones.outlinesOnly = area && options.showLayers && options.dxfBackground && estudio.superficie.dxf.drawing;
    if (camera.elevation == 90 && !overlay) {
        zones.laneLabel = options.laneLabel;
    }
    drawZones(canvas, camera, colours, estudio.zonas, zones);

    if (area) {
        drawSurface(canvas, camera, colours, estudio.superficie);
    }

    if (overlay && options.resultOverlay) {
        CanvasFont font;
        font.family = "MS Sans Serif";
        font.size = 6;
        canvas.setFont(font);
        canvas.setBrush(kNoColour);
        options.resultOverlay();
    }

    drawLightPoints(canvas, camera, colours, estudio.puntos, PenMode::Copy);

    if (!options.resultsValid && !options.notCalculatedNote.empty()) {
        drawNote(canvas, options.notCalculatedNote, fondo);
    }
}

} // namespace norvak::gui
