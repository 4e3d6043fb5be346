#include "core/view/IsolineLabels.h"

#include <algorithm>

namespace norvak {

bool IsolineLabels::overlapsPlaced(ScreenPoint topLeft, ScreenPoint size) const
{
    // Labels keep half a text height apart, so that two never read as one ("4045").
    const int gap = std::max(1, size.y / 2);
    for (const IsolineLabel& old : labels_) {
        if (topLeft.x < old.topLeft.x + old.size.x + gap && old.topLeft.x < topLeft.x + size.x + gap &&
            topLeft.y < old.topLeft.y + old.size.y + gap && old.topLeft.y < topLeft.y + size.y + gap) {
            return true;
        }
    }
    return false;
}

bool IsolineLabels::place(const std::vector<TVector>& points, const TObservador& camera, std::string text,
                          ScreenPoint size, Colour colour, const std::function<bool(const TVector&)>& allowed,
                          float level)
{
    for (size_t i = points.size() / 2; i < points.size(); ++i) {
        if (!allowed(points[i])) {
            continue;
        }
        const ScreenPoint at = camera.toPixel(points[i]);
        if (!overlapsPlaced(at, size)) {
            labels_.push_back({std::move(text), at, size, colour, level});
            return true;
        }
    }
    return false;
}

} // namespace norvak
