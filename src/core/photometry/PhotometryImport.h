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
    std::string maker;           // IES [MANUFAC], EULUMDAT company identification
    std::string catalogueNumber; // IES [LUMCAT], EULUMDAT luminaire number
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

// Turns the photometry of a luminaire whose maker uses another plane convention:
// mirrored about the C0-C180 plane first when `mirror` (C becomes 360 - C), then
// turned by `turn` degrees (C becomes C + turn; 0, 90, 180 or 270). The intensities
// stay on the file's C angles (interpolated where the turned planes fall between
// them); the body and luminous sides follow.
void turnPhotometry(ImportedPhotometry& photometry, int turn, bool mirror);

// Where a luminaire sends its main light, seen as a road lantern whose support stands
// at the road's edge: C90 towards the road, C0-C180 along it.
enum class MainLight
{
    Down,       // the greatest intensity within 25° of the nadir: no side to judge
    RoadSide,   // towards the road (the plane of the peak nearer C90 than C0-C180)
    BehindPole, // towards the houses (nearer C270)
    AlongRoad,  // nearer the C0-C180 plane than C90-C270
};
MainLight mainLightOf(const LightDistribution& distribution);

// The light the luminaire alone gives on the ground around its support, as a plan:
// `cells` x `cells` squares over x (along the road) and y (across; towards C90
// positive) in [-extent, extent] metres for a mounting height `height`, each
// I·cos³γ/h² (cd/klm per m², any scale) divided by the greatest one; row-major from
// the lowest y, each row from the lowest x.
std::vector<double> groundFootprint(const LightDistribution& distribution, double height, double extent,
                                    int cells);

// The lines of a text file (UTF-8 or Windows-1252), without line ends.
bool readTextLines(const std::string& path, std::vector<std::string>& lines, std::string& error);

} // namespace norvak
