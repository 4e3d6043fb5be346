// The page model every printed document draws on: the device's sheet as a page in
// millimetres from the top-left corner of the margins (core/reports/PageGeometry),
// with the few drawing primitives the reports use, all drawn through a canvas so that
// printers, PDF files and test recordings get the same figures.
//
// Argument orders follow the report code: y before x, height before width. Pen widths
// are device pixels; colours are Windows colour values 0x00BBGGRR (gui/view/Canvas.h).
// Texts are drawn in the canvas's current font on its current brush (a page starts
// with a clear brush, so texts are transparent).
#pragma once

#include "core/reports/PageGeometry.h"
#include "gui/view/Canvas.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

class QPagedPaintDevice;

namespace norvak::gui {

class CanvasPicture;

class TImpresora
{
public:
    struct Created;

    // The page model of `device` drawn on `canvas`; `newSheet` ejects the current sheet
    // of the device (QPagedPaintDevice::newPage). Refused, with the message to show,
    // when the device reports no resolution or printable area or the margins leave no
    // room; nothing has been drawn then.
    static Created create(Canvas& canvas, const PrintDevice& device, std::function<bool()> newSheet,
                          const PageMargins& margins = kReportMargins);

    const PageGeometry& geometry() const { return page_; }
    int width() const { return page_.width; }   // mm
    int height() const { return page_.height; } // mm
    Canvas& canvas() { return canvas_; }

    // Ends the current sheet and starts a new one; false when the device refused.
    bool newSheet();
    // Sheets begun so far (the first one counts).
    int sheets() const { return sheets_; }

    void setFont(const CanvasFont& font) { canvas_.setFont(font); }
    const CanvasFont& font() const { return canvas_.font(); }
    void setBrush(Colour colour) { canvas_.setBrush(colour); }

    // Width and height of the text in the current font, mm.
    double textWidth(const std::string& text);
    double textHeight(const std::string& text);

    // The text with its top-left corner at (x, y).
    void textOut(const std::string& text, double y, double x);
    // The same, cut with an ellipsis to at most `width` mm.
    void textOut(const std::string& text, double y, double x, double width);
    // The text centred in the column x .. x + width (cut to it when wider).
    void textCentred(const std::string& text, double y, double x, double width);
    // The text ending at `right` (cut to `width` mm when given and wider).
    void textRight(const std::string& text, double y, double right, double width = -1);
    // The text wrapped into lines no wider than `width` mm, one under the other, each
    // `lineGap` mm below the previous one's foot. The y below the last line's foot.
    double textBlock(const std::string& text, double y, double x, double width, double lineGap = 1);

    void line(int penWidth, Colour colour, double y1, double x1, double y0, double x0);
    void rectangle(int penWidth, Colour colour, double height, double width, double y, double x);
    void filledRectangle(int penWidth, Colour penColour, Colour fillColour, double height, double width,
                         double y, double x);
    // The picture fitted into the box (fitPicture); a null picture draws nothing.
    void picture(const CanvasPicture& picture, double height, double width, double y, double x);

    // Device pixels to mm.
    std::pair<double, double> mmFromDevice(int xPixels, int yPixels) const;

private:
    TImpresora(Canvas& canvas, PageGeometry page, std::function<bool()> newSheet);

    // Width in mm of a text as the canvas measures it now.
    TextMeasure measure();

    Canvas& canvas_;
    PageGeometry page_;
    std::function<bool()> newSheet_;
    int sheets_ = 1;
};

struct TImpresora::Created
{
    bool ok = false;
    std::string message;
    std::unique_ptr<TImpresora> page;
};

// What a printer or PDF writer reports about its page. The device's margins are set
// to its smallest ones first, so that the painter's origin is the corner of the
// printable area, as the page model expects.
PrintDevice DeviceOf(QPagedPaintDevice& device, const std::string& name);

} // namespace norvak::gui
