// The numbers written at the calculation points of a zone.
#pragma once

#include "core/model/Zona.h"

#include <cstdint>
#include <string>
#include <vector>

namespace norvak {

struct ValueText
{
    TVector at; // the calculation point, world metres
    std::string text;
    Colour colour = 0;
};

// The value of `kind` at every calculation point of the zone (rows 1..ny, columns
// 1..nx) that is inside it, formatted "0" for illuminances and "0.0" for luminance in
// `language`, in the zone's "Numeros" colour; a text equal to the formatted zone
// maximum of that quantity takes the "Max" colour and one equal to the formatted
// minimum the "Min" colour, so every point that reads as the extreme is marked.
std::vector<ValueText> valueTexts(TZona& zone, uint8_t kind, int language);

} // namespace norvak
