// The calculation engine against the plain reference calculation on three studies:
//   heavy-area  an area study of 10 calculated zones of 240 x 240 cells, 100 light
//               points on 10 different photometric tables;
//   heavy-full  the same with 10 whole distributions of 361 x 181 angles in place of
//               the tables (as catalogue luminaires with companion files have);
//   road        a dual carriageway of 5 zones (Nx 30, two lanes per carriageway) with
//               bilateral rows extended beyond the study as the road arrangement
//               build extends them.
// Without arguments the engine's node values (on every core) and the reference's (one
// thread) are timed in turn, interleaved, with the engine's whole run beside them, and
// the medians, their ratio, the evaluation rates and the peak memory of the heavy
// studies are printed, the line "speedup heavy-area X road Y heavy-full Z" last. With
// Google Benchmark flags (for example --benchmark_filter=.) the registered benchmarks
// run instead.
#include "core/app/DatPry.h"
#include "core/calc/Calculate.h"

#include "core/calc/CalcStudies.h"
#include "support/ReferenceCalc.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace norvak {
namespace {

// A realistic angle grid: C every 10 degrees, gamma every 2.5 degrees to the horizon
// and every 5 above it to 175 (54 angles; the table completes 180).
std::vector<float> roadGammas()
{
    std::vector<float> g = test::angles(2.5f, 90);
    for (float a = 95; a <= 175; a += 5) {
        g.push_back(a);
    }
    return g;
}

TEstudio heavyAreaStudy(bool whole)
{
    TEstudio study;
    const std::vector<std::vector<float>> cGrids = {
        test::angles(10, 350),
        test::angles(15, 345),
        test::angles(7.5f, 352.5f),
        {0, 5, 10, 20, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 200, 220, 240, 270, 300, 330, 350}};
    const std::vector<std::vector<float>> gGrids = {
        roadGammas(), test::angles(5, 180), test::angles(2.5f, 130), {0,  1,  2,   4,   8,   15, 25, 35,
                                                                      45, 55, 62,  68,  72,  76, 80, 84,
                                                                      88, 90, 100, 120, 150, 180}};
    for (int t = 0; t < 10; ++t) {
        const float peak = 20 + 4.0f * static_cast<float>(t);
        const float spread = 0.3f + 0.05f * static_cast<float>(t);
        const auto value = [=](float c, float g) {
            const float side = 1 + spread * std::sin(c * 0.0174533f);
            return g >= 90 ? 2.0f : 500 * side * std::exp(-std::pow((g - peak) / 30, 2)) + 20;
        };
        if (whole) {
            test::addTable(study, fmt::format("T{}", t), test::angles(1, 360), test::angles(1, 180), value,
                           kTablaMaxFullAngles);
        } else {
            test::addTable(study, fmt::format("T{}", t), cGrids[static_cast<size_t>(t % 4)],
                           gGrids[static_cast<size_t>((t / 2) % 4)], value);
        }
    }
    const char* surfaces[4] = {"R1", "R2", "R3", "R4"};
    for (int z = 0; z < kMaxZones; ++z) {
        const float x0 = 60.0f * static_cast<float>(z % 5);
        const float y0 = 60.0f * static_cast<float>(z / 5);
        TZona& zone = test::addZone(study, z, TVector(x0, y0, 0), TVector(x0 + 55, y0 + 50, 0), 240, 240,
                                    surfaces[z % 4]);
        zone.observer = TVector(x0 - 10, y0 + 25, 1.5f);
        zone.verticalObserver = TVector(x0 + 27, y0 - 5, 1.5f);
        zone.verticalAlongX = z % 3 == 1;
    }
    for (int k = 0; k < 100; ++k) {
        const float x = 3 + 2.9f * static_cast<float>(k);
        const float y = (k % 2 ? 112.0f : -2.0f) + static_cast<float>(k % 7);
        test::PointSpec s{TVector(x, y, 8 + static_cast<float>(k % 5)), k % 2 ? 270.0f : 90.0f,
                          5 + static_cast<float>(k % 4) * 10,           1.5f,
                          10 + static_cast<float>(k % 3) * 5,           0.85f};
        test::addPoint(study, fmt::format("T{}", k % 10), s).power = 120;
    }
    return study;
}

TEstudio heavyAreaStudy()
{
    return heavyAreaStudy(false);
}

TEstudio heavyFullStudy()
{
    return heavyAreaStudy(true);
}

TEstudio roadStudy()
{
    TEstudio study;
    test::addTable(study, "ROAD", test::angles(10, 350), roadGammas(), test::roadDistribution);
    const float length = 30; // = the spacing of the rows
    const float spacing = 30;
    const float widths[5] = {3, 7, 2, 7, 3}; // slot 0 (top) .. slot 4
    const int ny[5] = {3, 6, 2, 6, 3};
    float y0 = 0;
    for (int z = 4; z >= 0; --z) {
        const float w = widths[z];
        TZona& zone = test::addZone(study, z, TVector(0, y0, 0), TVector(length, y0 + w, 0), 30, ny[z]);
        zone.observer = TVector(60, y0 + w / 4, 1.5f);
        const bool carriageway = z == 1 || z == 3;
        zone.requirements.speedClass = std::string("A2");
        zone.arrangement = std::string(carriageway ? "B" : "S");
        if (carriageway) {
            zone.direction = z == 1 ? 2 : 1;
            zone.spacing = spacing;
            test::addLanes(study, z, 2);
            // The row starts trunc(7 L / S) spacings before the first support and runs
            // to eight study lengths, a pair of luminaires at every x.
            const int before = static_cast<int>(7 * length / spacing);
            for (float x = -static_cast<float>(before) * spacing; x <= 8 * length; x += spacing) {
                for (int side = 0; side < 2; ++side) {
                    TPunto& p = test::addPoint(study, "ROAD",
                                               {TVector(x, side ? y0 + w + 1 : y0 - 1, 10),
                                                side ? 270.0f : 90.0f, 5, 1.5f, 15, 0.8f});
                    p.zone = z;
                    p.power = 150;
                    p.flashedArea = 0.06f;
                    p.shown = x >= 0 && x <= length;
                }
            }
        }
        y0 += w;
    }
    updateBounds(study.zonas);
    return study;
}

// Luminaire-node pairs of the node values.
double pairs(const TEstudio& study)
{
    double nodes = 0;
    for (const TZona& z : study.zonas.zonas) {
        if (z.hasOutline() && z.calculate) {
            nodes += static_cast<double>(z.requestedNx + 2) * (z.requestedNy + 2);
        }
    }
    return nodes * static_cast<double>(study.puntos.points.size());
}

// Processor time of the whole process (every thread), s.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct Timing
{
    double wall;
    double cpu;
};

Timing measure(const std::function<void()>& f)
{
    const double cpu0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
            cpuSeconds() - cpu0};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024;
}

