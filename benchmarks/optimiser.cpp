// The road design optimiser on one carriageway of 7 m (2 lanes, R3, class ME3b) lit
// from one side: 6 LED luminaires of the product catalogue x 5 heights x 21 spacings x
// 5 arms x 4 tilts = 12 600 arrangements, searched with pruning on every core, then
// exhaustively, checking that both give the same ranking at the top. Prints the
// candidates per second and the whole time of each search; the goal is under 10 s
// on two cores. Exits 1 when the two searches disagree.
//
// With Google Benchmark flags (for example --benchmark_filter=.) the registered
// benchmark runs instead: one search over a smaller grid.
#include "core/app/Company.h"
#include "core/app/Control.h"
#include "core/app/DatPry.h"
#include "core/calc/RoadOptimiser.h"
#include "core/dialogs/ArrangementBuild.h"
#include "core/photometry/Catalogue.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace norvak {
namespace {

const std::string kBin = std::string(NORVAK_BIN_DIR) + "/";

ArrangementSettings settings()
{
    ArrangementSettings s;
    s.pavementsDir = kBin + "TABLAS/";
    s.luminairesDir = kBin + "FOTOM/Matrices/";
    s.owner = kCompanyShortName;
    return s;
}

struct Bench
{
    Catalogue catalogue;
    TEstudio study;
};

bool makeStudy(Bench& b)
{
    std::string error;
    CatalogueConfig config;
    config.directory = settings().luminairesDir;
    if (!b.catalogue.open(config, error)) {
        std::fprintf(stderr, "bench_optimiser: no catalogue: %s\n", error.c_str());
        return false;
    }
    ArrangementRecords records;
    ZoneArrangement& r = records[3];
    r.inUse = true;
    r.name = "Calzada";
    r.surface = "R3";
    r.q0 = "0.07";
    r.width = "7";
    r.observerX = "60";
    r.observerY = "1.75";
    r.code = "UI";
    r.spacing = "30";
    r.initialDistance = "0";
    r.laneCount = "2";
    r.direction = "1";
    r.height = "8";
    r.arm = "0";
    r.tilt = "0";
    r.maintenance = "0.8";
    r.setback = "1";
    r.gridPointsY = "6";
    r.gridSpacingX = "1.5";
    r.gridSpacingY = "1.17";
    const auto row = b.catalogue.findByCode("VL-ST-60");
    if (!row) {
        std::fprintf(stderr, "bench_optimiser: VL-ST-60 not in the catalogue\n");
        return false;
    }
    setArrangementLuminaire(r, *row);
    const ArrangementResult built = ApplyArrangement(b.study, records, 30, 20, settings());
    if (!built.ok) {
        std::fprintf(stderr, "bench_optimiser: %s\n", built.message.c_str());
        return false;
    }
    ZoneRequirements& q = b.study.zonas.zonas[3].requirements;
    q.lightingClass = q.meClass = "ME3b";
    q.meLm = 1.0;
    q.meU0 = 0.4;
    q.meUl = 0.6;
    q.meTI = 15;
    q.meSR = 0.5;
    return true;
}

OptimiserJob job(const Bench& b, bool prune)
{
    OptimiserJob j;
    j.study = &b.study;
    j.kind = kStudyRoad;
    j.slot = 3;
    j.catalogue = &b.catalogue;
    j.settings = settings();
    j.dataDir = kBin;
    j.prune = prune;
    j.space.luminaires = {"VL-ST-40", "VL-ST-60", "VL-ST-90", "VL-WD-40", "VL-WD-60", "VL-WD-90"};
    j.space.heights = {6, 7, 8, 9, 10};
    for (int s = 20; s <= 40; ++s) {
        j.space.spacings.push_back(s);
    }
    j.space.arms = {0, 0.5, 1, 1.5, 2};
    j.space.setbacks = {1};
    j.space.tilts = {0, 5, 10, 15};
    return j;
}

std::string describe(const OptimiserCandidate& c)
{
    return fmt::format("{} h {} S {} arm {} tilt {}: {:.0f} W/km", c.luminaire, c.height, c.spacing, c.arm,
                       c.tilt, c.powerPerKm);
}

int compare()
{
    SetInterfaceLanguage(kEnglish);
    Bench b;
    if (!makeStudy(b)) {
        return 1;
    }
    struct Run
    {
        OptimiserResult result;
        double seconds = 0;
    };
    // Processor time of all threads, to tell the work from the waiting on a busy machine.
    const auto cpu = [] { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; };
    const auto run = [&](bool prune) {
        const OptimiserJob j = job(b, prune);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpu();
        Run r{optimiseRoad(j), 0};
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpuSeconds = cpu() - cpuStart;
        std::printf(
            "%-10s candidates %lld, calculated %lld, pruned %lld, meeting %lld, refused %lld: %.2f s, "
            "%.0f candidates/s (processor %.2f s, %.3f ms per calculated candidate)\n",
            prune ? "pruned" : "exhaustive", r.result.total, r.result.evaluated, r.result.pruned,
            r.result.meeting, r.result.refused, r.seconds, static_cast<double>(r.result.total) / r.seconds,
            cpuSeconds, 1000 * cpuSeconds / static_cast<double>(std::max(1LL, r.result.evaluated)));
        if (!r.result.refusal.empty()) {
            std::printf("  first refusal: %s\n", r.result.refusal.c_str());
        }
        return r;
    };
    const Run pruned = run(true);
    const Run exhaustive = run(false);
    if (!pruned.result.ok || !exhaustive.result.ok || exhaustive.result.ranked.empty()) {
        // (the bench's grid always holds arrangements that meet ME3b)
        std::printf("optimiser: a search failed: %s\n", pruned.result.message.c_str());
        return 1;
    }
    bool same = pruned.result.ranked.size() == exhaustive.result.ranked.size();
    for (size_t k = 0; same && k < pruned.result.ranked.size(); ++k) {
        same = pruned.result.ranked[k].index == exhaustive.result.ranked[k].index;
    }
    std::printf("best: %s (%s)\n", describe(exhaustive.result.ranked.front()).c_str(),
                exhaustive.result.ranked.front().meets ? "meets ME3b" : "misses ME3b");
    std::printf("optimiser time %.2f s (goal < 10 s), exhaustive %.2f s, same top %zu as exhaustive: %s\n",
                pruned.seconds, exhaustive.seconds, exhaustive.result.ranked.size(), same ? "yes" : "NO");
    return same ? 0 : 1;
}

void BM_OptimiserSmallGrid(benchmark::State& state)
{
    SetInterfaceLanguage(kEnglish);
    Bench b;
    if (!makeStudy(b)) {
        state.SkipWithError("no study");
        return;
    }
    OptimiserJob j = job(b, true);
    j.space.luminaires = {"VL-ST-60"};
    j.space.arms = {0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(optimiseRoad(j));
    }
}
BENCHMARK(BM_OptimiserSmallGrid)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norvak

int main(int argc, char** argv)
{
    if (argc > 1) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    return norvak::compare();
}
