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
    return RunCalculations({&study}, kind, dataDir, progress).front();
}

std::vector<CalcResult> RunCalculations(const std::vector<TEstudio*>& studies, int kind,
                                        const std::string& dataDir, TfrmProgreso& progress)
{
    std::vector<CalcResult> results(studies.size());
    // The worker reports through queued calls, so the window is only touched on its own
    // thread. The studies' names are read for the item text, never written.
    const auto report = progressReporter(progress);
    const double count = static_cast<double>(studies.size());
    RunWithProgress(progress, [&](const std::atomic<bool>& cancel) {
        for (size_t i = 0; i < studies.size(); ++i) {
            if (cancel.load()) {
                results[i].cancelled = true;
                continue;
            }
            const TEstudio& study = *studies[i];
            const QString name = studies.size() > 1 ? QString::fromStdString(study.name) : QString();
            CalcOptions options;
            options.cancel = &cancel;
            options.dataDir = dataDir;
            options.progress = [&study, &report, name, i, count](const CalcProgress& p) {
                const int percent =
                    static_cast<int>(std::lround((static_cast<double>(i) + p.fraction) / count * 100));
                QString item = ProgressItem(study, p);
                if (!name.isEmpty()) {
                    item = item.isEmpty() ? name : name + ": " + item;
                }
                report(percent, item);
            };
            results[i] = calculate(*studies[i], kind, options);
        }
    });
    return results;
}

} // namespace norvak::gui
