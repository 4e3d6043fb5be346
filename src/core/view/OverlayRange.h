// The quantity a result overlay shows and the range of values its colours, levels and
// heights are scaled to.
#pragma once

#include "core/model/Zona.h"

#include <cstdint>

namespace norvak {

struct OverlayRange
{
    float max = 0;
    float min = 0;

    // Isolines and the gradient need a range with some extent and a non-zero top (an
    // empty range, max below min, has neither).
    bool drawable() const { return max != 0 && max > min; }
};

// True when the shown kind (0 horizontal illuminance, 1 vertical, other luminance)
// is the luminance, which is written with one decimal and has its own level table.
inline bool showsLuminance(uint8_t kind)
{
    return kind != kShowEh && kind != kShowEv;
}

// Points every zone's displayed grid at `kind` and returns the range of that quantity:
// the study's horizontal or vertical illuminance extremes, or for the luminance the
// largest zone maximum and the smallest zone minimum of the zones that get overlays
// (outline, grid and the calculate flag). Without such a zone the luminance range is
// the empty (-10000, 10000).
OverlayRange overlayRange(TZonas& zones, uint8_t kind);

// Zones with an outline, a grid and the calculate flag are the ones overlays draw on.
bool hasOverlay(const TZona& zone);

} // namespace norvak
