#include "cli/norvak-calc/StandardFigures.h"

#include "cli/norvak-calc/CliText.h"
#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/results/MethodConventions.h"
#include "core/results/StandardTables.h"

#include <cstdio>
#include <fmt/format.h>

namespace norvak::cli {

void printMethod(const TEstudio& study)
{
    std::puts(MethodLine(study.method, InterfaceLanguage()).c_str());
}

std::string globalCaption(const TEstudio& study)
{
    return GlobalCaption(study, InterfaceLanguage());
}

void printEn13201Zone(const TEstudio& study, int slot, int language)
{
    const En13201ZoneFigures& f = study.en13201.zones[static_cast<size_t>(slot)];
    std::puts(("    " + FieldText(f, language)).c_str());
    if (const std::string row = ReferenceRowText(f, language); !row.empty()) {
        std::puts(("    " + row).c_str());
    }
    printGrid(En13201ZoneTable(f, language), "    ");
    if (f.laneCount == 0) {
        return;
    }
    printGrid(En13201LaneTable(f, language), "    ");
    std::puts(fmt::format("    {}", TextOf(561, language)).c_str());
    printGrid(En13201EdgeTable(f, language), "      ");
}

void printIndicators(const TEstudio& study, int language)
{
    const EnergyIndicators& e = study.indicators;
    if (!e.computed) {
        return;
    }
    std::puts(fmt::format("{}: {}", CaptionOf(LanguageBase(language) + 565), IndicatorsCaption(e, language))
                  .c_str());
    TextTable rows = IndicatorsTable(e, language);
    const TextTable conventions = ConventionsTable(study, language);
    rows.insert(rows.end(), conventions.begin(), conventions.end());
    printGrid(rows, "  ");
    printGrid(IndicatorAreasTable(study, language), "  ");
}

std::string jsonEn13201Zone(const TEstudio& study, int slot)
{
    const En13201ZoneFigures& f = study.en13201.zones[static_cast<size_t>(slot)];
    if (!study.en13201.computed || !f.computed) {
        return "null";
    }
    std::string lanes;
    for (int k = 0; k < f.laneCount; ++k) {
        const En13201LaneFigures& l = f.lanes[static_cast<size_t>(k)];
        lanes += fmt::format(R"({}{{"y": {}, "Lav": {}, "U0": {}, "Ul": {}, "Lv": {}, "TI": {}}})",
                             k > 0 ? ", " : "", jsonNumber(l.centreY), jsonNumber(l.lav), jsonNumber(l.uo),
                             jsonNumber(l.ul), jsonNumber(l.lv), jsonNumber(l.ti));
    }
    return fmt::format(
        R"({{"field": {{"start": {}, "length": {}, "along": {}, "across": {}, "row": {}}}, "Eh": {}, )"
        R"("Lav": {}, "U0": {}, "Ul": {}, "TI": {}, "Lv": {}, "glare_observer": {}, "glare_positions": {}, "glare_step": {}, )"
        R"("EIR": {}, "EIR_lower": {}, "EIR_upper": {}, "strip": {}, "lanes": [{}]}})",
        jsonNumber(f.fieldStart), jsonNumber(f.fieldLength), f.pointsAlong, f.pointsAcross,
        f.referenceRow >= 0 ? std::to_string(f.referenceRow) : "null", jsonStatistics(f.eh),
        jsonNumber(f.lav), jsonNumber(f.uo), jsonNumber(f.ul), jsonNumber(f.ti), jsonNumber(f.lv),
        jsonNumber(f.glareObserverDistance), f.glarePositions, jsonNumber(f.glareStep), jsonNumber(f.eir),
        jsonNumber(f.eirLower), jsonNumber(f.eirUpper), jsonNumber(f.edgeStripWidth), lanes);
}

std::string jsonIndicators(const TEstudio& study)
{
    const EnergyIndicators& e = study.indicators;
    if (!e.computed) {
        return "null";
    }
    std::string periods;
    for (const OperatingPeriod& p : e.profile.periods) {
        periods +=
            fmt::format(R"({}{{"hours": {}, "level": {}}})", periods.empty() ? "" : ", ", p.hours, p.level);
    }
    std::string areas;
    for (const EnergyArea& a : e.areas) {
        areas +=
            fmt::format(R"({}{{"slot": {}, "area": {}, "Eav": {}, "power": {}, "pdi": {}, "counted": {}}})",
                        areas.empty() ? "" : ", ", a.slot, jsonNumber(a.area), jsonNumber(a.eav),
                        jsonNumber(a.power), jsonNumber(a.pdi), a.counted ? "true" : "false");
    }
    return fmt::format(
        R"({{"pdi": {}, "aeci": {}, "profile": {{"text": {}, "periods": [{}], "clo": {}, "full_power_hours": {}}}, )"
        R"("method": {}, "length": {}, "power": {}, "area": {}, "energy": {}, "clo_factor": {}, "areas": [{}]}})",
        jsonNumber(e.pdi), jsonNumber(e.aeci), jsonString(profileText(e.profile)), periods,
        e.profile.constantLightOutput ? "true" : "false", e.profile.fullPowerHours(),
        jsonString(methodName(e.method)), jsonNumber(e.length), jsonNumber(e.power), jsonNumber(e.area),
        jsonNumber(e.energy), jsonNumber(e.cloFactor), areas);
}

} // namespace norvak::cli
