// The levels at which isolines are drawn for a range of results.
#pragma once

#include <vector>

namespace norvak {

// At most this many levels are drawn.
inline constexpr int kIsolineLevelCount = 15;

// The isoline levels for a range whose maximum is `maximum` (lux, or cd/m2 when
// `luminance`), from the highest down; levels that reach 0 are left out. The first
// level is the highest multiple of the step of the maximum's band that does not
// exceed it; the step then shrinks with the band each level falls into:
//   illuminance bands up to 10, 25, 50, 100, 250, 500, 1000, 5000 lux,
//               steps 2, 5, 5, 10, 25, 50, 100, 1000;
//   luminance   bands up to 0.5, 1, 5, 10, 25, 50, 100, 500 cd/m2,
//               steps 0.1, 0.5, 1, 1, 5, 5, 5, 10.
// A maximum that is not positive or lies above the last band has no levels.
std::vector<float> isolineLevels(float maximum, bool luminance);

// The levels drawn for a range of results from `minimum` to `maximum`: multiples of a
// round step (1, 2 or 5 times a power of ten; at least 1 lux, or 0.1 cd/m2 for the
// luminance, the precision the labels are written with) that lie inside the range and
// above 0, from the highest down. The step is the largest that gives at least five
// levels in the range (or the smallest step when none does), so that a narrow range
// such as 0.47 to 1.34 cd/m2 shows 0.5, 0.6 … 1.3 rather than 0.5 and 1.0 only. No
// levels where isolineLevels(maximum) has none (a range above the level table).
std::vector<float> isolineLevelsInRange(float minimum, float maximum, bool luminance);

} // namespace norvak
