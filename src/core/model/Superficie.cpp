/*
 * Resets a study's drawing area and DXF background settings, and widens the area to hold a loaded
 * DXF drawing.
 */
#include "core/model/Superficie.h"

namespace norvak {

void TSuperficie::resetSurface()
{
    dxfFile.clear();
    dxfLayers.clear();
    dxfScale = 0;
    dxfOwnColours = false;
    dxf = DxfRecord();
    areaMin = TVector(0, 0, 0);
    areaMax = TVector(20, 20, 0);
}

void TSuperficie::fitSurfaceToDxf()
{
    // The area only grows: a maximum of (20, 20, 0) and a drawing size of (35, 12, 0) give (35,
    // 20, 0).
    areaMax = componentMax(areaMax, dxf.size);
}

} // namespace norvak
