// A straightforward evaluation of a luminaire's intensity and of direct illuminance from
// a distribution at its own angles, written plainly in double precision to check the
// engine against: bilinear in C and γ with the engine's edge rules (C past the last
// plane runs on to the first plane again at 360; γ past the last angle takes the last
// row; angles before the first take the first). Nothing here is fast on purpose.
#pragma once

#include "core/model/Estudio.h"
#include "core/photometry/LightDistribution.h"

#include <cmath>
#include <vector>

namespace norvak::plain {

// The interval [lo, hi] of `axis` (ascending) for v and the weight of hi; `period` > 0
// continues the axis past its end to its first value plus the period.
inline void bracket(const std::vector<double>& axis, double v, double period, size_t& lo, size_t& hi, double& t)
{
    const size_t n = axis.size();
    if (n == 1 || v <= axis.front()) {
        lo = hi = 0;
        t = 0;
        return;
    }
    for (size_t k = 1; k < n; ++k) {
        if (v < axis[k]) {
            lo = k - 1;
            hi = k;
            t = (v - axis[lo]) / (axis[hi] - axis[lo]);
            return;
        }
    }
    if (period > 0 && axis.back() < period) {
        lo = n - 1;
        hi = 0;
        t = (v - axis.back()) / (period - axis.back());
        return;
    }
    lo = hi = n - 1;
    t = 0;
}

// I(C, γ) in cd/klm from the distribution's own angles and values.
inline double intensity(const LightDistribution& d, double c, double g)
{
    size_t c0 = 0, c1 = 0, g0 = 0, g1 = 0;
    double tc = 0, tg = 0;
    bracket(d.c, c, 360, c0, c1, tc);
    bracket(d.g, g, 0, g0, g1, tg);
    const double a = d.at(c0, g0) + (d.at(c1, g0) - d.at(c0, g0)) * tc;
    const double b = d.at(c0, g1) + (d.at(c1, g1) - d.at(c0, g1)) * tc;
    return a + (b - a) * tg;
}

// Direct horizontal illuminance (lux) at `p` from every light point of `points`, point
// k taking its intensities from `tables[k]`: F I cos θ / r², nothing from above.
inline double horizontalIlluminance(const TPuntos& points, const std::vector<const LightDistribution*>& tables,
                                    const TVector& p)
{
    double e = 0;
    for (size_t k = 0; k < points.points.size(); ++k) {
        const TPunto& l = points.points[k];
        const TVector d = p - l.centre;
        const double r2 = static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y +
                          static_cast<double>(d.z) * d.z;
        if (!(d.z < 0) || r2 == 0) {
            continue;
        }
        const TVector local = transform(l.inverseOrientation, d);
        const double i = intensity(*tables[k], azimuth(local), nadirAngle(local));
        e += static_cast<double>(l.flux) * l.maintenance * i * (-d.z / std::sqrt(r2)) / r2;
    }
    return e;
}

} // namespace norvak::plain
