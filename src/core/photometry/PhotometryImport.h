// Reading the photometric files manufacturers publish: EULUMDAT (".ldt", every
// symmetry indicator 0 to 4) and IES LM-63 (".ies", 1995, 2002 and 2019 editions;
// photometric type C only). The result is the full distribution in cd/klm of lamp
// flux together with the figures the catalogue needs from the file.
#pragma once

#include "core/photometry/LightDistribution.h"

#include <array>
#include <string>
#include <vector>

namespace norvak {

struct ImportedPhotometry
{
    std::string luminaireName;
    LightDistribution distribution; // whole circle, γ 0..180, cd/klm
    int lampCount = 1;
    double lampFlux = 0; // lm, all lamps together
    double wattage = 0;  // W, the luminaire with its gear; 0 when the file has none
    std::string lampType;
    double statedLor = -1; // light output ratio stated by the file (%), -1 when none
    // Luminaire body: x along C0-C180, y along C90-C270, z height (mm).
    double lengthMm = 0, widthMm = 0, heightMm = 0;
    // Luminous area seen from below (x by y, mm; width 0 = round, length the
    // diameter) and the heights of its sides facing C0, C90, C180 and C270 (mm).
    double luminousLengthMm = 0, luminousWidthMm = 0;
    std::array<double, 4> luminousHeightMm{};
};

// Reads either kind, chosen by the extension (".ldt" or ".ies", any case). False
// with "file:line: reason" (or "file: reason") in `error` when the file cannot be
// read, is malformed or is of a kind the program does not take.
bool readPhotometryFile(const std::string& path, ImportedPhotometry& result, std::string& error);

// The lines of a text file (UTF-8 or Windows-1252), without line ends.
bool readTextLines(const std::string& path, std::vector<std::string>& lines, std::string& error);

} // namespace norvak
