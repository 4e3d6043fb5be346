// The picture viewer: one luminaire picture (photograph, scheme or polar diagram) at
// its own size with its file path below it and a "Cerrar" button. Opened by a double
// click on a picture of the luminaire database window, the road arrangement dialog or
// the light point dialog.
#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

namespace norvak::gui {

class TfrmVerImagen : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmVerImagen(QWidget* parent = nullptr);

    // The one viewer of the program, made at first use.
    static TfrmVerImagen& shared();

    // Shows the picture of `path` modally (through the prompt service). A file that
    // cannot be read shows its path alone.
    void showPicture(const QString& path);

    // Loads the picture and sizes the window for it: as wide as the picture + 8 or the
    // path and the button side by side + 25, whichever is larger; as high as the
    // picture, the bottom panel and 28; centred on the screen. A picture larger than
    // the screen's free area is scaled down to fit.
    void setPicture(const QString& path);

    QLabel* picture() const { return picture_; }
    QLabel* pathLabel() const { return path_; }
    QPushButton* closeButton() const { return cerrar_; }

private:
    QLabel* picture_;
    QLabel* path_;
    QPushButton* cerrar_;
    QWidget* bottom_;
};

} // namespace norvak::gui
