// One printed document on a printer or a PDF writer: the painter begun on the device,
// the canvas over it and the page model. The device is checked before the document
// begins, so a refused device leaves no half-begun print job. Pages may be drawn off
// the interface thread (the painter draws on a QPrinter or QPdfWriter, pictures are
// QImage or SVG).
#pragma once

#include "gui/reports/Impresora.h"

#include <QPainter>

#include <memory>
#include <string>

class QPagedPaintDevice;
class QPdfWriter;
class QString;

namespace norvak::gui {

class PrintJob
{
public:
    // Begins the document on `device` (`name` names it in messages: the printer's name
    // or the PDF file). Null with `message` set when the device is refused or cannot
    // begin; nothing is drawn then.
    static std::unique_ptr<PrintJob> begin(QPagedPaintDevice& device, const std::string& name,
                                           std::string& message, const PageMargins& margins = kReportMargins);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    TImpresora& page() { return *page_; }
    // Ends the document; false when the device reported a failure (a PDF file that
    // could not be written). Also done by the destructor.
    bool end();

private:
    PrintJob() = default;

    QPainter painter_;
    std::unique_ptr<QPainterCanvas> canvas_;
    std::unique_ptr<TImpresora> page_;
};

// The PDF form of every document of the program: A4 portrait, 600 pixels per inch
// (pen widths in pixels then look as on a laser printer), no device margins, fonts
// embedded, with the document's title and creator (the program and its company).
void PreparePdfWriter(QPdfWriter& writer, const QString& title, const QString& creator);

} // namespace norvak::gui
