// A plain evaluation of the EN 13201-3 (2015) road figures and the EN 13201-5 (2015)
// energy indicators, written straight from the standards' formulas with the model's
// own angle functions and table lookups, in double precision and one luminaire at a
// time, to check the engine against. Nothing here is fast on purpose, and nothing is
// shared with the engine's code beyond the model.
//
// The study must be built (zone frames and light points oriented). Lengths in metres,
// angles in degrees.
#pragma once

#include "core/model/Estudio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace norvak::reference {

inline constexpr double kDeg = std::numbers::pi / 180;

// Points along a field of length s: 10 up to 30 m, else the smallest N with s / N <= 3.
inline int pointsAlong(double s)
{
    if (s <= 30) {
        return 10;
    }
    int n = 1;
    while (s / n > 3 + 1e-9) {
        ++n;
    }
    return n;
}

// Illuminance points across a width w: the smallest n >= 3 with w / n <= 1.5.
inline int pointsAcross(double w)
{
    int n = 3;
    while (w / n > 1.5 + 1e-9) {
        ++n;
    }
    return n;
}

// A luminaire as the standard counts it: a light point moved along the road.
struct Lum
{
    const TPunto* point;
    double x; // centre x after the move
};

// One row: the points of zone `slot`, one period of them from the first luminaire at
// x >= 0, repeated every period (spacing; twice the spacing when staggered).
struct Row
{
    int slot;
    double period;
    double start;
    double height;
    std::vector<const TPunto*> pattern;
};

inline std::vector<Row> rows(const TEstudio& s)
{
    std::vector<Row> out;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const TZona& z = s.zonas.zonas[static_cast<size_t>(slot)];
        if (z.outline.empty() || z.arrangement.rfind("S", 0) == 0 || z.spacing <= 0) {
            continue;
        }
        Row r{slot,
              z.spacing * (z.arrangement.rfind("T", 0) == 0 ? 2.0 : 1.0),
              std::numeric_limits<double>::infinity(),
              0,
              {}};
        for (const TPunto& p : s.puntos.points) {
            if (p.zone == slot && p.centre.x > -1e-3) {
                r.start = std::min(r.start, static_cast<double>(p.centre.x));
            }
        }
        if (!std::isfinite(r.start)) {
            continue;
        }
        for (const TPunto& p : s.puntos.points) {
            if (p.zone == slot && p.centre.x > r.start - 1e-3 && p.centre.x < r.start + r.period - 1e-3) {
                if (r.pattern.empty()) {
                    r.height = p.centre.z;
                }
                r.pattern.push_back(&p);
            }
        }
        out.push_back(r);
    }
    return out;
}

// Every luminaire whose centre lies in [a, b].
inline std::vector<Lum> luminaires(const TEstudio& s, const std::vector<Row>& rs, double a, double b)
{
    std::vector<Lum> out;
    for (const Row& r : rs) {
        for (int k = -1000; k <= 1000; ++k) {
            for (const TPunto* p : r.pattern) {
                const double x = p->centre.x + k * r.period;
                if (x >= a && x <= b) {
                    out.push_back({p, x});
                }
            }
        }
    }
    for (const TPunto& p : s.puntos.points) {
        const bool inRow = std::any_of(rs.begin(), rs.end(), [&](const Row& r) { return r.slot == p.zone; });
        if (!inRow && p.centre.x >= a && p.centre.x <= b) {
            out.push_back({&p, p.centre.x});
        }
    }
    return out;
}

// Those within five mounting heights of the stretch a..b.
inline std::vector<Lum> nearby(const std::vector<Lum>& all, double a, double b)
{
    std::vector<Lum> out;
    for (const Lum& l : all) {
        if (l.x >= a - 5 * l.point->centre.z && l.x <= b + 5 * l.point->centre.z) {
            out.push_back(l);
        }
    }
    return out;
}

// Intensity (cd) of `l` towards the point q, with flux F (klm).
inline double candela(const Lum& l, double qx, double qy, double qz, double flux)
{
    const TVector d(static_cast<float>(qx - l.x), static_cast<float>(qy - l.point->centre.y),
                    static_cast<float>(qz - l.point->centre.z));
    const TVector local = transform(l.point->inverseOrientation, d);
    return intensity(*l.point->tabla, azimuth(local), nadirAngle(local)) * flux;
}

// Maintained horizontal illuminance at (x, y, 0): F I cos(theta) / r2.
inline double eh(const std::vector<Lum>& ls, double x, double y)
{
    double e = 0;
    for (const Lum& l : ls) {
        const double h = l.point->centre.z;
        const double dx = x - l.x;
        const double dy = y - l.point->centre.y;
        const double r2 = dx * dx + dy * dy + h * h;
        e += candela(l, x, y, 0, l.point->flux * l.point->maintenance) * (h / std::sqrt(r2)) / r2;
    }
    return e;
}

