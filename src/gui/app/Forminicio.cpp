#include "gui/app/Forminicio.h"

#include "gui/app/Pictures.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace norvak::gui {

namespace {

QLabel* pictureLabel(Picture picture, QSize size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(PictureOf(picture, size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TformIni::TformIni(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("formIni");
    setFixedSize(517, 263);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(pictureLabel(Picture::CompanyLogo, QSize(300, 110), this), 0, 0, 1, 2);
    layout->addWidget(pictureLabel(Picture::StreetLamp, QSize(160, 230), this), 0, 2, 2, 1);
    layout->addWidget(pictureLabel(Picture::MakerLogo1, QSize(140, 70), this), 1, 0);
    layout->addWidget(pictureLabel(Picture::MakerLogo2, QSize(140, 70), this), 1, 1);

    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

} // namespace norvak::gui
