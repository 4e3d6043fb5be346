// A luminous intensity distribution in the C-γ system, as the import reads it from
// a manufacturer's photometric file, before it is fitted into a .TAB table.
// Angles in degrees; intensities in cd/klm of lamp flux.
#pragma once

#include <cstddef>
#include <vector>

namespace norvak {

struct LightDistribution
{
    std::vector<double> c;      // C angles, ascending in [0, 360), the first 0
    std::vector<double> g;      // γ angles, ascending, from 0 to 180
    std::vector<double> values; // values[ic * g.size() + ig]

    double at(size_t ic, size_t ig) const { return values[ic * g.size() + ig]; }
    // Bilinear interpolation; C is taken modulo 360 and interpolated between the
    // last plane and the first one again at 360; γ outside [0, 180] clamps.
    double intensity(double cAngle, double gamma) const;
};

// Flux (lm per klm of lamp flux, or lm for intensities in cd) emitted between γ
// angles `from` and `to`: each plane's intensity is taken as linear in γ between
// its angles and integrated exactly; the planes share the circle halfway to their
// neighbours.
double luminousFlux(const LightDistribution& d, double from, double to);

// How the planes a file stores stand for the whole circle.
enum class PlaneSymmetry
{
    None,       // every plane is stored
    Rotational, // one plane stands for all
    C0C180,     // mirror about the C0-C180 plane: I(C) = I(360 - C)
    C90C270,    // mirror about the C90-C270 plane: I(C) = I(180 - C)
    Both        // mirror about both planes: one quadrant stored
};

// Builds the full distribution from the stored planes: mirrored planes are added
// until the circle is covered (angles taken modulo 360, duplicates dropped), and a
// missing C = 0 plane is interpolated around the circle. Directions beyond the
// measured γ range are dark: a zero row is added one angle step beyond each end of
// the range (and at 0 and 180 when still missing). `values` holds the stored planes
// in the order of `planeAngles`, each with one value per γ angle.
LightDistribution fullDistribution(const std::vector<double>& planeAngles, const std::vector<double>& gAngles,
                                   const std::vector<double>& values, PlaneSymmetry symmetry);

} // namespace norvak
