// Keeping a window on the screen it opens on.
#pragma once

class QLayout;
class QScrollArea;
class QWidget;

namespace norvak::gui {

// Keeps the whole window, frame included, on the available part of its screen: smaller
// when the screen is small, moved in when it reaches past an edge, centred on the
// screen first when `centre` is set.
void PlaceOnScreen(QWidget& window, bool centre);

// A frameless scroll area (object name "Scroll") holding `contents`, for a dialog whose
// fields need more room than a small screen has: the dialog puts its buttons outside
// it, so that they stay in view while the fields scroll.
QScrollArea* ScrollingContents(QWidget& dialog, QLayout* contents);

// On showing a dialog made with ScrollingContents: as large as its fields want, as far
// as the available screen allows, and on the screen (PlaceOnScreen).
void FitScrollingDialog(QWidget& dialog);

} // namespace norvak::gui
