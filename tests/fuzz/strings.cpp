// The string-table parser on any bytes, read from a block of exactly their size.
#include "core/app/StringTable.h"

#include "fuzz/FuzzFiles.h"

using namespace norvak;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const StringTable table = parseStringTable(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& [id, text] : table) {
        fuzz::require(id >= 0 && id < 10000);
    }
    return 0;
}
