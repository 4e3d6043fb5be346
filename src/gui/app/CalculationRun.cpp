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

CalcResult RunCalculation(TEstudio& study, int kind, const std::string& dataDir, TfrmProgreso& progress)
{
    std::atomic<bool> cancel{false};
    const QMetaObject::Connection onCancel =
        QObject::connect(&progress, &TfrmProgreso::cancelRequested, [&cancel] { cancel.store(true); });

    QEventLoop loop;
    CalcResult result;
    // The worker reports through queued calls, so the window is only touched on its own
    // thread (calls still queued when the window goes are dropped with it). The study's
    // names are read for the item text, never written.
    TfrmProgreso* window = &progress;
    CalcOptions options;
    options.cancel = &cancel;
    options.dataDir = dataDir;
    options.progress = [&study, window](const CalcProgress& p) {
        const int percent = static_cast<int>(std::lround(p.fraction * 100));
        const QString item = ProgressItem(study, p);
        QMetaObject::invokeMethod(
            window,
            [window, percent, item] {
                window->setPercent(percent);
                window->setItem(item);
            },
            Qt::QueuedConnection);
    };

    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    std::thread worker([&] {
        result = calculate(study, kind, options);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    progress.hide();
    QObject::disconnect(onCancel);
    return result;
}

} // namespace norvak::gui
