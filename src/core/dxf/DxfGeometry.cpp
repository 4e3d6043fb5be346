#include "core/dxf/DxfGeometry.h"

#include <algorithm>
#include <cmath>

namespace norvak::dxf {

namespace {

// Number of straight segments for a turn of `sweep` radians: at most those of a whole
// turn, counted in floating point before anything becomes an integer.
int segmentsFor(double sweep)
{
    const double step = kArcStepDegrees * kPi / 180;
    const double turn = std::fabs(sweep);
    const double n = std::ceil((std::isfinite(turn) ? std::min(turn, 2 * kPi) : 0) / step - 1e-9);
    return std::max(1, static_cast<int>(n));
}

} // namespace

DPoint unit(const DPoint& a)
{
    const double n = norm(a);
    return n > 0 && std::isfinite(n) ? a * (1 / n) : DPoint{};
}

bool isFinite(const DPoint& a)
{
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

DPoint Affine::apply(const DPoint& p) const
{
    return applyVector(p) + t;
}

DPoint Affine::applyVector(const DPoint& v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Affine operator*(const Affine& a, const Affine& b)
{
    Affine r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        }
    }
    r.t = a.apply(b.t);
    return r;
}

Affine translation(const DPoint& by)
{
    Affine r;
    r.t = by;
    return r;
}

Affine scaling(double sx, double sy, double sz)
{
    Affine r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

Affine rotationZ(double radians)
{
    Affine r;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

Affine objectToWorld(const DPoint& normal)
{
    const DPoint n = unit(normal);
    if (norm(n) == 0 || (n.x == 0 && n.y == 0 && n.z == 1)) {
        return Affine();
    }
    constexpr double kLimit = 1.0 / 64;
    const DPoint ax =
        unit(std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit ? cross({0, 1, 0}, n) : cross({0, 0, 1}, n));
    const DPoint ay = unit(cross(n, ax));
    Affine r;
    const DPoint cols[3] = {ax, ay, n};
    for (int j = 0; j < 3; ++j) {
        r.m[0][j] = cols[j].x;
        r.m[1][j] = cols[j].y;
        r.m[2][j] = cols[j].z;
    }
    return r;
}

void appendArc(std::vector<DPoint>& out, const DPoint& centre, double radius, double start, double sweep,
               bool withStart)
{
    const int n = segmentsFor(sweep);
    for (int i = withStart ? 0 : 1; i <= n; ++i) {
        const double a = start + sweep * i / n;
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z});
    }
}

void appendBulge(std::vector<DPoint>& out, const DPoint& from, const DPoint& to, double bulge)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double chord = std::hypot(dx, dy);
    if (bulge == 0 || chord == 0 || !std::isfinite(bulge)) {
        out.push_back(to);
        return;
    }
    // Included angle 4 atan(b); the centre lies on the chord's perpendicular bisector
    // at a signed distance (chord / 2) (1 - b^2) / (2 b) to the left of the chord.
    const double sweep = 4 * std::atan(bulge);
    const double radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    const double offset = chord * (1 - bulge * bulge) / (4 * bulge);
    const DPoint mid{(from.x + to.x) / 2, (from.y + to.y) / 2, from.z};
    const DPoint centre{mid.x - dy / chord * offset, mid.y + dx / chord * offset, from.z};
    const double start = std::atan2(from.y - centre.y, from.x - centre.x);
    const size_t first = out.size();
    appendArc(out, centre, radius, start, sweep, false);
    // The last point is the vertex itself, not its recomputation.
    if (out.size() > first) {
        out.back() = to;
    }
}

void appendEllipse(std::vector<DPoint>& out, const DPoint& centre, const DPoint& major, const DPoint& minor,
                   double start, double end)
{
    // From the start parameter counter-clockwise to the end one: never more than a turn,
    // whatever the parameters (a file may give any number).
    double sweep = std::fmod(end - start, 2 * kPi);
    if (!std::isfinite(sweep) || !std::isfinite(start)) {
        return;
    }
    if (sweep <= 0) {
        sweep += 2 * kPi;
    }
    const int n = segmentsFor(sweep);
    for (int i = 0; i <= n; ++i) {
        const double t = start + sweep * i / n;
        out.push_back(centre + major * std::cos(t) + minor * std::sin(t));
    }
}

bool appendSpline(std::vector<DPoint>& out, int degree, const std::vector<DPoint>& control,
                  const std::vector<double>& knots, const std::vector<double>& weights)
{
    const int n = static_cast<int>(control.size());
    const int p = degree;
    if (p < 1 || p > 25 || n < p + 1 || static_cast<int>(knots.size()) != n + p + 1) {
        return false;
    }
    if (!weights.empty() && static_cast<int>(weights.size()) != n) {
        return false;
    }
    for (size_t i = 0; i < knots.size(); ++i) {
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1])) {
            return false;
        }
    }
    for (double w : weights) {
        if (!(w > 0) || !std::isfinite(w)) {
            return false;
        }
    }
    if (!(knots[static_cast<size_t>(p)] < knots[static_cast<size_t>(n)])) {
        return false;
    }
    struct H
    {
        double x, y, z, w;
    };
    std::vector<H> d(static_cast<size_t>(p) + 1);
    const auto at = [&](int k, double t) {
        // de Boor on span k (knots[k] <= t <= knots[k + 1]) in homogeneous coordinates.
        for (int j = 0; j <= p; ++j) {
            const DPoint& c = control[static_cast<size_t>(j + k - p)];
            const double w = weights.empty() ? 1.0 : weights[static_cast<size_t>(j + k - p)];
            d[static_cast<size_t>(j)] = {c.x * w, c.y * w, c.z * w, w};
        }
        for (int r = 1; r <= p; ++r) {
            for (int j = p; j >= r; --j) {
                const double lo = knots[static_cast<size_t>(j + k - p)];
                const double hi = knots[static_cast<size_t>(j + 1 + k - r)];
                const double a = hi > lo ? (t - lo) / (hi - lo) : 0;
                H& dj = d[static_cast<size_t>(j)];
                const H& dm = d[static_cast<size_t>(j - 1)];
                dj = {(1 - a) * dm.x + a * dj.x, (1 - a) * dm.y + a * dj.y, (1 - a) * dm.z + a * dj.z,
                      (1 - a) * dm.w + a * dj.w};
            }
        }
        const H& r = d[static_cast<size_t>(p)];
        return DPoint{r.x / r.w, r.y / r.w, r.z / r.w};
    };
    constexpr int kSamplesPerSpan = 8;
    bool first = true;
    for (int k = p; k < n; ++k) {
        const double lo = knots[static_cast<size_t>(k)];
        const double hi = knots[static_cast<size_t>(k) + 1];
        if (!(hi > lo)) {
            continue;
        }
        for (int s = first ? 0 : 1; s <= kSamplesPerSpan; ++s) {
            out.push_back(at(k, lo + (hi - lo) * s / kSamplesPerSpan));
        }
        first = false;
    }
    return true;
}

} // namespace norvak::dxf
