// A picture drawn through the canvas: a raster image (photographs, schemes and polar
// diagrams of the catalogue) or a vector drawing (the logos, SVG). Vector pictures stay
// vectors on PDF files and printers. A picture is a value: copies share the data.
// Pictures are painted with QImage and QSvgRenderer only, so that pages can be drawn
// off the interface thread.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <string>

class QPainter;
class QRectF;

namespace norvak::gui {

class CanvasPicture
{
public:
    CanvasPicture() = default;

    // A raster picture; `name` is what recordings show (usually the file name).
    static CanvasPicture fromImage(QImage image, std::string name);
    // An SVG drawing given as its text; null when the text is not a valid drawing.
    static CanvasPicture fromSvg(const QByteArray& svg, std::string name);
    // A picture file (JPEG, PNG, BMP or SVG, also ":/" resources); null when the file
    // is missing or cannot be read.
    static CanvasPicture fromFile(const QString& path);

    bool isNull() const { return size_.isEmpty(); }
    // Pixels of a raster picture; the drawing's own size for a vector picture.
    QSize size() const { return size_; }
    const std::string& name() const { return name_; }
    bool isVector() const { return !svg_.isEmpty(); }

    // Stretches the picture into `target` (device coordinates of the painter).
    void paint(QPainter& painter, const QRectF& target) const;

private:
    QImage image_;
    QByteArray svg_;
    QSize size_;
    std::string name_;
};

} // namespace norvak::gui
