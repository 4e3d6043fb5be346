#include "core/model/Zona.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace norvak {

void CalcGrid::clear()
{
    nodes.clear();
    eh.clear();
    ev.clear();
    lum.clear();
    inside.clear();
    nx = ny = 0;
    dx = dy = 0;
}

TZonas TZonas::clone() const
{
    TZonas c;
    c.pavimentos = pavimentos.clone();
    c.colSelected = colSelected;
    c.colLaneText = colLaneText;
    c.eh = eh;
    c.ev = ev;
    c.zonas = zonas;
    for (TZona& z : c.zonas) {
        if (z.pav) {
            z.pav = c.pavimentos.find(z.pav->key());
        }
    }
    c.bboxMin = bboxMin;
    c.bboxMax = bboxMax;
    c.malla = malla;
    c.eficiencia = eficiencia;
    c.maintenance = maintenance;
    return c;
}

void computeFrame(TCarril& c)
{
    TVector mx(-kBoundsStart, -kBoundsStart, 0);
    TVector mn(kBoundsStart, kBoundsStart, 0);
    for (const TVector& v : c.outline) {
        mx.x = std::max(mx.x, v.x);
        mx.y = std::max(mx.y, v.y);
        mn.x = std::min(mn.x, v.x);
        mn.y = std::min(mn.y, v.y);
    }
    c.bboxMax = mx;
    c.bboxMin = mn;
    c.origin = mn;
    c.axisX = normalized(TVector(mx.x - mn.x, 0, 0));
    c.axisY = normalized(TVector(0, mx.y - mn.y, 0));
    c.axisZ = cross(c.axisX, c.axisY);
}

int gridCellsFor(int requested)
{
    if (requested == 0) {
        return 3;
    }
    return std::clamp(requested, 1, kMaxGridCells);
}

void buildGrid(TZona& zone)
{
    buildGrid(zone, zone.requestedNx, zone.requestedNy);
}

void buildGrid(TZona& zone, int nx, int ny)
{
    CalcGrid& g = zone.grid;
    const uint8_t shown = g.shown;
    g.clear();
    g.shown = shown;
    computeFrame(zone);
    for (int i = 0; i < std::clamp(zone.laneCount, 0, kMaxLanes); ++i) {
        computeFrame(zone.lanes[static_cast<size_t>(i)]);
    }
    if (zone.outline.empty()) {
        return;
    }
    const TVector size = zone.bboxMax - zone.bboxMin;
    g.nx = gridCellsFor(nx);
    g.ny = gridCellsFor(ny);
    const int rows = g.ny + 2;
    const int cols = g.nx + 2;
    g.nodes.reset(rows, cols);
    g.eh.reset(rows, cols, 0.0f);
    g.ev.reset(rows, cols, 0.0f);
    g.lum.reset(rows, cols, 0.0f);
    g.inside.reset(rows, cols, 0);
    g.dx = size.x / static_cast<float>(g.nx);
    g.dy = size.y / static_cast<float>(g.ny);
    for (int r = 0; r < rows; ++r) {
        TVector* row = g.nodes[r];
        const float along = size.y - (static_cast<float>(r) - 0.5f) * g.dy;
        for (int j = 0; j < cols; ++j) {
            const float across = (static_cast<float>(j) - 0.5f) * g.dx;
            row[j] = zone.origin + zone.axisX * across + zone.axisY * along;
        }
    }
}

bool contains(const TCarril& c, const TVector& p)
{
    const size_t n = c.outline.size();
    if (n == 0) {
        return false;
    }
    // An oblique probe that avoids passing exactly through vertices. Its reach is
    // scaled by the largest coordinate magnitude of the outline and of p, so that it
    // always ends outside the outline's box; for outlines in positive coordinates and
    // points within their box that is the box maximum.
    float sx = std::fabs(p.x);
    float sy = std::fabs(p.y);
    for (const TVector& v : c.outline) {
        sx = std::max(sx, std::fabs(v.x));
        sy = std::max(sy, std::fabs(v.y));
    }
    if (sx == 0 && sy == 0) {
        sx = sy = 1;
    }
    constexpr float kPi = std::numbers::pi_v<float>;
    const TVector probeEnd = p + TVector(kPi * sx, kPi * kPi * sy, 0);
    int crossings = 0;
    bool onVertex = false;
    TVector hit;
    for (size_t j = 0; j < n; ++j) {
        const TVector& a = c.outline[j];
        const TVector& b = c.outline[(j + 1) % n];
        if (segmentIntersection(TVector(a.x, a.y, 0), TVector(b.x, b.y, 0), TVector(p.x, p.y, 0),
                                TVector(probeEnd.x, probeEnd.y, 0), hit)) {
            ++crossings;
        }
        onVertex = onVertex || equals(TVector(a.x, a.y, 0), TVector(p.x, p.y, 0));
    }
    if (onVertex && crossings > 0 && crossings % 2 == 0) {
        return true;
    }
    return crossings % 2 == 1;
}

