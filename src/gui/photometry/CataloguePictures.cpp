#include "gui/photometry/CataloguePictures.h"

#include "core/app/Numbers.h"
#include "core/photometry/LuminaireImportForm.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace norvak {

namespace {

constexpr int kSize = 300;

std::string jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 92);
    return bytes.toStdString();
}

double number(const std::string& text, double fallback = 0)
{
    double v = fallback;
    return TryParseDouble(text, v) ? v : fallback;
}

// Warm light for sodium and warm-white lamps, cool white otherwise.
QColor lightColour(const CatalogueRow& row)
{
    const double tc = number(row.tc, 4000);
    return tc < 2500 ? QColor(255, 190, 90) : tc < 3500 ? QColor(255, 226, 170) : QColor(238, 244, 255);
}

// A soft cone of light falling from the emitting face between x0 and x1 at y.
void drawLightCone(QPainter& p, double x0, double x1, double y, const QColor& light)
{
    QPainterPath cone;
    cone.moveTo(x0, y);
    cone.lineTo(x1, y);
    cone.lineTo(x1 + 70, kSize);
    cone.lineTo(x0 - 70, kSize);
    cone.closeSubpath();
    QLinearGradient fade(0, y, 0, kSize);
    QColor start = light;
    start.setAlpha(150);
    QColor end = light;
    end.setAlpha(0);
    fade.setColorAt(0, start);
    fade.setColorAt(1, end);
    p.fillPath(cone, fade);
}

QLinearGradient metal(double y0, double y1, QColor dark = QColor(62, 68, 76))
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, dark.lighter(180));
    g.setColorAt(0.45, dark.lighter(120));
    g.setColorAt(1, dark);
    return g;
}

void drawPole(QPainter& p, double x, double top, double width)
{
    QLinearGradient g(x - width / 2, 0, x + width / 2, 0);
    g.setColorAt(0, QColor(70, 76, 82));
    g.setColorAt(0.4, QColor(150, 156, 162));
    g.setColorAt(1, QColor(60, 64, 70));
    p.fillRect(QRectF(x - width / 2, top, width, kSize - top), g);
}

void drawRoadLuminaire(QPainter& p, const QColor& light)
{
    drawLightCone(p, 128, 248, 152, light);
    // Arm from the support on the left.
    p.fillRect(QRectF(0, 121, 112, 11), metal(121, 132, QColor(90, 96, 104)));
    QPainterPath body;
    body.moveTo(100, 130);
    body.cubicTo(110, 100, 200, 92, 268, 118);
    body.cubicTo(280, 124, 280, 146, 262, 152);
    body.lineTo(112, 152);
    body.cubicTo(102, 150, 98, 140, 100, 130);
    p.fillPath(body, metal(95, 155));
    p.setPen(QPen(QColor(40, 44, 50), 1.2));
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawRoundedRect(QRectF(128, 149, 120, 7), 3, 3);
}

void drawLantern(QPainter& p, const QColor& light)
{
    drawPole(p, 150, 196, 16);
    QRadialGradient glow(150, 140, 90);
    QColor halo = light;
    halo.setAlpha(120);
    glow.setColorAt(0, halo);
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(40, 40, 220, 200), glow);
    QPainterPath glass;
    glass.moveTo(118, 102);
    glass.lineTo(182, 102);
    glass.lineTo(168, 178);
    glass.lineTo(132, 178);
    glass.closeSubpath();
    p.fillPath(glass, light);
    p.setPen(QPen(QColor(35, 45, 40), 3));
    p.drawPath(glass);
    p.drawLine(QPointF(150, 102), QPointF(150, 178));
    p.setPen(Qt::NoPen);
    QPainterPath roof;
    roof.moveTo(108, 104);
    roof.lineTo(192, 104);
    roof.lineTo(160, 74);
    roof.lineTo(140, 74);
    roof.closeSubpath();
    p.fillPath(roof, metal(74, 104, QColor(35, 45, 40)));
    p.setBrush(QColor(35, 45, 40));
    p.drawEllipse(QPointF(150, 68), 7, 7);
    p.drawRect(QRectF(128, 178, 44, 10));
    p.drawRect(QRectF(138, 188, 24, 10));
}

void drawFloodlight(QPainter& p, const QColor& light)
{
    drawPole(p, 150, 230, 20);
    p.setPen(QPen(QColor(55, 60, 66), 6));
    p.drawLine(QPointF(150, 232), QPointF(110, 170));
    p.drawLine(QPointF(150, 232), QPointF(190, 170));
    p.setPen(Qt::NoPen);
    p.save();
    p.translate(150, 150);
    p.rotate(-18);
    // Cooling fins behind the body.
    for (int i = 0; i < 7; ++i) {
        p.fillRect(QRectF(-80 + i * 24, -72, 10, 14), QColor(70, 76, 84));
    }
    p.fillRect(QRectF(-95, -60, 190, 120), metal(-60, 60));
    p.setBrush(light);
    p.drawRoundedRect(QRectF(-84, -48, 168, 96), 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1));
    for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(-84 + i * 42, -48), QPointF(-84 + i * 42, 48));
    }
    p.restore();
}

