// The isolines of every zone with their labels, ready to be drawn: world polylines in
// each zone's "Curvas" colour, then the labels on top.
#pragma once

#include "core/model/Observador.h"
#include "core/view/IsolineLabels.h"
#include "core/view/OverlayRange.h"

#include <functional>
#include <string>
#include <vector>

namespace norvak {

// A stretch of an isoline whose points all lie inside its zone (world, metres).
struct IsolineRun
{
    int zone = 0;
    std::vector<TVector> points;
    float level = 0; // the value the isoline follows
};

struct IsolineDrawing
{
    std::vector<IsolineRun> runs;
    std::vector<IsolineLabel> labels;
};

// Whether the isolines and the gradient show anything for the range: it must be
// drawable and its maximum inside the level table (isolineLevels), so that a range
// above 5000 lx or 500 cd/m2 shows neither rather than levels of another drawing.
bool showsIsolines(const OverlayRange& range, bool luminance);

// Traces every level of the range (isolineLevelsInRange) over the displayed grid of every zone
// that gets an overlay (call overlayRange first to choose the grids). Each isoline is
// mapped to the ground through its zone's frame and split where it leaves the zone's
// outline, so that a segment is kept only when both its ends are inside. An isoline of
// more than two points is labelled with its level ("0", or "0.0" for the luminance, in
// `language`) at a point inside its zone and outside every zone without the calculate
// flag, where the text (sized by `textExtent`) overlaps no earlier label. A range that
// showsIsolines refuses has none.
IsolineDrawing buildIsolineDrawing(const TZonas& zones, const OverlayRange& range, bool luminance,
                                   const TObservador& camera, int language,
                                   const std::function<ScreenPoint(const std::string&)>& textExtent);

} // namespace norvak