bool nodeInside(TCarril& zone, int row, int col)
{
    int16_t& cached = zone.grid.inside[row][col];
    if (cached == 0) {
        cached = contains(zone, zone.grid.nodes[row][col]) ? 1 : -1;
    }
    return cached == 1;
}

void maskCoveredNodes(TZonas& zones, int index)
{
    TZona& zone = zones.zonas[static_cast<size_t>(index)];
    CalcGrid& g = zone.grid;
    for (int r = 0; r < g.nodes.rows(); ++r) {
        for (int j = 0; j < g.nodes.cols(); ++j) {
            for (int k = 0; k < kMaxZones; ++k) {
                const TZona& other = zones.zonas[static_cast<size_t>(k)];
                if (k != index && other.hasOutline() && !other.calculate && contains(other, g.nodes[r][j])) {
                    g.inside[r][j] = -1;
                    break;
                }
            }
        }
    }
}

bool insideUncalculatedZone(const TZonas& zones, const TVector& p)
{
    return std::any_of(zones.zonas.begin(), zones.zonas.end(),
                       [&](const TZona& z) { return z.hasOutline() && !z.calculate && contains(z, p); });
}

int activeZoneCount(const TZonas& zones)
{
    return static_cast<int>(
        std::count_if(zones.zonas.begin(), zones.zonas.end(), [](const TZona& z) { return z.active; }));
}

namespace {

void clearOutline(TCarril& c)
{
    c.outline.clear();
    c.grid.clear();
}

} // namespace

void resetZone(TZona& zone)
{
    clearOutline(zone);
    zone.bboxMax = TVector();
    zone.observer = TVector(60, 0, 1.5f);
    zone.verticalObserver = TVector();
    zone.verticalAlongX = false;
    zone.verticalAlongY = false;
    zone.eh = Statistics();
    zone.ev = Statistics();
    zone.lum = Statistics();
    zone.active = false;
    for (TCarril& lane : zone.lanes) {
        clearOutline(lane);
    }
    zone.laneCount = 0;
}

void resetZones(TZonas& zones, int index, const ColourSet& colours)
{
    if (index >= 0 && index < kMaxZones) {
        TZona& zone = zones.zonas[static_cast<size_t>(index)];
        resetZone(zone);
        if (zone.pav) {
            releaseSurface(zones.pavimentos, zone.pav->key());
            zone.pav = nullptr;
        }
    } else if (index == -1) {
        releaseAllSurfaces(zones.pavimentos);
        for (int i = 0; i < kMaxZones; ++i) {
            TZona& zone = zones.zonas[static_cast<size_t>(i)];
            resetZone(zone);
            zone.pav = nullptr;
            zone.colBorder = colours[static_cast<size_t>(kColZona1 + i)];
            zone.colFill = colours[static_cast<size_t>(kColFondoZona1 + i)];
            zone.colLanes = colours[kColCarriles];
            zone.colNumbers = colours[kColNumeros];
            zone.colMax = colours[kColMax];
            zone.colMin = colours[kColMin];
            zone.colCurves = colours[kColCurvas];
        }
        zones.colSelected = colours[kColZonasSelec];
        zones.colLaneText = colours[kColTextoCarril];
    }
    updateBounds(zones);
}

void applyColourChanges(TZonas& zones, const ColourSet& before, const ColourSet& after)
{
    const auto take = [&](int index, Colour& target) {
        const auto i = static_cast<size_t>(index);
        if (before[i] != after[i]) {
            target = after[i];
            return true;
        }
        return false;
    };
    bool fills = false;
    for (int i = 0; i < kMaxZones; ++i) {
        TZona& zone = zones.zonas[static_cast<size_t>(i)];
        take(kColZona1 + i, zone.colBorder);
        fills = take(kColFondoZona1 + i, zone.colFill) || fills;
        take(kColCarriles, zone.colLanes);
        take(kColNumeros, zone.colNumbers);
        take(kColMax, zone.colMax);
        take(kColMin, zone.colMin);
        take(kColCurvas, zone.colCurves);
    }
    take(kColZonasSelec, zones.colSelected);
    take(kColTextoCarril, zones.colLaneText);
    if (fills) {
        zones.malla.clear();
    }
}

