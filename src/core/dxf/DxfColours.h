// The colours of a DXF drawing: its 255-colour palette (colour index 1 red, 2 yellow,
// 3 green, 4 cyan, 5 blue, 6 magenta, 7 foreground, 8 and 9 greys, 10 to 249 a wheel
// of 24 hues in five shades, each full and pale, 250 to 255 greys) and its 24-bit
// colours, as Windows colour values 0x00BBGGRR.
#pragma once

#include "core/app/Colours.h"

#include <cstdint>

namespace norvak::dxf {

// Colour index 1..255 (a negative index, as layers switched off carry, counts as its
// magnitude); 7 and anything outside the palette give kDxfForeground.
Colour aciColour(int index);

// A 24-bit colour as written in the file (0xRRGGBB).
Colour rgbColour(uint32_t rrggbb);

} // namespace norvak::dxf
