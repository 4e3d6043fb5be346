#include "core/photometry/LightDistribution.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace norvak {

namespace {

constexpr double kAngleTolerance = 1e-6;

double wrap360(double angle)
{
    double a = std::fmod(angle, 360.0);
    if (a < 0) {
        a += 360.0;
    }
    return a >= 360.0 - kAngleTolerance ? 0.0 : a;
}

// Interval [lo, hi] of `angles` holding `x` and the weight of hi.
void bracket(const std::vector<double>& angles, double x, size_t& lo, size_t& hi, double& t)
{
    const auto it = std::upper_bound(angles.begin(), angles.end(), x);
    if (it == angles.begin()) {
        lo = hi = 0;
        t = 0;
        return;
    }
    if (it == angles.end()) {
        lo = hi = angles.size() - 1;
        t = 0;
        return;
    }
    hi = static_cast<size_t>(it - angles.begin());
    lo = hi - 1;
    t = (x - angles[lo]) / (angles[hi] - angles[lo]);
}

struct AngleLess
{
    bool operator()(double a, double b) const { return a < b - kAngleTolerance; }
};

} // namespace

double LightDistribution::intensity(double cAngle, double gamma) const
{
    size_t g0 = 0;
    size_t g1 = 0;
    double tg = 0;
    bracket(g, gamma, g0, g1, tg);
    const auto column = [&](size_t ic) { return at(ic, g0) + (at(ic, g1) - at(ic, g0)) * tg; };

    const double cw = wrap360(cAngle);
    const auto it = std::upper_bound(c.begin(), c.end(), cw);
    const size_t lo = static_cast<size_t>(it - c.begin()) - 1;
    const size_t hi = it == c.end() ? 0 : lo + 1;
    const double cHi = it == c.end() ? 360.0 : c[hi];
    if (cHi - c[lo] <= 0) {
        return column(lo);
    }
    const double tc = (cw - c[lo]) / (cHi - c[lo]);
    return column(lo) + (column(hi) - column(lo)) * tc;
}

double luminousFlux(const LightDistribution& d, double from, double to)
{
    constexpr double rad = std::numbers::pi / 180;
    double flux = 0;
    const size_t nc = d.c.size();
    for (size_t ic = 0; ic < nc; ++ic) {
        const double prev = ic == 0 ? d.c[nc - 1] - 360 : d.c[ic - 1];
        const double next = ic + 1 == nc ? d.c[0] + 360 : d.c[ic + 1];
        const double width = nc == 1 ? 2 * std::numbers::pi : (next - prev) / 2 * rad;
        for (size_t ig = 0; ig + 1 < d.g.size(); ++ig) {
            const double u = std::max(d.g[ig], from) * rad;
            const double v = std::min(d.g[ig + 1], to) * rad;
            if (v <= u) {
                continue;
            }
            // I(γ) = p + s·γ on the zone; ∫ I sin γ dγ in closed form.
            const double g0 = d.g[ig] * rad;
            const double s = (d.at(ic, ig + 1) - d.at(ic, ig)) / (d.g[ig + 1] * rad - g0);
            const double p = d.at(ic, ig) - s * g0;
            flux += width * (p * (std::cos(u) - std::cos(v)) +
                             s * (std::sin(v) - v * std::cos(v) - std::sin(u) + u * std::cos(u)));
        }
    }
    return flux;
}

LightDistribution fullDistribution(const std::vector<double>& planeAngles, const std::vector<double>& gAngles,
                                   const std::vector<double>& values, PlaneSymmetry symmetry)
{
    const size_t ng = gAngles.size();
    std::map<double, std::vector<double>, AngleLess> planes;
    const auto addPlane = [&](double angle, size_t stored) {
        const auto first = values.begin() + static_cast<std::ptrdiff_t>(stored * ng);
        planes.try_emplace(wrap360(angle), first, first + static_cast<std::ptrdiff_t>(ng));
    };
    for (size_t i = 0; i < planeAngles.size(); ++i) {
        const double a = planeAngles[i];
        switch (symmetry) {
        case PlaneSymmetry::Rotational:
            addPlane(0, i);
            break;
        case PlaneSymmetry::None:
            addPlane(a, i);
            break;
        case PlaneSymmetry::C0C180:
            addPlane(a, i);
            addPlane(360 - a, i);
            break;
        case PlaneSymmetry::C90C270:
            addPlane(a, i);
            addPlane(180 - a, i);
            break;
        case PlaneSymmetry::Both:
            addPlane(a, i);
            addPlane(180 - a, i);
            addPlane(180 + a, i);
            addPlane(360 - a, i);
            break;
        }
        if (symmetry == PlaneSymmetry::Rotational) {
            break;
        }
    }

    LightDistribution d;
    for (const auto& [angle, row] : planes) {
        d.c.push_back(angle);
        d.values.insert(d.values.end(), row.begin(), row.end());
    }
    d.g = gAngles;
    if (d.c.front() > kAngleTolerance) {
        // No C = 0 plane: interpolate it between the last plane and the first.
        const double span = d.c.front() + 360.0 - d.c.back();
        const double t = (360.0 - d.c.back()) / span;
        std::vector<double> row(ng);
        for (size_t ig = 0; ig < ng; ++ig) {
            row[ig] = d.at(d.c.size() - 1, ig) + (d.at(0, ig) - d.at(d.c.size() - 1, ig)) * t;
        }
        d.c.insert(d.c.begin(), 0.0);
        d.values.insert(d.values.begin(), row.begin(), row.end());
    }

    // Dark beyond the measured γ range.
    const auto insertDarkRow = [&](size_t position, double angle) {
        d.g.insert(d.g.begin() + static_cast<std::ptrdiff_t>(position), angle);
        const size_t newNg = d.g.size();
        std::vector<double> grown(d.c.size() * newNg, 0.0);
        for (size_t ic = 0; ic < d.c.size(); ++ic) {
            for (size_t ig = 0, src = 0; ig < newNg; ++ig) {
                if (ig != position) {
                    grown[ic * newNg + ig] = d.values[ic * (newNg - 1) + src++];
                }
            }
        }
        d.values = std::move(grown);
    };
    if (d.g.front() > kAngleTolerance) {
        const double step = d.g.size() > 1 ? d.g[1] - d.g[0] : d.g.front();
        insertDarkRow(0, std::max(0.0, d.g.front() - step));
        if (d.g.front() > kAngleTolerance) {
            insertDarkRow(0, 0.0);
        }
    }
    if (d.g.back() < 180.0 - kAngleTolerance) {
        const size_t n = d.g.size();
        const double step = n > 1 ? d.g[n - 1] - d.g[n - 2] : 180.0 - d.g.back();
        insertDarkRow(n, std::min(180.0, d.g.back() + step));
        if (d.g.back() < 180.0 - kAngleTolerance) {
            insertDarkRow(d.g.size(), 180.0);
        }
    }
    return d;
}

} // namespace norvak
