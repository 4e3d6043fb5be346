// The study-file reader on any bytes: every block, as a file is opened.
#include "core/app/Control.h"
#include "core/app/DatPry.h"
#include "core/app/TextEncoding.h"
#include "core/model/Estudio.h"
#include "core/photometry/Catalogue.h"
#include "core/project/Inout.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace norvak;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const StudyFileContext context = [] {
        StudyFileContext c;
        c.pavementsDir = NORVAK_SOURCE_DIR "/data/TABLAS/";
        c.luminairesDir = "/nonexistent/";
        c.owner = "NORVAK";
        return c;
    }();
    const Catalogue catalogue; // not open: points with a code stop the read, as they must
    StudyTextReader file(decodeFileText(std::string_view(reinterpret_cast<const char*>(data), size)),
                         "fuzz.psb");
    TDatPry project;
    StudyReadResult result;
    const StudySink sink = [](TEstudio&& study) { (void)study; };
    ReadStudy(file, context, catalogue, project, sink, result);
    std::string line;
    while (result.ok && file.ReadTextLine(line) && line.starts_with(kStudySeparator)) {
        ReadStudy(file, context, catalogue, project, sink, result);
    }
    return 0;
}
