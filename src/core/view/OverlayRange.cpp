#include "core/view/OverlayRange.h"

#include <algorithm>

namespace norvak {

bool hasOverlay(const TZona& zone)
{
    return zone.hasOutline() && zone.calculate && !zone.grid.empty();
}

OverlayRange overlayRange(TZonas& zones, uint8_t kind)
{
    for (TZona& zone : zones.zonas) {
        zone.grid.shown = kind;
    }
    if (kind == kShowEh) {
        return {zones.eh.max, zones.eh.min};
    }
    if (kind == kShowEv) {
        return {zones.ev.max, zones.ev.min};
    }
    // Zones without results hold zeros, which would pull the minimum down to 0.
    OverlayRange range{-kBoundsStart, kBoundsStart};
    for (const TZona& zone : zones.zonas) {
        if (hasOverlay(zone)) {
            range.max = std::max(range.max, zone.lum.max);
            range.min = std::min(range.min, zone.lum.min);
        }
    }
    return range;
}

} // namespace norvak
