#include "gui/reports/Impresora.h"

#include "gui/view/CanvasPicture.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

#include <cmath>

namespace norvak::gui {

TImpresora::Created TImpresora::create(Canvas& canvas, const PrintDevice& device,
                                       std::function<bool()> newSheet, const PageMargins& margins)
{
    Created result;
    PageGeometry::Created geometry = PageGeometry::create(device, margins);
    if (!geometry.ok) {
        result.message = std::move(geometry.message);
        return result;
    }
    result.page.reset(new TImpresora(canvas, std::move(geometry.page), std::move(newSheet)));
    result.ok = true;
    return result;
}

TImpresora::TImpresora(Canvas& canvas, PageGeometry page, std::function<bool()> newSheet)
    : canvas_(canvas), page_(std::move(page)), newSheet_(std::move(newSheet))
{
    canvas_.setBrush(kNoColour);
}

bool TImpresora::newSheet()
{
    if (newSheet_ && !newSheet_()) {
        return false;
    }
    ++sheets_;
    return true;
}

TextMeasure TImpresora::measure()
{
    return [this](std::string_view s) { return page_.mmFromPixelsX(canvas_.textExtent(std::string(s)).x); };
}

double TImpresora::textWidth(const std::string& text)
{
    return page_.mmFromPixelsX(canvas_.textExtent(text).x);
}

double TImpresora::textHeight(const std::string& text)
{
    return page_.mmFromPixelsY(canvas_.textExtent(text).y);
}

void TImpresora::textOut(const std::string& text, double y, double x)
{
    canvas_.text(page_.device(x, y), text);
}

void TImpresora::textOut(const std::string& text, double y, double x, double width)
{
    textOut(elideText(text, width, measure()), y, x);
}

void TImpresora::textCentred(const std::string& text, double y, double x, double width)
{
    const std::string shown = elideText(text, width, measure());
    textOut(shown, y, x + (width - textWidth(shown)) / 2);
}

void TImpresora::textRight(const std::string& text, double y, double right, double width)
{
    const std::string shown = width >= 0 ? elideText(text, width, measure()) : text;
    textOut(shown, y, right - textWidth(shown));
}

double TImpresora::textBlock(const std::string& text, double y, double x, double width, double lineGap)
{
    for (const std::string& line : wrapText(text, width, measure())) {
        textOut(line, y, x);
        y += textHeight(line.empty() ? std::string("A") : line) + lineGap;
    }
    return y;
}

void TImpresora::line(int penWidth, Colour colour, double y1, double x1, double y0, double x0)
{
    const CanvasPen saved = canvas_.pen();
    canvas_.setPen({colour, penWidth});
    canvas_.line(page_.device(x0, y0), page_.device(x1, y1));
    canvas_.setPen(saved);
}

void TImpresora::rectangle(int penWidth, Colour colour, double height, double width, double y, double x)
{
    filledRectangle(penWidth, colour, kNoColour, height, width, y, x);
}

void TImpresora::filledRectangle(int penWidth, Colour penColour, Colour fillColour, double height,
                                 double width, double y, double x)
{
    const CanvasPen savedPen = canvas_.pen();
    const Colour savedBrush = canvas_.brush();
    canvas_.setPen({penColour, penWidth});
    canvas_.setBrush(fillColour);
    const ScreenPoint a = page_.device(x, y);
    const ScreenPoint b = page_.device(x + width, y + height);
    canvas_.polygon({a, {b.x, a.y}, b, {a.x, b.y}});
    canvas_.setPen(savedPen);
    canvas_.setBrush(savedBrush);
}

void TImpresora::picture(const CanvasPicture& picture, double height, double width, double y, double x)
{
    if (picture.isNull()) {
        return;
    }
    const PictureFit fit = fitPicture(picture.size().width(), picture.size().height(), width, height);
    if (!(fit.width > 0) || !(fit.height > 0)) {
        return;
    }
    const ScreenPoint a = page_.device(x + fit.dx, y + fit.dy);
    const ScreenPoint b = page_.device(x + fit.dx + fit.width, y + fit.dy + fit.height);
    canvas_.picture(picture, a.x, a.y, b.x, b.y);
}

std::pair<double, double> TImpresora::mmFromDevice(int xPixels, int yPixels) const
{
    return {page_.mmFromPixelsX(xPixels), page_.mmFromPixelsY(yPixels)};
}

PrintDevice DeviceOf(QPagedPaintDevice& device, const std::string& name)
{
    const QPageLayout before = device.pageLayout();
    device.setPageMargins(before.minimumMargins(), before.units());
    const QPageLayout layout = device.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    PrintDevice d;
    d.name = name;
    d.dpiX = device.logicalDpiX();
    d.dpiY = device.logicalDpiY();
    d.paperWidth = full.width();
    d.paperHeight = full.height();
    d.printableWidth = paint.width();
    d.printableHeight = paint.height();
    d.offsetX = paint.left() - full.left();
    d.offsetY = paint.top() - full.top();
    return d;
}

} // namespace norvak::gui
