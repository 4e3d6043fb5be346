// Keeping a window on the screen it opens on.
#pragma once

class QWidget;

namespace norvak::gui {

// Keeps the whole window, frame included, on the available part of its screen: smaller
// when the screen is small, moved in when it reaches past an edge, centred on the
// screen first when `centre` is set.
void PlaceOnScreen(QWidget& window, bool centre);

} // namespace norvak::gui
