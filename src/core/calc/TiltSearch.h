// The tilt search of a regular road arrangement: for each candidate tilt of one zone's
// row of light points the arrangement is rebuilt and the whole calculation run, and the
// tilt that gives the best average or uniformity of the zone's illuminance or luminance
// is kept, optionally under bounds on the other figure. Tilts are whole degrees from 0.
#pragma once

#include "core/calc/Calculate.h"
#include "core/dialogs/ArrangementBuild.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvak {

// What one search works on: the study, the arrangement records it is rebuilt from (the
// tilt under study goes into the record of `slot`), the study length and grid count
// along the road the build takes, and how to calculate.
struct TiltJob
{
    TEstudio& study;
    ArrangementRecords records;
    int slot = kCarriagewayLower; // 0..9
    float length = 0;
    int nx = 20;
    ArrangementSettings settings;
    int kind = 2; // study kind: 2 road, 3 ambient
    CalcOptions calc;
};

// Average and minimum / average of one quantity.
struct TiltFigure
{
    float average = 0;
    float uniformity = 0;
};

// The outcome of one evaluated tilt.
struct TiltEvaluation
{
    bool ok = false;
    bool cancelled = false; // the calculation was stopped: the figures are partial
    std::string message;    // why the build or the calculation refused
    float tilt = 0;
    TiltFigure zoneIlluminance;  // Eh of the job's zone, lux
    TiltFigure zoneLuminance;    // L of the job's zone, cd/m2
    TiltFigure studyIlluminance; // Eh over all calculated zones, lux
};

// Writes `tilt` (a text, as typed) into the job's record, rebuilds the study from the
// records and calculates it.
TiltEvaluation evaluateTilt(TiltJob& job, const std::string& tilt);

enum class TiltObjective
{
    IlluminanceAverage,    // "eh-avg"
    IlluminanceUniformity, // "eh-u0"
    LuminanceAverage,      // "l-avg"
    LuminanceUniformity,   // "l-u0"
};

// The objective of one of the names above; false for any other text.
bool tiltObjectiveFromName(std::string_view name, TiltObjective& objective);

struct TiltSweepOptions
{
    TiltObjective objective = TiltObjective::IlluminanceAverage;
    int maxTilt = 90; // the sweep evaluates 0..maxTilt
    // Bounds on the figures of the objective's quantity (illuminance or luminance); a
    // tilt outside a bound is not chosen. The search dialog offers the uniformity bound
    // with the average objectives and the average bounds with the uniformity ones.
    std::optional<float> minUniformity;
    std::optional<float> minAverage;
    std::optional<float> maxAverage;
    // Called after every evaluation, the final one included: `done` of `total`.
    std::function<void(const TiltEvaluation& last, int done, int total)> progress;
    // Asked before every evaluation; true stops the sweep.
    std::function<bool()> cancel;
};

struct TiltSweepResult
{
    bool ok = false;
    bool cancelled = false;
    std::string message; // of the evaluation that failed
    int bestTilt = 0;
    float best = 0;                        // the objective at the best tilt; 0 when no tilt qualified
    std::vector<TiltEvaluation> evaluated; // one per swept tilt, in order
    TiltEvaluation final;                  // the re-evaluation on the best tilt
};

// Evaluates every tilt 0..maxTilt and keeps the one whose objective is strictly the
// greatest among those within the bounds (so ties keep the lowest tilt, and a tilt
// whose objective is 0 is never chosen: with none qualifying the best is tilt 0). Then
// evaluates the best tilt once more, so that the study and the job's records end on it.
// A failed or cancelled evaluation stops the sweep; the study keeps the last evaluated
// tilt.
TiltSweepResult sweepTilt(TiltJob& job, const TiltSweepOptions& options);

} // namespace norvak
