#include "core/photometry/Tabla.h"

#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/app/Strings.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <vector>

namespace norvak {

namespace {

constexpr std::size_t kOffsetC = 4;
constexpr std::size_t kOffsetG = kOffsetC + 4 * kTablaMaxAngles;
constexpr std::size_t kOffsetI = kOffsetG + 4 * kTablaMaxAngles;
constexpr std::size_t kOffsetOwner = kOffsetI + 4 * kTablaMaxAngles * kTablaMaxAngles;
static_assert(kOffsetOwner + kTablaOwnerSize == kTablaFileSize);

uint32_t readU32(std::string_view b, std::size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int16_t readI16(std::string_view b, std::size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

float readF32(std::string_view b, std::size_t at)
{
    return std::bit_cast<float>(readU32(b, at));
}

// Angles of one axis: finite, within [0, closing], strictly ascending.
bool checkAngles(std::span<const float> a, float closing, const char* axis, std::string& error)
{
    if (a.empty() || a.size() > static_cast<std::size_t>(kTablaMaxFileAngles)) {
        error =
            fmt::format("the number of {} angles is {}, not 1 to {}", axis, a.size(), kTablaMaxFileAngles);
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!std::isfinite(a[i]) || a[i] < 0 || a[i] > closing) {
            error = fmt::format("{} angle {} ({}) is not between 0 and {}", axis, i + 1, a[i], closing);
            return false;
        }
        if (i > 0 && !(a[i] > a[i - 1])) {
            error = fmt::format("{} angles are not ascending at angle {}", axis, i + 1);
            return false;
        }
    }
    if (a.back() == closing && a.size() == 1) {
        error = fmt::format("the only {} angle is {}", axis, closing);
        return false;
    }
    return true;
}

} // namespace

bool TablaPolar::fromData(std::span<const float> cAngles, std::span<const float> gammaAngles,
                          std::span<const float> intensities, TablaPolar& out, std::string& error)
{
    if (!checkAngles(cAngles, 360, "C", error) || !checkAngles(gammaAngles, 180, "gamma", error)) {
        return false;
    }
    const std::size_t nc = cAngles.size();
    const std::size_t ng = gammaAngles.size();
    if (intensities.size() != nc * ng) {
        error = fmt::format("{} intensities given for {} x {} angles", intensities.size(), ng, nc);
        return false;
    }
    for (std::size_t k = 0; k < intensities.size(); ++k) {
        if (!std::isfinite(intensities[k]) || intensities[k] < 0 || intensities[k] > kTablaMaxIntensity) {
            error = fmt::format(
                "the intensity at gamma {} C {} ({}) is negative, not a number or above {} cd/klm",
                gammaAngles[k / nc], cAngles[k % nc], intensities[k], kTablaMaxIntensity);
            return false;
        }
    }
    TablaPolar& t = out;
    t = TablaPolar();
    t.nC_ = static_cast<int>(nc);
    t.nG_ = static_cast<int>(ng);
    for (std::size_t c = 0; c < nc; ++c) {
        t.c_[c] = cAngles[c];
    }
    for (std::size_t g = 0; g < ng; ++g) {
        t.g_[g] = gammaAngles[g];
        for (std::size_t c = 0; c < nc; ++c) {
            t.i_[g][c] = intensities[g * nc + c];
        }
    }
    // Close the table: C = 360 repeats the first column, gamma = 180 the last row.
    if (t.c_[t.nC_ - 1] < 360) {
        t.c_[t.nC_] = 360;
        for (int g = 0; g < t.nG_; ++g) {
            t.i_[g][t.nC_] = t.i_[g][0];
        }
        ++t.nC_;
    }
    if (t.g_[t.nG_ - 1] < 180) {
        t.g_[t.nG_] = 180;
        std::memcpy(t.i_[t.nG_], t.i_[t.nG_ - 1], sizeof t.i_[0]);
        ++t.nG_;
    }
    return true;
}

bool TablaPolar::decode(std::string_view bytes, TablaPolar& out, std::string& error)
{
    if (bytes.size() < kTablaFileSize) {
        error = fmt::format("it holds {} bytes, fewer than the {} of a photometric table", bytes.size(),
                            kTablaFileSize);
        return false;
    }
    const int nc = readI16(bytes, 0);
    const int ng = readI16(bytes, 2);
    if (nc < 1 || nc > kTablaMaxFileAngles || ng < 1 || ng > kTablaMaxFileAngles) {
        error = fmt::format("it gives {} C angles and {} gamma angles; each must be 1 to {}", nc, ng,
                            kTablaMaxFileAngles);
        return false;
    }
    std::vector<float> c(static_cast<std::size_t>(nc));
    std::vector<float> g(static_cast<std::size_t>(ng));
    std::vector<float> in(c.size() * g.size());
    for (std::size_t j = 0; j < c.size(); ++j) {
        c[j] = readF32(bytes, kOffsetC + 4 * j);
    }
    for (std::size_t k = 0; k < g.size(); ++k) {
        g[k] = readF32(bytes, kOffsetG + 4 * k);
        for (std::size_t j = 0; j < c.size(); ++j) {
            in[k * c.size() + j] = readF32(bytes, kOffsetI + 4 * (kTablaMaxAngles * k + j));
        }
    }
    if (!fromData(c, g, in, out, error)) {
        return false;
    }
    const std::string_view tag = bytes.substr(kOffsetOwner, kTablaOwnerSize);
    out.owner_ = std::string(tag.substr(0, tag.find('\0')));
    return true;
}

bool TablaPolar::fromFileBytes(std::string_view bytes, std::string_view owner, TablaPolar& out,
                               std::string& error)
{
    TablaPolar t;
    if (!decode(bytes, t, error)) {
        return false;
    }
    if (t.owner_ != owner) {
        error = fmt::format("its owner tag \"{}\" is not \"{}\"", PrintableExcerpt(t.owner_), owner);
        return false;
    }
    out = std::move(t);
    return true;
}

std::string fileNameOf(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

TablaPolar* acquireTable(TablaCache& cache, const std::string& path, std::string_view owner,
                         std::string* error, TableRefusal* refusal)
{
    constexpr int kTextTableRefused = 5021;
    constexpr int kTextTooShort = 5022;
    constexpr int kTextCacheFull = 5025;
    constexpr int kTextNotManufacturer = 1022;
    // Tables are 12 564 bytes; anything a thousand times larger is not one.
    constexpr std::uintmax_t kMaxTableFileBytes = 16 << 20;
    const auto fail = [&](TableRefusal kind, const std::string& reason) -> TablaPolar* {
        if (error) {
            *error = FormatText(kTextTableRefused, {path, reason});
        }
        if (refusal) {
            *refusal = kind;
        }
        return nullptr;
    };
    const std::string key = fileNameOf(path);
    if (TablaPolar* held = cache.acquire(key)) {
        return held;
    }
    if (cache.full()) {
        return fail(TableRefusal::CacheFull,
                    FormatText(kTextCacheFull, {std::to_string(TablaCache::kSlots)}));
    }
    std::string bytes;
    std::string reason;
    if (!readInputFile(path, kMaxTableFileBytes, bytes, reason)) {
        return fail(TableRefusal::Unreadable, reason);
    }
    if (bytes.size() < kTablaFileSize) {
        return fail(TableRefusal::Malformed, FormatText(kTextTooShort, {std::to_string(bytes.size()),
                                                                        std::to_string(kTablaFileSize)}));
    }
    // Only the table's own bytes count, whatever follows them.
    bytes.resize(kTablaFileSize);
    auto table = std::make_unique<TablaPolar>();
    if (!TablaPolar::decode(bytes, *table, reason)) {
        return fail(TableRefusal::Malformed, reason);
    }
    if (table->owner() != owner) {
        return fail(TableRefusal::ForeignOwner,
                    TextOf(kTextNotManufacturer) + " (\"" + PrintableExcerpt(table->owner()) + "\")");
    }
    table->setKey(key);
    return cache.insert(std::move(table));
}

void releaseTable(TablaCache& cache, std::string_view key)
{
    cache.release(key);
}

} // namespace norvak
