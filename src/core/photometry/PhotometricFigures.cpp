#include "core/photometry/PhotometricFigures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace norvak {

namespace {

constexpr double kRad = std::numbers::pi / 180;

} // namespace

double controlIndex(const ImportedPhotometry& p, double flashedArea, double lampFlux)
{
    const LightDistribution& d = p.distribution;
    const double klm = lampFlux / 1000;
    const double i80 = std::max(1.0, klm * std::max(d.intensity(0, 80), d.intensity(180, 80)));
    const double i88 = klm * std::max(d.intensity(0, 88), d.intensity(180, 88));
    const double ratio = std::clamp(i88 > 0 ? i80 / i88 : 50.0, 1.0, 50.0);
    const double area = std::clamp(flashedArea, 0.007, 0.4);
    return 13.84 - 3.31 * std::log10(i80) + 1.3 * std::sqrt(std::log10(ratio)) - 0.08 * std::log10(ratio) +
           1.29 * std::log10(area);
}

PhotometricFigures computeFigures(const ImportedPhotometry& p, double lampFlux)
{
    const LightDistribution& d = p.distribution;
    PhotometricFigures f;
    const double total = luminousFlux(d, 0, 180);
    f.lor = total / 10.0;
    f.upwardRatio = total > 0 ? luminousFlux(d, 90, 180) / total * 100.0 : 0.0;

    // The 90 % Imax region, sampled every 1° of C and 0.25° of γ below the horizontal.
    constexpr int kC = 360;
    constexpr int kG = 360;
    double imax = 0;
    size_t peak = 0;
    for (size_t i = 0; i < d.values.size(); ++i) {
        if (d.values[i] > imax) {
            imax = d.values[i];
            peak = i;
        }
    }
    // The road side is the side the greatest intensity points to: C90 as a rule, C270
    // for a file whose maker turned the planes the other way.
    double roadSide = 1;
    if (!d.g.empty() && imax > 0 && std::sin(d.c[peak / d.g.size()] * kRad) < -1e-9) {
        roadSide = -1;
    }
    for (int ic = 0; ic < kC; ++ic) {
        const double c = ic * kRad;
        for (int ig = 0; ig < kG; ++ig) {
            const double g = ig * 0.25;
            if (imax <= 0 || d.intensity(ic, g) < 0.9 * imax) {
                continue;
            }
            const double reach = std::tan(g * kRad);
            f.throwAngle = std::max(f.throwAngle, std::atan(reach * std::fabs(std::cos(c))) / kRad);
            f.spreadAngle =
                std::max(f.spreadAngle, std::atan(reach * std::max(0.0, roadSide * std::sin(c))) / kRad);
        }
    }

    // Luminous areas in m².
    const double length = p.luminousLengthMm / 1000;
    const double width = p.luminousWidthMm / 1000;
    const bool round = width <= 0;
    f.luminousArea = round ? std::numbers::pi * length * length / 4 : length * width;
    for (int side = 0; side < 4; ++side) {
        // Sides facing C0 and C180 span the width, those facing C90 and C270 the length.
        const double span = (side % 2 == 0 && !round) ? width : length;
        f.sideArea[static_cast<size_t>(side)] = span * p.luminousHeightMm[static_cast<size_t>(side)] / 1000;
    }
    f.flashedArea =
        f.luminousArea * std::cos(76 * kRad) + std::max(f.sideArea[0], f.sideArea[2]) * std::sin(76 * kRad);

    f.control = controlIndex(p, f.flashedArea, lampFlux);
    return f;
}

} // namespace norvak