void drawDiscTop(QPainter& p, const QColor& light)
{
    drawLightCone(p, 90, 210, 140, light);
    drawPole(p, 150, 140, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(QRectF(82, 128, 136, 22));
    QPainterPath disc;
    disc.moveTo(62, 132);
    disc.cubicTo(80, 98, 220, 98, 238, 132);
    disc.cubicTo(220, 142, 80, 142, 62, 132);
    p.fillPath(disc, metal(100, 142, QColor(210, 212, 215).darker(250)));
}

// Arrowed dimension line with its text centred beside it.
void dimension(QPainter& p, QPointF a, QPointF b, const QString& text, bool vertical)
{
    p.drawLine(a, b);
    const double s = 5;
    for (const auto& [tip, dir] : {std::pair{a, 1.0}, std::pair{b, -1.0}}) {
        QPolygonF head;
        if (vertical) {
            head << tip << QPointF(tip.x() - s / 2, tip.y() + dir * s)
                 << QPointF(tip.x() + s / 2, tip.y() + dir * s);
        } else {
            head << tip << QPointF(tip.x() + dir * s, tip.y() - s / 2)
                 << QPointF(tip.x() + dir * s, tip.y() + s / 2);
        }
        p.setBrush(p.pen().color());
        p.drawPolygon(head);
    }
    const QPointF mid = (a + b) / 2;
    const QRectF box =
        vertical ? QRectF(mid.x() + 4, mid.y() - 8, 70, 16) : QRectF(mid.x() - 50, mid.y() - 18, 100, 16);
    p.drawText(box, (vertical ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, text);
}

// "150" or "17.5" from a stored number text.
QString plain(double v)
{
    return QString::number(v, 'g', 6);
}

} // namespace

std::string renderPhoto(const ImportedLuminaire& luminaire)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kSize);
    sky.setColorAt(0, QColor(196, 212, 230));
    sky.setColorAt(1, QColor(246, 248, 251));
    p.fillRect(image.rect(), sky);
    const QColor light = lightColour(luminaire.rows[0]);
    if (luminaire.shape == "farol") {
        drawLantern(p, light);
    } else if (luminaire.shape == "proyector") {
        drawFloodlight(p, light);
    } else if (luminaire.shape == "disco") {
        drawDiscTop(p, light);
    } else {
        drawRoadLuminaire(p, light);
    }
    p.setPen(QColor(60, 66, 74));
    p.setFont(QFont("DejaVu Sans", 10, QFont::Bold));
    p.drawText(QRectF(10, 8, kSize - 20, 20), Qt::AlignLeft,
               QString::fromStdString(luminaire.rows[0].codigo));
    p.end();
    return jpegOf(image);
}

std::string renderScheme(const ImportedLuminaire& luminaire)
{
    const CatalogueRow& row = luminaire.rows[0];
    const double x = std::max(1.0, number(row.dimX, 1));
    const double y = std::max(1.0, number(row.dimY, 1));
    const double z = std::max(1.0, number(row.dimZ, 1));
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(QFont("DejaVu Sans", 8));
    // Elevation (y by z) above the plan (y by x), both at one scale with the arm
    // direction y across the page.
    const double scale = std::min({210 / y, 95 / z, 120 / x});
    const double w = y * scale;
    const double left = (kSize - w) / 2 - 18;
    const QRectF front(left, 48, w, z * scale);
    const QRectF top(left, front.bottom() + 42, w, x * scale);
    const bool round = luminaire.shape == "disco";

    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(235, 238, 242));
    if (luminaire.shape == "farol") {
        QPolygonF outline;
        outline << QPointF(front.left() + w * 0.2, front.top())
                << QPointF(front.right() - w * 0.2, front.top()) << front.bottomRight() << front.bottomLeft();
        p.drawPolygon(outline);
    } else if (luminaire.shape == "disco") {
        p.drawEllipse(front);
    } else {
        const double r = std::min(8.0, front.height() / 3);
        p.drawRoundedRect(front, r, r);
    }
    if (round) {
        p.drawEllipse(top);
    } else {
        p.drawRoundedRect(top, 6, 6);
    }
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashDotLine));
    p.drawLine(QPointF(top.center().x(), top.top() - 6), QPointF(top.center().x(), top.bottom() + 6));
    p.drawLine(QPointF(top.left() - 6, top.center().y()), QPointF(top.right() + 6, top.center().y()));

    p.setPen(QPen(QColor(20, 60, 140), 1));
    dimension(p, QPointF(front.left(), front.top() - 10), QPointF(front.right(), front.top() - 10),
              plain(y) + " mm", false);
    dimension(p, QPointF(front.right() + 12, front.top()), QPointF(front.right() + 12, front.bottom()),
              plain(z) + " mm", true);
    dimension(p, QPointF(top.right() + 12, top.top()), QPointF(top.right() + 12, top.bottom()),
              plain(x) + " mm", true);
    p.setPen(Qt::black);
    p.setFont(QFont("DejaVu Sans", 9, QFont::Bold));
    p.drawText(QRectF(8, 6, kSize - 16, 16), Qt::AlignLeft, QString::fromStdString(row.codigo));
    p.end();
    return jpegOf(image);
}

