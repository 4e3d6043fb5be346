// A DXF background of 50 000 entities (lines, polylines with arcs, circles, arcs,
// texts and insertions of a small block) over a 2 x 1 km site: reading it once, and
// repainting it into a 1600 x 1000 view fitted whole, zoomed in, and panned, as the
// study view does on every change.
#include "core/dxf/DxfReader.h"
#include "gui/view/Canvas.h"
#include "gui/view/DxfPainting.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using namespace norvak;
using namespace norvak::gui;

// Builds the drawing text in memory from a generator seeded with 7, so every run reads and paints
// the same 50 000 entities. Positions are uniform over 0..2000 by 0..1000, and endpoint, vertex
// and radius offsets come from -20..20.
std::string siteDrawing()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(0, 2000);
    std::uniform_real_distribution<double> y(0, 1000);
    std::uniform_real_distribution<double> d(-20, 20);
    std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n9\n$INSUNITS\n70\n6\n0\nENDSEC\n";
    // The block TREE is defined before the entities because each insertion in the default case
    // names it.
    s += "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nTREE\n10\n0\n20\n0\n"
         "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n2\n0\nLINE\n8\n0\n10\n-1\n20\n0\n11\n1\n21\n0\n"
         "0\nLINE\n8\n0\n10\n0\n20\n-1\n11\n0\n21\n1\n0\nENDBLK\n0\nENDSEC\n";
    s += "0\nSECTION\n2\nENTITIES\n";
    const auto n = [](double v) { return std::to_string(v); };
    for (int i = 0; i < 50'000; ++i) {
        const double x0 = x(rng);
        const double y0 = y(rng);
        const std::string layer = "L" + std::to_string(i % 12);
        // i % 10 sets the mix: four lines, two closed polylines, one circle, one arc, one text and
        // one insertion in every ten entities. i % 12 spreads them over twelve layers.
        switch (i % 10) {
        case 0: case 1: case 2: case 3:
            s += "0\nLINE\n8\n" + layer + "\n10\n" + n(x0) + "\n20\n" + n(y0) + "\n11\n" + n(x0 + d(rng)) +
                 "\n21\n" + n(y0 + d(rng)) + "\n";
            break;
        case 4: case 5:
            s += "0\nLWPOLYLINE\n8\n" + layer + "\n90\n5\n70\n1\n";
            for (int k = 0; k < 5; ++k) {
                // Only the third vertex has a nonzero bulge, so each polyline has one arc segment
                // among straight ones.
                s += "10\n" + n(x0 + d(rng)) + "\n20\n" + n(y0 + d(rng)) + "\n42\n" + (k == 2 ? "0.4" : "0") + "\n";
            }
            break;
        case 6:
            // Radius 1 + d/4 + 5 lies between 1 and 11; for example d = -20 gives 1 - 5 + 5 = 1.
            s += "0\nCIRCLE\n8\n" + layer + "\n10\n" + n(x0) + "\n20\n" + n(y0) + "\n40\n" + n(1 + d(rng) / 4 + 5) + "\n";
            break;
        case 7:
            s += "0\nARC\n8\n" + layer + "\n10\n" + n(x0) + "\n20\n" + n(y0) + "\n40\n8\n50\n30\n51\n250\n";
            break;
        case 8:
            // Rotation d*4 spans -80..80, and the index makes every text string different.
            s += "0\nTEXT\n8\n" + layer + "\n10\n" + n(x0) + "\n20\n" + n(y0) + "\n40\n1.5\n50\n" + n(d(rng) * 4) +
                 "\n1\nPK " + std::to_string(i) + "\n";
            break;
        default:
            s += "0\nINSERT\n8\n" + layer + "\n2\nTREE\n10\n" + n(x0) + "\n20\n" + n(y0) + "\n";
            break;
        }
    }
    s += "0\nENDSEC\n0\nEOF\n";
    return s;
}

const std::string& text()
{
    // Generated once, on the first call, and shared by every benchmark after that.
    static const std::string s = siteDrawing();
    return s;
}

const DxfDrawing& drawing()
{
    // Parsed once and shared, so the repaint benchmarks time only the painting.
    static const DxfLoadResult r = ReadDxf(text(), "site.dxf");
    return *r.drawing;
}

TObservador camera(float x0, float y0, float x1, float y1)
{
    // The extent is reset and given only this rectangle before fitting, so the 1600 x 1000 window
    // shows that rectangle whole.
    TObservador c;
    c.setWindow(1600, 1000);
    c.resetExtent();
    c.extendExtent({x0, y0, 0}, {x1, y1, 0});
    c.fit();
    return c;
}

void repaint(benchmark::State& state, const TObservador& view)
{
    const DxfDrawing& d = drawing();
    // One flag per layer, all true, so every layer is painted.
    const std::vector<bool> all(d.layers.size(), true);
    QImage image(1600, 1000, QImage::Format_RGB32);
    DxfStyle style;
    for (auto _ : state) {
        image.fill(Qt::white);
        // The painter lives only for one iteration, so it ends its painting before the next fill
        // clears the image.
        QPainter painter(&image);
        QPainterCanvas canvas(painter);
        drawDxf(canvas, view, d, all, style);
    }
    // The fixed count of generated entities, not one read back from the drawing.
    state.counters["entities"] = 50'000;
}

void BM_ReadOnce(benchmark::State& state)
{
    for (auto _ : state) {
        const DxfLoadResult r = ReadDxf(text(), "site.dxf");
        benchmark::DoNotOptimize(r.drawing);
    }
    // The size of the parsed text, so the time per iteration can be read as a rate.
    state.counters["MB"] = static_cast<double>(text().size()) / 1e6;
}

void BM_RepaintWhole(benchmark::State& state)
{
    const TVector size = drawing().size;
    // A rectangle from the origin to the drawing's size fits the whole site.
    repaint(state, camera(0, 0, size.x, size.y));
}

void BM_RepaintZoomedIn(benchmark::State& state)
{
    repaint(state, camera(900, 400, 1100, 520)); // 200 m across: texts are drawn
}

void BM_PanAcross(benchmark::State& state)
{
    // Ten steps of a pan across the whole site at the zoomed-in scale.
    const DxfDrawing& d = drawing();
    const std::vector<bool> all(d.layers.size(), true);
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int step = 0; step < 10; ++step) {
            // Steps of 180 m put the windows at x0 = 0..1620, so the last one ends at 1820.
            // Building the camera is timed along with each repaint.
            const float x0 = 180.0f * static_cast<float>(step);
            image.fill(Qt::white);
            QPainter painter(&image);
            QPainterCanvas canvas(painter);
            drawDxf(canvas, camera(x0, 400, x0 + 200, 520), d, all, DxfStyle());
        }
    }
    // Ten repaints per iteration, so dividing the time by ten gives one repaint.
    state.counters["repaints"] = 10;
}

BENCHMARK(BM_ReadOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintZoomedIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanAcross)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QGuiApplication is constructed, so it starts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
