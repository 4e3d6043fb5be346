// The small 3-D picture of the results windows: the installation seen from azimuth 240
// and elevation 30, fitted to the picture, with the chosen zone and lane highlighted,
// without lane labels and vertex handles.
#pragma once

#include "core/app/Colours.h"
#include "core/model/Estudio.h"
#include "gui/view/Canvas.h"

#include <functional>

namespace norvak::gui {

struct ResultsPictureOptions
{
    int studyKind = 2; // 1 area, 2 road, 3 ambient
    int zone = -1;     // the chosen zone slot
    int lane = -1;     // the chosen lane of that zone (road and ambient studies)
    // Area studies: the drawing background, drawn first through the picture's camera
    // when the study view shows its layers (may be empty).
    bool showLayers = true;
    std::function<void(Canvas&, const TObservador&)> background;
};

// Draws the picture on `canvas`, `width` x `height` pixels.
void drawResultsPicture(Canvas& canvas, int width, int height, const ColourSet& colours, TEstudio& study,
                        const ResultsPictureOptions& options);

} // namespace norvak::gui
