// The road-quality figures computed after the lane luminance in road and ambient
// studies: threshold increment TI (disability glare), surround ratio SR and glare
// control mark G. A figure whose preconditions fail holds -1.
#pragma once

#include "core/calc/CalcContext.h"

namespace norvak {

// The veiling luminance (cd/m2) that luminaire `l` adds at the eye `eye` looking
// along the unit vector `sight`: 0.003 I F cos(theta) / (r2 theta2), theta in radians
// between the line of sight and the luminaire, F the lamp flux without maintenance.
// Nothing from a luminaire more than 20 degrees to the side in plan, straight above
// the eye or exactly on the line of sight.
double veilingLuminance(const PreparedLuminaire& l, const TVector& eye, const TVector& sight);

// For every zone with an outline, lanes and a grid luminance average Lav of at least
// 0.05 cd/m2: the largest veiling luminance Lv met by a driver moving away from the
// installation in 0.25 m steps, and TI = 65 Lv / L0^0.8 (Lav < 5) or 95 Lv / L0^1.05,
// L0 = Lav / the maintenance coefficient of the last light point. Other zones get
// Lv = TI = -1.
void thresholdIncrement(TEstudio& study, const CalcContext& context);

// SR of the carriageways, zones 1 (upper) and 3 (lower): the horizontal illuminance on
// the strips just outside both edges over that on the strips just inside. With both
// carriageways and a median of 10 m or less they are evaluated as one road and share
// the value. Every other zone gets -1.
void surroundRatio(TEstudio& study, const CalcContext& context);

// G of every zone with an outline, from the first light point of the list that belongs
// to it, when every figure lies in its validity range; -1 otherwise.
void glareMark(TEstudio& study);

} // namespace norvak
