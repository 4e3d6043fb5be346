// The energy-efficiency rating of an installation: lux x m2 delivered per watt,
// compared with the reference efficiencies of "EFICIENCIA.INI" at the study's average
// illuminance, as an index IE and the letter of the band IE falls in.
//
// "EFICIENCIA.INI" is read afresh at every rating. Sections "VIAL" and "AMBIENTAL":
// "Items" rows of "E"j (lux, descending), "EFmin"j and "EFrec"j; section
// "CLASIFICACION": seven bands k of "Cat"k, "IEmin"k (exclusive) and "IEmax"k
// (inclusive). Missing keys read as 0; a missing file rates with all references 0.
#pragma once

#include "core/model/Estudio.h"

#include <string>

namespace norvak {

// The support spacing S of the road rating: that of the last active zone, in index
// order, whose arrangement code is not "S" (the zone whose supports are counted);
// 0 when there is none.
float roadRatingSpacing(const TZonas& zones);

// Road and ambient studies. Area = the plan boxes of the active zones; Em = the study's
// average horizontal illuminance rounded to an integer; power = one spacing module
// (points with 0 < x < S count whole, x = 0 and x = S half, x in millimetres);
// section "AMBIENTAL" for road types C, D and E, "VIAL" otherwise. The road type is
// that of the first active zone with lanes that has one (a carriageway); only when no
// carriageway has one, that of the first active zone with one; C when none has one.
TParamEficiencia rateRoad(const TEstudio& study, const std::string& iniPath);

// Area studies. Area and lux x m2 over the interior cells inside the calculated zones;
// power = every light point; section "AMBIENTAL" at the unrounded Em.
TParamEficiencia rateArea(TEstudio& study, const std::string& iniPath);

// The common rating steps: reference efficiencies of `section` at Em (interpolated
// between the bracketing rows, row 0 at or above E0 or when no row brackets Em),
// IE = efficiency / recommended reference and the band's letter. A recommended
// reference of 0 (no file, or no rows) gives IE = 0 and no letter.
TParamEficiencia rateEfficiency(const std::string& iniPath, const std::string& section, double em,
                                double efficiency, double area);

} // namespace norvak
