#include "core/calc/RoadOptimiser.h"

#include "core/app/Control.h"
#include "core/app/DatPry.h"
#include "core/app/Numbers.h"
#include "core/app/Strings.h"
#include "core/calc/ParallelFor.h"
#include "core/photometry/Catalogue.h"
#include "core/requirements/EnClasses.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>

namespace norvak {

namespace {

// Text ids.
constexpr int kTextLuminaires = 6200;    // "Candidate luminaires"
constexpr int kTextNotNumber = 6201;     // "is not a number, a range MIN:MAX:STEP or a list A;B;C"
constexpr int kTextStep = 6202;          // "the step must be greater than 0"
constexpr int kTextMinAboveMax = 6203;   // "the minimum is greater than the maximum"
constexpr int kTextPositive = 6204;      // "must be greater than 0"
constexpr int kTextNotNegative = 6205;   // "cannot be negative"
constexpr int kTextTiltRange = 6206;     // "must lie between 0 and 90°"
constexpr int kTextTooManyValues = 6207; // "too many values (at most 1000)"
constexpr int kTextNoLuminaire = 6208;   // "choose at least one luminaire"
constexpr int kTextTooMany = 6209;       // "Too many arrangements to try: {}; at most {}."
constexpr int kTextNoClass = 6210;       // "No calculated zone has a lighting class: assign one first."
constexpr int kTextRoadOnly = 6211;      // "The optimiser works on road studies."
constexpr int kTextNoRow = 1017;         // the zone has no row of light points
constexpr int kTextCodeNotFound = 1005;

constexpr int kMaxValues = 1000;
constexpr long long kMaxCandidates = 2000000;
// A spacing is pruned when the average of the best smaller spacing, scaled by the
// spacings, still misses the requirement after this margin: the grid average of a
// periodic row follows 1 / spacing only up to the sampling of its grid and the
// observer's geometry, a few percent at most.
constexpr double kPruneMargin = 0.25;

std::string refusal(OptimiserField field, int problem)
{
    return fmt::format("{}: {}", optimiserFieldCaption(field), TextOf(problem));
}

std::string number(double v)
{
    return fmt::format("{}", v);
}

} // namespace

std::string optimiserFieldCaption(OptimiserField field)
{
    switch (field) {
    case OptimiserField::Luminaires:
        return TextOf(kTextLuminaires);
    case OptimiserField::Height:
        return CaptionOf(203);
    case OptimiserField::Spacing:
        return CaptionOf(426);
    case OptimiserField::Arm:
        return CaptionOf(417);
    case OptimiserField::Setback:
        return CaptionOf(420);
    case OptimiserField::Tilt:
        return CaptionOf(418);
    }
    return {};
}

bool parseOptimiserValues(std::string_view text, double current, OptimiserField field,
                          std::vector<double>& values, std::string& message)
{
    std::vector<double> out;
    const std::string_view t = TrimBlanks(text);
    const auto fail = [&](int problem) {
        message = refusal(field, problem);
        return false;
    };
    if (t.empty()) {
        out.push_back(current);
    } else if (t.find(':') != std::string_view::npos) {
        std::vector<double> parts;
        size_t start = 0;
        while (start <= t.size()) {
            const size_t end = std::min(t.find(':', start), t.size());
            double v = 0;
            if (!TryParseDouble(t.substr(start, end - start), v) || !std::isfinite(v)) {
                return fail(kTextNotNumber);
            }
            parts.push_back(v);
            start = end + 1;
        }
        if (parts.size() != 3) {
            return fail(kTextNotNumber);
        }
        const double lo = parts[0];
        const double hi = parts[1];
        const double step = parts[2];
        if (!(step > 0)) {
            return fail(kTextStep);
        }
        if (lo > hi) {
            return fail(kTextMinAboveMax);
        }
        // The values are counted before any is made: MIN + k STEP for k = 0, 1, ...
        // while within a hair of MAX (rounding of the quotient), so at most 1000 values
        // whatever the numbers (a step below the precision of MIN gives MIN again, a
        // quotient beyond the numbers is refused). MIN + k STEP keeps rounding from
        // building up.
        const double steps = (hi - lo) / step;
        const double last = std::floor(steps * (1 + 1e-12) + 1e-9);
        if (!(last < kMaxValues)) {
            return fail(kTextTooManyValues);
        }
        const int count = static_cast<int>(last) + 1;
        for (int k = 0; k < count; ++k) {
            out.push_back(lo + k * step);
        }
    } else {
        size_t start = 0;
        while (start <= t.size()) {
            const size_t end = std::min(t.find(';', start), t.size());
            const std::string_view part = TrimBlanks(t.substr(start, end - start));
            start = end + 1;
            if (part.empty()) {
                continue;
            }
            double v = 0;
            if (!TryParseDouble(part, v) || !std::isfinite(v)) {
                return fail(kTextNotNumber);
            }
            out.push_back(v);
        }
        if (out.empty()) {
            return fail(kTextNotNumber);
        }
        if (out.size() > kMaxValues) {
            return fail(kTextTooManyValues);
        }
    }
    for (double v : out) {
        if ((field == OptimiserField::Height || field == OptimiserField::Spacing) && !(v > 0)) {
            return fail(kTextPositive);
        }
        if (field == OptimiserField::Arm && v < 0) {
            return fail(kTextNotNegative);
        }
        if (field == OptimiserField::Tilt && !(v >= 0 && v <= 90)) {
            return fail(kTextTiltRange);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    values = std::move(out);
    return true;
}

bool parseOptimiserLuminaires(std::string_view text, std::vector<std::string>& codes, std::string& message)
{
    std::vector<std::string> out;
    std::set<std::string_view> seen; // views into `text`, which outlives the loop
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of(",;", start), text.size());
        const std::string_view part = TrimBlanks(text.substr(start, end - start));
        start = end + 1;
        if (!part.empty() && seen.insert(part).second) {
            out.emplace_back(part);
        }
    }
    if (out.empty()) {
        message = refusal(OptimiserField::Luminaires, kTextNoLuminaire);
        return false;
    }
    codes = std::move(out);
    return true;
}

long long OptimiserSpace::count() const
{
    long long n = 1;
    for (size_t size :
         {luminaires.size(), heights.size(), spacings.size(), arms.size(), setbacks.size(), tilts.size()}) {
        n = std::min(n * static_cast<long long>(size), std::numeric_limits<long long>::max() / 1001);
    }
    return n;
}

std::vector<RequirementCheck> checkClassRequirements(const TEstudio& study)
{
    std::vector<RequirementCheck> out;
    const bool en = study.en13201.computed;
    const auto add = [&](int slot, const char* figure, double value, double limit, bool maximum) {
        if (!(limit > 0)) {
            return;
        }
        RequirementCheck c;
        c.slot = slot;
        c.figure = figure;
        c.value = value;
        c.limit = limit;
        c.maximum = maximum;
        const bool known = value != -1;
        c.margin = known ? (maximum ? limit - value : value - limit) / limit : -1;
        c.met = known && (maximum ? value <= limit : value >= limit);
        out.push_back(c);
    };
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        if (!z.hasOutline() || !z.calculate) {
            continue;
        }
        // Under the EN method the zone's EN 13201-2 class, in the classic class's places.
        const ZoneRequirements q = JudgedRequirements(z.requirements, JudgedMethod(study));
        const En13201ZoneFigures& f = study.en13201.zones[static_cast<size_t>(slot)];
        const Statistics& eh = en ? f.eh : z.eh;
        if (!q.meClass.empty()) {
            double ul = -1;
            for (int k = 0; k < std::clamp(z.laneCount, 0, kMaxLanes); ++k) {
                const double v = z.lanes[static_cast<size_t>(k)].longitudinalUniformity;
                ul = k == 0 ? v : std::min(ul, v);
            }
            add(slot, "Lav", en ? f.lav : z.lum.avg, q.meLm, false);
            add(slot, "U0", en ? f.uo : z.lum.minOverAvg, q.meU0, false);
            add(slot, "Ul", en ? f.ul : ul, q.meUl, false);
            add(slot, "TI", en ? f.ti : z.ti, q.meTI, true);
            add(slot, en ? "EIR" : "SR", en ? f.eir : z.sr, q.meSR, false);
        }
        if (!q.sClass.empty()) {
            add(slot, "Eav", eh.avg, q.sEmed, false);
            add(slot, "Emin", eh.min, q.sEmin, false);
        }
        if (!q.ceClass.empty()) {
            add(slot, "Eav", eh.avg, q.ceEm, false);
            add(slot, "U0", eh.minOverAvg, q.ceU0, false);
        }
    }
    return out;
}

