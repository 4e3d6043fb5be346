#include "core/view/ResultValues.h"

#include "core/app/Numbers.h"
#include "core/view/OverlayRange.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

namespace norvak {

std::vector<ValueText> valueTexts(TZona& zone, uint8_t kind, int language)
{
    std::vector<ValueText> texts;
    if (!hasOverlay(zone)) {
        return texts;
    }
    const Grid<float>& values = kind == kShowEh   ? zone.grid.eh
                                : kind == kShowEv ? zone.grid.ev
                                                  : zone.grid.lum;
    const Statistics& stats = kind == kShowEh ? zone.eh : kind == kShowEv ? zone.ev : zone.lum;
    const int decimals = showsLuminance(kind) ? 1 : 0;
    const std::string maxText = FormatNumber(stats.max, decimals, language);
    const std::string minText = FormatNumber(stats.min, decimals, language);
    for (int r = 1; r <= zone.grid.ny; ++r) {
        for (int c = 1; c <= zone.grid.nx; ++c) {
            if (!nodeInside(zone, r, c)) {
                continue;
            }
            std::string text = FormatNumber(values[r][c], decimals, language);
            const Colour colour = text == maxText   ? zone.colMax
                                  : text == minText ? zone.colMin
                                                    : zone.colNumbers;
            const bool extreme = text == maxText || text == minText;
            texts.push_back({zone.grid.nodes[r][c], std::move(text), colour, r, c, extreme});
        }
    }
    return texts;
}

namespace {

// A text's box on the screen, its centre at the point's pixel.
struct Box
{
    int left, top, right, bottom;
};

bool overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Boxes kept so far, filed by the cell of a coarse grid their top left corner falls in,
// so that a new box is compared only with those near it.
class KeptBoxes
{
public:
    KeptBoxes(int cellWidth, int cellHeight) : cellWidth_(std::max(cellWidth, 1)), cellHeight_(std::max(cellHeight, 1))
    {
    }

    // Boxes are at most one cell wide and high, so a box can only meet those filed in
    // its own cell and the eight around it.
    bool overlapsKept(const Box& box) const
    {
        const long long cx = cellOf(box.left, cellWidth_);
        const long long cy = cellOf(box.top, cellHeight_);
        for (long long dy = -1; dy <= 1; ++dy) {
            for (long long dx = -1; dx <= 1; ++dx) {
                const auto found = cells_.find(key(cx + dx, cy + dy));
                if (found == cells_.end()) {
                    continue;
                }
                for (const Box& kept : found->second) {
                    if (overlap(box, kept)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    void keep(const Box& box) { cells_[key(cellOf(box.left, cellWidth_), cellOf(box.top, cellHeight_))].push_back(box); }

private:
    static long long cellOf(int pixel, int size) { return static_cast<long long>(std::floor(double(pixel) / size)); }
    static long long key(long long cx, long long cy) { return cx * 2'000'003LL + cy; }

    int cellWidth_;
    int cellHeight_;
    std::unordered_map<long long, std::vector<Box>> cells_;
};

// Pixels from one point of the grid to the next along its rows (`alongRows`: from one
// column to the next) or its columns, measured over the widest span one line of the
// grid offers (the projection is parallel, so every line gives the same); none when no
// line holds two points.
std::optional<std::pair<double, double>> pitch(const std::vector<ValueText>& texts,
                                                const std::function<ScreenPoint(const TVector&)>& pixelOf,
                                                bool alongRows)
{
    // For each line: its texts with the lowest and the highest index along it.
    std::unordered_map<int, std::pair<const ValueText*, const ValueText*>> ends;
    const auto along = [&](const ValueText& t) { return alongRows ? t.column : t.row; };
    for (const ValueText& t : texts) {
        auto [it, fresh] = ends.try_emplace(alongRows ? t.row : t.column, &t, &t);
        if (fresh) {
            continue;
        }
        if (along(t) < along(*it->second.first)) {
            it->second.first = &t;
        }
        if (along(t) > along(*it->second.second)) {
            it->second.second = &t;
        }
    }
    const ValueText* first = nullptr;
    const ValueText* last = nullptr;
    for (const auto& [line, span] : ends) {
        if (along(*span.second) > along(*span.first) &&
            (first == nullptr || along(*span.second) - along(*span.first) > along(*last) - along(*first))) {
            first = span.first;
            last = span.second;
        }
    }
    if (first == nullptr) {
        return std::nullopt;
    }
    const ScreenPoint a = pixelOf(first->at);
    const ScreenPoint b = pixelOf(last->at);
    const double steps = along(*last) - along(*first);
    return std::make_pair((b.x - a.x) / steps, (b.y - a.y) / steps);
}

// The smallest step at which texts `size` pixels large, `gap` apart, clear each other
// along a displacement of `along` pixels a point.
int stepFor(const std::optional<std::pair<double, double>>& along, ScreenPoint size, int gap)
{
    if (!along) {
        return 1;
    }
    const double length = std::hypot(along->first, along->second);
    if (length < 0.5) {
        return kMaxGridCells; // the points fall on one another: a single text
    }
    // The text box's reach along the direction of the displacement.
    const double reach =
        size.x * std::fabs(along->first) / length + size.y * std::fabs(along->second) / length + gap;
    return std::clamp(static_cast<int>(std::ceil(reach / length - 1e-9)), 1, kMaxGridCells);
}

} // namespace

std::vector<size_t> ReadableValues(const std::vector<ValueText>& texts,
                                   const std::function<ScreenPoint(const TVector&)>& pixelOf,
                                   const std::function<ScreenPoint(const std::string&)>& extent, int gap)
{
    std::vector<size_t> shown;
    if (texts.empty()) {
        return shown;
    }
    std::vector<ScreenPoint> sizes;
    sizes.reserve(texts.size());
    ScreenPoint largest;
    for (const ValueText& t : texts) {
        sizes.push_back(extent(t.text));
        largest.x = std::max(largest.x, sizes.back().x);
        largest.y = std::max(largest.y, sizes.back().y);
    }
    const int rowStep = stepFor(pitch(texts, pixelOf, false), largest, gap);
    const int columnStep = stepFor(pitch(texts, pixelOf, true), largest, gap);

    const auto boxOf = [&](size_t i) {
        const ScreenPoint at = pixelOf(texts[i].at);
        const ScreenPoint size = sizes[i];
        const int left = at.x - size.x / 2 - gap / 2;
        const int top = at.y - size.y / 2 - gap / 2;
        return Box{left, top, left + size.x + gap, top + size.y + gap};
    };
    KeptBoxes kept(largest.x + gap, largest.y + gap);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i].extreme) {
            continue;
        }
        const Box box = boxOf(i);
        if (!kept.overlapsKept(box)) {
            kept.keep(box);
            shown.push_back(i);
        }
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const ValueText& t = texts[i];
        if (t.extreme || (t.row - 1) % rowStep != 0 || (t.column - 1) % columnStep != 0) {
            continue;
        }
        if (!kept.overlapsKept(boxOf(i))) {
            shown.push_back(i);
        }
    }
    return shown;
}

} // namespace norvak
