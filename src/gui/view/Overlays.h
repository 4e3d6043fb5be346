// The result overlays drawn over the zones of a calculated study: the values at the
// calculation points, the isolines with their labels, the isolines over a colour
// gradient, and the shaded 3-D mesh. The study view draws them in step 5 of its paint
// order (register drawResultOverlay with TfrmVista::setOverlayPainter); the reports call
// it with their own canvas, camera and colours.
#pragma once

#include "gui/view/Formvista.h"

namespace norvak::gui {

// Draws the overlay of `context.style` for the kind `context.shownKind` on the context's
// canvas and camera. Every zone's displayed grid is pointed at that kind. The study's
// 3-D mesh is built on first use and kept in the study until the shown kind changes or
// a calculation empties it; the vertical scale is the height of the highest light point.
void drawResultOverlay(const OverlayContext& context);

} // namespace norvak::gui
