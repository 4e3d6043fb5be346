// The drawing area of a study: the rectangle in which zones are drawn, the step of
// the snapping grid and the DXF background drawing with its chosen layers.
#pragma once

#include "core/model/Vector.h"

#include <string>
#include <vector>

namespace norvak {

// The DXF background as the surface keeps it: where the drawing's entities lie
// (smallest coordinates met and the size up to the largest) and its file name.
struct DxfRecord
{
    TVector minimum;
    TVector size;
    std::string name;
};

struct TSuperficie
{
    TVector areaMin{0, 0, 0}; // "Zona de dibujo", m
    TVector areaMax{20, 20, 0};
    DxfRecord dxf;
    std::string dxfFile;
    std::vector<std::string> dxfLayers;
    float gridStep = 0.5f; // snapping grid, m

    // No DXF, area back to (0, 0, 0)-(20, 20, 0). The grid step is kept.
    void resetSurface();
    // Widens the area's maximum corner to cover the DXF drawing (drawn with its lower
    // left corner at the origin, so its size is what it covers).
    void fitSurfaceToDxf();
};

} // namespace norvak
