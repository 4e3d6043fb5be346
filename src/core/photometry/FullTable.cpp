#include "core/photometry/FullTable.h"

#include <fmt/format.h>

#include <bit>
#include <filesystem>
#include <vector>

namespace norvak {

namespace {

constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 4 + 8 + 8;

void putU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

void putU64(std::string& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

void putF32(std::string& out, double v)
{
    putU32(out, std::bit_cast<std::uint32_t>(static_cast<float>(v)));
}

std::uint64_t getU(std::string_view b, std::size_t at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

float getF32(std::string_view b, std::size_t at)
{
    return std::bit_cast<float>(static_cast<std::uint32_t>(getU(b, at, 4)));
}

} // namespace

std::string companionPathOf(const std::string& tabPath)
{
    std::filesystem::path p(tabPath);
    p.replace_extension(".FTB");
    return p.string();
}

std::uint64_t fnv1a64(std::string_view bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::string fullTableBytes(const LightDistribution& d, std::string_view tabBytes)
{
    const std::size_t nc = d.c.size();
    const std::size_t ng = d.g.size();
    std::string out(kFullTableMagic);
    out.reserve(kHeaderSize + 4 * (nc + ng + nc * ng) + 8);
    putU32(out, kFullTableVersion);
    putU32(out, static_cast<std::uint32_t>(nc));
    putU32(out, static_cast<std::uint32_t>(ng));
    putU64(out, tabBytes.size());
    putU64(out, fnv1a64(tabBytes));
    for (double c : d.c) {
        putF32(out, c);
    }
    for (double g : d.g) {
        putF32(out, g);
    }
    for (std::size_t ig = 0; ig < ng; ++ig) {
        for (std::size_t ic = 0; ic < nc; ++ic) {
            putF32(out, d.at(ic, ig));
        }
    }
    putU64(out, fnv1a64(out));
    return out;
}

bool decodeFullTable(std::string_view bytes, std::string_view tabBytes, TablaPolar& out, std::string& error,
                     FullTableRefusal& refusal)
{
    refusal = FullTableRefusal::Malformed;
    if (bytes.size() < kHeaderSize + 8 || bytes.substr(0, kFullTableMagic.size()) != kFullTableMagic) {
        error = fmt::format("it holds {} bytes and is not a full photometric table", bytes.size());
        return false;
    }
    const std::uint64_t version = getU(bytes, 8, 4);
    if (version != kFullTableVersion) {
        error = fmt::format("its version {} is not {}", version, kFullTableVersion);
        return false;
    }
    const std::uint64_t nc = getU(bytes, 12, 4);
    const std::uint64_t ng = getU(bytes, 16, 4);
    if (nc < 1 || nc > kTablaMaxFullAngles || ng < 1 || ng > kTablaMaxFullAngles) {
        error = fmt::format("it gives {} C angles and {} gamma angles; each must be 1 to {}", nc, ng,
                            kTablaMaxFullAngles);
        return false;
    }
    const std::uint64_t expected = kHeaderSize + 4 * (nc + ng + nc * ng) + 8;
    if (bytes.size() != expected) {
        error = fmt::format("it holds {} bytes, not the {} of {} x {} angles", bytes.size(), expected, nc, ng);
        return false;
    }
    if (getU(bytes, bytes.size() - 8, 8) != fnv1a64(bytes.substr(0, bytes.size() - 8))) {
        error = "its check sum does not match its contents";
        return false;
    }
    std::vector<float> c(nc);
    std::vector<float> g(ng);
    std::vector<float> values(nc * ng);
    std::size_t at = kHeaderSize;
    for (auto* v : {&c, &g, &values}) {
        for (float& x : *v) {
            x = getF32(bytes, at);
            at += 4;
        }
    }
    if (!TablaPolar::fromData(c, g, values, out, error, kTablaMaxFullAngles)) {
        return false;
    }
    if (getU(bytes, 20, 8) != tabBytes.size() || getU(bytes, 28, 8) != fnv1a64(tabBytes)) {
        refusal = FullTableRefusal::Stale;
        error = "it belongs to another version of the table";
        return false;
    }
    refusal = FullTableRefusal::None;
    return true;
}

} // namespace norvak
