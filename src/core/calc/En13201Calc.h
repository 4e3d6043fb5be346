// The road figures of a study by the EN 13201-3 (2015) method, computed on each zone's
// field of calculation (En13201Field) with the luminaires of the rows extended as far
// as the method reaches:
// - illuminance of every calculated zone on its field grid (N points along, the
//   smallest count across with a spacing of at most 1.5 m, at least 3);
// - for zones with lanes, luminance on 3 points across each lane, seen by an observer
//   60 m before the field at 1.5 m on each lane's centre line in turn: Lav and Uo are
//   the lowest over the observers, Ul per lane along its centre line with the observer
//   in that lane;
// - TI with a glare observer on each lane's centre, from 2.75 (H - 1.5) m before the
//   field moved through it in the longitudinal steps of the points (the highest veiling
//   luminance counts), looking 1 degree down along the road, the luminaires ahead of it below the 20
//   degree screening plane up to 500 m, Lv = 9.86 (1 + (A / 66.4)^4) sum(E / theta^2)
//   with A = 23 years and theta in degrees, from initial (unmaintained) values; the
//   highest TI over the observers;
// - the edge illuminance ratio EIR at both edges of the carriageway (strips of 5 m or
//   half the carriageway, whichever is less), the lower of the two.
// Illuminance and luminance sum the luminaires within five mounting heights before and
// after the field (at least five mounting heights from every point of it).
#pragma once

#include "core/calc/CalcContext.h"

namespace norvak {

// Fills study.en13201 for a road or ambient study whose zone grids have been built
// by the same run.
void calculateEn13201(TEstudio& study, const CalcContext& context);

// The veiling-luminance factor of the method: 9.86 (1 + (23 / 66.4)^4), with angles in
// degrees.
double enVeilFactor();

} // namespace norvak
