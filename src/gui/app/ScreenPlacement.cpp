#include "gui/app/ScreenPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QRect>
#include <QScrollArea>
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

void FitScrollingDialog(QWidget& dialog)
{
    auto* scroll = dialog.findChild<QScrollArea*>("Scroll");
    if (scroll != nullptr && scroll->widget() != nullptr && dialog.layout() != nullptr) {
        dialog.layout()->activate();
        scroll->widget()->layout()->activate();
        // What the dialog has around its scrolled fields, plus the fields themselves.
        const QSize around = dialog.size() - scroll->viewport()->size();
        const QSize fields = scroll->widget()->sizeHint().expandedTo(scroll->widget()->minimumSizeHint());
        dialog.resize(dialog.size().expandedTo(fields + around));
    }
    PlaceOnScreen(dialog, false);
}

QScrollArea* ScrollingContents(QWidget& dialog, QLayout* contents)
{
    auto* inner = new QWidget;
    contents->setContentsMargins(0, 0, 0, 0);
    inner->setLayout(contents);
    auto* scroll = new QScrollArea(&dialog);
    scroll->setObjectName("Scroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    return scroll;
}

} // namespace norvak::gui
