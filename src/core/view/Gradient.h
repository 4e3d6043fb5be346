// The colour gradient of a zone: its bounding box cut into sub-cells, each shaded with
// the zone's fill colour, darker for lower values.
#pragma once

#include "core/app/ResultDrawing.h"
#include "core/model/Observador.h"
#include "core/view/OverlayRange.h"

#include <array>
#include <vector>

namespace norvak {

// Side of a sub-cell on the target, pixels: cells are cut so that their sub-cells are
// about this size.
inline constexpr float kGradientBlock = 3;
// At most this many sub-cells per cell side, which bounds the work when zoomed in.
inline constexpr int kMaxGradientSubdivision = 64;

// A sub-cell, or a run of neighbouring sub-cells of one row that share a colour.
struct GradientCell
{
    // Pixels of the corners at (left, bottom), (right, bottom), (right, top), (left, top)
    // of the zone's frame.
    std::array<ScreenPoint, 4> corners;
    Colour colour = 0;
};

// The fill colour with its lightness (0..240) scaled by (value - min) 0.8 / (max - min)
// + 0.18: from 0.18 of the fill lightness at the minimum to 0.98 at the maximum.
Colour gradientColour(const HslColour& fill, float value, const OverlayRange& range);

// Number of sub-cells per side of a cell `cellPixels` wide on the target (at least 1).
int gradientSubdivision(float cellPixels);

// The sub-cells of the zone's gradient on the camera's window: each cell of the zone's
// grid is cut into n x n sub-cells (gradientSubdivision of the cell's size in pixels),
// valued by bilinear interpolation of the displayed grid at their centres. Only the
// sub-cells whose centre lies inside the zone's outline are given, and cells that lie
// wholly beside the window are skipped. Neighbours along a row with the same colour
// come as one figure. A range that is not drawable, a zone without
// overlay or with a grid of no extent gives none.
// With ResultColouring::Scale the sub-cells take the colour scale's colour of their value
// (valueColour) instead of the shades of the zone's fill.
std::vector<GradientCell> gradientCells(const TZona& zone, const OverlayRange& range,
                                        const TObservador& camera,
                                        ResultColouring colouring = ResultColouring::ZoneShades);

} // namespace norvak
