// A plain, single-threaded calculation of the node values of a study, written straight
// from the formulas with the model's own angle functions and table lookups, to check
// the engine against (tests) and to measure it against (benchmark). Nothing here is
// fast on purpose.
#pragma once

#include "core/model/Estudio.h"

#include <cmath>
#include <numbers>

namespace norvak::reference {

// The node values of zone `index`, whose grid is already built: horizontal, vertical
// (area studies, kind 1) and luminance, summed over the light points in list order.
inline void zoneValues(TEstudio& study, int index, int kind)
{
    TZona& zone = study.zonas.zonas[static_cast<size_t>(index)];
    CalcGrid& g = zone.grid;
    const bool area = kind == 1;

    // Luminance observer.
    TVector o = zone.observer;
    if (!area) {
        o = zone.direction == 2 ? TVector(zone.bboxMax.x + o.x, o.y, o.z) : TVector(-o.x, o.y, o.z);
    }
    // Vertical plane normal, when fixed.
    const bool fixedNormal = zone.verticalAlongX || zone.verticalAlongY;
    const TVector nv = zone.verticalAlongX ? TVector(1, 0, 0) : TVector(0, 1, 0);

    for (const TPunto& p : study.puntos.points) {
        const float f = p.flux * p.maintenance;
        for (int r = 0; r < g.nodes.rows(); ++r) {
            for (int j = 0; j < g.nodes.cols(); ++j) {
                const TVector pos = g.nodes[r][j];
                const TVector d = pos - p.centre;
                const float r2 = lengthSquared(d);
                if (r2 == 0) {
                    continue; // the node is the luminaire centre
                }
                const TVector local = transform(p.inverseOrientation, d);
                const float i = intensity(*p.tabla, azimuth(local), nadirAngle(local));
                const double theta = nadirAngle(d) * std::numbers::pi / 180;
                const double ct = std::cos(theta);

                if (area) {
                    TVector n = fixedNormal ? nv : pos - zone.verticalObserver;
                    normalize(n);
                    TVector hd(d.x, d.y, 0);
                    normalize(hd);
                    const float k = dot(n, hd);
                    if (k > 0) {
                        g.ev[r][j] += static_cast<float>(std::fabs(std::sin(theta) * f * i * k) / r2);
                    }
                }
                if (!(d.z < 0)) {
                    continue; // at or above the luminaire: cos(theta) <= 0
                }
                g.eh[r][j] += static_cast<float>(f * i * ct / r2);

                const float beta = horizontalAngle(pos - o, p.centre - pos); // 0: luminaire beyond the point
                const auto tanTheta = static_cast<float>(std::sqrt(1 - ct * ct) / ct);
                const float rho = reducedLuminanceCoefficient(*zone.pav, beta, tanTheta);
                g.lum[r][j] += static_cast<float>((zone.q0 / zone.pav->q0) * rho * f * i / (r2 * ct * ct));
            }
        }
    }
}

// Builds the grid of every calculated zone (with its covered nodes masked) and fills
// its node values.
inline void allZoneValues(TEstudio& study, int kind)
{
    for (int z = 0; z < kMaxZones; ++z) {
        TZona& zone = study.zonas.zonas[static_cast<size_t>(z)];
        if (zone.hasOutline() && zone.calculate) {
            buildGrid(zone);
            maskCoveredNodes(study.zonas, z);
            zoneValues(study, z, kind);
        }
    }
}

} // namespace norvak::reference
