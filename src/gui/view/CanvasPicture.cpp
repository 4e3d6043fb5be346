#include "gui/view/CanvasPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace norvak::gui {

CanvasPicture CanvasPicture::fromImage(QImage image, std::string name)
{
    CanvasPicture picture;
    if (image.isNull()) {
        return picture;
    }
    picture.size_ = image.size();
    picture.image_ = std::move(image);
    picture.name_ = std::move(name);
    return picture;
}

CanvasPicture CanvasPicture::fromSvg(const QByteArray& svg, std::string name)
{
    CanvasPicture picture;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty()) {
        return picture;
    }
    picture.svg_ = svg;
    picture.size_ = renderer.defaultSize();
    picture.name_ = std::move(name);
    return picture;
}

CanvasPicture CanvasPicture::fromFile(const QString& path)
{
    const std::string name = QFileInfo(path).fileName().toStdString();
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return fromSvg(file.readAll(), name);
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return fromImage(reader.read(), name);
}

void CanvasPicture::paint(QPainter& painter, const QRectF& target) const
{
    if (isNull() || target.isEmpty()) {
        return;
    }
    if (isVector()) {
        QSvgRenderer renderer(svg_);
        renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
        renderer.render(&painter, target);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
    painter.restore();
}

} // namespace norvak::gui