std::string renderPolarDiagram(const ImportedLuminaire& luminaire, bool whole)
{
    const LightDistribution& table = whole ? luminaire.photometry.distribution : luminaire.table;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kSize / 2.0, kSize / 2.0 - 4);
    const double radius = 122;

    double peak = 0;
    for (int c : {0, 90, 180, 270}) {
        for (int g = 0; g <= 180; ++g) {
            peak = std::max(peak, table.intensity(c, g));
        }
    }
    // The outer circle at the next value of 1, 2 or 5 times a power of ten.
    const double magnitude = std::pow(10.0, std::floor(std::log10(std::max(peak, 1.0))));
    double outer = magnitude;
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        outer = step * magnitude;
        if (outer >= peak) {
            break;
        }
    }
    const auto at = [&](double gamma, double value, double side) {
        const double r = value / outer * radius;
        const double a = gamma * std::numbers::pi / 180;
        return QPointF(centre.x() + side * r * std::sin(a), centre.y() + r * std::cos(a));
    };

    p.setFont(QFont("DejaVu Sans", 7));
    p.setPen(QPen(QColor(200, 200, 200), 0.8));
    for (int gamma = 0; gamma < 360; gamma += 30) {
        p.drawLine(centre, at(gamma, outer, 1));
    }
    for (int ring = 1; ring <= 4; ++ring) {
        const double r = radius * ring / 4;
        p.setPen(QPen(QColor(200, 200, 200), 0.8));
        p.drawEllipse(centre, r, r);
        p.setPen(QColor(90, 90, 90));
        p.drawText(QRectF(centre.x() + 3, centre.y() - r + 1, 60, 12), Qt::AlignLeft,
                   plain(outer * ring / 4));
    }
    p.setPen(QColor(90, 90, 90));
    for (int gamma = 0; gamma <= 180; gamma += 30) {
        for (double side : {-1.0, 1.0}) {
            const QPointF t = at(gamma, outer * 1.1, side);
            p.drawText(QRectF(t.x() - 16, t.y() - 6, 32, 12), Qt::AlignCenter, QString("%1°").arg(gamma));
        }
    }

    // Each curve: the first plane of the pair to the right, the opposite one to the left.
    const auto curve = [&](double right, double left, const QPen& pen) {
        QPainterPath path;
        for (int g = 0; g <= 180; ++g) {
            const QPointF pt = at(g, table.intensity(right, g), 1);
            g == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        for (int g = 180; g >= 0; --g) {
            path.lineTo(at(g, table.intensity(left, g), -1));
        }
        p.strokePath(path, pen);
    };
    curve(0, 180, QPen(QColor(200, 30, 30), 1.8));
    curve(90, 270, QPen(QColor(30, 70, 190), 1.8, Qt::DashLine));

    p.setFont(QFont("DejaVu Sans", 8));
    p.setPen(QPen(QColor(200, 30, 30), 1.8));
    p.drawLine(QPointF(10, kSize - 12), QPointF(30, kSize - 12));
    p.setPen(QPen(QColor(30, 70, 190), 1.8, Qt::DashLine));
    p.drawLine(QPointF(100, kSize - 12), QPointF(120, kSize - 12));
    p.setPen(Qt::black);
    p.drawText(QRectF(34, kSize - 19, 64, 14), Qt::AlignLeft | Qt::AlignVCenter, "C0-C180");
    p.drawText(QRectF(124, kSize - 19, 70, 14), Qt::AlignLeft | Qt::AlignVCenter, "C90-C270");
    p.drawText(QRectF(kSize - 80, kSize - 19, 70, 14), Qt::AlignRight | Qt::AlignVCenter, "cd/klm");
    p.setFont(QFont("DejaVu Sans", 9, QFont::Bold));
    p.drawText(QRectF(8, 4, kSize - 16, 16), Qt::AlignLeft, QString::fromStdString(luminaire.rows[0].codigo));
    p.end();
    return jpegOf(image);
}

void addCataloguePictures(CatalogueImportPlan& plan, bool whole)
{
    for (const auto& luminaire : plan.luminaires) {
        const CatalogueRow& row = luminaire.rows[0];
        const std::string polar = renderPolarDiagram(luminaire, whole);
        plan.files.push_back({CatalogueDirectory::Images, row.foto,
                              luminaire.shape == kPolarPhotoShape ? polar : renderPhoto(luminaire)});
        plan.files.push_back({CatalogueDirectory::Images, row.esquema, renderScheme(luminaire)});
        // The catalogue window and the reports name the polar picture after the table,
        // the light point dialogs after the code: both names are written.
        plan.files.push_back({CatalogueDirectory::Images, row.matriz + ".jpg", polar});
        plan.files.push_back({CatalogueDirectory::Images, row.codigo + ".jpg", polar});
    }
}

} // namespace norvak
