#include "gui/app/ScreenPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace norvak::gui {

void PlaceOnScreen(QWidget& window, bool centre)
{
    const QScreen* screen = window.parentWidget() != nullptr ? window.parentWidget()->screen()
                                                              : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // Room for the window manager's frame, which is not known before the first show.
    const QSize frame(16, 40);
    const QSize room = area.size() - frame;
    window.resize(window.size().boundedTo(room));
    QRect outer(window.pos(), window.size() + frame);
    if (centre) {
        outer.moveCenter(area.center());
    }
    outer.moveRight(std::min(outer.right(), area.right()));
    outer.moveBottom(std::min(outer.bottom(), area.bottom()));
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
    window.move(outer.topLeft());
}

} // namespace norvak::gui
