// The colour scale of results: a perceptually ordered map from dark violet through blue
// and green to yellow, which keeps its order in grey and for the common kinds of
// colour-blindness, and the legend that says which colour stands for which value.
#pragma once

#include "core/app/Colours.h"
#include "core/view/OverlayRange.h"

#include <string>
#include <vector>

namespace norvak {

// The colour at position `t` of the scale, 0 the lowest and 1 the highest (held
// within 0..1).
Colour scaleColour(float t);

// The colour of `value` within `range` (the range's minimum takes the lowest colour, its
// maximum the highest); the middle of the scale for a range without extent.
Colour valueColour(float value, const OverlayRange& range);

struct LegendTick
{
    float value = 0;
    std::string text; // formatted like the values on the drawing
};

// What the legend bar shows: the scale from the range's minimum (bottom) to its maximum
// (top), both written, the unit above, and ticks at round levels between them.
struct Legend
{
    float min = 0;
    float max = 0;
    std::string minText;
    std::string maxText;
    std::string unit;              // "lx", or "cd/m²" for the luminance
    std::vector<LegendTick> ticks; // ascending, strictly inside the range
};

// At most this many ticks are written on the bar.
inline constexpr int kMaxLegendTicks = 8;

// The legend of `range` (lux, or cd/m² with `luminance`), numbers in `language` with no
// decimal for illuminances and one for the luminance. The ticks are the isoline levels
// of the range that lie inside it and not within 4 % of its span from either end (where
// they would cover the end values); when there are more than kMaxLegendTicks, every
// second (third ...) one is kept, counting from the highest. An empty legend (no ticks,
// no texts) for a range that is not drawable.
Legend buildLegend(const OverlayRange& range, bool luminance, int language);

} // namespace norvak
