#include "core/view/IsolineDrawing.h"

#include "core/app/Numbers.h"
#include "core/view/GridFrame.h"
#include "core/view/IsolineLevels.h"
#include "core/view/IsolineTracer.h"

namespace norvak {

namespace {

// Splits a world polyline into the runs of consecutive points inside the outline.
void addInsideRuns(const TZona& zone, int index, float level, const std::vector<TVector>& points,
                   std::vector<IsolineRun>& runs)
{
    IsolineRun run{index, {}, level};
    for (const TVector& p : points) {
        if (contains(zone, p)) {
            run.points.push_back(p);
            continue;
        }
        if (run.points.size() >= 2) {
            runs.push_back(run);
        }
        run.points.clear();
    }
    if (run.points.size() >= 2) {
        runs.push_back(std::move(run));
    }
}

} // namespace

bool showsIsolines(const OverlayRange& range, bool luminance)
{
    return range.drawable() && !isolineLevels(range.max, luminance).empty();
}

IsolineDrawing buildIsolineDrawing(const TZonas& zones, const OverlayRange& range, bool luminance,
                                   const TObservador& camera, int language,
                                   const std::function<ScreenPoint(const std::string&)>& textExtent)
{
    IsolineDrawing drawing;
    const std::vector<float> levels =
        showsIsolines(range, luminance) ? isolineLevelsInRange(range.min, range.max, luminance) : std::vector<float>();
    IsolineLabels labels;
    for (int index = 0; index < kMaxZones; ++index) {
        const TZona& zone = zones.zonas[static_cast<size_t>(index)];
        if (!hasOverlay(zone)) {
            continue;
        }
        const auto labelAllowed = [&](const TVector& p) {
            return contains(zone, p) && !insideUncalculatedZone(zones, p);
        };
        for (const float level : levels) {
            const std::string text = FormatNumber(level, luminance ? 1 : 0, language);
            const ScreenPoint size = textExtent(text);
            for (const Isoline& line :
                 traceIsolines(zone.grid.displayed(), zone.grid.dx, zone.grid.dy, level)) {
                std::vector<TVector> world;
                world.reserve(line.points.size());
                for (const TVector& p : line.points) {
                    world.push_back(gridToWorld(zone, p));
                }
                addInsideRuns(zone, index, level, world, drawing.runs);
                if (world.size() > 2) {
                    labels.place(world, camera, text, size, zone.colCurves, labelAllowed, level);
                }
            }
        }
    }
    drawing.labels = labels.labels();
    return drawing;
}

} // namespace norvak
