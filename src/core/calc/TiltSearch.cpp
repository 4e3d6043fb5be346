#include "core/calc/TiltSearch.h"

#include "core/app/Numbers.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace norvak {

namespace {

TiltFigure figureOf(const Statistics& s)
{
    return {s.avg, s.minOverAvg};
}

} // namespace

TiltEvaluation evaluateTilt(TiltJob& job, const std::string& tilt)
{
    TiltEvaluation e;
    if (job.slot < 0 || job.slot >= kMaxZones) {
        e.message = fmt::format("zone slot {} out of range", job.slot);
        return e;
    }
    job.records[static_cast<size_t>(job.slot)].tilt = tilt;
    const ArrangementResult built =
        ApplyArrangement(job.study, job.records, job.length, job.nx, job.settings);
    if (!built.ok) {
        e.message = built.message;
        return e;
    }
    TryParseNumber(tilt, e.tilt); // the build has read it already

    const CalcResult calc = calculate(job.study, job.kind, job.calc);
    e.ok = calc.ok && !calc.cancelled;
    e.cancelled = calc.cancelled;
    e.message = calc.message;
    const TZona& zone = job.study.zonas.zonas[static_cast<size_t>(job.slot)];
    e.zoneIlluminance = figureOf(zone.eh);
    e.zoneLuminance = figureOf(zone.lum);
    e.studyIlluminance = figureOf(job.study.zonas.eh);
    return e;
}

bool tiltObjectiveFromName(std::string_view name, TiltObjective& objective)
{
    static constexpr std::pair<std::string_view, TiltObjective> names[] = {
        {"eh-avg", TiltObjective::IlluminanceAverage},
        {"eh-u0", TiltObjective::IlluminanceUniformity},
        {"l-avg", TiltObjective::LuminanceAverage},
        {"l-u0", TiltObjective::LuminanceUniformity},
    };
    for (const auto& [text, value] : names) {
        if (name == text) {
            objective = value;
            return true;
        }
    }
    return false;
}

TiltSweepResult sweepTilt(TiltJob& job, const TiltSweepOptions& options)
{
    const bool illuminance = options.objective == TiltObjective::IlluminanceAverage ||
                             options.objective == TiltObjective::IlluminanceUniformity;
    const bool average = options.objective == TiltObjective::IlluminanceAverage ||
                         options.objective == TiltObjective::LuminanceAverage;
    const int total = std::max(options.maxTilt + 1, 0) + 1;
    TiltSweepResult result;
    int done = 0;

    const auto stopRequested = [&] {
        result.cancelled = options.cancel && options.cancel();
        return result.cancelled;
    };
    const auto evaluate = [&](int tilt) {
        TiltEvaluation e = evaluateTilt(job, std::to_string(tilt));
        ++done;
        if (options.progress) {
            options.progress(e, done, total);
        }
        result.cancelled = e.cancelled;
        result.message = e.message;
        return e;
    };

    for (int t = 0; t <= options.maxTilt; ++t) {
        if (stopRequested()) {
            return result;
        }
        const TiltEvaluation& e = result.evaluated.emplace_back(evaluate(t));
        if (!e.ok) {
            return result;
        }
        const TiltFigure& f = illuminance ? e.zoneIlluminance : e.zoneLuminance;
        const bool within = !(options.minUniformity && f.uniformity < *options.minUniformity) &&
                            !(options.minAverage && f.average < *options.minAverage) &&
                            !(options.maxAverage && f.average > *options.maxAverage);
        const float objective = average ? f.average : f.uniformity;
        if (within && objective > result.best) {
            result.best = objective;
            result.bestTilt = t;
        }
    }
    if (stopRequested()) {
        return result;
    }
    result.final = evaluate(result.bestTilt);
    result.ok = result.final.ok;
    return result;
}

} // namespace norvak
