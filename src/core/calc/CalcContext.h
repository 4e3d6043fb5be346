// The prepared inputs of one calculation run, shared by its stages: the light points
// reduced for the node loop, each zone's road surface with its scale, the number of
// worker threads and the cancel request.
#pragma once

#include "core/calc/CalcKernel.h"
#include "core/model/Estudio.h"

#include <array>
#include <atomic>
#include <memory>

namespace norvak {

class CalcContext
{
public:
    // Below this many evaluations (about a millisecond of work) a stage runs on the
    // calling thread alone.
    static constexpr double kMinParallelWork = 40000;

    // `threads` 0 means one worker per core. Every light point must hold a table.
    explicit CalcContext(const TEstudio& study, int threads = 0, const std::atomic<bool>* cancel = nullptr);

    const LightSet& lights() const { return lights_; }
    // The road surface of zone `index` (its surface null when the zone has none).
    const ZoneSurface& surface(int index) const { return zoneSurfaces_[static_cast<size_t>(index)]; }
    // The workers for a stage of `evaluations` luminaire-point evaluations: the
    // requested count; with the automatic choice (0), one for small stages, where
    // starting threads costs more than it saves.
    int threadsFor(double evaluations) const
    {
        return automatic_ && evaluations < kMinParallelWork ? 1 : threads_;
    }
    const std::atomic<bool>* cancelFlag() const { return cancel_; }
    bool cancelled() const { return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed); }

private:
    LightSet lights_;
    std::array<std::unique_ptr<FastSurface>, kMaxZones> surfaces_;
    std::array<ZoneSurface, kMaxZones> zoneSurfaces_;
    int threads_;
    bool automatic_;
    const std::atomic<bool>* cancel_;
};

// The luminance observer of a zone: in area studies the zone's observer as it stands;
// in road and ambient studies the observer's fields are (distance d before the zone,
// cross position y, eye height h), giving (max x + d, y, h) for traffic direction 2
// and (-d, y, h) otherwise.
TVector luminanceObserver(const TZona& zone, int kind);

} // namespace norvak
