// The results of the EN 13201-3 (2015) calculation of a road study, zone by zone, and
// the EN 13201-5 (2015) energy performance indicators of its installation. Figures
// not computed hold -1. Lengths in metres, illuminances in lux, luminances in cd/m2,
// TI in percent.
#pragma once

#include "core/model/OperatingProfile.h"
#include "core/model/Zona.h"

#include <array>

namespace norvak {

// One lane of a carriageway, with the observer on the lane's centre line.
struct En13201LaneFigures
{
    float centreY = 0; // y of the lane's centre line
    float lav = -1;    // the carriageway's average luminance seen from this lane
    float uo = -1;     // its overall uniformity Lmin / Lav
    float ul = -1;     // longitudinal uniformity along this lane's centre line
    float lv = -1;     // veiling luminance at the glare observer in this lane
    float ti = -1;     // threshold increment for that observer
};

// One zone: its field of calculation and the figures computed on it.
struct En13201ZoneFigures
{
    bool computed = false;
    int referenceRow = -1;         // zone slot whose row of luminaires sets the field; -1 none
    float fieldStart = 0;          // x of the field's first transverse line (a luminaire)
    float fieldLength = 0;         // along the road
    int pointsAlong = 0;           // N, points at the centres of N intervals
    int pointsAcross = 0;          // illuminance points across the zone
    int luminancePointsAcross = 0; // per lane (zones with lanes)
    Statistics eh;                 // horizontal illuminance over the field's points

    // Zones with lanes: luminance, glare and edge illuminance.
    float lav = -1;                   // lowest average luminance over the observer positions
    float uo = -1;                    // lowest overall uniformity over the observer positions
    float ul = -1;                    // lowest longitudinal uniformity over the lanes
    float ti = -1;                    // highest threshold increment over the glare observers
    float lv = -1;                    // veiling luminance of the observer with the highest TI
    float glareObserverDistance = -1; // before the field: 2.75 (H - 1.5), the first position
    int glarePositions = 0;           // positions of the glare observer through the field
    float glareStep = -1;             // between them: the longitudinal spacing of the points
    float eir = -1;                   // edge illuminance ratio: the lower of both edges
    float eirLower = -1;              // at the edge of least y
    float eirUpper = -1;              // at the edge of greatest y
    float edgeStripWidth = -1;
    int laneCount = 0;
    std::array<En13201LaneFigures, kMaxLanes> lanes;
};

struct En13201Figures
{
    bool computed = false; // the last calculation used the EN 13201-3 method
    std::array<En13201ZoneFigures, kMaxZones> zones;
};

// One lit area (a calculated zone) of the energy indicators.
struct EnergyArea
{
    int slot = -1;
    float area = 0;      // m2 over the study length
    float eav = 0;       // maintained average horizontal illuminance, lux
    float power = 0;     // W of the zone's own row over the study length; 0 without one
    float pdi = -1;      // power / (eav x area) of the zone's own row; -1 without one
    bool counted = true; // one of the areas to be lit that the indicators sum over
};

// EN 13201-5 indicators of a road installation over the study length.
struct EnergyIndicators
{
    bool computed = false;
    CalcMethod method = CalcMethod::Classic; // whose average illuminances were used
    float length = 0;                        // m, the study length the totals refer to
    float power = 0;                         // W of the installation over that length
    float area = 0;                          // m2 lit
    float pdi = -1;                          // D_P, W / (lx m2)
    float aeci = -1;                         // D_E, kWh / (m2 year)
    float energy = 0;                        // kWh per year over that length
    float cloFactor = 1;                     // mean power share under constant light output (1 without)
    bool classedAreas = false;               // the areas summed are the zones with a lighting class
                                             // (false: every calculated zone, none having one)
    OperatingProfile profile;
    std::vector<EnergyArea> areas;
};

} // namespace norvak
