// Photometric tables: a luminaire's luminous intensity in cd/klm (per 1000 lm of
// lamp flux) over the C-gamma directions, read from the binary ".TAB" files of the
// luminaire catalogue, shared between light points through a 15-slot cache.
//
// File layout (12 564 bytes, little-endian): int16 nC, int16 nG, 55 float32 C angles,
// 55 float32 gamma angles, 55 x 55 float32 intensities (gamma row after gamma row, 55
// values per row by C index), 20 bytes NUL-terminated owner tag. A file holds 1..54
// angles per axis; C angles lie in [0, 360], gamma angles in [0, 180], both strictly
// ascending.
//
// In memory the table is completed so that interpolation never leaves it: a C = 360
// column equal to the first column and a gamma = 180 row equal to the last row are
// appended, unless the file already ends at that angle.
//
// A table may also hold a manufacturer's whole distribution, read from the companion
// file the catalogue import writes beside the .TAB (FullTable.h): then it has as many
// angles as the distribution, completed the same way, and interpolates alike.
#pragma once

#include "core/model/RefCountedCache.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvak {

inline constexpr int kTablaMaxAngles = 55;     // slots per axis of a .TAB file
inline constexpr int kTablaMaxFileAngles = 54; // angles per axis a .TAB file may hold
// Angles per axis a whole distribution may hold (a tenth of a degree around the circle).
inline constexpr int kTablaMaxFullAngles = 3601;
inline constexpr std::size_t kTablaFileSize = 12564;
inline constexpr std::size_t kTablaOwnerSize = 20;
// No luminaire sends more than this many cd per klm in any direction (a 2° beam holding
// all of its flux stays below it); larger values are damaged data.
inline constexpr float kTablaMaxIntensity = 1e6f;

class TablaPolar
{
public:
    // Builds a completed table from `cAngles`, `gammaAngles` and `intensities` (cd/klm,
    // one row of cAngles.size() values per gamma angle), at most `maxAngles` per axis
    // (the .TAB limit unless a whole distribution is given). False with a reason when
    // the angles are not ascending within [0, 360] and [0, 180], or an intensity is
    // negative, not finite or above kTablaMaxIntensity.
    static bool fromData(std::span<const float> cAngles, std::span<const float> gammaAngles,
                         std::span<const float> intensities, TablaPolar& out, std::string& error,
                         int maxAngles = kTablaMaxFileAngles);

    // Decodes a file image (at least 12 564 bytes; what follows is ignored), keeping
    // its owner tag whatever it is. False with a reason when the image is short or its
    // counts, angles or intensities are invalid.
    static bool decode(std::string_view bytes, TablaPolar& out, std::string& error);

    // Decodes a file image and checks its owner tag against `owner`. False with a
    // reason when decode fails or the owner differs.
    static bool fromFileBytes(std::string_view bytes, std::string_view owner, TablaPolar& out,
                              std::string& error);

    // Number of C and gamma angles of the completed table (2..55 each for a .TAB, up to
    // kTablaMaxFullAngles + 1 for a whole distribution).
    int nC() const { return nC_; }
    int nG() const { return nG_; }
    // C and gamma angles in degrees, ascending.
    const float* anglesC() const { return c_.data(); }
    const float* anglesG() const { return g_.data(); }
    // Intensities of gamma row g, indexed by C index.
    const float* row(int g) const { return i_.data() + static_cast<std::ptrdiff_t>(g) * nC_; }
    float at(int g, int c) const { return row(g)[c]; }

    // The owner tag of the file ("" for tables built from data).
    std::string_view owner() const { return owner_; }
    // The cache key: the file name without directory.
    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }

    // Whether the table holds a manufacturer's whole distribution (from the companion
    // file) rather than the .TAB's angles.
    bool fullResolution() const { return full_; }
    // Takes the angles and intensities of `whole`, keeping this table's owner and key.
    void takeDistribution(TablaPolar&& whole);
    // What the user should know about how the table was loaded (a companion file that
    // was refused or belongs to another .TAB); empty when nothing.
    const std::string& loadWarning() const { return warning_; }
    void setLoadWarning(std::string warning) { warning_ = std::move(warning); }

