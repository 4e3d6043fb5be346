// The catalogue figures the import derives from a luminaire's distribution.
#pragma once

#include "core/photometry/PhotometryImport.h"

namespace norvak {

struct PhotometricFigures
{
    double lor = 0;         // RENDIMIENTO: light output ratio, % of lamp flux
    double upwardRatio = 0; // FHS: flux above the horizontal, % of the luminaire flux
    double throwAngle = 0;  // ALCANCE (degrees)
    double spreadAngle = 0; // DISPERSION (degrees)
    double control = 0;     // CONTROL: specific luminaire index
    double flashedArea = 0; // F: luminous area seen at 76° from along the road (m²)
    // AREALUM: luminous area seen from below; AREALUM0..270: the luminous sides
    // facing C0, C90, C180 and C270 (m²).
    double luminousArea = 0;
    std::array<double, 4> sideArea{};
};

// Throw and spread follow the road-lighting convention: with Imax the greatest
// intensity, the 90 % Imax contour is laid on the ground below the luminaire; the
// throw is the angle from the downward vertical to its point furthest along the
// road (C0-C180 axis), the spread the angle to its point furthest across the road
// on the road side: towards C90, or towards C270 when the greatest intensity points
// there.
//
// The control index is 13.84 − 3.31·log I80 + 1.3·(log(I80/I88))^0.5 −
// 0.08·log(I80/I88) + 1.29·log F + 0 (colour term), with I80 and I88 the intensities
// in candela at γ 80° and 88° along the road (the larger of C0 and C180) for a lamp
// flux of `lampFlux` lm, and F the flashed area. The formula holds for I80/I88 from
// 1 to 50 and F from 0.007 to 0.4 m²; values outside are taken at those limits.
PhotometricFigures computeFigures(const ImportedPhotometry& photometry, double lampFlux);

// The control index alone, for another lamp flux of the same distribution.
double controlIndex(const ImportedPhotometry& photometry, double flashedArea, double lampFlux);

} // namespace norvak
