#include "cli/norvak-calc/Optimise.h"

#include "cli/norvak-calc/CliText.h"
#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/app/Numbers.h"
#include "core/calc/RoadOptimiser.h"
#include "core/dialogs/OptimiserState.h"
#include "core/photometry/Catalogue.h"
#include "core/project/Inout.h"

#include <chrono>
#include <cstdio>
#include <fmt/format.h>

namespace norvak::cli {

namespace {

constexpr int kOk = 0;
constexpr int kFileError = 1;
constexpr int kUsage = 2;
constexpr int kRefused = 3;

constexpr int kTextCandidates = 6212;   // "Arrangements"
constexpr int kTextEvaluated = 6213;    // "calculated"
constexpr int kTextPruned = 6214;       // "ruled out by the average"
constexpr int kTextMeeting = 6215;      // "meet the classes"
constexpr int kTextRefusedCount = 6216; // "refused"
constexpr int kTextNoneMeets = 6217;    // "No arrangement meets the classes."

void error(const std::string& message)
{
    std::fprintf(stderr, "norvak-calc: %s\n", message.c_str());
}

std::string jsonCheck(const RequirementCheck& r)
{
    return fmt::format(
        R"({{"zone": {}, "figure": {}, "value": {}, "limit": {}, "maximum": {}, "met": {}, "margin": {}}})",
        r.slot, jsonString(r.figure), r.value == -1 ? "null" : fmt::format("{}", r.value), r.limit,
        r.maximum ? "true" : "false", r.met ? "true" : "false", r.margin);
}

std::string jsonCandidate(const OptimiserCandidate& c)
{
    std::string checks;
    for (const RequirementCheck& r : c.checks) {
        checks += (checks.empty() ? "" : ", ") + jsonCheck(r);
    }
    return fmt::format(
        R"({{"luminaire": {}, "height": {}, "spacing": {}, "arm": {}, "setback": {}, "tilt": {}, )"
        R"("meets": {}, "power_per_km": {}, "pdi": {}, "aeci": {}, "tightest": {}, "checks": [{}]}})",
        jsonString(c.luminaire), c.height, c.spacing, c.arm, c.setback, c.tilt, c.meets ? "true" : "false",
        c.powerPerKm, c.pdi == -1 ? "null" : fmt::format("{}", c.pdi),
        c.aeci == -1 ? "null" : fmt::format("{}", c.aeci),
        c.tightest >= 0 ? jsonCheck(c.checks[static_cast<size_t>(c.tightest)]) : "null", checks);
}

} // namespace

int runOptimise(TDatos& datos, std::vector<TEstudio>& studies, const std::string& file,
                const OptimiseOptions& options)
{
    const int language = InterfaceLanguage();
    if (options.study > static_cast<int>(studies.size())) {
        error(fmt::format("the file holds {} studies", studies.size()));
        return kUsage;
    }
    TEstudio& study = studies[static_cast<size_t>(options.study - 1)];
    const StudyArrangement base = arrangementFromStudy(study);
    const ZoneArrangement& record = base.records[static_cast<size_t>(options.zone)];
    // The zone's row gives the values of the ranges not given: without one there is
    // nothing to design.
    if (!record.inUse || record.code.starts_with("S")) {
        error(fmt::format("{} {}: {}", label(20), options.zone, TextOf(1017)));
        return kRefused;
    }
    const auto current = [](const std::string& text) {
        double v = 0;
        return TryParseDouble(text, v) ? v : 0.0;
    };

    OptimiserJob job;
    std::string message;
    const struct
    {
        const std::string& text;
        const std::string& current;
        OptimiserField field;
        std::vector<double>& values;
    } fields[] = {
        {options.height, record.height, OptimiserField::Height, job.space.heights},
        {options.spacing, record.spacing, OptimiserField::Spacing, job.space.spacings},
        {options.arm, record.arm, OptimiserField::Arm, job.space.arms},
        {options.setback, record.setback, OptimiserField::Setback, job.space.setbacks},
        {options.tilt, record.tilt, OptimiserField::Tilt, job.space.tilts},
    };
    if (!parseOptimiserLuminaires(options.luminaires, job.space.luminaires, message)) {
        error(message);
        return kUsage;
    }
    for (const auto& f : fields) {
        if (!parseOptimiserValues(f.text, current(f.current), f.field, f.values, message)) {
            error(message);
            return kUsage;
        }
    }

    Catalogue catalogue;
    CatalogueConfig config;
    config.directory = datos.luminairesDir;
    std::string openError;
    catalogue.open(config, openError);
    job.study = &study;
    job.kind = datos.project.studyKind;
    job.slot = options.zone;
    job.catalogue = &catalogue;
    job.settings = arrangementSettingsOf(datos);
    job.dataDir = datos.ProgramDir();
    job.top = options.top;
    job.prune = !options.exhaustive;
    job.rank = options.rank == "pdi"    ? OptimiserRank::PowerDensity
               : options.rank == "aeci" ? OptimiserRank::AnnualEnergy
                                        : OptimiserRank::PowerPerKm;
    job.threads = options.threads;

    const auto start = std::chrono::steady_clock::now();
    const OptimiserResult result = optimiseRoad(job);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result.ok) {
        error(result.message);
        return kRefused;
    }

