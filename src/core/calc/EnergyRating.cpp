#include "core/calc/EnergyRating.h"

#include "core/app/IniFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace norvak {

namespace {

constexpr int kBands = 7;
// More reference rows than any regulation has; a larger count is a damaged file.
constexpr long long kMaxRows = 10000;

std::string key(std::string_view prefix, int index)
{
    return fmt::format("{}{}", prefix, index);
}

// Distance in millimetres, so that positions compare as the rating rounds them.
long long millimetres(double metres)
{
    return std::llround(metres * 1000);
}

} // namespace

float roadRatingSpacing(const TZonas& zones)
{
    float spacing = 0;
    for (const TZona& z : zones.zonas) {
        if (z.active && z.arrangement != "S") {
            spacing = z.spacing;
        }
    }
    return spacing;
}

TParamEficiencia rateRoad(const TEstudio& study, const std::string& iniPath)
{
    const TZonas& zones = study.zonas;
    double area = 0;
    // A road installation is rated by its carriageways (the zones with lanes); sidewalks
    // and medians, which often come first in the cross-section, carry pedestrian types.
    char roadType = 0; // the first letter of the road-type text
    char anyZoneType = 0;
    for (const TZona& z : zones.zonas) {
        if (!z.active) {
            continue;
        }
        if (z.hasOutline()) {
            TVector lo = z.outline.front();
            TVector hi = lo;
            for (const TVector& v : z.outline) {
                lo = componentMin(lo, v);
                hi = componentMax(hi, v);
            }
            area += static_cast<double>(hi.x - lo.x) * (hi.y - lo.y);
        }
        const std::string& type = z.requirements.speedClass;
        if (!type.empty() && type[0] != '-') {
            if (roadType == 0 && z.laneCount > 0) {
                roadType = type[0];
            }
            if (anyZoneType == 0) {
                anyZoneType = type[0];
            }
        }
    }
    if (roadType == 0) {
        roadType = anyZoneType != 0 ? anyZoneType : 'C';
    }
    const double em = std::trunc(zones.eh.avg + 0.5);

    const long long s = millimetres(roadRatingSpacing(zones));
    double power = 0;
    for (const TPunto& p : study.puntos.points) {
        const long long x = millimetres(p.base.x);
        if (x > 0 && x < s) {
            power += p.power;
        } else if (x == 0 || x == s) {
            power += p.power / 2.0;
        }
    }
    const double efficiency = power > 0 ? em * area / power : em * area;
    const std::string section = roadType == 'C' || roadType == 'D' || roadType == 'E' ? "AMBIENTAL" : "VIAL";
    return rateEfficiency(iniPath, section, em, efficiency, area);
}

TParamEficiencia rateArea(TEstudio& study, const std::string& iniPath)
{
    double lit = 0; // lux x m2
    double area = 0;
    for (TZona& z : study.zonas.zonas) {
        if (!z.calculate || z.grid.empty()) {
            continue;
        }
        const double cell = static_cast<double>(z.grid.dx) * z.grid.dy;
        for (int r = 1; r <= z.grid.ny; ++r) {
            for (int j = 1; j <= z.grid.nx; ++j) {
                if (nodeInside(z, r, j)) {
                    lit += cell * z.grid.eh[r][j];
                    area += cell;
                }
            }
        }
    }
    double power = 0;
    for (const TPunto& p : study.puntos.points) {
        power += p.power;
    }
    const double efficiency = power > 0 ? lit / power : lit;
    return rateEfficiency(iniPath, "AMBIENTAL", study.zonas.eh.avg, efficiency, area);
}

TParamEficiencia rateEfficiency(const std::string& iniPath, const std::string& section, double em,
                                double efficiency, double area)
{
    IniFile ini;
    if (!ini.load(iniPath)) {
        ini = IniFile(); // unreadable: rated as a missing file
    }
    const long long rows = std::clamp(ini.readInteger(section, "Items", 0), 1LL, kMaxRows);
    std::vector<double> e;
    std::vector<double> efMin;
    std::vector<double> efRec;
    for (int j = 0; j < rows; ++j) {
        e.push_back(ini.readFloat(section, key("E", j), 0));
        efMin.push_back(ini.readFloat(section, key("EFmin", j), 0));
        efRec.push_back(ini.readFloat(section, key("EFrec", j), 0));
    }
    double minimum = efMin[0];
    double recommended = efRec[0];
    if (em < e[0]) {
        for (size_t j = 1; j < e.size(); ++j) {
            if (e[j] <= em && em < e[j - 1]) {
                const double t = (em - e[j - 1]) / (e[j] - e[j - 1]);
                minimum = efMin[j - 1] + (efMin[j] - efMin[j - 1]) * t;
                recommended = efRec[j - 1] + (efRec[j] - efRec[j - 1]) * t;
                break;
            }
        }
    }

    TParamEficiencia out;
    out.efficiency = static_cast<float>(efficiency);
    out.minimumReference = static_cast<float>(minimum);
    out.recommendedReference = static_cast<float>(recommended);
    out.area = static_cast<float>(area);
    if (recommended != 0) {
        const double index = efficiency / recommended;
        out.index = static_cast<float>(index);
        for (int k = 0; k < kBands; ++k) {
            const double lo = ini.readFloat("CLASIFICACION", key("IEmin", k), 0);
            const double hi = ini.readFloat("CLASIFICACION", key("IEmax", k), 0);
            if (lo < index && index <= hi) {
                out.rating = ini.readString("CLASIFICACION", key("Cat", k), "0");
                break;
            }
        }
    }
    return out;
}

} // namespace norvak
