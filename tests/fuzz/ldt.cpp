// EULUMDAT files on any bytes.
#include "fuzz/PhotometryTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return norvak::fuzz::photometryTarget("fuzz.ldt", data, size);
}