    if (options.json) {
        const auto list = [](const std::vector<OptimiserCandidate>& candidates) {
            std::string out;
            for (const OptimiserCandidate& c : candidates) {
                out += (out.empty() ? "\n    " : ",\n    ") + jsonCandidate(c);
            }
            return out;
        };
        const std::string doc = fmt::format(
            R"({{"file": {}, "study": {}, "zone": {}, "rank": {}, "total": {}, "evaluated": {}, "pruned": {}, )"
            R"("meeting": {}, "refused": {}, "seconds": {}, "ranked": [{}], "nearest": [{}]}})"
            "\n",
            jsonString(file), options.study, options.zone, jsonString(options.rank), result.total,
            result.evaluated, result.pruned, result.meeting, result.refused, seconds, list(result.ranked),
            list(result.nearest));
        std::string writeError;
        if (*options.json == "-") {
            std::fputs(doc.c_str(), stdout);
        } else if (!writeFileAtomically(*options.json, doc, &writeError)) {
            error(writeError);
            return kFileError;
        }
    } else {
        const auto n = [language](double v, int d) { return FormatNumber(v, d, language); };
        const auto table = [&](const std::vector<OptimiserCandidate>& candidates) {
            std::vector<std::vector<std::string>> rows = {{""}};
            for (const std::string& h : optimiserHeadings()) {
                rows.front().push_back(h);
            }
            int k = 0;
            for (const OptimiserCandidate& c : candidates) {
                rows.push_back({fmt::format("{}", ++k)});
                for (std::string& cell : optimiserCells(c, language)) {
                    rows.back().push_back(std::move(cell));
                }
            }
            printGrid(rows, "");
        };
        if (!result.ranked.empty()) {
            table(result.ranked);
        } else {
            // Nothing meets: how near the best came.
            std::puts(TextOf(kTextNoneMeets).c_str());
            table(result.nearest);
        }
        std::puts(fmt::format("{}: {}, {} {}, {} {}, {} {}, {} {} ({} s, {}/s)", TextOf(kTextCandidates),
                              result.total, result.evaluated, TextOf(kTextEvaluated), result.pruned,
                              TextOf(kTextPruned), result.meeting, TextOf(kTextMeeting), result.refused,
                              TextOf(kTextRefusedCount), n(seconds, 2),
                              n(seconds > 0 ? static_cast<double>(result.evaluated) / seconds : 0, 0))
                      .c_str());
        if (result.refused > 0 && !result.refusal.empty()) {
            error(result.refusal);
        }
    }

    if (options.save) {
        if (result.ranked.empty() || !result.ranked.front().meets) {
            error(TextOf(kTextNoneMeets));
            return kRefused;
        }
        const OptimiserCandidate& best = result.ranked.front();
        const std::optional<CatalogueRow> row = catalogue.findByCode(best.luminaire);
        ArrangementResult applied;
        if (row) {
            applied = applyCandidate(study, options.zone, *row, best, job.settings);
        } else {
            applied.ok = false;
            applied.message = fmt::format("{}: \"{}\"", TextOf(1005), best.luminaire);
        }
        if (!applied.ok) {
            error(applied.message);
            return kRefused;
        }
        std::vector<const TEstudio*> all;
        for (const TEstudio& s : studies) {
            all.push_back(&s);
        }
        std::string saveError;
        if (!writeStudyFile(*options.save, datos.project, all, &saveError)) {
            error(saveError);
            return kFileError;
        }
    }
    return kOk;
}

} // namespace norvak::cli
