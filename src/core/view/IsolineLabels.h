// Places the level labels of isolines so that no two of them overlap.
#pragma once

#include "core/app/Colours.h"
#include "core/model/Observador.h"
#include "core/model/Vector.h"

#include <functional>
#include <string>
#include <vector>

namespace norvak {

struct IsolineLabel
{
    std::string text;
    ScreenPoint topLeft; // pixels
    ScreenPoint size;    // text width (x) and height (y), pixels
    Colour colour = 0;
    float level = 0; // the value of the labelled isoline
};

// The labels of one drawing, in the order they were placed.
class IsolineLabels
{
public:
    // Tries the points of an isoline (world, metres) from the middle one to the last: the
    // first point that `allowed` accepts and where a box of `size` with its top left
    // corner at the point's pixel keeps half a text height clear of every label placed
    // so far takes the label.
    // False when no point qualifies; the label is then dropped.
    bool place(const std::vector<TVector>& points, const TObservador& camera, std::string text,
               ScreenPoint size, Colour colour, const std::function<bool(const TVector&)>& allowed,
               float level = 0);

    const std::vector<IsolineLabel>& labels() const { return labels_; }

private:
    bool overlapsPlaced(ScreenPoint topLeft, ScreenPoint size) const;

    std::vector<IsolineLabel> labels_;
};

} // namespace norvak
