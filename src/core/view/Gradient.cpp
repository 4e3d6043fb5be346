#include "core/view/Gradient.h"

#include "core/view/ColourScale.h"

#include "core/view/GridFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace norvak {

Colour gradientColour(const HslColour& fill, float value, const OverlayRange& range)
{
    const float factor = (value - range.min) * 0.8f / (range.max - range.min) + 0.18f;
    return hslToColour(fill.hue, fill.saturation, fill.lightness * factor);
}

int gradientSubdivision(float cellPixels)
{
    if (!(cellPixels > kGradientBlock)) {
        return 1;
    }
    return std::min(kMaxGradientSubdivision, static_cast<int>(std::lround(cellPixels / kGradientBlock)));
}

namespace {

// The x where the outline's edges meet the horizontal line at y, sorted: a point of
// that line is inside when an odd number of them lie to its left.
std::vector<float> outlineCrossingsAt(const std::vector<TVector>& outline, float y)
{
    std::vector<float> xs;
    for (size_t i = 0; i < outline.size(); ++i) {
        const TVector& a = outline[i];
        const TVector& b = outline[(i + 1) % outline.size()];
        if ((a.y > y) != (b.y > y)) {
            xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

bool besideWindow(const std::array<ScreenPoint, 4>& p, const TObservador& camera)
{
    const auto all = [&](auto outside) { return std::all_of(p.begin(), p.end(), outside); };
    return all([](ScreenPoint q) { return q.x < 0; }) || all([](ScreenPoint q) { return q.y < 0; }) ||
           all([&](ScreenPoint q) { return q.x >= camera.width; }) ||
           all([&](ScreenPoint q) { return q.y >= camera.height; });
}

} // namespace

std::vector<GradientCell> gradientCells(const TZona& zone, const OverlayRange& range,
                                        const TObservador& camera, ResultColouring colouring)
{
    const CalcGrid& g = zone.grid;
    std::vector<GradientCell> cells;
    if (!range.drawable() || !hasOverlay(zone) || !(g.dx > 0) || !(g.dy > 0)) {
        return cells;
    }
    const Grid<float>& values = g.displayed();
    const HslColour fill = colourToHsl(zone.colFill);
    const float cellPixels = camera.scale > 0 ? std::max(g.dx, g.dy) / camera.scale : 1;
    const int n = gradientSubdivision(cellPixels);
    const float sx = g.dx / static_cast<float>(n);
    const float sy = g.dy / static_cast<float>(n);
    const auto pixelAt = [&](int col, int row) {
        return camera.toPixel(
            gridToWorld(zone, {static_cast<float>(col) * sx, static_cast<float>(row) * sy, 0}));
    };
    // Sub-cells are counted from the lower left corner of the bounding box, in grid
    // positions; node [r][c] sits at fractional sub-cell column (c - 0.5) n.
    std::vector<uint8_t> visible(static_cast<size_t>(g.nx));
    for (int cellRow = 0; cellRow < g.ny; ++cellRow) {
        for (int cellCol = 0; cellCol < g.nx; ++cellCol) {
            const std::array<ScreenPoint, 4> corners = {
                pixelAt(cellCol * n, cellRow * n), pixelAt((cellCol + 1) * n, cellRow * n),
                pixelAt((cellCol + 1) * n, (cellRow + 1) * n), pixelAt(cellCol * n, (cellRow + 1) * n)};
            visible[static_cast<size_t>(cellCol)] = !besideWindow(corners, camera);
        }
        for (int k = cellRow * n; k < (cellRow + 1) * n; ++k) {
            const float gy = (static_cast<float>(k) + 0.5f) * sy;
            const std::vector<float> crossings =
                outlineCrossingsAt(zone.outline, gridToWorld(zone, {0, gy, 0}).y);
            // Fractional node row of the sub-cell row, and the node rows around it.
            const float fr = static_cast<float>(g.ny) + 0.5f - gy / g.dy;
            const int r0 = std::clamp(static_cast<int>(std::floor(fr)), 0, values.rows() - 2);
            const float u = fr - static_cast<float>(r0);
            int runEnd = -2; // the last sub-cell of this row that was given
            for (int m = 0; m < g.nx * n; ++m) {
                if (!visible[static_cast<size_t>(m / n)]) {
                    continue;
                }
                const float gx = (static_cast<float>(m) + 0.5f) * sx;
                const float x = gridToWorld(zone, {gx, gy, 0}).x;
                const auto left = std::lower_bound(crossings.begin(), crossings.end(), x) - crossings.begin();
                if (left % 2 == 0) {
                    continue;
                }
                const float fc = gx / g.dx + 0.5f;
                const int c0 = std::clamp(static_cast<int>(std::floor(fc)), 0, values.cols() - 2);
                const float t = fc - static_cast<float>(c0);
                const float top = values[r0][c0] + (values[r0][c0 + 1] - values[r0][c0]) * t;
                const float bottom = values[r0 + 1][c0] + (values[r0 + 1][c0 + 1] - values[r0 + 1][c0]) * t;
                const float value = top + (bottom - top) * u;
                const Colour colour = colouring == ResultColouring::Scale
                                          ? valueColour(value, range)
                                          : gradientColour(fill, value, range);
                // A sub-cell of the colour of its left neighbour widens it: far fewer
                // figures to draw, the same picture.
                if (m == runEnd + 1 && colour == cells.back().colour) {
                    cells.back().corners[1] = pixelAt(m + 1, k);
                    cells.back().corners[2] = pixelAt(m + 1, k + 1);
                } else {
                    cells.push_back(
                        {{pixelAt(m, k), pixelAt(m + 1, k), pixelAt(m + 1, k + 1), pixelAt(m, k + 1)},
                         colour});
                }
                runEnd = m;
            }
        }
    }
    return cells;
}

} // namespace norvak
