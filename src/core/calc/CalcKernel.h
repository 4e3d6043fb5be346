// The inner loop of the calculation: one luminaire's contribution to a row of points,
// with everything that does not depend on the point worked out once per luminaire and
// row, the geometry of the points computed in branch-free batches the compiler runs
// four at a time, and the photometric and road-surface lookups reaching their interval
// through a direct index instead of a scan. The lookups give exactly the numbers of
// intensity() and reducedLuminanceCoefficient(); the contributions follow the formulas
// of the calculation with trigonometric identities in place of repeated angle
// functions.
//
// Units: positions in metres, angles in degrees, intensities in cd/klm, fluxes in klm,
// illuminances in lux, luminances in cd/m2.
#pragma once

#include "core/model/Punto.h"
#include "core/model/Vector.h"
#include "core/photometry/Pavimento.h"
#include "core/photometry/Tabla.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace norvak {

inline constexpr float kDegreesPerRadianF = 57.2957795f;

// An ascending axis of angles or tan values with a bucket table that points near the
// interval of any value, so that finding "the first entry above v" costs one or two
// comparisons whether or not the entries are evenly spaced, on axes of any length.
class AxisIndex
{
public:
    AxisIndex() = default;
    // `axis` holds n (2 or more) ascending values; they are copied.
    AxisIndex(const float* axis, int n);

    // The first k in 0..n-1 with v < axis[k]; n when there is none (NaN included).
    int upper(float v) const
    {
        // The bucket gives the answer at its lower end; buckets are at most half as
        // wide as the closest pair of entries (unless the axis needs more buckets than
        // are kept), so the answer is one step away at most. Anything further (rounding
        // at a bucket edge, a NaN, entries crowded into one bucket) is searched by
        // halves, so the answer is always exact and never costs more than log n.
        const float f = (v - first_) * scale_;
        int k = f >= lastBucketF_ ? start_[lastBucket_] : f > 0 ? start_[static_cast<size_t>(f)] : start_[0];
        if (k < n_ && !(v < ext_[static_cast<size_t>(k) + 1])) {
            ++k;
            if (k < n_ && !(v < ext_[static_cast<size_t>(k) + 1])) {
                k = search(k + 1, n_, v);
            }
        } else if (k > 0 && v < ext_[static_cast<size_t>(k)]) {
            --k;
            if (k > 0 && v < ext_[static_cast<size_t>(k)]) {
                k = search(0, k, v);
            }
        }
        return k;
    }

private:
    // The first k in lo..hi-1 with v < axis[k]; hi when there is none.
    int search(int lo, int hi, float v) const
    {
        const auto axis = ext_.begin() + 1;
        return static_cast<int>(std::upper_bound(axis + lo, axis + hi, v) - axis);
    }

    // ext_[k + 1] = axis[k]; ext_[0] = -inf and ext_[n + 1] = +inf, so that both
    // neighbours of any answer can be read.
    std::vector<float> ext_;
    int n_ = 0;
    float first_ = 0;
    float scale_ = 0; // buckets per unit
    float lastBucketF_ = 0;
    size_t lastBucket_ = 0;
    std::vector<uint16_t> start_; // per bucket: the answer at the bucket's lower end
};

// A photometric table with direct-indexed axes; intensity() is that of the table.
class FastTable
{
public:
    explicit FastTable(const TablaPolar& table);

    const TablaPolar& table() const { return *table_; }

    // Same as norvak::intensity(table(), c, gamma), bit for bit.
    float intensity(float c, float gamma) const
    {
        return interpolateAt(*table_, c, gamma, cIndex_.upper(c), gIndex_.upper(gamma));
    }

private:
    const TablaPolar* table_;
    AxisIndex cIndex_;
    AxisIndex gIndex_;
};

// A road-surface table with direct-indexed axes.
class FastSurface
{
public:
    explicit FastSurface(const TPav& table);

    // The largest tan gamma of the table; beyond it the coefficient is 0.
    float maxTan() const { return table_->tanGamma[kPavTanCount - 1]; }

    // Same as reducedLuminanceCoefficient(table, beta, tanGamma), bit for bit.
    float coefficient(float beta, float tanGamma) const
    {
        if (beta > 180) {
            beta -= 180;
        }
        if (tanGamma > maxTan()) {
            return 0;
        }
        return interpolateSurfaceAt(*table_, beta, tanGamma, interval(betaIndex_.upper(beta), kPavBetaCount),
                                    interval(tanIndex_.upper(tanGamma), kPavTanCount));
    }

private:
    static int interval(int upper, int n) { return upper < 1 ? 0 : upper > n - 1 ? n - 2 : upper - 1; }

