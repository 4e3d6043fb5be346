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

} // namespace norvak
