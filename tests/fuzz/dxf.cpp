// Fuzz target: any bytes handed to the DXF reader must give a drawing or a message,
// never a crash, a hang or unbounded memory. Seeds: tests/data/dxf/*.dxf.
#include "core/app/TextEncoding.h"
#include "core/dxf/DxfReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Smaller bounds than the program's, so that each run stays fast; the checks
    // against them are the same code.
    norvak::DxfReadLimits limits;
    limits.maxPoints = 200'000;
    limits.maxTexts = 20'000;
    limits.maxVisits = 200'000;
    limits.maxTextBytes = 2u << 20;
    limits.maxEntities = 100'000;
    const norvak::DxfLoadResult r =
        norvak::ReadDxf(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.dxf", 0, limits);
    if (r.ok == (r.drawing == nullptr) || (!r.ok && r.message.empty())) {
        __builtin_trap();
    }
    if (r.ok) {
        // Every primitive's points lie inside the list.
        for (const norvak::DxfPrimitive& p : r.drawing->primitives) {
            if (p.first + p.count > r.drawing->points.size() || p.layer >= r.drawing->layers.size()) {
                __builtin_trap();
            }
        }
        // Texts are UTF-8 whatever the file's bytes.
        for (const norvak::DxfText& t : r.drawing->texts) {
            if (!norvak::isValidUtf8(t.text)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
