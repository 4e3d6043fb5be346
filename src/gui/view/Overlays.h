// The result overlays drawn over the zones of a calculated study: the values at the
// calculation points, the isolines with their labels, the isolines over a colour
// gradient, and the shaded 3-D mesh. The study view draws them in step 5 of its paint
// order (register drawResultOverlay with TfrmVista::setOverlayPainter); the reports call
// it with their own canvas, camera and colours.
#pragma once

#include "core/view/ColourScale.h"
#include "gui/view/Formvista.h"

namespace norvak::gui {

// Draws the overlay of `context.style` for the kind `context.shownKind` on the context's
// canvas and camera. Every zone's displayed grid is pointed at that kind. The study's
// 3-D mesh is built on first use and kept in the study until the shown kind changes or
// a calculation empties it; the vertical scale is the height of the highest light point.
// Values and labels are drawn at the size of context.drawing with a halo; with the colour
// scale the gradient and the mesh take its colours, and the legend (when it is on) is
// drawn in the top right corner of the camera's window, with the isolines of the
// "curves" style in the colours of their levels.
void drawResultOverlay(const OverlayContext& context);

// The point size of values and isoline labels for each label size: 6, 8 and 11.
int LabelPoints(LabelSize size);

// The legend box of the colour scale with its right edge and top at `topRight`: the
// unit, then a bar `barHeight` pixels high from the minimum (bottom) to the maximum
// (top) with the end values and the ticks beside it, written at `points`.
void drawLegend(Canvas& canvas, const Legend& legend, ScreenPoint topRight, int barHeight, int points);

} // namespace norvak::gui
