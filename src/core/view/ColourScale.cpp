#include "core/view/ColourScale.h"

#include "core/app/Numbers.h"
#include "core/view/IsolineLevels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace norvak {

namespace {

struct Rgb
{
    float r, g, b;
};

// Nine evenly spaced stops of the scale (the widely used "viridis" map).
constexpr std::array<Rgb, 9> kStops = {{
    {68, 1, 84},
    {71, 44, 122},
    {59, 81, 139},
    {44, 113, 142},
    {33, 145, 140},
    {40, 174, 128},
    {94, 201, 98},
    {173, 220, 48},
    {253, 231, 37},
}};

Colour toColour(float r, float g, float b)
{
    const auto channel = [](float v) {
        return static_cast<Colour>(std::lround(std::clamp(v, 0.0f, 255.0f)));
    };
    return channel(r) | channel(g) << 8 | channel(b) << 16;
}

} // namespace

Colour scaleColour(float t)
{
    if (!(t > 0)) {
        t = 0; // NaN too
    }
    t = std::min(t, 1.0f);
    const float position = t * static_cast<float>(kStops.size() - 1);
    const auto lower = std::min(static_cast<size_t>(position), kStops.size() - 2);
    const float f = position - static_cast<float>(lower);
    const Rgb& a = kStops[lower];
    const Rgb& b = kStops[lower + 1];
    return toColour(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f);
}

Colour valueColour(float value, const OverlayRange& range)
{
    if (!(range.max > range.min)) {
        return scaleColour(0.5f);
    }
    return scaleColour((value - range.min) / (range.max - range.min));
}

Legend buildLegend(const OverlayRange& range, bool luminance, int language)
{
    Legend legend;
    if (!range.drawable()) {
        return legend;
    }
    const int decimals = luminance ? 1 : 0;
    legend.min = range.min;
    legend.max = range.max;
    legend.minText = FormatNumber(range.min, decimals, language);
    legend.maxText = FormatNumber(range.max, decimals, language);
    legend.unit = luminance ? "cd/m\u00B2" : "lx";

    const float margin = 0.04f * (range.max - range.min);
    std::vector<float> inside; // from the highest down, as the levels come
    for (const float level : isolineLevelsInRange(range.min, range.max, luminance)) {
        if (level > range.min + margin && level < range.max - margin) {
            inside.push_back(level);
        }
    }
    const size_t every = (inside.size() + kMaxLegendTicks - 1) / kMaxLegendTicks;
    for (size_t i = 0; i < inside.size(); i += std::max<size_t>(every, 1)) {
        legend.ticks.push_back({inside[i], FormatNumber(inside[i], decimals, language)});
    }
    std::reverse(legend.ticks.begin(), legend.ticks.end());
    return legend;
}

} // namespace norvak