bool setZoneSurface(TZonas& zones, int index, const std::string& pathWithoutExtension, std::string* error)
{
    TZona& zone = zones.zonas[static_cast<size_t>(index)];
    // Acquire first, so that giving the zone the table it already has never unloads it.
    const TPav* pav = acquireSurface(zones.pavimentos, pathWithoutExtension, error);
    if (zone.pav) {
        releaseSurface(zones.pavimentos, zone.pav->key());
    }
    zone.pav = pav;
    return pav != nullptr;
}

void updateBounds(TZonas& zones)
{
    zones.bboxMin = TVector(kBoundsStart, kBoundsStart, kBoundsStart);
    zones.bboxMax = TVector(-kBoundsStart, -kBoundsStart, -kBoundsStart);
    for (TZona& z : zones.zonas) {
        if (z.outline.empty()) {
            continue;
        }
        TVector mn = z.outline.front();
        TVector mx = z.outline.front();
        for (const TVector& v : z.outline) {
            mn = componentMin(mn, v);
            mx = componentMax(mx, v);
        }
        z.bboxMin = mn;
        z.bboxMax = mx;
        zones.bboxMin = componentMin(zones.bboxMin, mn);
        zones.bboxMax = componentMax(zones.bboxMax, mx);
    }
}

void zoneBounds(const TZona& zone, TVector& boxMin, TVector& boxMax)
{
    if (zone.outline.empty()) {
        return;
    }
    boxMin.x = std::min(boxMin.x, zone.bboxMin.x);
    boxMin.y = std::min(boxMin.y, zone.bboxMin.y);
    boxMax.x = std::max(boxMax.x, zone.bboxMax.x);
    boxMax.y = std::max(boxMax.y, zone.bboxMax.y);
}

bool outlineCrossing(const std::vector<TVector>& outline, const TVector& p0, const TVector& p1, TVector& out)
{
    const size_t n = outline.size();
    if (n < 2) {
        return false;
    }
    TVector hit;
    for (size_t j = 0; j < n; ++j) {
        if (segmentIntersection(outline[j], outline[(j + 1) % n], p0, p1, hit)) {
            out = hit;
            return true;
        }
    }
    return false;
}

namespace {

// Fraction of the way from a to b at v, kept within the cell; 0 for a cell of no width.
float cellFraction(float a, float b, float v)
{
    if (b == a) {
        return 0;
    }
    return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

} // namespace

float valueAt(const TZona& zone, float x, float y)
{
    const CalcGrid& g = zone.grid;
    const Grid<float>& values = g.displayed();
    // Built grids have at least 3 x 3 nodes.
    if (g.nodes.rows() < 2 || g.nodes.cols() < 2 || values.empty()) {
        return 0;
    }
    const int rows = g.nodes.rows();
    const int cols = g.nodes.cols();
    // The last column whose x is below x, and the row above the first row whose y is
    // not above y; both kept so that the cell's far side is still on the grid.
    int c0 = 0;
    for (int j = 0; j < cols; ++j) {
        if (g.nodes[0][j].x < x) {
            c0 = j;
        }
    }
    int firstNotAbove = rows;
    for (int r = 0; r < rows; ++r) {
        if (!(g.nodes[r][0].y > y)) {
            firstNotAbove = r;
            break;
        }
    }
    c0 = std::min(c0, cols - 2);
    const int r0 = std::clamp(firstNotAbove - 1, 0, rows - 2);
    const int c1 = c0 + 1;
    const int r1 = r0 + 1;

    const int corners[4][2] = {{r0, c0}, {r0, c1}, {r1, c0}, {r1, c1}};
    for (const auto& rc : corners) {
        const TVector& n = g.nodes[rc[0]][rc[1]];
        if (n.x == x && n.y == y) {
            return values[rc[0]][rc[1]];
        }
    }
    const float tx = cellFraction(g.nodes[r0][c0].x, g.nodes[r0][c1].x, x);
    const float ty = cellFraction(g.nodes[r0][c0].y, g.nodes[r1][c0].y, y);
    const float top = values[r0][c0] + (values[r0][c1] - values[r0][c0]) * tx;
    const float bottom = values[r1][c0] + (values[r1][c1] - values[r1][c0]) * tx;
    return top + (bottom - top) * ty;
}

} // namespace norvak
