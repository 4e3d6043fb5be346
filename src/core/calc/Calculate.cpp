#include "core/calc/Calculate.h"

#include "core/app/Control.h"
#include "core/app/DatPry.h"
#include "core/calc/CalcContext.h"
#include "core/calc/En13201Calc.h"
#include "core/calc/En13201Field.h"
#include "core/calc/EnergyIndicators.h"
#include "core/calc/EnergyRating.h"
#include "core/calc/ParallelFor.h"
#include "core/calc/RoadFigures.h"
#include "core/calc/RoadLuminance.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

namespace norvak {

namespace {

// Text ids of the refusal messages.
constexpr int kTextPhotometricTable = 717; // "Matriz fotométrica:"
constexpr int kTextSurfaceType = 409;      // "Tipo de Pavimento:"
constexpr int kTextNotAvailable = 1016;    // "No disponible"
constexpr int kTextNoNodeInZone = 5018;
constexpr int kTextNoNodeInLane = 5019;
constexpr int kTextOverflow = 5023;

// Share of the progress bar taken by the grids; the later stages share the rest.
constexpr double kGridShare = 0.9;

// Running maximum, minimum, sum and count of one quantity over a set of nodes.
struct Accumulator
{
    float max = -kBoundsStart;
    float min = kBoundsStart;
    double sum = 0;
    long long count = 0;

