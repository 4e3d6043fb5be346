// Road luminance as a driver sees it: one luminaire's luminance at a point of the road
// surface, and the luminance along the centre line of every traffic lane with its
// longitudinal uniformity.
#pragma once

#include "core/calc/CalcContext.h"

namespace norvak {

// The luminance (cd/m2) that `l` gives at ground point p of a zone with road surface
// `zone`, seen from `observer`; 0 when p is not below the luminaire.
double luminanceContribution(const PreparedLuminaire& l, const ZoneSurface& zone, const TVector& p,
                             const TVector& observer);

// For every zone with an outline and lanes: n + 1 points x = i dx (i = 0..n, n = the
// number of whole cells dx in the zone's max x, `StepCount`, so that x = L is never lost
// to the rounding of dx; dx is the grid cell size from this run) on each
// lane's centre line, seen by the zone's road observer (the same for all lanes). Fills
// each lane's luminance statistics (max, average over the n + 1 points, min and the two
// ratios) and its longitudinal uniformity min / max.
void laneLuminance(TEstudio& study, const CalcContext& context);

} // namespace norvak