private:
    int nC_ = 0;
    int nG_ = 0;
    std::vector<float> c_;
    std::vector<float> g_;
    std::vector<float> i_; // nG_ rows of nC_ values
    std::string owner_;
    std::string key_;
    bool full_ = false;
    std::string warning_;
};

// The photometric tables of one study, owned by its light-point collection.
using TablaCache = RefCountedCache<TablaPolar, 15>;

// The file name of a path without its directory ("/" and "\" both separate).
std::string fileNameOf(std::string_view path);

// Why a table could not be had.
enum class TableRefusal
{
    None,
    CacheFull,    // 15 tables are held already
    Unreadable,   // missing, not a regular file, too large, or a read error
    Malformed,    // too short, or counts, angles or intensities the format does not allow
    ForeignOwner, // a valid table of another maker
};

// Returns the cached table whose key is the file name of `path` with one more
// reference, or loads the file and caches it with one reference. `owner` is the tag
// the file must carry (the company short name). Null when the cache already holds 15
// tables, the file cannot be read, or it is refused: `error` then names the file and
// the reason in the interface language, and `refusal` says which case it was.
TablaPolar* acquireTable(TablaCache& cache, const std::string& path, std::string_view owner,
                         std::string* error = nullptr, TableRefusal* refusal = nullptr);

// Gives back one reference to the table with this key; the last one destroys it.
void releaseTable(TablaCache& cache, std::string_view key);

// Bilinear interpolation of the table towards (C, gamma) once the upper indices are
// known: `hc` (resp. `hg`) is the first index whose angle is above C (resp. gamma), 0
// below the first angle and n beyond the last; such directions take the edge value.
// Shared by every lookup so that fast and plain searches give the same bits.
inline float interpolateAt(const TablaPolar& t, float c, float gamma, int hc, int hg)
{
    const float* G = t.anglesG();
    const float* C = t.anglesC();
    const int nG = t.nG();
    const int nC = t.nC();
    if (hg == 0) {
        gamma = G[0];
        hg = 1;
    } else if (hg == nG) {
        gamma = G[nG - 1];
        hg = nG - 1;
    }
    const int lg = hg - 1;
    if (hc == 0) {
        c = C[0];
        hc = 1;
    } else if (hc == nC) {
        c = C[nC - 1];
        hc = nC - 1;
    }
    const int lc = hc - 1;

    const float tc = (c - C[lc]) / (C[hc] - C[lc]);
    const float* lo = t.row(lg);
    const float* hi = t.row(hg);
    const float a = lo[lc] + (lo[hc] - lo[lc]) * tc;
    const float b = hi[lc] + (hi[hc] - hi[lc]) * tc;
    const float v = a + (b - a) * (gamma - G[lg]) / (G[hg] - G[lg]);
    // Next to a dark row the rounding of the product and the quotient can leave a hair
    // below zero; no direction has a negative intensity. A NaN stays for the checks.
    return v < 0 ? 0.0f : v;
}

// Intensity in cd/klm towards (C, gamma) in degrees, C in [0, 360), gamma in [0, 180],
// by bilinear interpolation, first along C on the two gamma rows, then along gamma.
// Directions below the first angle of a table that does not start at 0 take the value
// at the first angle; directions beyond the last angle take the value at the last.
inline float intensity(const TablaPolar& t, float c, float gamma)
{
    const float* G = t.anglesG();
    const float* C = t.anglesC();
    int hg = 0;
    while (hg < t.nG() && !(gamma < G[hg])) {
        ++hg;
    }
    int hc = 0;
    while (hc < t.nC() && !(c < C[hc])) {
        ++hc;
    }
    return interpolateAt(t, c, gamma, hc, hg);
}

} // namespace norvak
