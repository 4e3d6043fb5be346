// Road-surface reflection tables: the reduced luminance coefficients r(beta, tan gamma)
// x 10^4 of a standard surface class with its average luminance coefficient Q0, read
// from the text files "R1.TAB" .. "R4.TAB" of the tables directory and shared between
// the zones of a study through a 4-slot cache.
//
// File layout (numbers separated by blanks, tabs or line ends): Q0 read with a field
// width of four characters (so "0.085" reads 0.08 and leaves "5" as the next number),
// the 20 beta angles (degrees, ascending), then 29 lines each holding one tan gamma
// (ascending, the first 0) and 20 values of r x 10^4; whatever follows the 21 numbers
// of such a line is ignored.
#pragma once

#include "core/model/RefCountedCache.h"

#include <string>
#include <string_view>

namespace norvak {

inline constexpr int kPavBetaCount = 20;
inline constexpr int kPavTanCount = 29;

struct TPav
{
    float r[kPavTanCount][kPavBetaCount] = {}; // r x 10^4, [tan gamma index][beta index]
    float beta[kPavBetaCount] = {};            // degrees
    float tanGamma[kPavTanCount] = {};
    std::string name; // first two characters of the file name, e.g. "R3"; the cache key
    float q0 = 0;

    const std::string& key() const { return name; }
};

// The road-surface tables of one study, owned by its zone collection.
using PavCache = RefCountedCache<TPav, 4>;

// Reads the text of a table file into `out` (all but the name). False with a reason
// when a number is missing or is not a number, or the angles or tan values are not
// ascending.
bool parseSurface(std::string_view text, TPav& out, std::string& error);

// Returns the cached table named after the file name of `pathWithoutExtension` (its
// first two characters) with one more reference, or loads `pathWithoutExtension` +
// ".TAB" and caches it with one reference. Null with a reason when four tables are
// already held or the file cannot be read or is refused.
TPav* acquireSurface(PavCache& cache, const std::string& pathWithoutExtension, std::string* error = nullptr);

// Gives back one reference to the table with this name; the last one destroys it.
void releaseSurface(PavCache& cache, std::string_view name);

// Destroys every table of the cache.
void releaseAllSurfaces(PavCache& cache);

// The reduced luminance coefficient r (already divided by 10^4) for the angle beta
// (degrees; values above 180 are taken as beta - 180) and tan gamma. Beyond the last
// tan value the luminaire is too low to contribute: 0. Values below the first tan or
// beta value, negative tan gamma included, use the first interval; beta beyond the
// last angle uses the last interval.
float reducedLuminanceCoefficient(const TPav& table, float beta, float tanGamma);

// The interpolation of reducedLuminanceCoefficient once the lower indices of the beta
// and tan intervals (`lb`, `lt`) are known; beta already brought into [0, 180]. Shared
// by every lookup so that fast and plain searches give the same bits.
inline float interpolateSurfaceAt(const TPav& t, float beta, float tanGamma, int lb, int lt)
{
    const float fb = (beta - t.beta[lb]) / (t.beta[lb + 1] - t.beta[lb]);
    const float a = t.r[lt][lb] + (t.r[lt][lb + 1] - t.r[lt][lb]) * fb;
    const float b = t.r[lt + 1][lb] + (t.r[lt + 1][lb + 1] - t.r[lt + 1][lb]) * fb;
    return (a + (b - a) * (tanGamma - t.tanGamma[lt]) / (t.tanGamma[lt + 1] - t.tanGamma[lt])) * 0.0001f;
}

} // namespace norvak
