#include "core/app/Colours.h"

#include <algorithm>
#include <cmath>

namespace norvak {

namespace {

constexpr std::array<std::string_view, kColourCount> kKeys = {
    "Fondo",       "Malla",      "Zona1",      "Zona2",       "Zona3",      "Zona4",      "Zona5",
    "Zona6",       "Zona7",      "Zona8",      "Zona9",       "Zona10",     "FondoZona1", "FondoZona2",
    "FondoZona3",  "FondoZona4", "FondoZona5", "FondoZona6",  "FondoZona7", "FondoZona8", "FondoZona9",
    "FondoZona10", "ZonasSelec", "",           "TextoCarril", "Curvas",     "Numeros",    "Soporte",
    "Brazo",       "Luminaria",  "Enfoque",    "Max",         "Min",        "Carriles",   "DXF"};

} // namespace

std::string_view colourKey(int index)
{
    return index >= 0 && index < kColourCount ? kKeys[static_cast<size_t>(index)] : std::string_view();
}

ColourSet defaultColours()
{
    ColourSet c{};
    c[kColFondo] = 0xFFFFFF;
    for (int slot = 0; slot < 10; ++slot) {
        c[kColFondoZona1 + slot] = (slot == 1 || slot == 3) ? 0x808080 : 0xC0C0C0;
    }
    c[kColZonasSelec] = 0xFFFF;
    c[kColCurvas] = 0xFF;
    c[kColLuminaria] = 0x800080;
    c[kColEnfoque] = 0xFFFFFF;
    c[kColMax] = 0xFF;
    c[kColMin] = 0xFF0000;
    c[kColDXF] = 0x808080;
    return c;
}

namespace {

// Relative luminance of a colour 0x00BBGGRR (the sRGB channels made linear first).
double relativeLuminance(Colour colour)
{
    const auto linear = [](uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour & 0xFF) + 0.7152 * linear((colour >> 8) & 0xFF) +
           0.0722 * linear((colour >> 16) & 0xFF);
}

} // namespace

Colour ContrastingColour(Colour background)
{
    if (background == kNoColour) {
        return 0x000000;
    }
    // Black on a background lighter than about 18 % grey gives the higher contrast ratio.
    return relativeLuminance(background) > 0.179 ? 0x000000 : 0xFFFFFF;
}

Colour ReadableColour(Colour colour, Colour background)
{
    if (colour == kNoColour) {
        return ContrastingColour(background);
    }
    const double a = relativeLuminance(colour);
    const double b = background == kNoColour ? 1.0 : relativeLuminance(background);
    const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    return ratio >= 2 ? colour : ContrastingColour(background);
}

Colour HaloColour(Colour text)
{
    return text != kNoColour && relativeLuminance(text) > 0.5 ? 0x000000 : 0xFFFFFF;
}

} // namespace norvak