// Luminance at (x, y, 0) seen from o: (q0 / Q0) r(beta, tan gamma) F I / h2.
inline double lum(const TZona& z, const std::vector<Lum>& ls, double x, double y, const TVector& o,
                  bool initial)
{
    double l = 0;
    for (const Lum& m : ls) {
        const double h = m.point->centre.z;
        // From the point to the luminaire: beta is 0 when the luminaire stands beyond the point.
        const TVector d(static_cast<float>(m.x - x), static_cast<float>(m.point->centre.y - y),
                        static_cast<float>(h));
        const TVector v(static_cast<float>(x - o.x), static_cast<float>(y - o.y), -o.z);
        const double tanG = std::hypot(x - m.x, y - m.point->centre.y) / h;
        const double r = reducedLuminanceCoefficient(*z.pav, horizontalAngle(v, d), static_cast<float>(tanG));
        const double f = initial ? m.point->flux : m.point->flux * m.point->maintenance;
        l += (z.q0 / z.pav->q0) * r * candela(m, x, y, 0, f) / (h * h);
    }
    return l;
}

struct Field
{
    double start;
    double length;
    int n;
    double heightAtStart;
};

inline Field field(const TEstudio& s, const std::vector<Row>& rs, int slot)
{
    const Row* best = nullptr;
    for (const Row& r : rs) {
        if (best == nullptr || std::abs(r.slot - slot) < std::abs(best->slot - slot)) {
            best = &r;
        }
    }
    const TZona& z = s.zonas.zonas[static_cast<size_t>(slot)];
    if (best == nullptr) {
        double h = 0;
        for (const TPunto& p : s.puntos.points) {
            h = std::max(h, static_cast<double>(p.centre.z));
        }
        return {z.bboxMin.x, z.bboxMax.x - z.bboxMin.x, pointsAlong(z.bboxMax.x - z.bboxMin.x), h};
    }
    return {best->start, best->period, pointsAlong(best->period), best->height};
}

struct LaneResult
{
    double lav, uo, ul, lv, ti;
};

struct ZoneResult
{
    Field f;
    int across;
    double eav, emin, emax;
    double lav = -1, uo = -1, ul = -1, ti = -1;
    double eirLower = -1, eirUpper = -1;
    std::vector<LaneResult> lanes;
};

inline double eavOver(const std::vector<Lum>& ls, const Field& f, double y0, double y1)
{
    const int n = pointsAcross(y1 - y0);
    double sum = 0;
    for (int i = 0; i < f.n; ++i) {
        for (int k = 0; k < n; ++k) {
            sum += eh(ls, f.start + (i + 0.5) * f.length / f.n, y0 + (k + 0.5) * (y1 - y0) / n);
        }
    }
    return sum / (f.n * n);
}

