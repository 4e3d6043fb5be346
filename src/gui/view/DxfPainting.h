// Drawing a DXF background through a camera: the study view's step 2, the preview of
// the DXF dialog, the area results window's picture and the reports all call these,
// each with its own canvas and camera.
//
// The display list is walked once per repaint: primitives whose box falls outside the
// window are skipped, lines are clipped to a band around the window (so that a deep
// zoom never hands the canvas coordinates it cannot hold), and texts smaller than a
// few pixels are left out.
#pragma once

#include "core/app/Colours.h"
#include "core/dxf/DxfDrawing.h"
#include "core/model/Observador.h"
#include "core/model/Superficie.h"
#include "gui/view/Canvas.h"

#include <vector>

namespace norvak::gui {

struct DxfStyle
{
    bool ownColours = false;    // each entity in its colour (shifted towards the foreground
                                // when it hardly shows on the background), not in `colour`
    Colour colour = 0x808080;   // the one colour when not in own colours
    Colour background = kWhite; // colour 7 of the drawing is black on light, white on dark
};

// Texts whose capitals would be lower than this many pixels are not drawn.
inline constexpr double kDxfSmallestText = 3;

// The layers of `drawing` that `layers` marks (one flag per layer of the drawing).
void drawDxf(Canvas& canvas, const TObservador& camera, const DxfDrawing& drawing, const std::vector<bool>& layers,
             const DxfStyle& style);

// A study's background: the chosen layers of its drawing in the "DXF" colour of the
// set (or in the drawing's own colours when the study asks for them), on the "Fondo"
// background. Nothing when no drawing is loaded.
void drawDxfBackground(Canvas& canvas, const TObservador& camera, const ColourSet& colours,
                       const TSuperficie& surface);

} // namespace norvak::gui
