// The compiled-in resources of the application (icons, pictures, help pages).
#pragma once

namespace norvak::gui {

// Registers the resources with Qt once; every user of ":/icons", ":/pictures" or
// ":/help" calls it first (a static library's resources are otherwise dropped by
// the linker when nothing refers to them).
void EnsureResources();

} // namespace norvak::gui
