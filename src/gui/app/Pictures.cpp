#include "gui/app/Pictures.h"

#include "gui/app/Resources.h"

#include <QPainter>
#include <QSvgRenderer>

namespace norvak::gui {

namespace {

QPixmap render(const QString& resource, QSize size)
{
    EnsureResources();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) {
        return pixmap;
    }
    QSizeF drawn = renderer.defaultSize();
    drawn.scale(size, Qt::KeepAspectRatio);
    QPainter painter(&pixmap);
    renderer.render(
        &painter,
        QRectF(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn));
    return pixmap;
}

QString resourceOf(Picture picture)
{
    switch (picture) {
    case Picture::CompanyLogo:
        return ":/pictures/company-logo.svg";
    case Picture::StreetLamp:
        return ":/pictures/street-lamp.svg";
    case Picture::MakerLogo1:
        return ":/pictures/maker-1.svg";
    case Picture::MakerLogo2:
        return ":/pictures/maker-2.svg";
    case Picture::ProductLogo:
        return ":/pictures/product-logo.svg";
    case Picture::RoadLighting:
        return ":/pictures/road-lighting.svg";
    case Picture::AreaLighting:
        return ":/pictures/area-lighting.svg";
    }
    return {};
}

} // namespace

QPixmap PictureOf(Picture picture, QSize size)
{
    return render(resourceOf(picture), size);
}

QString PictureResource(Picture picture)
{
    EnsureResources();
    return resourceOf(picture);
}

QPixmap DisabledLook(const QPixmap& pixmap)
{
    // Grey and faint: a disabled button must not pass for an enabled one.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = 160 + qGray(line[x]) * 80 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 45 / 100);
        }
    }
    return QPixmap::fromImage(image);
}

QIcon CommandIcon(const QString& name)
{
    const QString resource = ":/icons/" + name + ".svg";
    QIcon icon;
    for (const QSize size : {QSize(32, 32), QSize(24, 24), QSize(16, 16)}) {
        const QPixmap pixmap = render(resource, size);
        icon.addPixmap(pixmap, QIcon::Normal);
        icon.addPixmap(DisabledLook(pixmap), QIcon::Disabled);
    }
    return icon;
}

} // namespace norvak::gui
