#include "gui/reports/ReportRun.h"

#include "gui/view/Formprogreso.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QString>

#include <thread>

namespace norvak::gui {

ReportOutcome RunReport(TfrmProgreso& progress, const ReportWork& work)
{
    std::atomic<bool> cancel{false};
    const QMetaObject::Connection onCancel =
        QObject::connect(&progress, &TfrmProgreso::cancelRequested, [&cancel] { cancel.store(true); });

    QEventLoop loop;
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

    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    std::thread worker([&] {
        outcome = work(report, &cancel);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    progress.hide();
    QObject::disconnect(onCancel);
    return outcome;
}

} // namespace norvak::gui
