#include "gui/reports/ReportResults.h"

#include "core/app/Numbers.h"
#include "core/view/ColourScale.h"
#include "core/view/Gradient.h"
#include "core/view/OverlayRange.h"
#include "gui/view/Dibujos.h"
#include "gui/view/Overlays.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace norvak::gui {

namespace {

using namespace ReportMetrics;

// The grey of the bands between isolines ("Imprimir trama de grises").
constexpr Colour kBandGrey = 0xC8C8C8;
// The grey bands are shaded on a grid this many device pixels coarser than the page,
// so that a band is a few hundred figures, not a million.
constexpr int kBandCoarseness = 8;

uint8_t shownKindOf(ResultKind kind)
{
    return kind == ResultKind::Eh ? kShowEh : kind == ResultKind::Ev ? kShowEv : kShowL;
}

struct KindTexts
{
    int title;
    int isolines;
    int mesh;
    int numeric;
};

KindTexts textsOf(ResultKind kind)
{
    switch (kind) {
    case ResultKind::Eh:
        return {823, 860, 880, 862};
    case ResultKind::Ev:
        return {891, 885, 887, 886};
    case ResultKind::L:
        break;
    }
    return {824, 861, 881, 863};
}

void extendPlan(ReportContext& c, TObservador& camera)
{
    extendByPoints(camera, c.study.puntos);
    extendByZones(camera, c.study.zonas);
    if (c.area()) {
        extendBySurface(camera, c.study.superficie);
    }
}

// The overlays of the result pages: the screen's legend belongs to the study view's
// corner (on a page it would land over the header's logo) and the statistics box gives
// the range, so the isolines take one colour and no legend is drawn.
constexpr ResultDrawing kReportDrawing{LabelSize::Normal, ResultColouring::Scale, false};

// Title and subtitle of a result page; the body's top y.
double resultPageHead(ReportContext& c, int title, int subtitle)
{
    const double top = c.newPage();
    drawTitle(c, c.text(title), top + 1);
    c.page.setFont(c.fonts.bodyBold);
    c.page.textOut(c.text(subtitle), top + 9, 1, c.page.width() - 1);
    c.page.setFont(c.fonts.body);
    return top;
}

// Every zone's fill colour set to `colour` while `draw` runs, then restored.
void withZoneFills(TEstudio& study, Colour colour, const std::function<void()>& draw)
{
    std::array<Colour, kMaxZones> saved{};
    for (size_t i = 0; i < kMaxZones; ++i) {
        saved[i] = study.zonas.zonas[i].colFill;
        study.zonas.zonas[i].colFill = colour;
    }
    draw();
    for (size_t i = 0; i < kMaxZones; ++i) {
        study.zonas.zonas[i].colFill = saved[i];
    }
}

// The shading's grey brought into the light half of the scale, so that the curves and
// their labels stay readable over it.
Colour lighter(Colour grey)
{
    const auto part = [&](int shift) {
        const int v = static_cast<int>((grey >> shift) & 0xFF);
        return static_cast<Colour>(255 - (255 - v) * 45 / 100) << shift;
    };
    return part(0) | part(8) | part(16);
}

// Grey tones between the isolines, shaded on a coarse grid over the plan box.
void drawGreyBands(ReportContext& c, ResultKind kind, double x, double y, double width, double height)
{
    const PageGeometry& g = c.page.geometry();
    const int x0 = g.deviceX(x);
    const int y0 = g.deviceY(y);
    TObservador coarse;
    coarse.setWindow((g.deviceX(x + width) - x0) / kBandCoarseness, (g.deviceY(y + height) - y0) / kBandCoarseness);
    coarse.setAngles(270, 90);
    coarse.resetExtent();
    extendPlan(c, coarse);
    coarse.fit();
    const OverlayRange range = overlayRange(c.study.zonas, shownKindOf(kind));
    if (!range.drawable()) {
        return;
    }
    Canvas& canvas = c.page.canvas();
    canvas.setPen({kNoColour, 1, PenMode::Copy, PenStyle::Clear});
    withZoneFills(c.study, kBandGrey, [&] {
        for (const TZona& zone : c.study.zonas.zonas) {
            if (!hasOverlay(zone)) {
                continue;
            }
            for (const GradientCell& cell : gradientCells(zone, range, coarse)) {
                std::vector<ScreenPoint> corners;
                for (const ScreenPoint& p : cell.corners) {
                    corners.push_back({x0 + p.x * kBandCoarseness, y0 + p.y * kBandCoarseness});
                }
                canvas.setBrush(lighter(cell.colour));
                canvas.polygon(corners);
            }
        }
    });
    canvas.setBrush(kNoColour);
}

// Width of the strip right of a mesh that holds its colour scale, mm.
constexpr double kScaleStrip = 24;

// The colour scale of a mesh page: its legend in the strip right of the mesh, the bar
// half as tall as the mesh's box, in the small font.
void drawScale(ReportContext& c, ResultKind kind, double y, double height)
{
    const OverlayRange range = overlayRange(c.study.zonas, shownKindOf(kind));
    const Legend legend = buildLegend(range, kind == ResultKind::L, c.language);
    const PageGeometry& g = c.page.geometry();
    drawLegend(c.page.canvas(), legend, {g.deviceX(c.page.width()), g.deviceY(y)},
               g.deviceY(y + height / 2) - g.deviceY(y), c.fonts.small.size);
}

// The statistics box under a plan page, at its usual height when there is room.
double statisticsTop(ReportContext& c, double below)
{
    const double limit = c.page.height() - kFooterSpace - kStatisticsHeight;
    return std::min(std::max(kStatisticsTop, below + 5), limit);
}

} // namespace

