#include "core/calc/CalcContext.h"

#include "core/app/DatPry.h"
#include "core/calc/ParallelFor.h"

namespace norvak {

CalcContext::CalcContext(const TEstudio& study, int threads, const std::atomic<bool>* cancel)
    : lights_(study.puntos), threads_(workerCount(threads)), automatic_(threads <= 0), cancel_(cancel)
{
    for (int i = 0; i < kMaxZones; ++i) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(i)];
        if (z.pav != nullptr) {
            surfaces_[static_cast<size_t>(i)] = std::make_unique<FastSurface>(*z.pav);
            zoneSurfaces_[static_cast<size_t>(i)] = {surfaces_[static_cast<size_t>(i)].get(),
                                                     z.pav->q0 > 0 ? z.q0 / z.pav->q0 : 0.0f};
        }
    }
}

TVector luminanceObserver(const TZona& zone, int kind)
{
    const TVector& o = zone.observer;
    if (kind == kStudyArea) {
        return o;
    }
    return zone.direction == 2 ? TVector(zone.bboxMax.x + o.x, o.y, o.z) : TVector(-o.x, o.y, o.z);
}

} // namespace norvak