// The peak memory (MB) of a process that builds `make`'s study and runs it once: a
// child process of its own, so that no other study counts.
double peakOfOwnRun(TEstudio (*make)(), int kind, const CalcOptions& options)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        TEstudio study = make();
        calculate(study, kind, options);
        const double peak = peakMegabytes();
        (void)!::write(fds[1], &peak, sizeof peak);
        ::_exit(0);
    }
    ::close(fds[1]);
    double peak = -1;
    if (child < 0 || ::read(fds[0], &peak, sizeof peak) != sizeof peak) {
        peak = -1;
    }
    ::close(fds[0]);
    if (child > 0) {
        ::waitpid(child, nullptr, 0);
    }
    return peak;
}

struct Bench
{
    const char* name;
    int kind;
    TEstudio study;
    int reps;
    std::vector<Timing> engine;    // the node values (calculateNodes)
    std::vector<Timing> reference; // the same node values, plainly
    std::vector<Timing> full;      // the whole run (calculate)
};

double medianOf(const std::vector<Timing>& t, double Timing::*field)
{
    std::vector<double> v;
    for (const Timing& x : t) {
        v.push_back(x.*field);
    }
    return median(v);
}

int compare(int heavyReps, int roadReps)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    CalcOptions options;
    options.dataDir = NORVAK_BIN_DIR;

    const double heavyPeak = peakOfOwnRun(heavyAreaStudy, kStudyArea, options);
    const double heavyFullPeak = peakOfOwnRun(heavyFullStudy, kStudyArea, options);
    std::vector<Bench> benches;
    benches.push_back({"heavy-area", kStudyArea, heavyAreaStudy(), heavyReps, {}, {}, {}});
    benches.push_back({"road", kStudyRoad, roadStudy(), roadReps, {}, {}, {}});
    benches.push_back({"heavy-full", kStudyArea, heavyFullStudy(), heavyReps, {}, {}, {}});

    const int rounds = std::max(heavyReps, roadReps);
    for (int round = 0; round < rounds; ++round) {
        for (Bench& b : benches) {
            if (round >= b.reps) {
                continue;
            }
            b.engine.push_back(measure([&] { calculateNodes(b.study, b.kind, options); }));
            TEstudio plain = b.study.clone();
            b.reference.push_back(measure([&] { reference::allZoneValues(plain, b.kind); }));
            if (static_cast<int>(b.full.size()) <= round) {
                b.full.push_back(measure([&] { calculate(b.study, b.kind, options); }));
            }
        }
    }

    std::printf("%-11s %9s %10s %10s %10s %10s %7s %7s %10s %14s %12s\n", "study", "pairs", "engine s",
                "engine cpu", "ref s", "ref cpu", "ratio", "cpu", "full run s", "engine eval/s",
                "ref eval/s");
    std::vector<double> ratios;
    for (const Bench& b : benches) {
        const double e = medianOf(b.engine, &Timing::wall);
        const double ec = medianOf(b.engine, &Timing::cpu);
        const double r = medianOf(b.reference, &Timing::wall);
        const double rc = medianOf(b.reference, &Timing::cpu);
        const double n = pairs(b.study);
        ratios.push_back(r / e);
        std::printf("%-11s %9.3g %10.5f %10.5f %10.5f %10.5f %7.2f %7.2f %10.5f %14.3g %12.3g\n", b.name, n,
                    e, ec, r, rc, r / e, rc / ec, medianOf(b.full, &Timing::wall), n / ec, n / rc);
    }
    std::printf(
        "cores %d, peak memory of a whole run: heavy-area %.1f MB, heavy-full %.1f MB; medians of %d / %d runs.\n"
        "engine and reference compute the same node values (grids, illuminance, luminance); \"full run\"\n"
        "adds statistics, lanes, TI, SR, G and the rating. \"cpu\" is the ratio of processor times (all\n"
        "threads); eval/s are node-luminaire pairs per second of processor time of one core.\n",
        cores, heavyPeak, heavyFullPeak, heavyReps, roadReps);
    std::printf("speedup heavy-area %.2f road %.2f heavy-full %.2f\n", ratios[0], ratios[1], ratios[2]);
    return 0;
}

