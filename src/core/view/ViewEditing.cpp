#include "core/view/ViewEditing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace norvak {

namespace {

bool validZone(int zone)
{
    return zone >= 0 && zone < kMaxZones;
}

// The luminaire's box test: strictly within its length along x and its width along y.
bool withinLuminaire(const TPunto& p, const TVector& centre, const TVector& at, float minReach)
{
    return std::fabs(at.x - centre.x) < std::max(p.dimensions.x * 0.001f, minReach) &&
           std::fabs(at.y - centre.y) < std::max(p.dimensions.y * 0.001f, minReach);
}

bool sameSpot(const TPunto& a, const TPunto& b)
{
    return std::fabs(a.base.x - b.base.x) <= kSameSpot && std::fabs(a.base.y - b.base.y) <= kSameSpot;
}

bool selected(const TPuntos& points, int index)
{
    return std::find(points.selection.begin(), points.selection.end(), index) != points.selection.end();
}

// The zone took a new outline: its frame and the study's box follow, and it exists.
void outlineChanged(TZonas& zones, int zone)
{
    TZona& z = zones.zonas[static_cast<size_t>(zone)];
    computeFrame(z);
    updateBounds(zones);
}

} // namespace

int hitLightPoint(const TPuntos& points, const TVector& at, float minReach)
{
    for (size_t i = 0; i < points.points.size(); ++i) {
        const TPunto& p = points.points[i];
        if (p.shown && withinLuminaire(p, p.centre, at, minReach)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int hitAimingPoint(const TPuntos& points, const TVector& at, float minReach)
{
    for (size_t i = 0; i < points.points.size(); ++i) {
        const TPunto& p = points.points[i];
        if (p.shown && withinLuminaire(p, p.aim, at, minReach)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int hitNode(const TZonas& zones, int zone, const TVector& at, float minReach)
{
    if (!validZone(zone)) {
        return -1;
    }
    const float reach = std::max(kNodeTolerance, minReach);
    const auto& outline = zones.zonas[static_cast<size_t>(zone)].outline;
    for (size_t i = 0; i < outline.size(); ++i) {
        if (std::fabs(at.x - outline[i].x) < reach && std::fabs(at.y - outline[i].y) < reach) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<EdgeHit> hitEdge(const std::vector<TVector>& outline, const TVector& at, float minReach)
{
    const size_t n = outline.size();
    if (n < 2) {
        return std::nullopt;
    }
    const float reach = std::max(kEdgeTolerance, minReach);
    for (size_t i = 0; i < n; ++i) {
        const TVector& start = outline[i];
        const TVector& end = outline[(i + 1) % n];
        const TVector d = end - start;
        if (d.x == 0 && d.y == 0) {
            continue;
        }
        // The new node goes after the edge's first node; on the closing edge, last.
        const int insertAt = static_cast<int>(i + 1);
        if (d.x == 0) {
            const float t = (at.y - start.y) / d.y;
            if (t >= 0 && t <= 1 && std::fabs(at.x - start.x) < reach) {
                return EdgeHit{insertAt, start + d * t};
            }
        } else if (const float tx = (at.x - start.x) / d.x; tx >= 0 && tx <= 1) {
            if (d.y == 0) {
                if (std::fabs(at.y - start.y) < reach) {
                    return EdgeHit{insertAt, start + d * tx};
                }
            } else if (const float ty = (at.y - start.y) / d.y;
                       ty >= 0 && ty <= 1 && std::fabs(tx - ty) < kEdgeFractionTolerance) {
                return EdgeHit{insertAt, start + d * tx};
            }
        }
        // Within the pixel reach of an edge the tests above miss (a short or steep
        // oblique one): the foot of the perpendicular from the mouse.
        const float along = ((at.x - start.x) * d.x + (at.y - start.y) * d.y) / (d.x * d.x + d.y * d.y);
        if (along >= 0 && along <= 1) {
            const TVector foot = start + d * along;
            if (std::hypot(at.x - foot.x, at.y - foot.y) < minReach) {
                return EdgeHit{insertAt, foot};
            }
        }
    }
    return std::nullopt;
}

int zoneAt(const TZonas& zones, const TVector& at)
{
    for (int slot = kMaxZones - 1; slot >= 0; --slot) {
        if (contains(zones.zonas[static_cast<size_t>(slot)], at)) {
            return slot;
        }
    }
    return -1;
}

TVector clampToSurface(const TSuperficie& surface, const TVector& at)
{
    return {std::clamp(at.x, 0.0f, std::max(0.0f, surface.areaMax.x)),
            std::clamp(at.y, 0.0f, std::max(0.0f, surface.areaMax.y)), at.z};
}

bool insideSurface(const TSuperficie& surface, const TVector& at)
{
    return at.x >= surface.areaMin.x && at.x <= surface.areaMax.x && at.y >= surface.areaMin.y &&
           at.y <= surface.areaMax.y;
}

bool insertNode(TZonas& zones, int zone, const TVector& at, float minReach)
{
    if (!validZone(zone)) {
        return false;
    }
    auto& outline = zones.zonas[static_cast<size_t>(zone)].outline;
    const std::optional<EdgeHit> hit = hitEdge(outline, at, minReach);
    if (!hit) {
        return false;
    }
    outline.insert(outline.begin() + hit->insertAt, hit->at);
    outlineChanged(zones, zone);
    return true;
}

bool removeNode(TZonas& zones, int zone, int node)
{
    if (!validZone(zone)) {
        return false;
    }
    TZona& z = zones.zonas[static_cast<size_t>(zone)];
    if (node < 0 || node >= static_cast<int>(z.outline.size())) {
        return false;
    }
    z.outline.erase(z.outline.begin() + node);
    if (z.outline.size() <= 2) {
        // Two nodes enclose nothing: the zone goes, keeping its name, colours and
        // surface table for the next outline drawn into the slot.
        resetZone(z);
    }
    outlineChanged(zones, zone);
    return true;
}

void moveNode(TZonas& zones, const TSuperficie& surface, int zone, int node, const TVector& at)
{
    if (!validZone(zone)) {
        return;
    }
    auto& outline = zones.zonas[static_cast<size_t>(zone)].outline;
    if (node < 0 || node >= static_cast<int>(outline.size())) {
        return;
    }
    outline[static_cast<size_t>(node)] = clampToSurface(surface, at);
    outlineChanged(zones, zone);
}

bool moveZone(TZonas& zones, const TSuperficie& surface, int zone, const TVector& delta)
{
    if (!validZone(zone)) {
        return false;
    }
    auto& outline = zones.zonas[static_cast<size_t>(zone)].outline;
    const bool fits = std::all_of(outline.begin(), outline.end(), [&](const TVector& v) {
        const TVector moved = v + delta;
        return moved.x >= 0 && moved.x <= surface.areaMax.x && moved.y >= 0 && moved.y <= surface.areaMax.y;
    });
    if (!fits || outline.empty()) {
        return false;
    }
    for (TVector& v : outline) {
        v = v + delta;
    }
    outlineChanged(zones, zone);
    return true;
}

void setRectangleZone(TZonas& zones, int zone, const TVector& a, const TVector& b)
{
    if (!validZone(zone)) {
        return;
    }
    TZona& z = zones.zonas[static_cast<size_t>(zone)];
    z.outline = {TVector(a.x, a.y, 0), TVector(b.x, a.y, 0), TVector(b.x, b.y, 0), TVector(a.x, b.y, 0)};
    z.active = true;
    outlineChanged(zones, zone);
}

std::vector<TVector> ellipseOutline(const TVector& a, const TVector& b, int nodes)
{
    const TVector centre((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
    const float halfWidth = std::fabs(b.x - a.x) / 2;
    const float halfHeight = std::fabs(b.y - a.y) / 2;
    std::vector<TVector> outline;
    outline.reserve(static_cast<size_t>(std::max(nodes, 0)));
    for (int i = 0; i < nodes; ++i) {
        const double angle = 2 * std::numbers::pi * i / nodes;
        outline.emplace_back(centre.x + static_cast<float>(std::cos(angle)) * halfWidth,
                             centre.y + static_cast<float>(std::sin(angle)) * halfHeight, 0.0f);
    }
    return outline;
}

bool setEllipseZone(TZonas& zones, int zone, const TVector& a, const TVector& b, int nodes)
{
    if (!validZone(zone) || nodes < kEllipseMinNodes || nodes > kEllipseMaxNodes) {
        return false;
    }
    TZona& z = zones.zonas[static_cast<size_t>(zone)];
    z.outline = ellipseOutline(a, b, nodes);
    z.active = true;
    outlineChanged(zones, zone);
    return true;
}

bool finishPolygon(TZonas& zones, TSuperficie& surface, int zone)
{
    if (!validZone(zone)) {
        return false;
    }
    TZona& z = zones.zonas[static_cast<size_t>(zone)];
    if (z.outline.size() < 3) {
        resetZone(z);
        updateBounds(zones);
        return false;
    }
    z.active = true;
    outlineChanged(zones, zone);
    surface.areaMin = componentMin(surface.areaMin, TVector(z.bboxMin.x, z.bboxMin.y, 0));
    surface.areaMax = componentMax(surface.areaMax, TVector(z.bboxMax.x, z.bboxMax.y, 0));
    return true;
}

namespace {

// Twice the signed area of the triangle a, b, c (plan x, y).
double turn(const TVector& a, const TVector& b, const TVector& c)
{
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

// c lies on the segment a-b, known to be collinear with it.
bool within(const TVector& a, const TVector& b, const TVector& c)
{
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
}

bool segmentsMeet(const TVector& a, const TVector& b, const TVector& c, const TVector& d)
{
    const double d1 = turn(c, d, a);
    const double d2 = turn(c, d, b);
    const double d3 = turn(a, b, c);
    const double d4 = turn(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return true;
    }
    return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c)) ||
           (d4 == 0 && within(a, b, d));
}

} // namespace

bool outlineCrossesItself(const std::vector<TVector>& outline)
{
    const size_t n = outline.size();
    if (n < 4) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        const TVector& a = outline[i];
        const TVector& b = outline[(i + 1) % n];
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue; // the closing edge is the first edge's neighbour
            }
            if (segmentsMeet(a, b, outline[j], outline[(j + 1) % n])) {
                return true;
            }
        }
    }
    return false;
}

std::optional<int> ParseEllipseNodes(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const size_t last = text.find_last_not_of(" \t");
    const std::string digits = text.substr(first, last - first + 1);
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int n = std::stoi(digits);
    if (n < kEllipseMinNodes || n > kEllipseMaxNodes) {
        return std::nullopt;
    }
    return n;
}

void movePointBase(TPuntos& points, const TSuperficie& surface, int index, const TVector& base)
{
    if (index < 0 || index >= static_cast<int>(points.points.size())) {
        return;
    }
    TPunto& p = points.points[static_cast<size_t>(index)];
    const TVector at = clampToSurface(surface, base);
    p.base.x = at.x;
    p.base.y = at.y;
    orient(p);
    updatePointBounds(points);
}

void moveAimingPoint(TPuntos& points, const TSuperficie& surface, int index, const TVector& target)
{
    if (index < 0 || index >= static_cast<int>(points.points.size())) {
        return;
    }
    TPunto& p = points.points[static_cast<size_t>(index)];
    const TVector at = clampToSurface(surface, target);
    // The luminaire turns towards the target first, so that the tilt is measured from
    // where its centre then stands.
    aimAt(p, TVector(at.x, at.y, 0));
    orient(p);
    aimAt(p, TVector(at.x, at.y, 0));
    orient(p);
    updatePointBounds(points);
}

void recomputePoints(TPuntos& points)
{
    for (TPunto& p : points.points) {
        orient(p);
    }
    updatePointBounds(points);
}

bool removeLightPoint(TPuntos& points, int index)
{
    if (index < 0 || index >= static_cast<int>(points.points.size())) {
        return false;
    }
    deletePoint(points, index);
    auto& selection = points.selection;
    selection.erase(std::remove(selection.begin(), selection.end(), index), selection.end());
    for (int& s : selection) {
        if (s > index) {
            --s;
        }
    }
    recomputePoints(points);
    return true;
}

void toggleSpot(TPuntos& points, int index)
{
    if (index < 0 || index >= static_cast<int>(points.points.size())) {
        return;
    }
    const TPunto& hit = points.points[static_cast<size_t>(index)];
    for (size_t i = 0; i < points.points.size(); ++i) {
        if (static_cast<int>(i) == index || sameSpot(points.points[i], hit)) {
            toggleSelection(points, static_cast<int>(i));
        }
    }
}

int selectWithin(TPuntos& points, const TVector& a, const TVector& b)
{
    const TVector low = componentMin(a, b);
    const TVector high = componentMax(a, b);
    int added = 0;
    const auto add = [&](int i) {
        if (!selected(points, i)) {
            points.selection.push_back(i);
            ++added;
        }
    };
    for (size_t i = 0; i < points.points.size(); ++i) {
        const TPunto& p = points.points[i];
        const float dx = p.dimensions.x * 0.001f;
        const float dy = p.dimensions.y * 0.001f;
        if (!p.shown || p.centre.x - dx < low.x || p.centre.x + dx > high.x || p.centre.y - dy < low.y ||
            p.centre.y + dy > high.y) {
            continue;
        }
        add(static_cast<int>(i));
        for (size_t j = 0; j < points.points.size(); ++j) {
            if (j != i && sameSpot(points.points[j], p)) {
                add(static_cast<int>(j));
            }
        }
    }
    return added;
}

} // namespace norvak