    void add(float v)
    {
        max = std::max(max, v);
        min = std::min(min, v);
        sum += v;
        ++count;
    }
};

Statistics statisticsOf(float max, float min, double sum, long long count)
{
    Statistics s;
    s.max = max;
    s.min = min;
    const double avg = count != 0 ? sum / static_cast<double>(count) : 0;
    s.avg = static_cast<float>(avg);
    s.minOverAvg = avg > 0 ? static_cast<float>(min / avg) : 0;
    s.minOverMax = max > 0 ? min / max : 0;
    return s;
}

// A block over no node at all holds "not computed" (-1) in every field, not the
// running bounds it started from.
Statistics statisticsOf(const Accumulator& a)
{
    if (a.count == 0) {
        return {-1, -1, -1, -1, -1};
    }
    return statisticsOf(a.max, a.min, a.sum, a.count);
}

// What every node of a zone shares in this run.
struct ZoneSetup
{
    TVector observer;         // luminance observer
    bool fixedNormal = false; // vertical planes facing along x or y ...
    TVector normal;           // ... this way; otherwise facing the vertical observer
};

struct GridRow
{
    int zone;
    int row;
};

// Per-worker arrays of one grid row.
struct RowScratch
{
    std::vector<float> x;
    std::vector<float> observerAzimuth;
    std::vector<float> nx;
    std::vector<float> ny;
};

// Illuminance and luminance of every node of one grid row, luminaire by luminaire in
// list order; in area studies also the vertical illuminance and the inside cache.
// The nodes of a row share y and z (the grid layout).
void computeRow(TZona& zone, int row, const ZoneSetup& setup, const ZoneSurface& surface,
                const std::vector<PreparedLuminaire>& lights, bool area, RowScratch& s)
{
    CalcGrid& g = zone.grid;
    const int cols = g.nodes.cols();
    const TVector* nodes = g.nodes[row];
    for (int j = 0; j < cols; ++j) {
        const auto k = static_cast<size_t>(j);
        s.x[k] = nodes[j].x;
        s.observerAzimuth[k] = azimuth(nodes[j] - setup.observer);
        if (area) {
            const TVector n = setup.fixedNormal ? setup.normal : normalized(nodes[j] - zone.verticalObserver);
            s.nx[k] = n.x;
            s.ny[k] = n.y;
        }
    }
    PointRow points;
    points.x = s.x.data();
    points.y = nodes[0].y;
    points.z = nodes[0].z;
    points.count = cols;
    points.observerAzimuth = s.observerAzimuth.data();
    if (area) {
        points.nx = s.nx.data();
        points.ny = s.ny.data();
    }
    for (const PreparedLuminaire& l : lights) {
        accumulateRow(l, surface, points, g.eh[row], g.ev[row], g.lum[row]);
    }
    if (area && row >= 1 && row <= g.ny) {
        for (int j = 1; j <= g.nx; ++j) {
            nodeInside(zone, row, j);
        }
    }
}

std::string zoneLabel(const TZona& zone, int index)
{
    return zone.name.empty() ? std::to_string(index + 1) : zone.name;
}

// Zone, lane and study statistics over the interior nodes of the calculated zones, in
// zone order (in area studies only the nodes inside the zone count). A zone or lane
// that no node falls in gets "not computed" figures and a warning.
void computeStatistics(TZonas& zones, bool area, std::vector<std::string>& warnings)
{
    Accumulator studyEh;
    Accumulator studyEv;
    for (int index = 0; index < kMaxZones; ++index) {
        TZona& zone = zones.zonas[static_cast<size_t>(index)];
        if (!zone.hasOutline() || !zone.calculate) {
            continue;
        }
        CalcGrid& g = zone.grid;
        Accumulator eh;
        Accumulator ev;
        Accumulator lum;
        for (int r = 1; r <= g.ny; ++r) {
            for (int j = 1; j <= g.nx; ++j) {
                if (!area || nodeInside(zone, r, j)) {
                    eh.add(g.eh[r][j]);
                    ev.add(g.ev[r][j]);
                    lum.add(g.lum[r][j]);
                }
            }
        }
        zone.eh = statisticsOf(eh);
        zone.ev = statisticsOf(ev);
        zone.lum = statisticsOf(lum);
        if (eh.count == 0) {
            warnings.push_back(FormatText(kTextNoNodeInZone, {zoneLabel(zone, index)}));
        }
        studyEh.sum += eh.sum;
        studyEh.count += eh.count;
        studyEh.max = std::max(studyEh.max, eh.max);
        studyEh.min = std::min(studyEh.min, eh.min);
        studyEv.sum += ev.sum;
        studyEv.count += ev.count;
        studyEv.max = std::max(studyEv.max, ev.max);
        studyEv.min = std::min(studyEv.min, ev.min);

        for (int k = 0; k < std::clamp(zone.laneCount, 0, kMaxLanes); ++k) {
            TCarril& lane = zone.lanes[static_cast<size_t>(k)];
            Accumulator laneEh;
            for (int r = 1; r <= g.ny; ++r) {
                for (int j = 1; j <= g.nx; ++j) {
                    if (contains(lane, g.nodes[r][j])) {
                        laneEh.add(g.eh[r][j]);
                    }
                }
            }
            lane.eh = statisticsOf(laneEh);
            if (laneEh.count == 0) {
                warnings.push_back(
                    FormatText(kTextNoNodeInLane, {zoneLabel(zone, index), std::to_string(k + 1)}));
            }
        }
    }
    zones.eh = statisticsOf(studyEh);
    zones.ev = statisticsOf(studyEv);
}

// The grid of a calculated zone: the counts the user asked for, or under the EN 13201-3
// method in an area study the counts that method gives the zone.
void buildZoneGrid(TZona& zone, bool enArea)
{
    if (!enArea) {
        buildGrid(zone);
        return;
    }
    computeFrame(zone);
    int nx = 0;
    int ny = 0;
    enAreaGridCounts(zone, nx, ny);
    buildGrid(zone, nx, ny);
}

// Builds the grid of every calculated zone and fills its node values, the rows of all
// zones shared among the workers. `onRow` runs on the calling thread after each row it
// computed, with the row's zone and the fraction of rows done. Returns the number of
// workers the size of the work called for.
int computeNodes(TEstudio& study, int kind, const CalcContext& context,
                 const std::function<void(int zone, double fraction)>& onRow)
{
    TZonas& zones = study.zonas;
    const bool area = kind == kStudyArea;
    zones.malla.clear();
    // The work list: every row of every calculated zone.
    std::array<ZoneSetup, kMaxZones> setups;
    std::vector<GridRow> rows;
    int maxCols = 0;
    for (int z = 0; z < kMaxZones; ++z) {
        TZona& zone = zones.zonas[static_cast<size_t>(z)];
        if (!zone.hasOutline() || !zone.calculate) {
            continue;
        }
        buildZoneGrid(zone, area && study.method == CalcMethod::En13201);
        maskCoveredNodes(zones, z);
        ZoneSetup& s = setups[static_cast<size_t>(z)];
        s.observer = luminanceObserver(zone, kind);
        s.fixedNormal = zone.verticalAlongX || zone.verticalAlongY;
        s.normal = zone.verticalAlongX ? TVector(1, 0, 0) : TVector(0, 1, 0);
        for (int r = 0; r < zone.grid.nodes.rows(); ++r) {
            rows.push_back({z, r});
        }
        maxCols = std::max(maxCols, zone.grid.nodes.cols());
    }

    double evaluations = 0;
    for (const GridRow& r : rows) {
        evaluations += zones.zonas[static_cast<size_t>(r.zone)].grid.nodes.cols();
    }
    const int workers = context.threadsFor(evaluations * static_cast<double>(study.puntos.points.size()));
    const auto width = static_cast<size_t>(maxCols);
    std::vector<RowScratch> scratch(static_cast<size_t>(workers),
                                    RowScratch{std::vector<float>(width), std::vector<float>(width),
                                               std::vector<float>(width), std::vector<float>(width)});
    const auto& lights = context.lights().luminaires();
    const int total = static_cast<int>(rows.size());
    parallelFor(
        total, workers,
        [&](int i, int worker) {
            const GridRow& task = rows[static_cast<size_t>(i)];
            computeRow(zones.zonas[static_cast<size_t>(task.zone)], task.row,
                       setups[static_cast<size_t>(task.zone)], context.surface(task.zone), lights, area,
                       scratch[static_cast<size_t>(worker)]);
        },
        context.cancelFlag(),
        [&](int i, int finished) {
            onRow(rows[static_cast<size_t>(i)].zone, static_cast<double>(finished) / total);
        });
    return workers;
}

// The first figure of the run that is not a finite number, as "zone: figure", or empty.
// Damaged photometric data or absurd fluxes overflow to infinity, which no figure may
// show as if it had simply not been computed.
std::string firstOverflow(const TZonas& zones)
{
    const auto bad = [](const Statistics& s) {
        return !std::isfinite(s.max) || !std::isfinite(s.avg) || !std::isfinite(s.min) ||
               !std::isfinite(s.minOverAvg) || !std::isfinite(s.minOverMax);
    };
    if (bad(zones.eh) || bad(zones.ev)) {
        return "E";
    }
    for (int index = 0; index < kMaxZones; ++index) {
        const TZona& z = zones.zonas[static_cast<size_t>(index)];
        const std::string label = zoneLabel(z, index);
        if (bad(z.eh) || bad(z.ev)) {
            return label + ": E";
        }
        if (bad(z.lum)) {
            return label + ": L";
        }
        for (const TCarril& lane : z.lanes) {
            if (bad(lane.eh) || bad(lane.lum) || !std::isfinite(lane.longitudinalUniformity)) {
                return label + ": Ul";
            }
        }
        if (!std::isfinite(z.ti) || !std::isfinite(z.maxVeilingLuminance)) {
            return label + ": TI";
        }
        if (!std::isfinite(z.sr)) {
            return label + ": SR";
        }
        if (!std::isfinite(z.g)) {
            return label + ": G";
        }
    }
    const TParamEficiencia& e = zones.eficiencia;
    if (!std::isfinite(e.efficiency) || !std::isfinite(e.index)) {
        return "IE";
    }
    return {};
}

// After the road figures: those of the EN 13201-3 method when the study asks for it,
// then the EN 13201-5 energy indicators, which every road study gets.
void standardFigures(TEstudio& study, const CalcContext& context)
{
    if (study.method == CalcMethod::En13201) {
        calculateEn13201(study, context);
    }
    study.indicators = energyIndicators(study);
}

} // namespace

bool checkCalculable(const TEstudio& study, int kind, std::string* message)
{
    for (const TPunto& p : study.puntos.points) {
        if (p.tabla == nullptr) {
            if (message != nullptr) {
                *message = fmt::format("{} {}", TextOf(kTextPhotometricTable), TextOf(kTextNotAvailable));
                if (!p.code.empty()) {
                    *message += fmt::format(" ({})", p.code);
                }
            }
            return false;
        }
    }
    for (int i = 0; i < kMaxZones; ++i) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(i)];
        const bool needsSurface = z.hasOutline() && (z.calculate || (kind != kStudyArea && z.laneCount > 0));
        if (needsSurface && (z.pav == nullptr || !(z.pav->q0 > 0))) {
            if (message != nullptr) {
                *message = fmt::format("{}: {} {}", zoneLabel(z, i), TextOf(kTextSurfaceType),
                                       TextOf(kTextNotAvailable));
            }
            return false;
        }
    }
    return true;
}