bool ranksBefore(const OptimiserCandidate& a, const OptimiserCandidate& b, OptimiserRank rank)
{
    if (a.meets != b.meets) {
        return a.meets;
    }
    const auto key = [rank](const OptimiserCandidate& c) {
        const double v = rank == OptimiserRank::PowerDensity   ? c.pdi
                         : rank == OptimiserRank::AnnualEnergy ? c.aeci
                                                               : c.powerPerKm;
        return v < 0 ? std::numeric_limits<double>::infinity() : v;
    };
    if (!a.meets) {
        // Misses: the nearest first.
        const auto margin = [](const OptimiserCandidate& c) {
            return c.tightest >= 0 ? c.checks[static_cast<size_t>(c.tightest)].margin
                                   : -std::numeric_limits<double>::infinity();
        };
        if (margin(a) != margin(b)) {
            return margin(a) > margin(b);
        }
    }
    if (key(a) != key(b)) {
        return key(a) < key(b);
    }
    if (a.spacing != b.spacing) {
        return a.spacing > b.spacing;
    }
    if (a.height != b.height) {
        return a.height < b.height;
    }
    return a.index < b.index;
}

namespace {

// The records and the two common values the build takes for one candidate.
struct CandidateBuild
{
    ArrangementRecords records;
    float length = 0;
    int nx = 1;
};

bool candidateBuild(const StudyArrangement& base, int slot, const CatalogueRow& row,
                    const OptimiserCandidate& c, CandidateBuild& out, ArrangementResult& failure)
{
    out.records = base.records;
    ZoneArrangement& r = out.records[static_cast<size_t>(slot)];
    setArrangementLuminaire(r, row);
    r.height = number(c.height);
    r.spacing = number(c.spacing);
    r.arm = number(c.arm);
    r.setback = number(c.setback);
    r.tilt = number(c.tilt);
    failure = arrangementLength(out.records, out.length);
    if (!failure.ok) {
        return false;
    }
    // The grid count along the road as the dialog derives it from the zone's X
    // interdistance; the study's own count when there is none.
    double dx = 0;
    if (TryParseDouble(r.gridSpacingX, dx) && dx > 0) {
        out.nx = static_cast<int>(
            std::clamp(std::trunc(out.length / dx), 1.0, static_cast<double>(kMaxGridCells)));
    } else {
        float n = 0;
        out.nx = TryParseNumber(base.nx, n) ? std::clamp(static_cast<int>(n), 1, kMaxGridCells) : 20;
    }
    return true;
}

// A calculated candidate's figures.
void readFigures(const TEstudio& s, OptimiserCandidate& c)
{
    const EnergyIndicators& e = s.indicators;
    c.powerPerKm = e.length > 0 ? static_cast<double>(e.power) / e.length * 1000 : 0;
    c.pdi = e.pdi;
    c.aeci = e.aeci;
    c.checks = checkClassRequirements(s);
    c.meets = !c.checks.empty();
    c.tightest = -1;
    for (size_t k = 0; k < c.checks.size(); ++k) {
        const RequirementCheck& r = c.checks[k];
        c.meets = c.meets && r.met;
        if (c.tightest < 0 || r.margin < c.checks[static_cast<size_t>(c.tightest)].margin) {
            c.tightest = static_cast<int>(k);
        }
    }
}

// One worker's own study, counts and best candidates.
struct Worker
{
    std::unique_ptr<TEstudio> study;
    std::vector<OptimiserCandidate> best;    // meeting every requirement
    std::vector<OptimiserCandidate> nearest; // the others
    long long evaluated = 0;
    long long pruned = 0;
    long long meeting = 0;
    long long refused = 0;
    std::string refusal;
    std::string heldTable; // the key of the table held between builds
};

void keepBest(std::vector<OptimiserCandidate>& best, OptimiserCandidate&& c, int top, OptimiserRank rank)
{
    best.push_back(std::move(c));
    if (best.size() > static_cast<size_t>(2 * top)) {
        std::sort(best.begin(), best.end(), [rank](const OptimiserCandidate& a, const OptimiserCandidate& b) {
            return ranksBefore(a, b, rank);
        });
        best.resize(static_cast<size_t>(top));
    }
}

} // namespace

