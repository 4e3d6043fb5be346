#include "core/calc/RoadLuminance.h"

#include "core/app/DatPry.h"
#include "core/app/Numbers.h"
#include "core/calc/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace norvak {

double luminanceContribution(const PreparedLuminaire& l, const ZoneSurface& zone, const TVector& p,
                             const TVector& observer)
{
    PointFrame f;
    f.p = p;
    f.observerAzimuth = azimuth(p - observer);
    return pointContribution(l, zone, f, false).lum;
}

namespace {

// The centre-line points of a zone's lanes: x = i dx for i = 0..n.
int centreLineSteps(const TZona& zone)
{
    return StepCount(zone.bboxMax.x, zone.grid.dx);
}

// The centre line of one lane in use, seen by its zone's road observer.
struct LaneLine
{
    int zone;
    int lane;
    std::vector<float> x;
    std::vector<float> observerAzimuth;
    float y;
    std::vector<double> luminance; // per point, summed over the light points
};

} // namespace

void laneLuminance(TEstudio& study, const CalcContext& context)
{
    auto& zonas = study.zonas.zonas;
    std::vector<LaneLine> lines;
    for (int z = 0; z < kMaxZones; ++z) {
        const TZona& zone = zonas[static_cast<size_t>(z)];
        if (!zone.hasOutline() || context.surface(z).surface == nullptr) {
            continue;
        }
        const int n = centreLineSteps(zone);
        const TVector observer = luminanceObserver(zone, kStudyRoad);
        for (int k = 0; k < std::clamp(zone.laneCount, 0, kMaxLanes); ++k) {
            const TCarril& lane = zone.lanes[static_cast<size_t>(k)];
            LaneLine line{z,
                          k,
                          {},
                          {},
                          (lane.bboxMax.y + lane.bboxMin.y) / 2,
                          std::vector<double>(static_cast<size_t>(n + 1))};
            for (int i = 0; i <= n; ++i) {
                const TVector p(static_cast<float>(i) * zone.grid.dx, line.y, 0);
                line.x.push_back(p.x);
                line.observerAzimuth.push_back(azimuth(p - observer));
            }
            lines.push_back(std::move(line));
        }
    }

    const auto& lights = context.lights().luminaires();
    double points = 0;
    for (const LaneLine& line : lines) {
        points += static_cast<double>(line.x.size());
    }
    parallelFor(
        static_cast<int>(lines.size()), context.threadsFor(points * static_cast<double>(lights.size())),
        [&](int i, int) {
            LaneLine& line = lines[static_cast<size_t>(i)];
            PointRow row;
            row.x = line.x.data();
            row.y = line.y;
            row.count = static_cast<int>(line.x.size());
            row.observerAzimuth = line.observerAzimuth.data();
            std::vector<float> lum(line.x.size());
            for (const PreparedLuminaire& l : lights) {
                std::fill(lum.begin(), lum.end(), 0.0f);
                accumulateRow(l, context.surface(line.zone), row, nullptr, nullptr, lum.data());
                for (size_t j = 0; j < lum.size(); ++j) {
                    line.luminance[j] += lum[j];
                }
            }
        },
        context.cancelFlag());
    if (context.cancelled()) {
        return;
    }

    for (const LaneLine& line : lines) {
        TCarril& lane = zonas[static_cast<size_t>(line.zone)].lanes[static_cast<size_t>(line.lane)];
        float max = -kBoundsStart;
        float min = kBoundsStart;
        float sum = 0;
        double dmax = 0;
        double dmin = 100000;
        for (double li : line.luminance) {
            sum += static_cast<float>(li);
            max = std::max(max, static_cast<float>(li));
            min = std::min(min, static_cast<float>(li));
            dmax = std::max(dmax, li);
            dmin = std::min(dmin, li);
        }
        Statistics& s = lane.lum;
        s.max = max;
        s.min = min;
        s.avg = sum / static_cast<float>(line.luminance.size());
        s.minOverAvg = s.avg > 0 ? min / s.avg : 0;
        s.minOverMax = max > 0 ? min / max : 0;
        lane.longitudinalUniformity = dmax != 0 ? static_cast<float>(dmin / dmax) : 0;
    }
}

} // namespace norvak
