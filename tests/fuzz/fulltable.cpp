// Companion files of photometric tables (the whole distribution) on any bytes; what is
// accepted interpolates to finite, non-negative intensities. Each input is also decoded
// with its check sum made right, so that mutations reach the checks behind it.
#include "core/photometry/FullTable.h"

#include "fuzz/FuzzFiles.h"

#include <cmath>

using namespace norvak;

namespace {

void decode(std::string_view bytes)
{
    // The seeds belong to a .TAB of 12 564 zero bytes.
    static const std::string tab(kTablaFileSize, '\0');
    TablaPolar table;
    std::string error;
    FullTableRefusal refusal = FullTableRefusal::None;
    if (!decodeFullTable(bytes, tab, table, error, refusal)) {
        fuzz::require(refusal != FullTableRefusal::None && !error.empty());
        return;
    }
    fuzz::require(table.nC() >= 2 && table.nG() >= 2);
    for (float c = 0; c < 360; c += 17.5f) {
        for (float g = 0; g <= 180; g += 7.5f) {
            const float i = intensity(table, c, g);
            fuzz::require(std::isfinite(i) && i >= 0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    decode(bytes);
    if (size >= 8) {
        std::string sealed(bytes);
        const std::uint64_t h = fnv1a64(bytes.substr(0, size - 8));
        for (int i = 0; i < 8; ++i) {
            sealed[size - 8 + static_cast<size_t>(i)] = static_cast<char>((h >> (8 * i)) & 0xFF);
        }
        decode(sealed);
    }
    return 0;
}
