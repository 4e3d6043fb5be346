// The engine's share of repainting a study of 10 zones of 100 x 100 cells with the
// isoline and gradient overlays: tracing every level, clipping, placing labels and
// shading the gradient's sub-cells for a 1200 x 800 view.
#include "core/view/Gradient.h"
#include "core/view/IsolineDrawing.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace norvak;

TZonas makeStudy()
{
    TZonas zones;
    // Zone i sits at column i % 5 and row i / 5 of 50 m squares. For example, zone 7 starts at
    // (100, 50).
    for (int i = 0; i < kMaxZones; ++i) {
        TZona& zone = zones.zonas[static_cast<size_t>(i)];
        const float x0 = static_cast<float>(i % 5) * 50;
        const float y0 = static_cast<float>(i / 5) * 50;
        zone.active = true;
        zone.outline = {{x0, y0, 0}, {x0 + 50, y0, 0}, {x0 + 50, y0 + 50, 0}, {x0, y0 + 50, 0}};
        zone.requestedNx = 100;
        zone.requestedNy = 100;
        zone.colFill = 0x00C08040;
        // The grid is built first because the loop below fills eh at its nodes.
        buildGrid(zone);
        CalcGrid& g = zone.grid;
        for (int r = 0; r < g.nodes.rows(); ++r) {
            for (int c = 0; c < g.nodes.cols(); ++c) {
                // Light pools every 25 m, like a row of luminaires.
                const TVector& p = g.nodes[r][c];
                // Each cosine factor lies in 0..2, so eh ranges from 5 to 85. The x period is
                // 2π/0.25, about 25 m.
                g.eh[r][c] = 5 + 20 * (1 + std::cos(p.x * 0.25f)) * (1 + std::cos(p.y * 0.2f));
            }
        }
    }
    zones.eh = {85, 30, 5, 0, 0};
    return zones;
}

TObservador viewCamera()
{
    TObservador camera;
    camera.setWindow(1200, 800);
    camera.setAngles(270, 90);
    camera.resetExtent();
    // 250 x 100 covers the five-by-two block of 50 m zones.
    camera.extendExtent({0, 0, 0}, {250, 100, 0});
    camera.fit();
    return camera;
}

ScreenPoint textExtent(const std::string& text)
{
    // A fixed 6 px per character and 10 px height stand in for font metrics when placing labels.
    return {6 * static_cast<int>(text.size()), 10};
}

size_t gradient(TZonas& zones, const TObservador& camera)
{
    // The range is taken once per call and shared by every zone, so all zones shade against the
    // same scale.
    const OverlayRange range = overlayRange(zones, kShowEh);
    size_t cells = 0;
    for (const TZona& zone : zones.zonas) {
        cells += gradientCells(zone, range, camera).size();
    }
    return cells;
}

size_t isolines(TZonas& zones, const TObservador& camera)
{
    const IsolineDrawing drawing =
        buildIsolineDrawing(zones, overlayRange(zones, kShowEh), false, camera, 1, textExtent);
    // The count of runs and labels is returned so the result is used and not optimised away.
    return drawing.runs.size() + drawing.labels.size();
}

void Gradient(benchmark::State& state)
{
    TZonas zones = makeStudy();
    const TObservador camera = viewCamera();
    for (auto _ : state) {
        benchmark::DoNotOptimize(gradient(zones, camera));
    }
}
BENCHMARK(Gradient)->Unit(benchmark::kMillisecond);

void Isolines(benchmark::State& state)
{
    TZonas zones = makeStudy();
    const TObservador camera = viewCamera();
    for (auto _ : state) {
        benchmark::DoNotOptimize(isolines(zones, camera));
    }
}
BENCHMARK(Isolines)->Unit(benchmark::kMillisecond);

// Both, as one repaint of the gradient overlay does.
void RepaintIsolinesAndGradient(benchmark::State& state)
{
    TZonas zones = makeStudy();
    const TObservador camera = viewCamera();
    for (auto _ : state) {
        // The overlay range is computed twice per iteration, once in each call.
        benchmark::DoNotOptimize(gradient(zones, camera) + isolines(zones, camera));
    }
}
BENCHMARK(RepaintIsolinesAndGradient)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
