// The energy performance indicators of EN 13201-5 (2015) for a road installation:
// - power density indicator D_P = P / sum(E_i A_i), W / (lx m2), P the system power
//   lighting the areas, E_i the maintained average horizontal illuminance of lit area
//   i and A_i its size;
// - annual energy consumption indicator D_E = sum(P_j t_j) / A, kWh / (m2 year), over
//   the periods j of the operating profile (power P_j = P x level, t_j hours a year),
//   A the lit area.
// With constant light output the luminaires draw, over a maintenance cycle, on average
// (1 + MF) / 2 of their full power, MF their maintenance coefficient (power-weighted).
//
// The installation is taken per metre of road and reported over the study length:
// each row of luminaires gives the power of one period of its pattern over that
// period; light points outside every row count when they stand within the study
// length. The lit areas are the calculated zones that have a lighting class (every
// calculated zone when none has one); E_i is the zone's average of the method the study
// was calculated with (EN field grid or the zone's own grid).
#pragma once

#include "core/model/Estudio.h"

namespace norvak {

// The indicators of a calculated road study with its own operating profile.
EnergyIndicators energyIndicators(const TEstudio& study);

} // namespace norvak
