#include "gui/view/Canvas.h"

#include "gui/app/Fonts.h"
#include "gui/view/CanvasPicture.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace norvak::gui {

namespace {

QColor toQColor(Colour c)
{
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>((c >> 16) & 0xFF)};
}

QPolygon toPolygon(const std::vector<ScreenPoint>& points)
{
    QPolygon poly(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        poly.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    }
    return poly;
}

Qt::PenStyle toQtStyle(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::Clear:
        return Qt::NoPen;
    case PenStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

// Paints plainly whatever the pen mode for the lifetime of the object. Filled figures
// are drawn many thousand times per scene (the gradient), so the painter's whole
// state is not saved: only the composition mode is switched, and only when needed.
class PlainPainting
{
public:
    explicit PlainPainting(QPainter& painter) : painter_(painter), saved_(painter.compositionMode())
    {
        if (saved_ != QPainter::CompositionMode_SourceOver) {
            painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    ~PlainPainting()
    {
        if (saved_ != QPainter::CompositionMode_SourceOver) {
            painter_.setCompositionMode(saved_);
        }
    }
    PlainPainting(const PlainPainting&) = delete;
    PlainPainting& operator=(const PlainPainting&) = delete;

private:
    QPainter& painter_;
    QPainter::CompositionMode saved_;
};

} // namespace

QPainterCanvas::QPainterCanvas(QPainter& painter) : painter_(painter)
{
    setPen(pen_);
    setBrush(brush_);
    setFont(font_);
}

void QPainterCanvas::applyMode()
{
    const bool raster = painter_.paintEngine() && painter_.paintEngine()->type() == QPaintEngine::Raster;
    painter_.setCompositionMode(pen_.mode == PenMode::NotXor && raster
                                    ? QPainter::RasterOp_NotSourceXorDestination
                                    : QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::setPen(const CanvasPen& pen)
{
    pen_ = pen;
    if (pen.colour == kNoColour || pen.style == PenStyle::Clear) {
        painter_.setPen(Qt::NoPen);
    } else {
        QPen qpen(toQColor(pen.colour));
        qpen.setWidth(pen.width <= 1 ? 0 : pen.width); // 0: one device pixel (cosmetic)
        qpen.setStyle(toQtStyle(pen.style));
        qpen.setCapStyle(Qt::FlatCap);
        qpen.setJoinStyle(Qt::MiterJoin);
        painter_.setPen(qpen);
    }
    applyMode();
}

void QPainterCanvas::setBrush(Colour colour)
{
    brush_ = colour;
    painter_.setBrush(colour == kNoColour ? QBrush(Qt::NoBrush) : QBrush(toQColor(colour)));
}

void QPainterCanvas::setFont(const CanvasFont& font)
{
    font_ = font;
    QFont qfont(InstalledFamily(QString::fromStdString(font.family)));
    qfont.setPointSize(font.size > 0 ? font.size : 1);
    qfont.setBold(font.bold);
    painter_.setFont(qfont);
}

void QPainterCanvas::line(ScreenPoint from, ScreenPoint to)
{
    painter_.drawLine(from.x, from.y, to.x, to.y);
}

void QPainterCanvas::polyline(const std::vector<ScreenPoint>& points)
{
    painter_.drawPolyline(toPolygon(points));
}

void QPainterCanvas::polygon(const std::vector<ScreenPoint>& points)
{
    painter_.drawPolygon(toPolygon(points));
}

void QPainterCanvas::fillRect(int left, int top, int right, int bottom)
{
    if (brush_ != kNoColour) {
        const PlainPainting plain(painter_);
        painter_.fillRect(left, top, right - left, bottom - top, toQColor(brush_));
    }
}

void QPainterCanvas::pixel(ScreenPoint at, Colour colour)
{
    const PlainPainting plain(painter_);
    painter_.fillRect(at.x, at.y, 1, 1, toQColor(colour));
}

void QPainterCanvas::text(ScreenPoint topLeft, const std::string& utf8)
{
    const QString s = QString::fromStdString(utf8);
    const QFontMetrics fm(painter_.font(), painter_.device());
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (brush_ != kNoColour) {
        painter_.fillRect(topLeft.x, topLeft.y, fm.horizontalAdvance(s), fm.height(), toQColor(brush_));
    }
    if (font_.halo != kNoColour) {
        // The outline of the letters, stroked wide in the halo colour under the text.
        QPainterPath path;
        path.addText(topLeft.x, topLeft.y + fm.ascent(), painter_.font(), s);
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.strokePath(path, QPen(toQColor(font_.halo), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter_.setPen(toQColor(font_.colour));
    painter_.drawText(topLeft.x, topLeft.y + fm.ascent(), s);
    painter_.restore();
}

ScreenPoint QPainterCanvas::textExtent(const std::string& utf8)
{
    const QFontMetrics fm(painter_.font(), painter_.device());
    return {fm.horizontalAdvance(QString::fromStdString(utf8)), fm.height()};
}

void QPainterCanvas::picture(const CanvasPicture& picture, int left, int top, int right, int bottom)
{
    const PlainPainting plain(painter_);
    picture.paint(painter_, QRectF(left, top, right - left, bottom - top));
}

void Canvas::placedText(ScreenPoint anchor, const std::string& utf8, const TextPlacement&)
{
    text(anchor, utf8);
}

void QPainterCanvas::placedText(ScreenPoint anchor, const std::string& utf8, const TextPlacement& placement)
{
    // The pixel size that gives capitals of the asked height in this family.
    QFont font(painter_.font().family());
    font.setPixelSize(100);
    const double capRatio = std::max(0.3, QFontMetricsF(font, painter_.device()).capHeight() / 100);
    const int pixels = std::max(1, static_cast<int>(std::lround(placement.height / capRatio)));
    font.setPixelSize(pixels);
    const QFontMetricsF fm(font, painter_.device());
    const QString s = QString::fromStdString(utf8);
    const double width = fm.horizontalAdvance(s);
    const double dx = placement.hAlign == TextHAlign::Centre  ? -width / 2
                      : placement.hAlign == TextHAlign::Right ? -width
                                                              : 0;
    const double dy = placement.vAlign == TextVAlign::Top      ? fm.capHeight()
                      : placement.vAlign == TextVAlign::Middle ? fm.capHeight() / 2
                      : placement.vAlign == TextVAlign::Bottom ? -fm.descent()
                                                               : 0;
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setFont(font);
    painter_.setPen(toQColor(font_.colour));
    painter_.translate(anchor.x, anchor.y);
    painter_.rotate(-placement.angle);
    painter_.scale(placement.widthFactor > 0 ? placement.widthFactor : 1, 1);
    painter_.drawText(QPointF(dx, dy), s);
    painter_.restore();
}

RecordingCanvas::Op RecordingCanvas::make(Kind kind, std::vector<ScreenPoint> points) const
{
    Op op;
    op.kind = kind;
    op.points = std::move(points);
    op.pen = pen_;
    op.brush = brush_;
    op.font = font_;
    return op;
}

void RecordingCanvas::line(ScreenPoint from, ScreenPoint to)
{
    ops.push_back(make(Kind::Line, {from, to}));
}

void RecordingCanvas::polyline(const std::vector<ScreenPoint>& points)
{
    ops.push_back(make(Kind::Polyline, points));
}

void RecordingCanvas::polygon(const std::vector<ScreenPoint>& points)
{
    ops.push_back(make(Kind::Polygon, points));
}

void RecordingCanvas::fillRect(int left, int top, int right, int bottom)
{
    ops.push_back(make(Kind::FillRect, {{left, top}, {right, bottom}}));
}

void RecordingCanvas::pixel(ScreenPoint at, Colour colour)
{
    Op op = make(Kind::Pixel, {at});
    op.colour = colour;
    ops.push_back(std::move(op));
}

void RecordingCanvas::text(ScreenPoint topLeft, const std::string& utf8)
{
    Op op = make(Kind::Text, {topLeft});
    op.text = utf8;
    ops.push_back(std::move(op));
}

void RecordingCanvas::placedText(ScreenPoint anchor, const std::string& utf8, const TextPlacement& placement)
{
    Op op = make(Kind::PlacedText, {anchor});
    op.text = utf8;
    op.placement = placement;
    ops.push_back(std::move(op));
}

ScreenPoint RecordingCanvas::textExtent(const std::string& utf8)
{
    return {static_cast<int>(utf8.size()) * (font_.bold ? 8 : 6), 10};
}

void RecordingCanvas::picture(const CanvasPicture& picture, int left, int top, int right, int bottom)
{
    if (picture.isNull()) {
        return;
    }
    Op op = make(Kind::Picture, {{left, top}, {right, bottom}});
    op.text = picture.name();
    ops.push_back(std::move(op));
}

std::vector<RecordingCanvas::Op> RecordingCanvas::of(Kind kind) const
{
    std::vector<Op> out;
    for (const Op& op : ops) {
        if (op.kind == kind) {
            out.push_back(op);
        }
    }
    return out;
}

} // namespace norvak::gui
