// The road design optimiser: every arrangement of a grid of candidate values for the
// row of light points of one zone (luminaire x mounting height x spacing x arm x
// setback x tilt) is built as the road arrangement dialog builds it and calculated as
// the Calculate command does, and the arrangements are ranked: those that meet every
// requirement of the lighting classes assigned to the study's zones first, cheapest
// first (power per kilometre, or the EN 13201-5 indicators), then the larger spacing,
// then the lower height.
//
// Sound pruning only: when every light point belongs to the row under study, the
// average illuminance or luminance of a zone falls as 1 / spacing (the row repeats),
// so a spacing whose average misses a required minimum by a wide margin rules out the
// larger spacings of the same luminaire, height, arm, setback and tilt. Nothing else
// prunes: uniformities, TI and SR/EIR are not monotone in the spacing.
//
// Candidates are shared among worker threads by groups (all spacings of one luminaire,
// height, arm, setback and tilt, in ascending spacing); every candidate is calculated
// on one thread and ranked by a total order, so the result is the same whatever the
// thread count. Memory holds the best K and the counts, never every candidate.
//
// Lengths in metres, tilt in degrees, power in W, power per km in W/km.
#pragma once

#include "core/calc/Calculate.h"
#include "core/dialogs/ArrangementBuild.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace norvak {

class Catalogue;
struct CatalogueRow;

// The candidate values the optimiser varies.
enum class OptimiserField
{
    Luminaires,
    Height,
    Spacing,
    Arm,
    Setback,
    Tilt,
};

// The caption of a field, in the interface language.
std::string optimiserFieldCaption(OptimiserField field);

// Reads the values of one numeric field from its text: empty takes `current` (the
// study's own value); "V" one value; "MIN:MAX:STEP" MIN, MIN + STEP, ... up to MAX;
// "A;B;C" a list. Either decimal separator. Refused, with a message naming the field:
// a text that is not a number, a step of 0 or less, MIN above MAX, a height or
// spacing of 0 or less, a negative arm, a tilt outside 0..90, more than 1000 values.
bool parseOptimiserValues(std::string_view text, double current, OptimiserField field,
                          std::vector<double>& values, std::string& message);

// Reads a list of luminaire codes separated by "," or ";" (blanks ignored); refused
// when empty.
bool parseOptimiserLuminaires(std::string_view text, std::vector<std::string>& codes, std::string& message);

// The grid of candidate values.
struct OptimiserSpace
{
    std::vector<std::string> luminaires; // catalogue codes
    std::vector<double> heights;
    std::vector<double> spacings;
    std::vector<double> arms;
    std::vector<double> setbacks;
    std::vector<double> tilts;

    // The number of candidates (0 when a list is empty).
    long long count() const;
};

// What ranks the arrangements that meet their classes.
enum class OptimiserRank
{
    PowerPerKm,
    PowerDensity, // EN 13201-5 PDI
    AnnualEnergy, // EN 13201-5 AECI
};

// One requirement of a zone's class against the figure the calculation gave.
struct RequirementCheck
{
    int slot = -1;
    std::string figure; // "Lav", "U0", "Ul", "TI", "SR" or "EIR" (ME), "Eav", "Emin" (S), "U0" (CE)
    double value = 0;   // -1 when the calculation could not give it
    double limit = 0;
    bool maximum = false; // the limit is a maximum (TI)
    bool met = false;
    double margin = 0; // (value - limit) / limit for minimums, (limit - value) / limit for maximums
};

// The requirements of the classes assigned to the calculated zones of a calculated
// study, checked against its figures: those of the EN 13201-3 method when the study
// was calculated with it (with EIR in place of SR), the classic ones otherwise. A
// required value of 0 is no requirement.
std::vector<RequirementCheck> checkClassRequirements(const TEstudio& study);

struct OptimiserCandidate
{
    long long index = 0; // in the grid, luminaire slowest, spacing fastest
    std::string luminaire;
    double height = 0;
    double spacing = 0;
    double arm = 0;
    double setback = 0;
    double tilt = 0;
    bool meets = false;
    double powerPerKm = 0; // W/km of the whole installation
    double pdi = -1;       // W/(lx m2)
    double aeci = -1;      // kWh/(m2 year)
    std::vector<RequirementCheck> checks;
    int tightest = -1; // the check with the least margin, -1 when there is none
};

struct OptimiserJob
{
    const TEstudio* study = nullptr;
    int kind = 2; // study kind: 2 road, 3 ambient
    int slot = 3; // the zone whose row is designed
    const Catalogue* catalogue = nullptr;
    ArrangementSettings settings;
    std::string dataDir; // the program directory, for the calculation
    OptimiserSpace space;
    int top = 10;
    bool prune = true;
    OptimiserRank rank = OptimiserRank::PowerPerKm;
    int threads = 0; // 0: one per core
    const std::atomic<bool>* cancel = nullptr;
    // Called on the calling thread now and then: candidates done (evaluated or pruned)
    // of the total.
    std::function<void(long long done, long long total)> progress;
};

struct OptimiserResult
{
    bool ok = false;
    bool cancelled = false;
    std::string message; // why the search did not start, in the interface language
    long long total = 0;
    long long evaluated = 0;
    long long pruned = 0;
    long long meeting = 0;
    long long refused = 0; // candidates the build or the calculation refused
    std::string refusal;   // why the first of them was refused
    // The best `top` of the arrangements that meet every requirement, best first.
    std::vector<OptimiserCandidate> ranked;
    // The `top` calculated arrangements that came nearest to meeting them, nearest
    // first (the least negative margin on the tightest requirement).
    std::vector<OptimiserCandidate> nearest;
};

// Runs the search. Refused, with a message: a study that is not a road study, a slot
// not in use or without a row of light points, no class assigned to any calculated
// zone, an empty grid, a luminaire code the catalogue does not hold.
OptimiserResult optimiseRoad(const OptimiserJob& job);

// Builds `study` with the candidate written into its arrangement (the records the
// road arrangement dialog would show for it, with the candidate's luminaire from
// `row` and its values in zone `slot`), the study length and the grid count along the
// road recomputed as the dialog recomputes them.
ArrangementResult applyCandidate(TEstudio& study, int slot, const CatalogueRow& row,
                                 const OptimiserCandidate& candidate, const ArrangementSettings& settings);

// True when `a` ranks before `b`.
bool ranksBefore(const OptimiserCandidate& a, const OptimiserCandidate& b, OptimiserRank rank);

} // namespace norvak
