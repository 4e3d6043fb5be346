// Runs the calculation of one study on a worker thread while the interface goes on:
// the progress window shows the stage and the percentage and offers Cancel, the
// windows keep repainting, and the caller gets the result once the run has ended.
// The progress window is application-modal meanwhile, so nothing can touch the study
// while the worker writes its results.
#pragma once

#include "core/calc/Calculate.h"

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

namespace norvak::gui {

class TfrmProgreso;

// The item shown for a stage of the run (the zone's name while its grid is computed).
QString ProgressItem(const TEstudio& study, const CalcProgress& progress);

// Runs `work` on a worker thread while the progress window is shown application-modal
// and the interface keeps repainting; returns when the work has ended. `work` gets the
// flag that the window's Cancel sets. It must report to the window only through queued
// calls (see progressReporter).
void RunWithProgress(TfrmProgreso& progress, const std::function<void(const std::atomic<bool>& cancel)>& work);

// A function the worker calls to show a percentage and an item in the window; each call
// is queued to the interface thread.
std::function<void(int percent, const QString& item)> progressReporter(TfrmProgreso& progress);

// Calculates `study` for the study kind with the EFICIENCIA.INI of `dataDir`. Returns
// when the worker has finished (a cancelled run says so in the result).
CalcResult RunCalculation(TEstudio& study, int kind, const std::string& dataDir, TfrmProgreso& progress);

// Calculates each of `studies` in turn, on one worker behind one progress window whose
// item names the study first. A study that cannot be calculated does not stop the
// others; Cancel stops the whole run. One result per study, in order (the studies after
// a cancelled one say cancelled without having run).
std::vector<CalcResult> RunCalculations(const std::vector<TEstudio*>& studies, int kind,
                                        const std::string& dataDir, TfrmProgreso& progress);

} // namespace norvak::gui
