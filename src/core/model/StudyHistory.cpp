/*
 * Keeps one copy of the study's installation as the last step left it (current_), plus an undo
 * stack and a redo stack of earlier and later copies. commit pushes the old current_ onto the undo
 * stack and takes a fresh snapshot. undo and redo each move current_ onto the opposite stack, take
 * the top of their own stack as current_ and restore it into the study. Zones and points are
 * copied with clone because they point into their own caches.
 */
#include "core/model/StudyHistory.h"

#include <utility>

namespace norvak {

namespace {

template <typename T> size_t gridBytes(const Grid<T>& grid)
{
    // Only the element storage, rows x cols x sizeof(T), is counted, not the grid object around
    // it.
    return static_cast<size_t>(grid.rows()) * static_cast<size_t>(grid.cols()) * sizeof(T);
}

size_t outlineBytes(const TCarril& c)
{
    // capacity is used, so storage reserved but not filled counts as well.
    return c.outline.capacity() * sizeof(TVector) + gridBytes(c.grid.nodes) + gridBytes(c.grid.eh) +
           gridBytes(c.grid.ev) + gridBytes(c.grid.lum) + gridBytes(c.grid.inside);
}

} // namespace

TEstudio StudyHistory::snapshot(const TEstudio& study)
{
    TEstudio state;
    state.zonas = study.zonas.clone();
    // The snapshot drops the zones' malla, so a restored study has none.
    state.zonas.malla.clear();
    state.puntos = study.puntos.clone();
    state.puntos.selection.clear();
    state.superficie = study.superficie;
    state.method = study.method;
    state.profile = study.profile;
    return state;
}

void StudyHistory::restore(const TEstudio& state, TEstudio& study)
{
    study.zonas = state.zonas.clone();
    study.puntos = state.puntos.clone();
    study.puntos.selection.clear();
    study.superficie = state.superficie;
    study.method = state.method;
    study.profile = state.profile;
    study.invalidateResults();
}

void StudyHistory::reset(const TEstudio& study)
{
    current_ = snapshot(study);
    undo_.clear();
    redo_.clear();
}

void StudyHistory::commit(const TEstudio& study)
{
    // std::exchange stores the new snapshot and returns the state before the edit, which is
    // pushed. With 100 steps the 101st push drops the oldest.
    undo_.push_back(std::exchange(current_, snapshot(study)));
    if (undo_.size() > steps_) {
        undo_.pop_front();
    }
    redo_.clear();
}

bool StudyHistory::undo(TEstudio& study)
{
    if (undo_.empty()) {
        return false;
    }
    redo_.push_back(std::exchange(current_, std::move(undo_.back())));
    undo_.pop_back();
    // restore clones the state, so current_ keeps its own copy, independent of the study's caches.
    restore(current_, study);
    return true;
}

bool StudyHistory::redo(TEstudio& study)
{
    if (redo_.empty()) {
        return false;
    }
    undo_.push_back(std::exchange(current_, std::move(redo_.back())));
    redo_.pop_back();
    restore(current_, study);
    return true;
}

size_t StudyHistory::memoryBytes() const
{
    size_t bytes = StudyMemoryBytes(current_);
    for (const auto* stack : {&undo_, &redo_}) {
        for (const TEstudio& state : *stack) {
            bytes += StudyMemoryBytes(state);
        }
    }
    return bytes;
}

size_t StudyMemoryBytes(const TEstudio& study)
{
    // sizeof(TEstudio) is counted once per state; vectors count by capacity and caches by the
    // records they hold.
    size_t bytes = sizeof(TEstudio);
    for (const TZona& zone : study.zonas.zonas) {
        bytes += outlineBytes(zone);
        for (const TCarril& lane : zone.lanes) {
            bytes += outlineBytes(lane);
        }
    }
    bytes += study.zonas.malla.capacity() * sizeof(TTrianguloMalla);
    bytes += static_cast<size_t>(study.zonas.pavimentos.count()) * sizeof(TPav);
    bytes += study.puntos.points.capacity() * sizeof(TPunto);
    bytes += static_cast<size_t>(study.puntos.tablas.count()) * sizeof(TablaPolar);
    return bytes;
}

} // namespace norvak
