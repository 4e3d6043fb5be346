// The output of norvak-calc for the calculation method of a study: which method
// produced the road figures, the EN 13201-3 figures of each zone, and the EN 13201-5
// energy indicators, as tables and as JSON.
#pragma once

#include "core/model/Estudio.h"

#include <string>

namespace norvak::cli {

// "Calculation method: Classic" (or EN 13201-3 (2015)), for the study's last run.
void printMethod(const TEstudio& study);

// The caption of the study-wide figures, naming the classic method when the study's
// road figures came from the EN method (the study-wide ones come from the zone grids).
std::string globalCaption(const TEstudio& study);

// The EN 13201-3 figures of zone `slot`: field, illuminance, and for zones with lanes
// luminance per observer, glare and edge illuminance ratio (no closing blank line).
void printEn13201Zone(const TEstudio& study, int slot, int language);

// The EN 13201-5 indicators, when the study has them.
void printIndicators(const TEstudio& study, int language);

// The zone's EN 13201-3 figures as a JSON object; null when not computed.
std::string jsonEn13201Zone(const TEstudio& study, int slot);

// {"pdi", "aeci", "profile": {...}, ...}; null when the study has no indicators.
std::string jsonIndicators(const TEstudio& study);

} // namespace norvak::cli
