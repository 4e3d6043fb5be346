// Circuit files ("*.lin") on any bytes; an accepted circuit writes and reads back.
#include "core/lines/LinFile.h"

#include "fuzz/FuzzFiles.h"

using namespace norvak;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Linaux circuit;
    if (!LinFile::parse(circuit, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.lin")) {
        return 0;
    }
    const std::string path = (fuzz::scratchDir() / "again.lin").string();
    fuzz::require(LinFile::write(circuit, path));
    Linaux again;
    fuzz::require(LinFile::read(again, path));
    fuzz::require(again.NT() == circuit.NT());
    return 0;
}
