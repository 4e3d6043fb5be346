// The undo and redo history of one study: each committed edit (a drag that ended, a
// dialog's OK, a node added) is one step. The history keeps whole copies of the study's
// installation — zones, light points, drawing area, calculation method and operating
// profile — one per step, so that a step back restores it exactly whatever the edit was.
// The study's name, description, creation time and view cameras are not installation:
// undo leaves them as they are. Results are never restored: after a step the study's
// results are no longer valid.
#pragma once

#include "core/model/Estudio.h"

#include <cstddef>
#include <deque>

namespace norvak {

class StudyHistory
{
public:
    static constexpr size_t kDefaultSteps = 100;

    explicit StudyHistory(size_t steps = kDefaultSteps) : steps_(steps) {}

    // Starts afresh from `study` as it stands (opened or created): no step to undo or
    // redo.
    void reset(const TEstudio& study);
    // `study` was changed by one edit: the state before it becomes a step to undo, and
    // the steps that were undone can no longer be redone. The oldest step goes when the
    // history holds its number of steps.
    void commit(const TEstudio& study);
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    size_t undoSteps() const { return undo_.size(); }
    size_t redoSteps() const { return redo_.size(); }
    // Puts the installation of `study` back to the state before the last step (after the
    // step, for redo), clears the selection of light points and the results; false when
    // there is nothing to undo (redo).
    bool undo(TEstudio& study);
    bool redo(TEstudio& study);
    // Bytes the kept states hold (their zones, grids, points and photometric tables),
    // for the measurements of the history's cost.
    size_t memoryBytes() const;

private:
    static TEstudio snapshot(const TEstudio& study);
    static void restore(const TEstudio& state, TEstudio& study);

    size_t steps_;
    TEstudio current_; // the installation as the last step left it
    std::deque<TEstudio> undo_;
    std::deque<TEstudio> redo_;
};

// Bytes held by the zones, grids, light points and photometric tables of a study.
size_t StudyMemoryBytes(const TEstudio& study);

} // namespace norvak
