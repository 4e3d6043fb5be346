// The energy-efficiency result of a study: how many lux x m2 the installation
// delivers per watt, its reference efficiencies, the index and the letter grade.
#pragma once

#include <string>

namespace norvak {

struct TParamEficiencia
{
    float efficiency = 0;           // epsilon, lx m2 / W
    float minimumReference = 0;     // lx m2 / W
    float recommendedReference = 0; // lx m2 / W
    float index = 0;                // IE = efficiency / recommended reference
    float area = 0;                 // m2
    std::string rating;             // the letter, empty when the index falls in no band
};

} // namespace norvak
