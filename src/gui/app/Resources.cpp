#include "gui/app/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initResources()
{
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(help);
}

namespace norvak::gui {

void EnsureResources()
{
    static const bool done = (initResources(), true);
    (void)done;
}

} // namespace norvak::gui
