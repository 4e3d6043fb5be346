#include "gui/photometry/Formverimagen.h"

#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace norvak::gui {

namespace {

QPointer<TfrmVerImagen> sharedViewer;

void destroySharedViewer()
{
    delete sharedViewer.data();
}

} // namespace

TfrmVerImagen::TfrmVerImagen(QWidget* parent)
    : QDialog(parent), picture_(new QLabel(this)), path_(new QLabel), cerrar_(new QPushButton),
      bottom_(new QWidget(this))
{
    setObjectName("frmVerImagen");
    setTag(this, 350);
    picture_->setObjectName("Imagen");
    picture_->setAlignment(Qt::AlignCenter);
    path_->setObjectName("lblFichero");
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cerrar_->setObjectName("btCerrar");
    setTag(cerrar_, 98);
    connect(cerrar_, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout(bottom_);
    bottom->setContentsMargins(4, 4, 4, 4);
    bottom->addWidget(path_, 1);
    bottom->addWidget(cerrar_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(picture_, 1);
    layout->addWidget(bottom_);
}

TfrmVerImagen& TfrmVerImagen::shared()
{
    if (sharedViewer.isNull()) {
        sharedViewer = new TfrmVerImagen;
        qAddPostRoutine(destroySharedViewer);
    }
    return *sharedViewer;
}

void TfrmVerImagen::setPicture(const QString& path)
{
    TranslateControls(this);
    path_->setText(path);
    QPixmap pixmap(path);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int bottomHeight = bottom_->sizeHint().height();
    const QSize room(area.width() - 40, area.height() - bottomHeight - 80);
    if (!pixmap.isNull() && (pixmap.width() > room.width() || pixmap.height() > room.height())) {
        pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    picture_->setPixmap(pixmap);
    const int width =
        std::max(pixmap.width() + 8, path_->sizeHint().width() + cerrar_->sizeHint().width() + 25);
    const int height = pixmap.height() + bottomHeight + 28;
    resize(width, height);
    move(area.center() - QPoint(width / 2, height / 2));
}

void TfrmVerImagen::showPicture(const QString& path)
{
    setPicture(path);
    PromptService::runModal(*this);
}

} // namespace norvak::gui
