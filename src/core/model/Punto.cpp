/*
 * Derives a light point's luminaire frame from its angles, derives the angles back from an aiming
 * point, and manages the collection's points together with the references they hold on the shared
 * photometric tables. Every function that drops or replaces a point's table gives its reference
 * back through releasePointTable, so a table is destroyed only when no point uses it. clone copies
 * the cache and then repoints each point into the copy by key.
 */
#include "core/model/Punto.h"

#include <algorithm>

namespace norvak {

void resetPoint(TPunto& point, const TVector& position)
{
    point = TPunto();
    point.base = position;
    orient(point);
}

void orient(TPunto& p)
{
    const TVector origin;
    TVector e1(0, -1, 0);
    TVector e2(1, 0, 0);
    // (0, -1, 0) x (1, 0, 0) = (0, 0, 1): e3 starts pointing up.
    TVector e3 = cross(e1, e2);
    // Orientation about the vertical, then the rotation about the arm, then the tilt
    // about the C = 0 axis.
    e1 = rotateAboutAxis(origin, e3, p.angles.z, e1);
    // Each rotation turns the axes already turned by the one before it. Orientation 90 turns e2
    // from (1, 0, 0) to (0, 1, 0), and the tilt that follows is taken about that turned frame.
    e2 = rotateAboutAxis(origin, e3, p.angles.z, e2);
    e1 = rotateAboutAxis(origin, e2, p.angles.x, e1);
    e3 = rotateAboutAxis(origin, e2, p.angles.x, e3);
    e2 = rotateAboutAxis(origin, e1, p.angles.y, e2);
    e3 = rotateAboutAxis(origin, e1, p.angles.y, e3);
    p.e1 = e1;
    p.e2 = e2;
    p.e3 = e3;

    // The columns are the axes. For orthonormal axes the inverse is the transpose, whose rows are
    // e1, e2 and e3.
    Matrix4 axes;
    const TVector cols[3] = {e1, e2, e3};
    for (int c = 0; c < 3; ++c) {
        axes.at(0, c) = cols[c].x;
        axes.at(1, c) = cols[c].y;
        axes.at(2, c) = cols[c].z;
    }
    axes.at(3, 3) = 1;
    p.inverseOrientation = inverse3(axes);

    p.centre = p.base + e2 * p.arm;
    if (e3.z > 0) {
        // The line centre - t e3 reaches z = 0 at t = centre.z / e3.z. With the centre at height
        // 10 and e3 = (0, 0, 1), the aiming point is the centre moved down by 10.
        p.aim = p.centre - e3 * (p.centre.z / e3.z);
    } else if (e3.z < 0) {
        p.aim = p.centre - e3 * p.centre.z;
    }
}

void aimAt(TPunto& p, const TVector& target)
{
    p.aim = target;
    const float dx = target.x - p.base.x;
    const float dy = target.y - p.base.y;
    double orientation = p.angles.z;
    // A target straight above or below the base gives no plan direction, so the orientation is
    // kept.
    if (dx != 0 || dy != 0) {
        orientation = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * kDegreesPerRadian;
    }
    // atan2 returns -180..180, so it is shifted to 0..360: dx = 0, dy = -1 gives -90, stored as
    // 270.
    if (orientation < 0) {
        orientation += 360;
    }
    p.angles.z = static_cast<float>(orientation);
    // The tilt is the angle between the vertical and the line from the target up to the centre: a
    // target straight below the centre gives tilt 0. The clamp keeps rounding from pushing acos
    // outside -1..1.
    const TVector up = normalized(p.centre - target);
    p.angles.y =
        static_cast<float>(std::acos(std::clamp(static_cast<double>(up.z), -1.0, 1.0)) * kDegreesPerRadian);
}

TPuntos TPuntos::clone() const
{
    TPuntos c;
    c.selection = selection;
    c.bboxMin = bboxMin;
    c.bboxMax = bboxMax;
    c.tablas = tablas.clone();
    c.points = points;
    // After the copy the table pointers still point into the original's cache. Each is replaced by
    // the record with the same key in the copied cache.
    for (TPunto& p : c.points) {
        if (p.tabla) {
            p.tabla = c.tablas.find(p.tabla->key());
        }
    }
    return c;
}

void copyPoint(TPuntos& points, TPunto& target, const TPunto& source)
{
    // Take the new reference before giving the old one back, so that copying a point
    // onto one with the same table never unloads it.
    const TablaPolar* tabla = source.tabla ? points.tablas.acquire(source.tabla->key()) : nullptr;
    releasePointTable(points, target);
    target = source;
    target.tabla = tabla;
    orient(target);
}

bool setPointTable(TPuntos& points, TPunto& point, const std::string& path, std::string_view owner,
                   std::string* error, TableRefusal* refusal)
{
    // The new table is taken before the old one is given back, as in copyPoint. When that fails
    // the point is still released and ends with no table.
    const TablaPolar* tabla = acquireTable(points.tablas, path, owner, error, refusal);
    releasePointTable(points, point);
    point.tabla = tabla;
    return tabla != nullptr;
}

void releasePointTable(TPuntos& points, TPunto& point)
{
    if (point.tabla) {
        releaseTable(points.tablas, point.tabla->key());
        point.tabla = nullptr;
    }
}

void clearPoints(TPuntos& points)
{
    for (TPunto& p : points.points) {
        releasePointTable(points, p);
    }
    points.points.clear();
    // The inverted box lets the first point met set both corners; with no points it stays
    // inverted.
    points.bboxMin = TVector(10000, 10000, 10000);
    points.bboxMax = TVector(-10000, -10000, -10000);
}

void deletePoint(TPuntos& points, int index)
{
    if (index < 0 || index >= static_cast<int>(points.points.size())) {
        return;
    }
    releasePointTable(points, points.points[static_cast<size_t>(index)]);
    points.points.erase(points.points.begin() + index);
}

void updatePointBounds(TPuntos& points)
{
    points.bboxMin = TVector(10000, 10000, 10000);
    points.bboxMax = TVector(-10000, -10000, -10000);
    for (const TPunto& p : points.points) {
        // Hidden points do not widen the box.
        if (!p.shown) {
            continue;
        }
        for (const TVector& v : {p.base, p.aim, p.centre}) {
            points.bboxMin = componentMin(points.bboxMin, v);
            points.bboxMax = componentMax(points.bboxMax, v);
        }
    }
}

void toggleSelection(TPuntos& points, int index)
{
    auto& sel = points.selection;
    if (index == -1) {
        sel.clear();
        return;
    }
    const auto it = std::find(sel.begin(), sel.end(), index);
    if (it != sel.end()) {
        sel.erase(it);
    } else {
        sel.push_back(index);
    }
}

} // namespace norvak
