// The top layer of the DXF reader: turns the records of a DXF file into its display
// list. Block insertions are expanded (nesting bounded), object coordinates are turned
// into world coordinates, curves into polylines, colours and layers resolved, and the
// whole list placed at the drawing's minimum and scaled to metres.
#pragma once

#include "core/dxf/DxfDrawing.h"
#include "core/dxf/DxfEntities.h"

#include <cstddef>

namespace norvak::dxf {

// Bounds that keep a hostile or broken file from exhausting memory or time.
struct BuildLimits
{
    size_t maxPoints = 8'000'000;  // points of the display list
    size_t maxTexts = 1'000'000;   // lines of text
    size_t maxTextBytes = size_t{64} << 20; // bytes of all lines of text
    size_t maxVisits = 20'000'000; // entities visited, insertions expanded included
    int maxNesting = 16;           // blocks inside blocks
    long long maxArray = 10'000;   // copies of one insertion (columns x rows)
};

// Metres per drawing unit for a $INSUNITS code (1 for unitless and unknown codes).
double metresPerUnit(int insUnits);

// The display list of `file` at `scale` metres per drawing unit (0: from the file's
// units). Throws DxfFailure.
DxfDrawing buildDrawing(const DxfFile& file, double scale, const BuildLimits& limits);

} // namespace norvak::dxf
