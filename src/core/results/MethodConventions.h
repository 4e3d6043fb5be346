// The conventions a road study's EN 13201-3 / EN 13201-5 figures were calculated with,
// stated beside the figures (results window, report, batch tool) so that an engineer
// comparing them with another program sees where the methods may part:
// - the glare observer: on each lane's centre, from 2.75 (H - 1.5) before the field
//   moved through it in the longitudinal steps of the points, the highest TI kept;
// - the luminaires summed: those within five mounting heights before and after the
//   field of calculation (the veiling luminance: up to 500 m ahead of the observer);
// - the areas of the EN 13201-5 indicators: the zones with a lighting class, or every
//   calculated zone when none has one.
#pragma once

#include "core/model/Estudio.h"
#include "core/results/QualityTables.h"

#include <string>

namespace norvak {

// "Convenciones de cálculo".
std::string ConventionsCaption(int language);
// Label and text rows, one per convention; the glare and luminaire rows only when the
// study's road figures came from the EN 13201-3 method, the areas row only when the
// indicators were computed. Empty when neither.
TextTable ConventionsTable(const TEstudio& study, int language);
// The same as a JSON object: {"glare_observer": "moved through the field", "luminaires":
// "within 5 H of the field", "energy_areas": "zones with a lighting class"} (keys
// present as in the table), "null" when there is nothing to state.
std::string ConventionsJson(const TEstudio& study);

} // namespace norvak
