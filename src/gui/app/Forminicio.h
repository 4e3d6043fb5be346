// The splash window: borderless, white, centred, 517 x 263 pixels, with the
// manufacturer's logo, the street-lamp picture and the two maker logos. It is shown
// while the program loads its data and closed as soon as the main window is ready.
#pragma once

#include <QWidget>

namespace norvak::gui {

class TformIni : public QWidget
{
    Q_OBJECT

public:
    explicit TformIni(QWidget* parent = nullptr);
};

} // namespace norvak::gui
