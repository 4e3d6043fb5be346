// The rich-text reader on any bytes: it stays within its limits, its text is valid
// UTF-8, and what its runs carry (text and font family) grows no faster than the input.
#include "core/app/RtfReader.h"
#include "core/app/TextEncoding.h"

#include "fuzz/FuzzFiles.h"

using namespace norvak;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RtfLimits limits;
    const RtfDocument doc = readRtf(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    fuzz::require(doc.isRtf || doc.paragraphs.empty());
    fuzz::require(doc.paragraphs.size() <= limits.maxParagraphs);
    size_t runs = 0;
    size_t text = 0;
    for (const RtfParagraph& p : doc.paragraphs) {
        for (const RtfRun& run : p.runs) {
            ++runs;
            text += run.text.size();
            fuzz::require(run.format.family.size() <= limits.maxFamilyBytes);
            fuzz::require(isValidUtf8(run.text) && isValidUtf8(run.format.family));
        }
    }
    fuzz::require(runs <= limits.maxRuns);
    fuzz::require(text <= limits.maxTextBytes);
    return 0;
}
