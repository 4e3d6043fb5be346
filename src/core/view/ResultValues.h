// The numbers written at the calculation points of a zone.
#pragma once

#include "core/model/Zona.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace norvak {

struct ValueText
{
    TVector at; // the calculation point, world metres
    std::string text;
    Colour colour = 0;
    int row = 0; // the point in the zone's grid
    int column = 0;
    bool extreme = false; // the text reads as the zone's maximum or minimum
};

// The value of `kind` at every calculation point of the zone (rows 1..ny, columns
// 1..nx) that is inside it, formatted "0" for illuminances and "0.0" for luminance in
// `language`, in the zone's "Numeros" colour; a text equal to the formatted zone
// maximum of that quantity takes the "Max" colour and one equal to the formatted
// minimum the "Min" colour, so every point that reads as the extreme is marked.
std::vector<ValueText> valueTexts(TZona& zone, uint8_t kind, int language);

// Which of one zone's `texts` the view writes so that no two run into each other, as
// indices into `texts` in drawing order. `pixelOf` gives where a point lands and
// `extent` the size of a text, pixels; texts keep `gap` pixels apart. The extremes come
// first, each unless it overlaps one kept before it; then the points of every k-th row
// and every m-th column, k and m the smallest steps (1 when there is room for all) at
// which neighbouring texts keep apart, each unless it overlaps an extreme kept.
std::vector<size_t> ReadableValues(const std::vector<ValueText>& texts,
                                   const std::function<ScreenPoint(const TVector&)>& pixelOf,
                                   const std::function<ScreenPoint(const std::string&)>& extent, int gap);

} // namespace norvak