void drawIsolines(ReportContext& c, ResultKind kind)
{
    const KindTexts t = textsOf(kind);
    const double top = resultPageHead(c, t.title, t.isolines);
    const double x = 10;
    const double y = top + 25;
    const double width = c.page.width() - 10;
    const double height = 0.55 * c.page.height();
    if (c.greyScreen) {
        drawGreyBands(c, kind, x, y, width, height);
    }
    const TObservador camera =
        boxCamera(c, 270, 90, x, y, width, height, [&](TObservador& cam) { extendPlan(c, cam); });
    Canvas& canvas = c.page.canvas();
    c.page.setFont(c.fonts.small);
    drawLayers(c, camera);
    canvas.setBrush(kNoColour);
    drawResultOverlay({canvas, camera, c.colours, c.study, c.studyKind, shownKindOf(kind), ResultStyle::Curves,
                       kReportDrawing});
    // The outlines over the curves, without their fills.
    withZoneFills(c.study, kNoColour, [&] {
        ZonesStyle style;
        style.areaStudy = c.area();
        drawZones(canvas, camera, c.colours, c.study.zonas, style);
    });
    // The luminaires, so that the curves read against the installation.
    drawLightPoints(canvas, camera, c.colours, c.study.puntos, PenMode::Copy);
    endDrawing(c);
    drawPlanAxes(c, x, y, height);
    drawStatisticsBox(c, kind, statisticsTop(c, y + height));
}

void drawMesh(ReportContext& c, ResultKind kind)
{
    const KindTexts t = textsOf(kind);
    const double top = resultPageHead(c, t.title, t.mesh);
    const double y = top + 25;
    const double height = 0.55 * c.page.height();
    // The mesh takes the width less a strip on the right for its colour scale.
    const TObservador camera = boxCamera(c, 225, 30, 0, y, c.page.width() - kScaleStrip, height,
                                         [&](TObservador& cam) { extendPlan(c, cam); });
    // The study keeps one mesh, of the quantity last drawn: build this one afresh.
    c.study.zonas.malla.clear();
    drawResultOverlay({c.page.canvas(), camera, c.colours, c.study, c.studyKind, shownKindOf(kind),
                       ResultStyle::Mesh3D, kReportDrawing});
    c.study.zonas.malla.clear();
    drawScale(c, kind, y, height);
    endDrawing(c);
    drawStatisticsBox(c, kind, statisticsTop(c, y + height));
}

