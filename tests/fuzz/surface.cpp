// Road-surface tables on any text, and the lookup on what they accept.
#include "core/photometry/Pavimento.h"

#include "fuzz/FuzzFiles.h"

#include <cmath>

using namespace norvak;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TPav table;
    std::string error;
    if (!parseSurface(std::string_view(reinterpret_cast<const char*>(data), size), table, error)) {
        return 0;
    }
    for (float beta = 0; beta <= 360; beta += 45) {
        for (float t : {0.0f, 0.5f, 2.0f, 12.0f}) {
            fuzz::require(std::isfinite(reducedLuminanceCoefficient(table, beta, t)));
        }
    }
    return 0;
}
