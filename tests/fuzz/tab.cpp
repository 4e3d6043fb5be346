// Photometric tables (".TAB") on any bytes, and the lookup on what they accept.
#include "core/photometry/Tabla.h"

#include "fuzz/FuzzFiles.h"

#include <cmath>
#include <cstring>

using namespace norvak;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TablaPolar table;
    std::string error;
    if (!TablaPolar::decode(std::string_view(reinterpret_cast<const char*>(data), size), table, error)) {
        return 0;
    }
    // An accepted table gives finite, non-negative intensities everywhere.
    for (float c = 0; c < 360; c += 37.5f) {
        for (float g = 0; g <= 180; g += 22.5f) {
            const float i = intensity(table, c, g);
            fuzz::require(std::isfinite(i) && i >= 0);
        }
    }
    return 0;
}
