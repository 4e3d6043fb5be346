// Grid positions of a zone's calculation grid: metres in the zone's own frame, x along
// its first axis from the left edge of its bounding box, y along its second axis from
// the lower edge. Node [r][c] of a grid of `ny` interior rows sits at
// ((c - 0.5) dx, (ny - r + 0.5) dy): row 1 is the top row.
#pragma once

#include "core/model/Zona.h"

namespace norvak {

inline TVector gridPosition(int ny, float dx, float dy, int row, int col)
{
    return {(static_cast<float>(col) - 0.5f) * dx, (static_cast<float>(ny - row) + 0.5f) * dy, 0};
}

// The ground point of a grid position: origin + gx axis x + gy axis y (z of the
// position is not a height and is dropped).
inline TVector gridToWorld(const TCarril& frame, const TVector& position)
{
    return frame.origin + frame.axisX * position.x + frame.axisY * position.y;
}

} // namespace norvak
