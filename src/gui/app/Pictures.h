// The program's picture store: the logos and pictures of the splash window, the about
// box, the project-data dialog and the study windows, and the command icons, all
// drawn as SVG and built into the program.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace norvak::gui {

enum class Picture
{
    CompanyLogo,  // the manufacturer's logo
    StreetLamp,   // a street lamp at dusk
    MakerLogo1,   // design and development
    MakerLogo2,   // in collaboration with
    ProductLogo,  // the product word with its mark
    RoadLighting, // project data: road lighting
    AreaLighting, // project data: area lighting
};

// The picture drawn into `size` pixels (keeping its proportions, centred).
QPixmap PictureOf(Picture picture, QSize size);

// The resource path of the picture's drawing (":/pictures/....svg"), for printed pages
// that draw it as a vector picture.
QString PictureResource(Picture picture);

// A command icon by file name without extension ("nuevo", "abrir", ...), drawn at
// 32 x 32 for the toolbars, 24 x 24 and 16 x 16 for smaller bars and menus, each with
// its disabled look.
QIcon CommandIcon(const QString& name);
// The disabled look of an icon's picture: grey and faint.
QPixmap DisabledLook(const QPixmap& pixmap);

} // namespace norvak::gui
