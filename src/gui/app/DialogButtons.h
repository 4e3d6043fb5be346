// The row of buttons that closes the program's dialogs.
#pragma once

#include <functional>

class QBoxLayout;
class QString;
class QWidget;

namespace norvak::gui {

// Adds to `row` a stretch, then the OK (Tag 95, the default button), Cancel (96) and
// Help (59) buttons of `dialog`: OK runs `ok`, Cancel runs `cancel` and Help opens the
// help window at `helpTopic`.
void AddOkCancelHelp(QWidget* dialog, QBoxLayout* row, const std::function<void()>& ok,
                     const std::function<void()>& cancel, const QString& helpTopic);

} // namespace norvak::gui
