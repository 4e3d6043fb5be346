// Builds photometric table files for tests, byte by byte in the little-endian layout
// the program reads, so each test states the table it needs.
#pragma once

#include "core/app/Company.h"
#include "support/TempDir.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace norvak::test {

inline void putI16(std::string& b, std::size_t at, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    b[at] = static_cast<char>(u & 0xFF);
    b[at + 1] = static_cast<char>(u >> 8);
}

inline void putF32(std::string& b, std::size_t at, float v)
{
    const auto u = std::bit_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    }
}

inline constexpr std::size_t kTabOffsetC = 4;
inline constexpr std::size_t kTabOffsetG = 224;
inline constexpr std::size_t kTabOffsetI = 444;
inline constexpr std::size_t kTabOffsetOwner = 12544;

inline std::size_t tabIntensityOffset(std::size_t g, std::size_t c)
{
    return kTabOffsetI + 4 * (55 * g + c);
}

// The 12 564 bytes of a table; `intensities` holds one row of c.size() values per
// gamma angle.
inline std::string tabFileBytes(const std::vector<float>& c, const std::vector<float>& g,
                                const std::vector<float>& intensities,
                                const std::string& owner = kCompanyShortName)
{
    std::string b(12564, '\0');
    putI16(b, 0, static_cast<int16_t>(c.size()));
    putI16(b, 2, static_cast<int16_t>(g.size()));
    for (std::size_t j = 0; j < c.size(); ++j) {
        putF32(b, kTabOffsetC + 4 * j, c[j]);
    }
    for (std::size_t k = 0; k < g.size(); ++k) {
        putF32(b, kTabOffsetG + 4 * k, g[k]);
        for (std::size_t j = 0; j < c.size(); ++j) {
            putF32(b, tabIntensityOffset(k, j), intensities[k * c.size() + j]);
        }
    }
    b.replace(kTabOffsetOwner, owner.size(), owner);
    return b;
}

// A small valid table whose intensities are 100 + k (k = its number), to tell tables apart.
inline std::string simpleTabBytes(float k)
{
    return tabFileBytes({0, 90, 180, 270}, {0, 45, 90}, std::vector<float>(12, 100 + k));
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace norvak::test
