#include "gui/app/CalculationRun.h"

#include "gui/app/Texts.h"
#include "gui/view/Formprogreso.h"

#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <cmath>
#include <thread>

namespace norvak::gui {

QString ProgressItem(const TEstudio& study, const CalcProgress& progress)
{
    switch (progress.step) {
    case CalcStep::Grids:
        if (progress.zone >= 0 && progress.zone < kMaxZones) {
            const std::string& name = study.zonas.zonas[static_cast<size_t>(progress.zone)].name;
            return name.empty() ? Text(20).remove('&') + ' ' + QString::number(progress.zone + 1)
                                : QString::fromStdString(name);
        }
        return {};
    case CalcStep::LaneLuminance:
        return Text(435);
    case CalcStep::ThresholdIncrement:
    case CalcStep::SurroundRatio:
    case CalcStep::GlareMark:
        return Text(561);
    case CalcStep::EnergyRating:
        return Text(575);
    }
    return {};
}

void RunWithProgress(TfrmProgreso& progress, const std::function<void(const std::atomic<bool>& cancel)>& work)
{
    std::atomic<bool> cancel{false};
    const QMetaObject::Connection onCancel =
        QObject::connect(&progress, &TfrmProgreso::cancelRequested, [&cancel] { cancel.store(true); });
    QEventLoop loop;
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    std::thread worker([&] {
        work(cancel);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    progress.hide();
    QObject::disconnect(onCancel);
}

std::function<void(int percent, const QString& item)> progressReporter(TfrmProgreso& progress)
{
    // Calls still queued when the window goes are dropped with it.
    TfrmProgreso* window = &progress;
    return [window](int percent, const QString& item) {
        QMetaObject::invokeMethod(
            window,
            [window, percent, item] {
                window->setPercent(percent);
                window->setItem(item);
            },
            Qt::QueuedConnection);
    };
}

CalcResult RunCalculation(TEstudio& study, int kind, const std::string& dataDir, TfrmProgreso& progress)
{
    CalcResult result;
    // The worker reports through queued calls, so the window is only touched on its own
    // thread. The study's names are read for the item text, never written.
    const auto report = progressReporter(progress);
    RunWithProgress(progress, [&](const std::atomic<bool>& cancel) {
        CalcOptions options;
        options.cancel = &cancel;
        options.dataDir = dataDir;
        options.progress = [&study, &report](const CalcProgress& p) {
            report(static_cast<int>(std::lround(p.fraction * 100)), ProgressItem(study, p));
        };
        result = calculate(study, kind, options);
    });
    return result;
}

} // namespace norvak::gui
