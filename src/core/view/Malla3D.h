// The 3-D result mesh: each zone's grid lifted to heights proportional to its values
// and cut into shaded triangles, drawn farthest first.
#pragma once

#include "core/app/ResultDrawing.h"

#include "core/model/Observador.h"
#include "core/view/OverlayRange.h"

namespace norvak {

// Builds the study's mesh into zones.malla when it is empty (it is kept until the shown
// kind changes or a calculation empties it). For every zone that gets an overlay and
// whose displayed grid has at least 3 rows and 3 columns, each node is lifted to
// (value - min) / (max - min) times `height` (0 for a range without extent); a grid cell
// whose four corner nodes are inside the zone gives two triangles, one with exactly
// three inside corners gives the triangle of those three. A triangle takes the zone's
// fill colour with its lightness scaled by its mean height / (1.25 height) + 0.2.
// Call overlayRange first to choose the grids.
// With ResultColouring::Scale a triangle takes the colour scale's colour of its mean
// height instead.
void buildMalla(TZonas& zones, const OverlayRange& range, float height,
                ResultColouring colouring = ResultColouring::ZoneShades);

// Gives every triangle its depth key (0.001 times the distance of its centre from an
// eye far out towards the camera) and orders the list by decreasing key, so that
// drawing it in order paints the nearer triangles over the farther ones.
void sortMalla(std::vector<TTrianguloMalla>& malla, const TObservador& camera);

} // namespace norvak
