// Writing the program's photometric table files (".TAB"): 12 564 bytes,
// little-endian — nC and nG (int16), 55 C angles and 55 γ angles (float32, degrees,
// ascending from 0), 55 × 55 intensities (float32, cd/klm, entry [γ][C] at
// 444 + 4·(55·γ + C)) and a 20-byte NUL-terminated owner tag. A file holds at most
// 54 angles each way, so that the reader can append C = 360 and γ = 180.
#pragma once

#include "core/photometry/LightDistribution.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace norvak {

inline constexpr std::size_t kTabFileSize = 12564;
inline constexpr std::size_t kTabMaxAngles = 54;

// Fits a distribution into the table's angle limit, each axis on its own. When the
// distribution has at most 54 angles on an axis they are kept as they are.
// Otherwise the axis starts with its ends (and γ = 90°, the horizontal, when
// present) and the distribution's own angles are added one at a time, always the one
// where linear interpolation between the angles already chosen misses the
// distribution most (over every plane of the other axis), until 54 are chosen or
// nothing is missed. Peaks and sharp cut-offs are therefore kept at their own
// angles, and flat stretches get few angles.
LightDistribution fitTabGrid(const LightDistribution& d);

// The bytes of the .TAB file of `grid` (at most 54 angles each way, both axes from 0)
// with `owner` (at most 19 characters) as owner tag.
std::string tabFileBytes(const LightDistribution& grid, std::string_view owner);

} // namespace norvak
