#include "core/photometry/Pavimento.h"

#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/photometry/Tabla.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace norvak {

namespace {

// Reads numbers from text the way formatted input does: blanks, tabs and line ends
// separate them, and a field width limits how many characters one number takes.
class NumberReader
{
public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    // Reads the next number of at most `width` characters into `value`; false with a
    // reason when the text ends or does not start with a number.
    bool read(float& value, const char* what, std::string& error, std::size_t width = std::string_view::npos)
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
        }
        std::size_t end = pos_;
        while (end < text_.size() && end - pos_ < width &&
               !std::isspace(static_cast<unsigned char>(text_[end]))) {
            ++end;
        }
        // A field of limited width takes its longest start that is a number, as
        // formatted input does; any other field must be a number as a whole.
        const std::size_t shortest = width == std::string_view::npos ? end - pos_ : 1;
        for (std::size_t len = end - pos_; len > 0 && len >= shortest; --len) {
            if (TryParseNumber(text_.substr(pos_, len), value)) {
                pos_ += len;
                return true;
            }
        }
        if (pos_ >= text_.size()) {
            error = fmt::format("the file ends before the {}", what);
        } else {
            error = fmt::format("line {}: the {} is not a number", line(), what);
        }
        return false;
    }

    // Skips whatever is left of the current line.
    void skipLine()
    {
        const auto nl = text_.find('\n', pos_);
        pos_ = nl == std::string_view::npos ? text_.size() : nl + 1;
    }

    int line() const { return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + pos_, '\n')); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

template <std::size_t N> bool ascending(const float (&a)[N])
{
    return std::adjacent_find(std::begin(a), std::end(a), [](float x, float y) { return !(y > x); }) ==
           std::end(a);
}

// Interval [lo, lo + 1] of an ascending axis for v: the first value above v closes it;
// below the first value the first interval, beyond the last value the last one.
template <std::size_t N> int intervalOf(const float (&axis)[N], float v)
{
    int hi = 0;
    while (hi < static_cast<int>(N) && !(v < axis[hi])) {
        ++hi;
    }
    return std::clamp(hi - 1, 0, static_cast<int>(N) - 2);
}

} // namespace

bool parseSurface(std::string_view text, TPav& out, std::string& error)
{
    TPav t;
    NumberReader in(text);
    // Q0 takes at most four characters: "0.085" reads 0.08 and leaves "5" for the
    // first beta angle, as the files of this format have always been read.
    if (!in.read(t.q0, "Q0", error, 4)) {
        return false;
    }
    for (int m = 0; m < kPavBetaCount; ++m) {
        if (!in.read(t.beta[m], fmt::format("beta angle {}", m + 1).c_str(), error)) {
            return false;
        }
    }
    for (int k = 0; k < kPavTanCount; ++k) {
        const std::string row = fmt::format("row {}", k + 1);
        if (!in.read(t.tanGamma[k], (row + " tan gamma").c_str(), error)) {
            return false;
        }
        for (int m = 0; m < kPavBetaCount; ++m) {
            if (!in.read(t.r[k][m], fmt::format("{} value {}", row, m + 1).c_str(), error)) {
                return false;
            }
        }
        in.skipLine();
    }
    if (!ascending(t.beta)) {
        error = fmt::format("the beta angles are not ascending (the first is {})", t.beta[0]);
        return false;
    }
    if (!ascending(t.tanGamma)) {
        error = fmt::format("the tan gamma values are not ascending (the first is {})", t.tanGamma[0]);
        return false;
    }
    // Coefficients (x 10^4) of real surfaces stay within a few thousand; values beyond
    // these bounds are damaged data that would overflow the luminance.
    if (!(t.q0 >= 0 && t.q0 <= 10) || t.beta[0] < 0 || t.beta[kPavBetaCount - 1] > 360 || t.tanGamma[0] < 0 ||
        t.tanGamma[kPavTanCount - 1] > 1000) {
        error = fmt::format("Q0 {}, beta {} to {} or tan gamma {} to {} is out of range", t.q0, t.beta[0],
                            t.beta[kPavBetaCount - 1], t.tanGamma[0], t.tanGamma[kPavTanCount - 1]);
        return false;
    }
    for (int k = 0; k < kPavTanCount; ++k) {
        for (int m = 0; m < kPavBetaCount; ++m) {
            if (!(t.r[k][m] >= 0 && t.r[k][m] <= 1e7f)) {
                error = fmt::format("row {} value {} ({}) is out of range", k + 1, m + 1, t.r[k][m]);
                return false;
            }
        }
    }
    t.name = std::move(out.name);
    out = std::move(t);
    return true;
}

TPav* acquireSurface(PavCache& cache, const std::string& pathWithoutExtension, std::string* error)
{
    constexpr int kTextSurfaceRefused = 5020;
    constexpr int kTextCacheFull = 5026;
    // A table is a few kilobytes of text.
    constexpr std::uintmax_t kMaxSurfaceFileBytes = 1 << 20;
    const std::string name = fileNameOf(pathWithoutExtension).substr(0, 2);
    if (TPav* held = cache.acquire(name)) {
        return held;
    }
    std::string why;
    const std::string path = pathWithoutExtension + ".TAB";
    if (cache.full()) {
        why = FormatText(kTextCacheFull, {std::to_string(PavCache::kSlots)});
    } else {
        std::string text;
        auto table = std::make_unique<TPav>();
        if (readInputFile(path, kMaxSurfaceFileBytes, text, why) && parseSurface(text, *table, why)) {
            table->name = name;
            return cache.insert(std::move(table));
        }
    }
    if (error) {
        *error = FormatText(kTextSurfaceRefused, {path, why});
    }
    return nullptr;
}

void releaseSurface(PavCache& cache, std::string_view name)
{
    cache.release(name);
}

void releaseAllSurfaces(PavCache& cache)
{
    cache.clear();
}

float reducedLuminanceCoefficient(const TPav& t, float beta, float tanGamma)
{
    if (beta > 180) {
        beta -= 180;
    }
    if (tanGamma > t.tanGamma[kPavTanCount - 1]) {
        return 0;
    }
    return interpolateSurfaceAt(t, beta, tanGamma, intervalOf(t.beta, beta), intervalOf(t.tanGamma, tanGamma));
}

} // namespace norvak
