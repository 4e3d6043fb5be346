// Zones with made-up results for the overlay tests.
#pragma once

#include "core/model/Zona.h"

#include <functional>
#include <vector>

namespace norvak::test {

// A calculated zone with the given outline and grid, whose three result grids hold
// value(x, y) at every node (border ring included).
inline TZona makeZone(std::vector<TVector> outline, int nx, int ny,
                      const std::function<float(float, float)>& value)
{
    TZona zone;
    zone.active = true;
    zone.outline = std::move(outline);
    zone.requestedNx = nx;
    zone.requestedNy = ny;
    zone.colFill = 0x00C08040;
    zone.colCurves = 0x000000FF;
    zone.colNumbers = 0x00000000;
    zone.colMax = 0x000000FF;
    zone.colMin = 0x00FF0000;
    buildGrid(zone);
    CalcGrid& g = zone.grid;
    for (int r = 0; r < g.nodes.rows(); ++r) {
        for (int c = 0; c < g.nodes.cols(); ++c) {
            const float v = value(g.nodes[r][c].x, g.nodes[r][c].y);
            g.eh[r][c] = v;
            g.ev[r][c] = v / 2;
            g.lum[r][c] = v / 10;
        }
    }
    return zone;
}

// Channels of two colours differ by at most one step (rounding in the conversions).
inline bool nearColour(Colour a, Colour b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (ca - cb > 1 || cb - ca > 1) {
            return false;
        }
    }
    return true;
}

inline std::vector<TVector> rectangle(float x0, float y0, float x1, float y1)
{
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

} // namespace norvak::test
