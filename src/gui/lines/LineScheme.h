// The schematic of an electrical-line circuit: the cabinet, every placed section with
// the light point or junction box at its far end, powers and element numbers, and the
// legend of lamp powers. Drawn on the editor's surface (scale 1) and on the report's
// last page (scaled into the page body).
#pragma once

#include "core/lines/Linaux.h"
#include "gui/view/Canvas.h"

namespace norvak::gui {

// Colours of the schematic.
inline constexpr Colour kSchemeSection = 0xFF0000; // blue
inline constexpr Colour kSchemeNode = 0x008000;    // green
inline constexpr Colour kSchemeBranch = 0x0000FF;  // red: the branch the calculation shows

// Draws `circuit` with every drawing coordinate multiplied by `scale` (truncated) and
// moved by `origin` (device pixels). `surfaceWidth` is the width of the drawing
// surface in drawing pixels (before scaling): the legend stands at its right edge.
// The sections of branch `branch` (none when -1) are drawn red and thick.
void drawLineScheme(Canvas& canvas, const Linaux& circuit, double scale, ScreenPoint origin,
                    int surfaceWidth, int branch = -1);

} // namespace norvak::gui