    const TPav* table_;
    AxisIndex betaIndex_;
    AxisIndex tanIndex_;
};

// atan2(y, x) in radians, within 2e-7 rad of the exact value: the octant reduction and
// polynomial of the classic single-precision arc tangent, written without branches so
// that loops over many points can run it four at a time.
inline float fastAtan2(float y, float x)
{
    constexpr float kPi = 3.14159265f;
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    const float hi = ax > ay ? ax : ay;
    const float lo = ax > ay ? ay : ax;
    float t = lo / (hi > 0 ? hi : 1.0f); // 0..1
    // Beyond tan(pi / 8): atan(t) = pi / 4 + atan((t - 1) / (t + 1)).
    const bool reduce = t > 0.414213562f;
    const float base = reduce ? kPi / 4 : 0.0f;
    t = reduce ? (t - 1) / (t + 1) : t;
    const float z = t * t;
    float a =
        (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z *
            t +
        t + base;
    a = ay > ax ? kPi / 2 - a : a;
    a = x < 0 ? kPi - a : a;
    return std::copysign(a, y);
}

// Plan angle of (x, y) in degrees in [0, 360), 0 for the zero vector: azimuth() in
// single precision.
inline float planAzimuth(float x, float y)
{
    float deg = fastAtan2(y, x) * kDegreesPerRadianF;
    deg = deg < 0 ? deg + 360 : deg;
    deg = deg < 360.0f ? deg : 0.0f;
    return (x == 0) & (y == 0) ? 0.0f : deg; // & keeps the select free of branches
}

// Angle in degrees between the local direction (x, y, z) and the downward axis:
// nadirAngle() through atan2, which stays accurate close to the nadir where an arc
// cosine of the cosine loses digits.
inline float nadirDegrees(float x, float y, float z)
{
    return fastAtan2(std::sqrt(x * x + y * y), -z) * kDegreesPerRadianF;
}

// One light point reduced to what the node loop reads.
struct PreparedLuminaire
{
    TVector centre;
    float m[9] = {};    // rows e1, e2, e3 of the luminaire frame
    float flux = 0;     // F = flux x maintenance coefficient, klm
    float lampFlux = 0; // flux alone (veiling luminance), klm
    const FastTable* table = nullptr;
};

// The luminaire of a light point, reading intensities from `table` (made from the
// point's photometric table).
PreparedLuminaire prepareLuminaire(const TPunto& point, const FastTable& table);

// The light points of a study prepared for the calculation: one FastTable per distinct
// photometric table and one PreparedLuminaire per point, in list order.
class LightSet
{
public:
    // Every point must hold a table.
    explicit LightSet(const TPuntos& points);

    const std::vector<PreparedLuminaire>& luminaires() const { return luminaires_; }

private:
    std::vector<std::unique_ptr<FastTable>> tables_;
    std::vector<PreparedLuminaire> luminaires_;
};

// What a point sees of the zone it belongs to, independent of the luminaire.
struct PointFrame
{
    TVector p;
    float observerAzimuth = 0; // azimuth of p - luminance observer
    // Plan components of the normal of the vertical plane (area studies).
    float nx = 0;
    float ny = 0;
};

// The zone a point belongs to, for the luminance.
struct ZoneSurface
{
    const FastSurface* surface = nullptr; // none: no luminance
    float scale = 0;                      // zone q0 / table Q0
};

// One luminaire's contribution to one point (lux, lux, cd/m2).
struct NodeLight
{
    float eh = 0;
    float ev = 0;
    float lum = 0;
};

// Points that share y and z: a row of a grid, a lane's centre line, a line of the
// surround ratio.
struct PointRow
{
    const float* x = nullptr; // `count` values
    float y = 0;
    float z = 0;
    int count = 0;
    // Per point: the azimuth of point - luminance observer; null when no luminance is
    // wanted.
    const float* observerAzimuth = nullptr;
    // Per point: the plan components of the vertical plane's normal; null when no
    // vertical illuminance is wanted.
    const float* nx = nullptr;
    const float* ny = nullptr;
};

// Adds the contributions of `l` to eh[i], ev[i] (when the row has normals) and lum[i]
// (when it has observer azimuths) for every point i of the row; any output may be
// null. A point that coincides with the luminaire centre gets nothing; a point at or
// above the luminaire's height gets no horizontal illuminance and no luminance.
void accumulateRow(const PreparedLuminaire& l, const ZoneSurface& zone, const PointRow& row, float* eh,
                   float* ev, float* lum);

// The contributions of `l` at one point (vertical illuminance when `vertical`).
NodeLight pointContribution(const PreparedLuminaire& l, const ZoneSurface& zone, const PointFrame& f,
                            bool vertical);

} // namespace norvak
