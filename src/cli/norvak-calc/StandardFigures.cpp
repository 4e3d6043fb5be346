#include "cli/norvak-calc/StandardFigures.h"

#include "cli/norvak-calc/CliText.h"
#include "core/app/Control.h"
#include "core/app/Numbers.h"

#include <cstdio>
#include <fmt/format.h>

namespace norvak::cli {

namespace {

constexpr int kTextMethod = 6100;
constexpr int kTextClassic = 6101;
constexpr int kTextEn13201 = 6102;
constexpr int kTextIndicators = 6103;
constexpr int kTextPdi = 6104;
constexpr int kTextAeci = 6105;
constexpr int kTextEir = 6106;
constexpr int kTextField = 6107;
constexpr int kTextPower = 6108;
constexpr int kTextLitArea = 6109;
constexpr int kTextAnnualEnergy = 6117;
constexpr int kTextClo = 6118;
constexpr int kTextPoints = 6119;
constexpr int kTextGlareObserver = 6120;
constexpr int kTextFullPowerHours = 6121;
constexpr int kTextBeforeField = 6123;
constexpr int kTextLowerEdge = 6124;
constexpr int kTextUpperEdge = 6125;
constexpr int kTextReferenceRow = 6126;
constexpr int kTextYes = 6127;
constexpr int kTextNo = 6128;
constexpr int kTextOperative = 6129;
constexpr int kTextProfile = 6110;
constexpr int kTextZone = 20;
constexpr int kTextLane = 559;
constexpr int kTextIlluminances = 551;
constexpr int kTextGlare = 561;
constexpr int kTextEnergy = 565;

std::string number(double v, int decimals, int language, const char* unit = "")
{
    return FormatNumber(v, decimals, language) + unit;
}

// A figure that was not computed (-1) shows "-".
std::string figure(float v, int decimals, int language, const char* unit = "")
{
    return v == -1 ? std::string("-") : number(v, decimals, language, unit);
}

std::string methodCaption(CalcMethod m)
{
    return TextOf(m == CalcMethod::En13201 ? kTextEn13201 : kTextClassic);
}

} // namespace

void printMethod(const TEstudio& study)
{
    std::puts(fmt::format("{} {}", TextOf(kTextMethod), methodCaption(study.method)).c_str());
}

std::string globalCaption(const TEstudio& study)
{
    // Under the EN method the study-wide figures still come from the zone grids.
    if (!study.en13201.computed) {
        return TextOf(550);
    }
    std::string caption = TextOf(550);
    const size_t colon = caption.find_last_not_of(" :") + 1;
    caption.insert(colon, " (" + methodCaption(CalcMethod::Classic) + ")");
    return caption;
}

void printEn13201Zone(const TEstudio& study, int slot, int language)
{
    const En13201ZoneFigures& f = study.en13201.zones[static_cast<size_t>(slot)];
    const auto n = [language](double v, int d, const char* unit = "") {
        return number(v, d, language, unit);
    };
    const auto fig = [language](float v, int d, const char* unit = "") {
        return figure(v, d, language, unit);
    };
    std::puts(fmt::format("    {}: x {} – {} m, {} x {} {}", TextOf(kTextField), n(f.fieldStart, 2),
                          n(f.fieldStart + f.fieldLength, 2), f.pointsAlong, f.pointsAcross,
                          TextOf(kTextPoints))
                  .c_str());
    if (f.referenceRow >= 0) {
        std::puts(fmt::format("    {} {}", TextOf(kTextReferenceRow), f.referenceRow).c_str());
    }
    std::vector<std::vector<std::string>> rows = {{"", TextOf(kTextIlluminances)}};
    static constexpr int labels[] = {554, 553, 555, 556, 557};
    const float values[] = {f.eh.max, f.eh.avg, f.eh.min, f.eh.minOverAvg, f.eh.minOverMax};
    for (size_t k = 0; k < 5; ++k) {
        rows.push_back({TextOf(labels[k]), k < 3 ? n(values[k], 1, " (lux)") : n(values[k], 2)});
    }
    printGrid(rows, "    ");
    if (f.laneCount == 0) {
        std::puts("");
        return;
    }
    std::vector<std::vector<std::string>> lanes = {{"", "Lav", "U0", "Ul", "Lv", "TI"}};
    for (int k = 0; k < f.laneCount; ++k) {
        const En13201LaneFigures& l = f.lanes[static_cast<size_t>(k)];
        lanes.push_back({fmt::format("{} {}", label(kTextLane), k + 1), fig(l.lav, 2, " cd/m²"), fig(l.uo, 2),
                         fig(l.ul, 2), fig(l.lv, 3, " cd/m²"), fig(l.ti, 1, " %")});
    }
    lanes.push_back({TextOf(kTextOperative), fig(f.lav, 2, " cd/m²"), fig(f.uo, 2), fig(f.ul, 2),
                     fig(f.lv, 3, " cd/m²"), fig(f.ti, 1, " %")});
    printGrid(lanes, "    ");
    std::puts(fmt::format("    {}", TextOf(kTextGlare)).c_str());
    printGrid({{TextOf(kTextGlareObserver),
                fmt::format("{} {}", fig(f.glareObserverDistance, 2, " m"), TextOf(kTextBeforeField))},
               {TextOf(kTextEir), fig(f.eir, 2)},
               {TextOf(kTextLowerEdge), fig(f.eirLower, 2)},
               {TextOf(kTextUpperEdge), fig(f.eirUpper, 2)}},
              "      ");
    std::puts("");
}

void printIndicators(const TEstudio& study, int language)
{
    const EnergyIndicators& e = study.indicators;
    if (!e.computed) {
        return;
    }
    const auto n = [language](double v, int d, const char* unit = "") {
        return number(v, d, language, unit);
    };
    const auto fig = [language](float v, int d, const char* unit = "") {
        return figure(v, d, language, unit);
    };
    std::puts(
        fmt::format("{}: {} ({})", TextOf(kTextEnergy), TextOf(kTextIndicators), methodCaption(e.method))
            .c_str());
    printGrid({{TextOf(kTextPdi), fig(e.pdi, 4, " W/(lx·m²)")},
               {TextOf(kTextAeci), fig(e.aeci, 3, " kWh/(m²·a)")},
               {TextOf(kTextPower), n(e.power, 1, " W")},
               {TextOf(kTextLitArea), n(e.area, 1, " m²")},
               {TextOf(kTextAnnualEnergy), n(e.energy, 1, " kWh")},
               {TextOf(kTextProfile), profileText(e.profile)},
               {TextOf(kTextFullPowerHours), n(e.profile.fullPowerHours(), 0, " h")},
               {TextOf(kTextClo), TextOf(e.profile.constantLightOutput ? kTextYes : kTextNo)}},
              "  ");
    std::vector<std::vector<std::string>> areas = {
        {"", TextOf(kTextLitArea), "Eav", TextOf(kTextPower), "PDI"}};
    for (const EnergyArea& a : e.areas) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(a.slot)];
        areas.push_back({fmt::format("{} {}: {}", label(kTextZone), a.slot, z.name), n(a.area, 1, " m²"),
                         n(a.eav, 2, " lux"), n(a.power, 1, " W"), fig(a.pdi, 4)});
    }
    printGrid(areas, "  ");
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
        R"("Lav": {}, "U0": {}, "Ul": {}, "TI": {}, "Lv": {}, "glare_observer": {}, )"
        R"("EIR": {}, "EIR_lower": {}, "EIR_upper": {}, "strip": {}, "lanes": [{}]}})",
        jsonNumber(f.fieldStart), jsonNumber(f.fieldLength), f.pointsAlong, f.pointsAcross,
        f.referenceRow >= 0 ? std::to_string(f.referenceRow) : "null", jsonStatistics(f.eh),
        jsonNumber(f.lav), jsonNumber(f.uo), jsonNumber(f.ul), jsonNumber(f.ti), jsonNumber(f.lv),
        jsonNumber(f.glareObserverDistance), jsonNumber(f.eir), jsonNumber(f.eirLower),
        jsonNumber(f.eirUpper), jsonNumber(f.edgeStripWidth), lanes);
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
        areas += fmt::format(R"({}{{"slot": {}, "area": {}, "Eav": {}, "power": {}, "pdi": {}}})",
                             areas.empty() ? "" : ", ", a.slot, jsonNumber(a.area), jsonNumber(a.eav),
                             jsonNumber(a.power), jsonNumber(a.pdi));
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