// The figures of calculated zone `slot` of a road study.
inline ZoneResult zone(const TEstudio& s, int slot)
{
    const TZona& z = s.zonas.zonas[static_cast<size_t>(slot)];
    const std::vector<Row> rs = rows(s);
    ZoneResult out;
    const Field f = field(s, rs, slot);
    out.f = f;
    const std::vector<Lum> all = luminaires(s, rs, f.start - 1000, f.start + f.length + 1000);
    const std::vector<Lum> near = nearby(all, f.start, f.start + f.length);
    const double y0 = z.bboxMin.y;
    const double y1 = z.bboxMax.y;
    out.across = pointsAcross(y1 - y0);
    out.emin = 1e30;
    out.emax = -1e30;
    double sum = 0;
    for (int i = 0; i < f.n; ++i) {
        for (int k = 0; k < out.across; ++k) {
            const double e =
                eh(near, f.start + (i + 0.5) * f.length / f.n, y0 + (k + 0.5) * (y1 - y0) / out.across);
            sum += e;
            out.emin = std::min(out.emin, e);
            out.emax = std::max(out.emax, e);
        }
    }
    out.eav = sum / (f.n * out.across);
    if (z.laneCount == 0) {
        return out;
    }

    const int dir = z.direction == 2 ? -1 : 1;
    const double entry = dir > 0 ? f.start : f.start + f.length;
    double initialLav = 1e30;
    for (int k = 0; k < z.laneCount; ++k) {
        const TCarril& lane = z.lanes[static_cast<size_t>(k)];
        const double yc = (lane.bboxMin.y + lane.bboxMax.y) / 2.0;
        const TVector o(static_cast<float>(entry - dir * 60), static_cast<float>(yc), 1.5f);
        double sumL = 0;
        double sumL0 = 0;
        double minL = 1e30;
        double minC = 1e30;
        double maxC = -1e30;
        int count = 0;
        for (int j = 0; j < z.laneCount; ++j) {
            const TCarril& other = z.lanes[static_cast<size_t>(j)];
            const double w = other.bboxMax.y - other.bboxMin.y;
            for (int t = 0; t < 3; ++t) {
                const double y = other.bboxMin.y + (t + 0.5) * w / 3;
                for (int i = 0; i < f.n; ++i) {
                    const double x = f.start + (i + 0.5) * f.length / f.n;
                    const double l = lum(z, near, x, y, o, false);
                    sumL += l;
                    sumL0 += lum(z, near, x, y, o, true);
                    minL = std::min(minL, l);
                    ++count;
                    if (j == k && t == 1) {
                        minC = std::min(minC, l);
                        maxC = std::max(maxC, l);
                    }
                }
            }
        }
        LaneResult lr{};
        lr.lav = sumL / count;
        lr.uo = minL / lr.lav;
        lr.ul = minC / maxC;
        out.lanes.push_back(lr);
        initialLav = std::min(initialLav, sumL0 / count);
        out.lav = k == 0 ? lr.lav : std::min(out.lav, lr.lav);
        out.uo = k == 0 ? lr.uo : std::min(out.uo, lr.uo);
        out.ul = k == 0 ? lr.ul : std::min(out.ul, lr.ul);
    }

    // Threshold increment: eye on each lane's centre from 2.75 (H - 1.5) before the
    // field through it in N steps of the point spacing, the highest veiling luminance;
    // sight 1 degree down; luminaires ahead up to 500 m below the 20 degree plane.
    const double factor = 9.86 * (1 + std::pow(23 / 66.4, 4));
    for (int k = 0; k < z.laneCount; ++k) {
        const TCarril& lane = z.lanes[static_cast<size_t>(k)];
        const double ey = (lane.bboxMin.y + lane.bboxMax.y) / 2.0;
        double lvMax = 0;
        for (int step = 0; step < f.n; ++step) {
            const double ex = entry - dir * (2.75 * (f.heightAtStart - 1.5) - step * f.length / f.n);
            const double sx = dir * std::cos(kDeg);
            const double sz = -std::sin(kDeg);
            double lv = 0;
            for (const Lum& l : all) {
                const double ahead = (l.x - ex) * dir;
                const double up = l.point->centre.z - 1.5;
                if (ahead <= 0 || ahead > 500 || std::atan2(up, ahead) > 20 * kDeg) {
                    continue;
                }
                const double vx = l.x - ex;
                const double vy = l.point->centre.y - ey;
                const double vz = up;
                const double r = std::sqrt(vx * vx + vy * vy + vz * vz);
                const double cosT = (vx * sx + vz * sz) / r;
                const double theta = std::acos(std::clamp(cosT, -1.0, 1.0)) / kDeg;
                const double e = candela(l, ex, ey, 1.5, l.point->flux) * cosT / (r * r);
                lv += e / (theta * theta);
            }
            lvMax = std::max(lvMax, lv * factor);
        }
        const double lv = lvMax;
        const double ti =
            initialLav <= 5 ? 65 * lv / std::pow(initialLav, 0.8) : 95 * lv / std::pow(initialLav, 1.05);
        out.lanes[static_cast<size_t>(k)].lv = lv;
        out.lanes[static_cast<size_t>(k)].ti = ti;
        out.ti = std::max(out.ti, ti);
    }

    // Edge illuminance ratio: strips of min(5, W / 2) on either side of each edge.
    const double w = std::min(5.0, (y1 - y0) / 2);
    out.eirLower = eavOver(near, f, y0 - w, y0) / eavOver(near, f, y0, y0 + w);
    out.eirUpper = eavOver(near, f, y1, y1 + w) / eavOver(near, f, y1 - w, y1);
    return out;
}

// EN 13201-5: D_P = P / sum(E_i A_i) and D_E = P sum(t_j level_j) / A over the study
// length, from the areas' average illuminances `eav` (per zone slot, calculated zones).
struct Indicators
{
    double power, area, pdi, aeci;
};

inline Indicators indicators(const TEstudio& s, const std::vector<double>& eav)
{
    const std::vector<Row> rs = rows(s);
    double length = 0;
    for (const TZona& z : s.zonas.zonas) {
        if (!z.outline.empty() && z.calculate) {
            length = std::max(length, static_cast<double>(z.bboxMax.x - z.bboxMin.x));
        }
    }
    double perMetre = 0;
    double mf = 0;
    for (const Row& r : rs) {
        for (const TPunto* p : r.pattern) {
            perMetre += p->power / r.period;
            mf += p->power / r.period * p->maintenance;
        }
    }
    mf /= perMetre;
    // The areas to be lit: the zones with a lighting class (every calculated zone when
    // none has one).
    bool anyClass = false;
    for (const TZona& z : s.zonas.zonas) {
        anyClass = anyClass || (!z.outline.empty() && z.calculate && !z.requirements.lightingClass.empty());
    }
    double lit = 0;
    double area = 0;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const TZona& z = s.zonas.zonas[static_cast<size_t>(slot)];
        if (!z.outline.empty() && z.calculate && (!z.requirements.lightingClass.empty() || !anyClass)) {
            const double a = length * (z.bboxMax.y - z.bboxMin.y);
            lit += eav[static_cast<size_t>(slot)] * a;
            area += a;
        }
    }
    double hours = 0;
    for (const OperatingPeriod& p : s.profile.periods) {
        hours += p.hours * p.level / 100;
    }
    const double clo = s.profile.constantLightOutput ? (1 + mf) / 2 : 1;
    const double power = perMetre * length;
    return {power, area, power / lit, power * hours * clo / 1000 / area};
}

} // namespace norvak::reference
