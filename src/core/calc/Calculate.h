// The calculation run: grids, horizontal and vertical illuminance and road luminance
// at every node of every calculated zone, the zone, lane and study statistics, then by
// study kind the lane luminance, threshold increment, surround ratio and glare mark,
// and the energy rating. Every result is written into the study.
//
// The nodes are shared among worker threads; each node sums its light points in list
// order and every statistic is reduced in a fixed order, so the results are the same,
// bit for bit, whatever the number of threads.
#pragma once

#include "core/calc/CalcKernel.h"
#include "core/model/Estudio.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace norvak {

// The stage a run is in, for the progress display.
enum class CalcStep
{
    Grids,              // illuminance and luminance at the nodes of one zone
    ThresholdIncrement, // TI of the zones with lanes (with several workers the lane
                        // luminance and SR are computed meanwhile, without steps of
                        // their own)
    LaneLuminance,      // luminance along the lanes' centre lines
    SurroundRatio,      // SR of the carriageways
    GlareMark,          // G of the zones
    EnergyRating,       // the energy-efficiency rating
};

struct CalcProgress
{
    double fraction = 0; // 0..1 of the whole run
    CalcStep step = CalcStep::Grids;
    int zone = -1; // the zone being processed, -1 for study-wide stages
};

struct CalcOptions
{
    // Called on the calling thread as the run advances (may be empty).
    std::function<void(const CalcProgress&)> progress;
    // Set from any thread to stop the run as soon as possible (may be null).
    const std::atomic<bool>* cancel = nullptr;
    // Worker threads; 0 means one per core, and one alone for stages too small to gain
    // from more.
    int threads = 0;
    // The program directory, where "EFICIENCIA.INI" is read afresh by every run.
    std::string dataDir;
};

struct CalcResult
{
    bool ok = false;
    bool cancelled = false; // the run stopped early: results are partial, not current
    std::string message;    // why the run did not start or was refused, in the interface language
    // What the user should know about a run that succeeded (zones without results).
    std::vector<std::string> warnings;
};

// Whether the study can be calculated: every light point holds a photometric table and
// every zone that needs a road surface (calculated zones; in road and ambient studies
// also zones with lanes) holds one with a positive Q0. False with a message to show.
bool checkCalculable(const TEstudio& study, int kind, std::string* message);

// Runs the whole calculation on `study` for the study kind (1 area, 2 road, 3 ambient).
// Refuses to start, with a message, when checkCalculable fails; a cancelled run says so.
// A run whose figures overflow (not finite) is refused with a message naming the first
// one; a zone or lane that no calculation point falls in gets "not computed" (-1)
// statistics and a warning.
// The study's results are valid after a run that ended well, not valid after one that
// began and did not.
CalcResult calculate(TEstudio& study, int kind, const CalcOptions& options = {});

// The first stage of calculate() alone: builds the grid of every calculated zone and
// fills the horizontal, vertical (area studies) and luminance values of its nodes; no
// statistics, road figures or rating. Refuses and reports cancellation as calculate().
CalcResult calculateNodes(TEstudio& study, int kind, const CalcOptions& options = {});

// The contributions of one light point to one point of `zone` (which must hold a road
// surface): horizontal illuminance, vertical illuminance on the plane whose normal is
// `normal` (none when null) and luminance seen from `observer`. A point that
// coincides with the luminaire centre gets nothing; one at or above the luminaire's
// height gets no horizontal illuminance and no luminance. A point without a table
// gives nothing.
NodeLight pointIlluminance(const TPunto& point, const TVector& position, const TVector* normal,
                           const TZona& zone, const TVector& observer);

} // namespace norvak
