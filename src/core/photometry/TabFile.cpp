#include "core/photometry/TabFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

namespace norvak {

namespace {

constexpr std::size_t kSlots = 55;

// Chooses at most kTabMaxAngles of `angles` (see fitTabGrid). `value(i, k)` is the
// intensity at angle i of this axis and index k of the other; `period` > 0 makes the
// axis wrap, so the last angle interpolates towards the first at `period`.
template <typename Value>
std::vector<std::size_t> chooseAngles(const std::vector<double>& angles, std::size_t others, double period,
                                      std::set<std::size_t> chosen, Value value)
{
    const std::size_t n = angles.size();
    if (n <= kTabMaxAngles) {
        std::vector<std::size_t> all(n);
        for (std::size_t i = 0; i < n; ++i) {
            all[i] = i;
        }
        return all;
    }
    while (chosen.size() < kTabMaxAngles) {
        double worst = 0;
        std::size_t worstIndex = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const auto hiIt = chosen.upper_bound(i);
            const std::size_t lo = *std::prev(chosen.lower_bound(i + 1));
            if (lo == i) {
                continue;
            }
            // Past the last chosen angle the wrapping axis returns to the first.
            const bool wraps = hiIt == chosen.end();
            const std::size_t hi = wraps ? *chosen.begin() : *hiIt;
            const double aHi = wraps ? angles[hi] + period : angles[hi];
            const double t = (angles[i] - angles[lo]) / (aHi - angles[lo]);
            for (std::size_t k = 0; k < others; ++k) {
                const double miss = std::fabs(value(lo, k) + (value(hi, k) - value(lo, k)) * t - value(i, k));
                if (miss > worst) {
                    worst = miss;
                    worstIndex = i;
                }
            }
        }
        if (worst <= 0) {
            break;
        }
        chosen.insert(worstIndex);
    }
    return {chosen.begin(), chosen.end()};
}

void putInt16(std::string& bytes, std::size_t offset, int value)
{
    const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    bytes[offset] = static_cast<char>(v & 0xFF);
    bytes[offset + 1] = static_cast<char>(v >> 8);
}

void putFloat(std::string& bytes, std::size_t offset, double value)
{
    const auto v = std::bit_cast<std::uint32_t>(static_cast<float>(value));
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

} // namespace

LightDistribution fitTabGrid(const LightDistribution& d)
{
    const std::size_t nc = d.c.size();
    const std::size_t ng = d.g.size();
    // Where the axis cannot wrap (γ), it keeps both ends; the C axis keeps C = 0 and
    // wraps back to it at 360.
    std::set<std::size_t> gStart = {0, ng - 1};
    const auto horizontal = std::find(d.g.begin(), d.g.end(), 90.0);
    if (horizontal != d.g.end()) {
        gStart.insert(static_cast<std::size_t>(horizontal - d.g.begin()));
    }
    const auto gIndex =
        chooseAngles(d.g, nc, 0, gStart, [&](std::size_t i, std::size_t k) { return d.at(k, i); });
    const auto cIndex =
        chooseAngles(d.c, ng, 360, {0}, [&](std::size_t i, std::size_t k) { return d.at(i, k); });

    LightDistribution grid;
    for (auto ic : cIndex) {
        grid.c.push_back(d.c[ic]);
    }
    for (auto ig : gIndex) {
        grid.g.push_back(d.g[ig]);
    }
    for (auto ic : cIndex) {
        for (auto ig : gIndex) {
            grid.values.push_back(d.at(ic, ig));
        }
    }
    return grid;
}

std::string tabFileBytes(const LightDistribution& grid, std::string_view owner)
{
    std::string bytes(kTabFileSize, '\0');
    const std::size_t nc = std::min(grid.c.size(), kTabMaxAngles);
    const std::size_t ng = std::min(grid.g.size(), kTabMaxAngles);
    putInt16(bytes, 0, static_cast<int>(nc));
    putInt16(bytes, 2, static_cast<int>(ng));
    for (std::size_t ic = 0; ic < nc; ++ic) {
        putFloat(bytes, 4 + 4 * ic, grid.c[ic]);
    }
    for (std::size_t ig = 0; ig < ng; ++ig) {
        putFloat(bytes, 224 + 4 * ig, grid.g[ig]);
    }
    for (std::size_t ig = 0; ig < ng; ++ig) {
        for (std::size_t ic = 0; ic < nc; ++ic) {
            putFloat(bytes, 444 + 4 * (kSlots * ig + ic), grid.at(ic, ig));
        }
    }
    std::memcpy(bytes.data() + 12544, owner.data(), std::min<std::size_t>(owner.size(), 19));
    return bytes;
}

} // namespace norvak