CalcResult calculateNodes(TEstudio& study, int kind, const CalcOptions& options)
{
    CalcResult result;
    if (!checkCalculable(study, kind, &result.message)) {
        return result;
    }
    const CalcContext context(study, options.threads, options.cancel);
    computeNodes(study, kind, context, [&](int zone, double fraction) {
        if (options.progress) {
            options.progress({fraction, CalcStep::Grids, zone});
        }
    });
    result.cancelled = context.cancelled();
    result.ok = !result.cancelled;
    return result;
}

CalcResult calculate(TEstudio& study, int kind, const CalcOptions& options)
{
    CalcResult result;
    if (!checkCalculable(study, kind, &result.message)) {
        return result;
    }
    // The zones' results are rewritten from here on: current again only at the end.
    study.invalidateResults();
    const bool area = kind == kStudyArea;
    auto report = [&](double fraction, CalcStep step, int zone) {
        if (options.progress) {
            options.progress({fraction, step, zone});
        }
    };

    TZonas& zones = study.zonas;
    updateBounds(zones);
    study.en13201 = {};
    study.indicators = {};
    const CalcContext context(study, options.threads, options.cancel);
    auto cancelled = [&] {
        result.cancelled = context.cancelled();
        return result.cancelled;
    };

    const int workers = computeNodes(study, kind, context, [&](int zone, double fraction) {
        report(kGridShare * fraction, CalcStep::Grids, zone);
    });
    if (cancelled()) {
        return result;
    }
    computeStatistics(zones, area, result.warnings);

    const std::string iniPath =
        options.dataDir.empty() ? std::string("EFICIENCIA.INI") : options.dataDir + "/EFICIENCIA.INI";
    if (area) {
        report(kGridShare, CalcStep::EnergyRating, -1);
        zones.eficiencia = rateArea(study, iniPath);
    } else {
        const double stage = (1 - kGridShare) / 3;
        // The lane luminance and the surround ratio write other fields than the
        // threshold increment and read nothing it writes: with more than one worker
        // they run beside it on a thread of their own.
        report(kGridShare, CalcStep::ThresholdIncrement, -1);
        auto lanesAndSurround = [&](bool reporting) {
            if (reporting) {
                report(kGridShare + stage, CalcStep::LaneLuminance, -1);
            }
            laneLuminance(study, context);
            if (reporting) {
                report(kGridShare + 1.5 * stage, CalcStep::SurroundRatio, -1);
            }
            surroundRatio(study, context);
        };
        std::thread beside;
        if (workers > 1) {
            try {
                beside = std::thread(lanesAndSurround, false);
            } catch (const std::system_error&) {
                // no thread to be had: run them after the threshold increment
            }
        }
        thresholdIncrement(study, context);
        if (beside.joinable()) {
            beside.join();
        } else {
            lanesAndSurround(true);
        }
        if (cancelled()) {
            return result;
        }
        report(kGridShare + 2 * stage, CalcStep::GlareMark, -1);
        glareMark(study);
        report(kGridShare + 2.5 * stage, CalcStep::EnergyRating, -1);
        zones.eficiencia = rateRoad(study, iniPath);
        standardFigures(study, context);
    }
    report(1, CalcStep::EnergyRating, -1);
    if (const std::string what = firstOverflow(zones); !what.empty()) {
        result.message = FormatText(kTextOverflow, {what});
        return result;
    }
    result.ok = true;
    study.markResultsValid();
    return result;
}

NodeLight pointIlluminance(const TPunto& point, const TVector& position, const TVector* normal,
                           const TZona& zone, const TVector& observer)
{
    if (point.tabla == nullptr) {
        return {};
    }
    const FastTable table(*point.tabla);
    const std::unique_ptr<FastSurface> surface =
        zone.pav != nullptr ? std::make_unique<FastSurface>(*zone.pav) : nullptr;
    ZoneSurface zs;
    zs.surface = surface.get();
    zs.scale = zone.pav != nullptr && zone.pav->q0 > 0 ? zone.q0 / zone.pav->q0 : 0;
    PointFrame f;
    f.p = position;
    f.observerAzimuth = azimuth(position - observer);
    if (normal != nullptr) {
        const TVector n = normalized(*normal);
        f.nx = n.x;
        f.ny = n.y;
    }
    return pointContribution(prepareLuminaire(point, table), zs, f, normal != nullptr);
}

} // namespace norvak
