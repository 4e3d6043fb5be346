#include "gui/reports/PrintJob.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>

namespace norvak::gui {

std::unique_ptr<PrintJob> PrintJob::begin(QPagedPaintDevice& device, const std::string& name,
                                          std::string& message, const PageMargins& margins)
{
    const PrintDevice metrics = DeviceOf(device, name);
    const PageGeometry::Created checked = PageGeometry::create(metrics, margins);
    if (!checked.ok) {
        message = checked.message;
        return nullptr;
    }
    std::unique_ptr<PrintJob> job(new PrintJob);
    if (!job->painter_.begin(&device)) {
        message = name;
        return nullptr;
    }
    job->canvas_ = std::make_unique<QPainterCanvas>(job->painter_);
    TImpresora::Created created = TImpresora::create(
        *job->canvas_, metrics, [&device] { return device.newPage(); }, margins);
    job->page_ = std::move(created.page);
    return job;
}

PrintJob::~PrintJob()
{
    end();
}

bool PrintJob::end()
{
    if (!painter_.isActive()) {
        return true;
    }
    return painter_.end();
}

void PreparePdfWriter(QPdfWriter& writer, const QString& title, const QString& creator)
{
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setResolution(600);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setTitle(title);
    writer.setCreator(creator);
}

} // namespace norvak::gui
