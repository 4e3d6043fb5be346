#include "core/view/IsolineLevels.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace norvak {

namespace {

// Bands and steps in whole units of `perUnit` (tenths of cd/m2 for the luminance), so
// that the levels are counted exactly and a level of 0.1 - 0.1 is 0, not 1e-8.
struct LevelTable
{
    double perUnit;
    std::array<int, 8> bounds;
    std::array<int, 8> steps;
};

constexpr LevelTable kIlluminanceLevels{
    1, {10, 25, 50, 100, 250, 500, 1000, 5000}, {2, 5, 5, 10, 25, 50, 100, 1000}};
constexpr LevelTable kLuminanceLevels{
    10, {5, 10, 50, 100, 250, 500, 1000, 5000}, {1, 5, 10, 10, 50, 50, 50, 100}};

// The band of a value: the first bound it does not exceed.
size_t bandOf(const LevelTable& table, double value)
{
    size_t k = 0;
    while (value > table.bounds[k]) {
        ++k;
    }
    return k;
}

} // namespace

std::vector<float> isolineLevels(float maximum, bool luminance)
{
    const LevelTable& table = luminance ? kLuminanceLevels : kIlluminanceLevels;
    const double top = maximum * table.perUnit;
    if (!(top > 0) || top > table.bounds.back()) {
        return {};
    }
    const size_t band = bandOf(table, top);
    int level = table.bounds[band];
    while (top < level) {
        level -= table.steps[band];
    }
    std::vector<float> levels;
    for (int i = 0; i < kIsolineLevelCount && level > 0; ++i) {
        levels.push_back(static_cast<float>(level / table.perUnit));
        level -= table.steps[bandOf(table, level)];
    }
    return levels;
}

std::vector<float> isolineLevelsInRange(float minimum, float maximum, bool luminance)
{
    if (isolineLevels(maximum, luminance).empty() || !(maximum > minimum)) {
        return {};
    }
    // Steps in tenths of the unit for the luminance, so that levels are counted exactly.
    const double perUnit = luminance ? 10 : 1;
    const double top = static_cast<double>(maximum) * perUnit;
    const double bottom = std::max(static_cast<double>(minimum) * perUnit, 0.0);
    constexpr int kWanted = 5;
    const auto levelsWith = [&](long step) {
        std::vector<float> levels;
        for (long level = static_cast<long>(std::floor(top / static_cast<double>(step))) * step;
             level > 0 && static_cast<double>(level) >= bottom &&
             static_cast<int>(levels.size()) < kIsolineLevelCount;
             level -= step) {
            levels.push_back(static_cast<float>(static_cast<double>(level) / perUnit));
        }
        return levels;
    };
    // The round steps from the largest that can matter down to the smallest.
    std::vector<long> steps;
    for (long decade = 1; decade <= 100000; decade *= 10) {
        for (const long m : {1L, 2L, 5L}) {
            steps.push_back(m * decade);
        }
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (static_cast<double>(*step) > top) {
            continue;
        }
        std::vector<float> levels = levelsWith(*step);
        if (static_cast<int>(levels.size()) >= kWanted) {
            return levels;
        }
    }
    return levelsWith(1);
}

} // namespace norvak
