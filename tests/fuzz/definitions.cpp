// Catalogue definition files on any bytes, with the photometric files of the tests
// beside them.
#include "core/photometry/CatalogueImport.h"

#include "fuzz/FuzzFiles.h"

#include <filesystem>

using namespace norvak;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (const char* name : {"fx-down.ldt", "fx-area.ies"}) {
        std::filesystem::copy_file(std::string(NORVAK_SOURCE_DIR "/tests/data/photometry/catalogue/") + name,
                                   fuzz::scratchDir() / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CatalogueImportPlan plan;
    std::string error;
    planCatalogueImport({fuzz::writeInput("defs.ini", data, size)}, plan, error);
    return 0;
}