void BM_Calculate(benchmark::State& state, TEstudio (*make)(), int kind)
{
    TEstudio study = make();
    CalcOptions options;
    options.threads = static_cast<int>(state.range(0));
    options.dataDir = NORVAK_BIN_DIR;
    for (auto _ : state) {
        calculate(study, kind, options);
    }
    state.counters["pairs/s"] =
        benchmark::Counter(pairs(study), benchmark::Counter::kIsIterationInvariantRate);
}
void BM_Reference(benchmark::State& state, TEstudio (*make)(), int kind)
{
    const TEstudio study = make();
    for (auto _ : state) {
        state.PauseTiming();
        TEstudio plain = study.clone();
        state.ResumeTiming();
        reference::allZoneValues(plain, kind);
    }
    state.counters["pairs/s"] =
        benchmark::Counter(pairs(study), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(BM_Reference, road, roadStudy, kStudyRoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reference, heavy_area, heavyAreaStudy, kStudyArea)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Calculate, road, roadStudy, kStudyRoad)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Calculate, heavy_area, heavyAreaStudy, kStudyArea)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Calculate, heavy_full, heavyFullStudy, kStudyArea)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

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
    const char* heavy = std::getenv("NORVAK_BENCH_HEAVY_REPS");
    const char* road = std::getenv("NORVAK_BENCH_ROAD_REPS");
    return norvak::compare(heavy ? std::atoi(heavy) : 3, road ? std::atoi(road) : 15);
}
