#include "core/photometry/Tabla.h"

#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/app/Strings.h"
#include "core/photometry/FullTable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <filesystem>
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

// Angles of one axis: 1 to `maxAngles` of them, finite, within [0, closing], strictly
// ascending.
bool checkAngles(std::span<const float> a, float closing, const char* axis, int maxAngles, std::string& error)
{
    if (a.empty() || a.size() > static_cast<std::size_t>(maxAngles)) {
        error = fmt::format("the number of {} angles is {}, not 1 to {}", axis, a.size(), maxAngles);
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
                          std::span<const float> intensities, TablaPolar& out, std::string& error,
                          int maxAngles)
{
    if (!checkAngles(cAngles, 360, "C", maxAngles, error) ||
        !checkAngles(gammaAngles, 180, "gamma", maxAngles, error)) {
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
    // Close the table: C = 360 repeats the first column, gamma = 180 the last row.
    const bool closeC = cAngles.back() < 360;
    const bool closeG = gammaAngles.back() < 180;
    TablaPolar t;
    t.nC_ = static_cast<int>(nc) + (closeC ? 1 : 0);
    t.nG_ = static_cast<int>(ng) + (closeG ? 1 : 0);
    t.c_.assign(cAngles.begin(), cAngles.end());
    t.g_.assign(gammaAngles.begin(), gammaAngles.end());
    if (closeC) {
        t.c_.push_back(360);
    }
    if (closeG) {
        t.g_.push_back(180);
    }
    t.i_.resize(static_cast<std::size_t>(t.nC_) * static_cast<std::size_t>(t.nG_));
    for (std::size_t g = 0; g < static_cast<std::size_t>(t.nG_); ++g) {
        const std::size_t from = std::min(g, ng - 1); // the copied last row
        float* row = t.i_.data() + g * static_cast<std::size_t>(t.nC_);
        std::copy_n(intensities.begin() + static_cast<std::ptrdiff_t>(from * nc), nc, row);
        if (closeC) {
            row[nc] = row[0];
        }
    }
    out = std::move(t);
    return true;
}

void TablaPolar::takeDistribution(TablaPolar&& whole)
{
    nC_ = whole.nC_;
    nG_ = whole.nG_;
    c_ = std::move(whole.c_);
    g_ = std::move(whole.g_);
    i_ = std::move(whole.i_);
    full_ = true;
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

namespace {

// Gives `table` the whole distribution of the companion file of the .TAB at `path`
// (whose bytes are `tabBytes`) when there is one and it belongs to this .TAB; a
// companion that cannot be used leaves the .TAB's angles and a warning naming it.
void loadCompanion(TablaPolar& table, const std::string& path, std::string_view tabBytes)
{
    constexpr int kTextCompanionRefused = 6000;
    constexpr int kTextCompanionStale = 6001;
    // A tenth of a degree each way around the whole sphere takes 26 MB.
    constexpr std::uintmax_t kMaxCompanionBytes = 64 << 20;
    const std::string companion = companionPathOf(path);
    std::error_code ec;
    if (!std::filesystem::exists(companion, ec)) {
        return;
    }
    std::string bytes;
    std::string reason;
    TablaPolar whole;
    FullTableRefusal refusal = FullTableRefusal::Malformed;
    if (readInputFile(companion, kMaxCompanionBytes, bytes, reason) &&
        decodeFullTable(bytes, tabBytes, whole, reason, refusal)) {
        table.takeDistribution(std::move(whole));
        return;
    }
    table.setLoadWarning(refusal == FullTableRefusal::Stale
                             ? FormatText(kTextCompanionStale, {companion, path})
                             : FormatText(kTextCompanionRefused, {companion, reason, path}));
}

} // namespace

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
    auto table = std::make_unique<TablaPolar>();
    // Only the table's own bytes count, whatever follows them.
    if (!TablaPolar::decode(std::string_view(bytes).substr(0, kTablaFileSize), *table, reason)) {
        return fail(TableRefusal::Malformed, reason);
    }
    if (table->owner() != owner) {
        return fail(TableRefusal::ForeignOwner,
                    TextOf(kTextNotManufacturer) + " (\"" + PrintableExcerpt(table->owner()) + "\")");
    }
    loadCompanion(*table, path, bytes);
    table->setKey(key);
    return cache.insert(std::move(table));
}

void releaseTable(TablaCache& cache, std::string_view key)
{
    cache.release(key);
}

} // namespace norvak
