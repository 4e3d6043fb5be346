// The drawing area of a study: the rectangle in which zones are drawn, the step of
// the snapping grid and the DXF background drawing with its chosen layers.
#pragma once

#include "core/model/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace norvak {

struct DxfDrawing;

// The DXF background as the surface keeps it: where the drawing's entities lie
// (smallest coordinates met, in drawing units, and the size up to the largest, in
// metres), its file name and its display list (null when nothing is loaded, for
// instance when the file named by the study is missing). The display list is never
// changed once loaded, so copies of a study share it.
struct DxfRecord
{
    TVector minimum;
    TVector size;
    std::string name;
    std::shared_ptr<const DxfDrawing> drawing;
};

struct TSuperficie
{
    TVector areaMin{0, 0, 0}; // "Zona de dibujo", m
    TVector areaMax{20, 20, 0};
    DxfRecord dxf;
    std::string dxfFile;
    std::vector<std::string> dxfLayers;
    double dxfScale = 0;        // metres per drawing unit chosen by the user; 0: the file's units
    bool dxfOwnColours = false; // draw the background in its own colours, not in "DXF"
    float gridStep = 0.5f;      // snapping grid, m

    // No DXF, area back to (0, 0, 0)-(20, 20, 0). The grid step is kept.
    void resetSurface();
    // Widens the area's maximum corner to cover the DXF drawing (drawn with its lower
    // left corner at the origin, so its size is what it covers).
    void fitSurfaceToDxf();
};

} // namespace norvak
