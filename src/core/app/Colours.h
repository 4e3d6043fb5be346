// The drawing colour set of the settings: 35 Windows colour values 0x00BBGGRR in a
// fixed order. The first 33 entries are the items of the options dialog's colour
// list, in list order; the last two are stored but not listed.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace norvak {

using Colour = uint32_t;

// A colour value meaning "no colour" (nothing is drawn with it).
inline constexpr Colour kNoColour = 0x1FFFFFFF;

enum ColourIndex : int
{
    kColFondo = 0,       // drawing background
    kColMalla = 1,       // calculation grid
    kColZona1 = 2,       // zone borders, slots 1..10 at kColZona1 + slot
    kColFondoZona1 = 12, // zone backgrounds, slots 1..10
    kColZonasSelec = 22, // selected zones
    kColCarrilRun = 23,  // lane colour edited in the options list, held only while running
    kColTextoCarril = 24,
    kColCurvas = 25,
    kColNumeros = 26,
    kColSoporte = 27,
    kColBrazo = 28,
    kColLuminaria = 29,
    kColEnfoque = 30,
    kColMax = 31,
    kColMin = 32,
    kColCarriles = 33, // lane colour stored in the settings, not in the list
    kColDXF = 34,
    kColourCount = 35,
    kColourListItems = 33
};

using ColourSet = std::array<Colour, kColourCount>;

// Settings key of each colour ("" for the lane colour that is not stored).
std::string_view colourKey(int index);

// The default colour set.
ColourSet defaultColours();

// Black or white, whichever stands out more against `background` (by its relative
// luminance); black against no colour, which shows the window's usual light base.
Colour ContrastingColour(Colour background);

// The ring drawn around letters of colour `text` so they read on any background: white
// around dark and strong colours, black around light ones (relative luminance above
// one half).
Colour HaloColour(Colour text);

// `colour` when it stands out against `background` (a contrast ratio of at least 2),
// else the contrasting colour of the background: lines the user coloured like the
// background stay visible.
Colour ReadableColour(Colour colour, Colour background);

} // namespace norvak