void drawNumericResults(ReportContext& c, ResultKind kind)
{
    const KindTexts t = textsOf(kind);
    const NumericLayout layout = NumericResultsLayout(c.study, kind, c.area(), c.reportPage());
    if (layout.zones.empty()) {
        return;
    }
    const uint8_t shown = shownKindOf(kind);
    int page = -1;
    Canvas& canvas = c.page.canvas();
    for (size_t i = 0; i < layout.zones.size(); ++i) {
        if (layout.plans[i].page != page) {
            resultPageHead(c, t.title, t.numeric);
            page = layout.plans[i].page;
        }
        TZona& zone = c.study.zonas.zonas[static_cast<size_t>(layout.zones[i])];
        const ValueStyle& style = layout.styles[i];
        const auto [firstColumn, lastColumn] = layout.columns[i];
        const double y = layout.plans[i].top;
        c.page.setFont(c.fonts.bodyBold);
        std::string name = zone.name;
        if (style.parts > 1) {
            // "Calzada (2/3)": the part of the zone this plan shows.
            const auto firstOfZone = std::find(layout.zones.begin(), layout.zones.end(), layout.zones[i]);
            const auto part = static_cast<size_t>(firstOfZone - layout.zones.begin());
            name += " (" + std::to_string(i - part + 1) + "/" + std::to_string(style.parts) + ")";
        }
        c.page.textOut(name, y, 0, c.page.width());
        const double boxTop = y + kRow;
        // The values' box; the axes take the strip below it and the margin left of it.
        const double height = layout.planHeights[i] - kAxisStrip;
        TVector lo(kBoundsStart, kBoundsStart, 0);
        TVector hi(-kBoundsStart, -kBoundsStart, 0);
        if (style.parts == 1) {
            zoneBounds(zone, lo, hi);
        } else {
            // The part's columns with half a spacing around them.
            for (int r = 1; r <= zone.grid.ny; ++r) {
                for (int col = firstColumn; col <= lastColumn; ++col) {
                    const TVector& n = zone.grid.nodes[r][col];
                    lo = {std::min(lo.x, n.x), std::min(lo.y, n.y), 0};
                    hi = {std::max(hi.x, n.x), std::max(hi.y, n.y), 0};
                }
            }
            const float hx = zone.grid.dx / 2;
            const float hy = zone.grid.dy / 2;
            lo = {std::max(lo.x - hx, zone.bboxMin.x), std::max(lo.y - hy, zone.bboxMin.y), 0};
            hi = {std::min(hi.x + hx, zone.bboxMax.x), std::min(hi.y + hy, zone.bboxMax.y), 0};
        }
        const TObservador camera = boxCamera(c, 270, 90, 10, boxTop, c.page.width() - 10, height,
                                             [&](TObservador& cam) { cam.extendExtent(lo, hi); });
        // The outline without its fill, so that every value reads on white; a part is
        // framed by its own edges.
        if (style.parts == 1) {
            withZoneFills(c.study, kNoColour, [&] { drawZoneOutline(canvas, camera, zone, PenMode::Copy, 1, false); });
        } else {
            canvas.setPen({kBlack, 1, PenMode::Copy, PenStyle::Solid});
            const ScreenPoint a = camera.toPixel(lo);
            const ScreenPoint b = camera.toPixel(hi);
            canvas.polyline({{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}});
        }
        CanvasFont font = c.fonts.small;
        font.size = static_cast<int>(style.points);
        canvas.setFont(font);
        canvas.setBrush(kNoColour);
        const Grid<float>& values = shown == kShowEh ? zone.grid.eh : shown == kShowEv ? zone.grid.ev : zone.grid.lum;
        for (int r = 1; r <= zone.grid.ny; ++r) {
            for (int col = firstColumn; col <= lastColumn; ++col) {
                if (!nodeInside(zone, r, col)) {
                    continue;
                }
                const std::string text = FormatNumber(values[r][col], style.decimals, c.language);
                const ScreenPoint size = canvas.textExtent(text);
                const ScreenPoint at = camera.toPixel(zone.grid.nodes[r][col]);
                canvas.text({at.x - size.x / 2, at.y - size.y / 2}, text);
            }
        }
        endDrawing(c);
        drawPlanAxes(c, 0, boxTop, height + kAxisStrip);
    }
    if (layout.statistics.page != page) {
        resultPageHead(c, t.title, t.numeric);
    }
    drawStatisticsBox(c, kind, layout.statistics.top);
}

void drawStatisticsBox(ReportContext& c, ResultKind kind, double y)
{
    const std::vector<std::vector<std::string>> table = StatisticsBox(c.study, kind, c.area(), c.language);
    const size_t zones = table[0].size() - 1;
    if (zones == 0) {
        return;
    }
    const double labelWidth = 38;
    const double total = c.page.width();
    std::vector<double> widths{labelWidth};
    for (size_t i = 0; i < zones; ++i) {
        widths.push_back((total - labelWidth) / static_cast<double>(zones));
    }
    c.page.rectangle(1, kBlack, kStatisticsHeight, total, y, 0);
    drawTable(c, table, 0, table.size() - 1, y + 0.5, 0.5, widths, kStatisticsHeight / 6);
}

} // namespace norvak::gui