ArrangementResult applyCandidate(TEstudio& study, int slot, const CatalogueRow& row,
                                 const OptimiserCandidate& candidate, const ArrangementSettings& settings)
{
    const StudyArrangement base = arrangementFromStudy(study);
    CandidateBuild b;
    ArrangementResult failure;
    if (!candidateBuild(base, slot, row, candidate, b, failure)) {
        return failure;
    }
    return ApplyArrangement(study, b.records, b.length, b.nx, settings);
}

OptimiserResult optimiseRoad(const OptimiserJob& job)
{
    OptimiserResult result;
    if (job.study == nullptr || job.kind == kStudyArea) {
        result.message = TextOf(kTextRoadOnly);
        return result;
    }
    const TEstudio& study = *job.study;
    const StudyArrangement base = arrangementFromStudy(study);
    const int slot = job.slot;
    if (slot < 0 || slot >= kMaxZones || !base.records[static_cast<size_t>(slot)].inUse ||
        base.records[static_cast<size_t>(slot)].code.starts_with("S")) {
        result.message = fmt::format("{} {}: {}", CaptionOf(20), slot + 1, TextOf(kTextNoRow));
        return result;
    }
    bool anyClass = false;
    for (const TZona& z : study.zonas.zonas) {
        const ZoneRequirements q = JudgedRequirements(z.requirements, JudgedMethod(study));
        anyClass = anyClass || (z.hasOutline() && z.calculate &&
                                (!q.meClass.empty() || !q.sClass.empty() || !q.ceClass.empty()));
    }
    if (!anyClass) {
        result.message = TextOf(kTextNoClass);
        return result;
    }
    if (job.space.luminaires.empty()) {
        result.message = refusal(OptimiserField::Luminaires, kTextNoLuminaire);
        return result;
    }
    std::vector<CatalogueRow> rows;
    for (const std::string& code : job.space.luminaires) {
        std::optional<CatalogueRow> row;
        if (job.catalogue != nullptr) {
            row = job.catalogue->findByCode(code);
        }
        if (!row) {
            result.message = fmt::format("{}: \"{}\"", TextOf(kTextCodeNotFound), code);
            return result;
        }
        rows.push_back(*row);
    }
    const OptimiserSpace& space = job.space;
    result.total = space.count();
    if (result.total == 0) {
        result.message = refusal(OptimiserField::Spacing, kTextNotNumber);
        return result;
    }
    if (result.total > kMaxCandidates) {
        result.message = fmt::format(fmt::runtime(TextOf(kTextTooMany)), result.total, kMaxCandidates);
        return result;
    }
    // Pruning holds only while the row under study is the only light in the study.
    bool prunable = job.prune;
    for (int s = 0; s < kMaxZones; ++s) {
        const ZoneArrangement& r = base.records[static_cast<size_t>(s)];
        prunable = prunable && (s == slot || !r.inUse || r.code.starts_with("S"));
    }

    // Groups: every combination but the spacing, luminaire slowest.
    const long long perLuminaire = static_cast<long long>(space.heights.size() * space.arms.size() *
                                                          space.setbacks.size() * space.tilts.size());
    const long long groups = perLuminaire * static_cast<long long>(space.luminaires.size());
    const int workers = workerCount(job.threads);
    std::vector<Worker> state(static_cast<size_t>(workers));
    std::atomic<long long> done{0};
    const auto nSpacings = static_cast<long long>(space.spacings.size());

    parallelFor(
        static_cast<int>(groups), workers,
        [&](int g, int w) {
            Worker& me = state[static_cast<size_t>(w)];
            if (!me.study) {
                me.study = std::make_unique<TEstudio>(study.clone());
            }
            long long rest = g;
            const auto pick = [&rest](const std::vector<double>& v) {
                const auto n = static_cast<long long>(v.size());
                const double value = v[static_cast<size_t>(rest % n)];
                rest /= n;
                return value;
            };
            OptimiserCandidate c;
            c.tilt = pick(space.tilts);
            c.setback = pick(space.setbacks);
            c.arm = pick(space.arms);
            c.height = pick(space.heights);
            const auto lum = static_cast<size_t>(rest);
            c.luminaire = space.luminaires[lum];
            const CatalogueRow& row = rows[lum];

            // Keep the group's table loaded between the builds of its candidates.
            const std::string tablePath = job.settings.luminairesDir + row.matriz;
            if (me.heldTable != tablePath) {
                if (!me.heldTable.empty()) {
                    releaseTable(me.study->puntos.tablas, fileNameOf(me.heldTable));
                }
                me.heldTable.clear();
                if (acquireTable(me.study->puntos.tablas, tablePath, job.settings.owner) != nullptr) {
                    me.heldTable = tablePath;
                }
            }

            // The required averages met so far in the group: value x spacing at its best.
            struct AverageBound
            {
                int slot;
                std::string figure;
                double limit;
                double product;
            };
            std::vector<AverageBound> averages;
            for (long long k = 0; k < nSpacings; ++k) {
                c.spacing = space.spacings[static_cast<size_t>(k)];
                c.index = static_cast<long long>(g) * nSpacings + k;
                const bool out =
                    prunable && std::any_of(averages.begin(), averages.end(), [&](const AverageBound& a) {
                        return a.product / c.spacing * (1 + kPruneMargin) < a.limit;
                    });
                if (out) {
                    // The averages only fall further at the larger spacings.
                    me.pruned += nSpacings - k;
                    done.fetch_add(nSpacings - k, std::memory_order_relaxed);
                    break;
                }
                CandidateBuild b;
                ArrangementResult failure;
                bool built = candidateBuild(base, slot, row, c, b, failure);
                if (built) {
                    failure = ApplyArrangement(*me.study, b.records, b.length, b.nx, job.settings);
                    built = failure.ok;
                }
                CalcResult calc;
                if (built) {
                    CalcOptions o;
                    o.threads = 1;
                    o.dataDir = job.dataDir;
                    o.cancel = job.cancel;
                    calc = calculate(*me.study, job.kind, o);
                }
                if (calc.cancelled) {
                    return;
                }
                done.fetch_add(1, std::memory_order_relaxed);
                if (!built || !calc.ok) {
                    ++me.refused;
                    if (me.refusal.empty()) {
                        me.refusal = built ? calc.message : failure.message;
                    }
                    continue;
                }
                ++me.evaluated;
                readFigures(*me.study, c);
                me.meeting += c.meets ? 1 : 0;
                for (const RequirementCheck& r : c.checks) {
                    if ((r.figure != "Lav" && r.figure != "Eav") || r.maximum || r.value < 0) {
                        continue;
                    }
                    const auto same =
                        std::find_if(averages.begin(), averages.end(), [&](const AverageBound& a) {
                            return a.slot == r.slot && a.figure == r.figure && a.limit == r.limit;
                        });
                    const double product = r.value * c.spacing;
                    if (same == averages.end()) {
                        averages.push_back({r.slot, r.figure, r.limit, product});
                    } else {
                        same->product = std::max(same->product, product);
                    }
                }
                keepBest(c.meets ? me.best : me.nearest, OptimiserCandidate(c), job.top, job.rank);
            }
        },
        job.cancel,
        [&](int, int) {
            if (job.progress) {
                job.progress(done.load(std::memory_order_relaxed), result.total);
            }
        });

    result.cancelled = job.cancel != nullptr && job.cancel->load();
    const auto merged = [&](std::vector<OptimiserCandidate> Worker::*list) {
        std::vector<OptimiserCandidate> all;
        for (Worker& w : state) {
            for (OptimiserCandidate& c : w.*list) {
                all.push_back(std::move(c));
            }
        }
        std::sort(all.begin(), all.end(), [&](const OptimiserCandidate& a, const OptimiserCandidate& b) {
            return ranksBefore(a, b, job.rank);
        });
        all.resize(std::min(all.size(), static_cast<size_t>(std::max(job.top, 0))));
        return all;
    };
    for (const Worker& w : state) {
        result.evaluated += w.evaluated;
        result.pruned += w.pruned;
        result.meeting += w.meeting;
        result.refused += w.refused;
    }
    result.ranked = merged(&Worker::best);
    result.nearest = merged(&Worker::nearest);
    result.ok = !result.cancelled;
    for (const Worker& w : state) {
        if (result.refusal.empty()) {
            result.refusal = w.refusal;
        }
    }
    return result;
}

} // namespace norvak
