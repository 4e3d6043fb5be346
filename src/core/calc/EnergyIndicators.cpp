#include "core/calc/EnergyIndicators.h"

#include "core/calc/En13201Field.h"

#include <algorithm>

namespace norvak {

EnergyIndicators energyIndicators(const TEstudio& study)
{
    EnergyIndicators out;
    out.computed = true;
    out.method = study.en13201.computed ? CalcMethod::En13201 : CalcMethod::Classic;
    out.profile = study.profile;

    const TZonas& zones = study.zonas;
    const auto& points = study.puntos.points;
    double xmin = 0;
    double xmax = 0;
    bool anyZone = false;
    for (const TZona& z : zones.zonas) {
        if (z.hasOutline() && z.calculate) {
            xmin = anyZone ? std::min(xmin, static_cast<double>(z.bboxMin.x)) : z.bboxMin.x;
            xmax = anyZone ? std::max(xmax, static_cast<double>(z.bboxMax.x)) : z.bboxMax.x;
            anyZone = true;
        }
    }
    const double length = xmax - xmin;
    out.length = static_cast<float>(length);

    // Power per metre of road, and the maintenance coefficients weighted by it.
    std::array<double, kMaxZones> rowPower{};
    double perMetre = 0;
    double maintenanceWeight = 0;
    const auto count = [&](const TPunto& p, double share) {
        perMetre += p.power * share;
        maintenanceWeight += p.power * share * p.maintenance;
    };
    const std::vector<LuminaireRow> rows = luminaireRows(study);
    std::vector<bool> inRow(points.size(), false);
    for (const LuminaireRow& row : rows) {
        for (size_t i = 0; i < points.size(); ++i) {
            inRow[i] = inRow[i] || points[i].zone == row.slot;
        }
        for (int i : row.pattern) {
            const TPunto& p = points[static_cast<size_t>(i)];
            rowPower[static_cast<size_t>(row.slot)] += p.power / row.period;
            count(p, 1 / row.period);
        }
    }
    if (length > 0) {
        for (size_t i = 0; i < points.size(); ++i) {
            const double x = points[i].base.x;
            if (!inRow[i] && x >= xmin && x < xmax) {
                count(points[i], 1 / length);
            }
        }
    }
    out.power = static_cast<float>(perMetre * length);
    if (study.profile.constantLightOutput && perMetre > 0) {
        out.cloFactor = static_cast<float>((1 + maintenanceWeight / perMetre) / 2);
    }

    // The areas to be lit are the zones with a lighting class (EN 13201-5 applies to
    // the areas of the M, C and P classes); a study with no class anywhere sums every
    // calculated zone.
    // A class of either method makes an area to be lit: the classic class or the
    // EN 13201-2 class kept beside it.
    const auto calculated = [](const TZona& z) { return z.hasOutline() && z.calculate; };
    const auto classed = [](const TZona& z) {
        return !z.requirements.lightingClass.empty() || !z.requirements.enClass.empty();
    };
    out.classedAreas = std::any_of(zones.zonas.begin(), zones.zonas.end(),
                                   [&](const TZona& z) { return calculated(z) && classed(z); });
    double lit = 0; // sum of E_i A_i, lx m2
    double area = 0;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const TZona& z = zones.zonas[static_cast<size_t>(slot)];
        if (!calculated(z)) {
            continue;
        }
        EnergyArea a;
        a.slot = slot;
        a.counted = !out.classedAreas || classed(z);
        a.area = static_cast<float>(length * (static_cast<double>(z.bboxMax.y) - z.bboxMin.y));
        const En13201ZoneFigures& en = study.en13201.zones[static_cast<size_t>(slot)];
        a.eav = study.en13201.computed && en.computed ? en.eh.avg : z.eh.avg;
        a.power = static_cast<float>(rowPower[static_cast<size_t>(slot)] * length);
        const double litHere = static_cast<double>(a.eav) * a.area;
        if (a.power > 0 && litHere > 0) {
            a.pdi = static_cast<float>(a.power / litHere);
        }
        if (a.counted) {
            lit += litHere;
            area += a.area;
        }
        out.areas.push_back(a);
    }
    out.area = static_cast<float>(area);
    if (lit > 0) {
        out.pdi = static_cast<float>(perMetre * length / lit);
    }
    const double energy = perMetre * length * study.profile.fullPowerHours() * out.cloFactor / 1000;
    out.energy = static_cast<float>(energy);
    if (area > 0) {
        out.aeci = static_cast<float>(energy / area);
    }
    return out;
}

} // namespace norvak
