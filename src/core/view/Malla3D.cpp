#include "core/view/Malla3D.h"

#include "core/view/ColourScale.h"

#include <algorithm>
#include <cmath>

namespace norvak {

namespace {

// Distance of the eye from the origin, metres: far enough beyond any study that the
// distances order the triangles as the view direction does.
constexpr double kEyeDistance = 100000;

} // namespace

void buildMalla(TZonas& zones, const OverlayRange& range, float height, ResultColouring colouring)
{
    if (!zones.malla.empty()) {
        return;
    }
    const float extent = range.max > range.min ? range.max - range.min : 0;
    for (TZona& zone : zones.zonas) {
        const Grid<float>& values = zone.grid.displayed();
        if (!hasOverlay(zone) || values.rows() < 3 || values.cols() < 3) {
            continue;
        }
        const HslColour fill = colourToHsl(zone.colFill);
        // Node heights as fractions of `height`.
        const auto level = [&](int r, int c) {
            return extent > 0 ? (values[r][c] - range.min) / extent : 0.0f;
        };
        const auto vertex = [&](int r, int c) {
            TVector p = zone.grid.nodes[r][c];
            p.z = level(r, c) * height;
            return p;
        };
        const auto addTriangle = [&](const std::array<int, 6>& rc) {
            TTrianguloMalla t;
            float sum = 0;
            for (size_t i = 0; i < 3; ++i) {
                t.v[i] = vertex(rc[2 * i], rc[2 * i + 1]);
                sum += level(rc[2 * i], rc[2 * i + 1]);
            }
            t.colour =
                colouring == ResultColouring::Scale
                    ? scaleColour(sum / 3)
                    : hslToColour(fill.hue, fill.saturation, fill.lightness * (sum / 3 / 1.25f + 0.2f));
            zones.malla.push_back(t);
        };
        for (int r = 0; r + 1 < values.rows(); ++r) {
            for (int c = 0; c + 1 < values.cols(); ++c) {
                // Corners in order around the cell.
                const int corners[4][2] = {{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}};
                bool in[4];
                int count = 0;
                for (int i = 0; i < 4; ++i) {
                    in[i] = nodeInside(zone, corners[i][0], corners[i][1]);
                    count += in[i] ? 1 : 0;
                }
                if (count == 4) {
                    addTriangle({r, c, r, c + 1, r + 1, c + 1});
                    addTriangle({r, c, r + 1, c + 1, r + 1, c});
                } else if (count == 3) {
                    std::array<int, 6> rc{};
                    size_t k = 0;
                    for (int i = 0; i < 4; ++i) {
                        if (in[i]) {
                            rc[k++] = corners[i][0];
                            rc[k++] = corners[i][1];
                        }
                    }
                    addTriangle(rc);
                }
            }
        }
    }
}

void sortMalla(std::vector<TTrianguloMalla>& malla, const TObservador& camera)
{
    // The viewing direction towards the eye: the cross product of the camera's two
    // projection rows (up for the plan view).
    const double toEye[3] = {camera.cosAz * camera.cosEl, camera.sinAz * camera.cosEl, camera.sinEl};
    for (TTrianguloMalla& t : malla) {
        const TVector c = (t.v[0] + t.v[1] + t.v[2]) / 3;
        const double dx = kEyeDistance * toEye[0] - c.x;
        const double dy = kEyeDistance * toEye[1] - c.y;
        const double dz = kEyeDistance * toEye[2] - c.z;
        t.depth = static_cast<float>(0.001 * std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    std::stable_sort(malla.begin(), malla.end(),
                     [](const TTrianguloMalla& a, const TTrianguloMalla& b) { return a.depth > b.depth; });
}

} // namespace norvak
