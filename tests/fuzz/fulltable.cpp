// Companion files of photometric tables (the whole distribution) on any bytes; what is
// accepted interpolates to finite, non-negative intensities.
#include "core/photometry/FullTable.h"

#include "fuzz/FuzzFiles.h"

#include <cmath>

using namespace norvak;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The seeds belong to a .TAB of 12 564 zero bytes.
    static const std::string tab(kTablaFileSize, '\0');
    TablaPolar table;
    std::string error;
    FullTableRefusal refusal = FullTableRefusal::None;
    if (!decodeFullTable(std::string_view(reinterpret_cast<const char*>(data), size), tab, table, error,
                         refusal)) {
        fuzz::require(refusal != FullTableRefusal::None && !error.empty());
        return 0;
    }
    for (float c = 0; c < 360; c += 17.5f) {
        for (float g = 0; g <= 180; g += 7.5f) {
            const float i = intensity(table, c, g);
            fuzz::require(std::isfinite(i) && i >= 0);
        }
    }
    return 0;
}
