// Traces the isolines of one level over a zone's result grid, border ring included.
#pragma once

#include "core/model/Grid.h"
#include "core/model/Vector.h"

#include <vector>

namespace norvak {

// One isoline in grid positions (see GridFrame.h), z holding its level. Consecutive
// equal points are merged; a closed isoline repeats its first point at the end.
struct Isoline
{
    std::vector<TVector> points;
    bool closed = false;
};

// The isolines of `level` over `values`, a grid of (ny + 2) x (nx + 2) nodes with cells
// of dx x dy metres. A node is above the level when its value exceeds it; an isoline
// crosses every pair of neighbouring nodes of which exactly one is above, at the point
// where the linear interpolation between the two values meets the level.
//
// Open isolines are traced first, from the border pairs (row 0, the last row, column 0,
// the last column), then closed ones from the remaining interior pairs. From a pair the
// tracer enters the square ahead and leaves it through the first other pair that
// crosses the level and has not been crossed yet (top, right, bottom, left), so each
// pass through a square takes two of its crossings; it stops at the grid's edge or at
// a crossed pair. Isolines of fewer than two distinct points are dropped.
std::vector<Isoline> traceIsolines(const Grid<float>& values, float dx, float dy, float level);

} // namespace norvak
