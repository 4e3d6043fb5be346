// Runs the production of a report on a worker thread while the interface goes on: the
// progress window shows the study and section being printed with its percentage and
// offers Cancel; the caller gets the outcome once the worker has finished. The progress
// window is application-modal meanwhile. The report draws on copies of the studies, so
// nothing the user could still reach changes under it.
#pragma once

#include "gui/reports/ReportDocument.h"

#include <functional>

namespace norvak::gui {

class TfrmProgreso;

// The work: draws the report, reporting through the function and stopping when the
// flag is set.
using ReportWork = std::function<ReportOutcome(const ReportProgressFn&, const std::atomic<bool>*)>;

ReportOutcome RunReport(TfrmProgreso& progress, const ReportWork& work);

} // namespace norvak::gui
