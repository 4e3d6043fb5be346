#include "core/app/Colours.h"

namespace norvak {

namespace {

constexpr std::array<std::string_view, kColourCount> kKeys = {
    "Fondo",       "Malla",       "Zona1",       "Zona2",       "Zona3",       "Zona4",
    "Zona5",       "Zona6",       "Zona7",       "Zona8",       "Zona9",       "Zona10",
    "FondoZona1",  "FondoZona2",  "FondoZona3",  "FondoZona4",  "FondoZona5",  "FondoZona6",
    "FondoZona7",  "FondoZona8",  "FondoZona9",  "FondoZona10", "ZonasSelec",  "",
    "TextoCarril", "Curvas",      "Numeros",     "Soporte",     "Brazo",       "Luminaria",
    "Enfoque",     "Max",         "Min",         "Carriles",    "DXF"};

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

} // namespace norvak
