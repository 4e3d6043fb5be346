// The readers of "EFICIENCIA.INI" on any bytes: the energy rating, the road
// classification and the maintenance-factor tables.
#include "core/calc/EnergyRating.h"
#include "core/requirements/MaintenanceFactor.h"
#include "core/requirements/RoadClassification.h"

#include "fuzz/FuzzFiles.h"

#include <cmath>

using namespace norvak;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeInput("EFICIENCIA.INI", data, size);
    for (const char* section : {"VIAL", "AMBIENTAL"}) {
        for (double em : {0.0, 7.5, 20.0, 1e6}) {
            const TParamEficiencia r = rateEfficiency(path, section, em, 30, 100);
            (void)r;
        }
    }
    RoadClassification classification;
    ReadRoadClassification(path, classification);
    MaintenanceTables maintenance;
    ReadMaintenanceTables(path, maintenance);
    return 0;
}
