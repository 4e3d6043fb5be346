// The geometry of the DXF reader, in double precision and in drawing units: points,
// affine transforms (block insertion, object coordinate systems) and the turning of
// curves into polylines (arcs, polyline bulges, ellipses, splines).
//
// Angles are radians unless a name says degrees. Arcs and ellipses run
// counter-clockwise about their normal from their start to their end. Curves are cut
// into straight segments of at most kArcStepDegrees of turn, so that a full circle has
// 72 segments whatever its size.
#pragma once

#include <array>
#include <cmath>
#include <vector>

namespace norvak::dxf {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kArcStepDegrees = 5;

struct DPoint
{
    double x = 0;
    double y = 0;
    double z = 0;
};

inline DPoint operator+(const DPoint& a, const DPoint& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline DPoint operator-(const DPoint& a, const DPoint& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline DPoint operator*(const DPoint& a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline double dot(const DPoint& a, const DPoint& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline DPoint cross(const DPoint& a, const DPoint& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double norm(const DPoint& a)
{
    return std::sqrt(dot(a, a));
}
// The unit vector; the zero vector stays zero.
DPoint unit(const DPoint& a);
bool isFinite(const DPoint& a);

// p' = M p + t: a 3 x 3 matrix and a translation.
struct Affine
{
    std::array<std::array<double, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    DPoint t;

    DPoint apply(const DPoint& p) const;
    // The matrix alone, for directions.
    DPoint applyVector(const DPoint& v) const;
};

// a after b: (a * b)(p) = a(b(p)).
Affine operator*(const Affine& a, const Affine& b);
Affine translation(const DPoint& by);
Affine scaling(double sx, double sy, double sz);
Affine rotationZ(double radians);

// The object coordinate system of a 2-D entity with extrusion direction `normal`
// (the arbitrary axis rule): its x axis is Wy x N when N lies within 1/64 of the
// world z axis, else Wz x N; its y axis N x Ax. Maps object coordinates to world
// coordinates. A zero or non-finite normal gives the identity.
Affine objectToWorld(const DPoint& normal);

// Points of the arc of `radius` about `centre` in the plane z = centre.z, from angle
// `start` turning by `sweep` (negative: clockwise). The first point is written only
// when `withStart`.
void appendArc(std::vector<DPoint>& out, const DPoint& centre, double radius, double start, double sweep,
               bool withStart = true);

// The segment from `from` to `to` of a polyline vertex with bulge `bulge` (the tangent
// of a quarter of the included angle; positive turns counter-clockwise): the points
// after `from`, `to` included. A bulge of 0 (or a zero-length segment) is a straight
// segment.
void appendBulge(std::vector<DPoint>& out, const DPoint& from, const DPoint& to, double bulge);

// Points of an elliptical arc: centre + cos(t) * major + sin(t) * minor for t from
// `start` to `end` (an end below the start goes round through 2 pi), at most one turn;
// nothing for parameters that are not finite.
void appendEllipse(std::vector<DPoint>& out, const DPoint& centre, const DPoint& major, const DPoint& minor,
                   double start, double end);

// Points along a (rational) B-spline of `degree` with its control points, knot vector
// and weights (empty: all 1). False, with nothing written, when the data do not form
// a spline (too few points, a knot vector of the wrong length or decreasing, weights
// not positive); the caller then draws through the points instead.
bool appendSpline(std::vector<DPoint>& out, int degree, const std::vector<DPoint>& control,
                  const std::vector<double>& knots, const std::vector<double>& weights);

} // namespace norvak::dxf
