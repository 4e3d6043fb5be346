#include "gui/reports/ReportRun.h"

#include "gui/app/CalculationRun.h"
#include "gui/view/Formprogreso.h"

#include <QMetaObject>
#include <QString>

namespace norvak::gui {

ReportOutcome RunReport(TfrmProgreso& progress, const ReportWork& work)
{
    ReportOutcome outcome;
    TfrmProgreso* window = &progress;
    // The worker reports through queued calls, so the window is only touched on its own
    // thread. The item is the section's caption after the study's number.
    const ReportProgressFn report = [window](const ReportProgress& p) {
        const QString item = QString::fromStdString(p.item);
        const int percent = p.percent;
        const int study = p.study;
        QMetaObject::invokeMethod(
            window,
            [window, percent, item, study] {
                window->setPercent(percent);
                window->setItem(study > 0 ? QString::number(study) + ". " + item : item);
            },
            Qt::QueuedConnection);
    };
    RunWithProgress(progress, [&](const std::atomic<bool>& cancel) { outcome = work(report, &cancel); });
    return outcome;
}

} // namespace norvak::gui
