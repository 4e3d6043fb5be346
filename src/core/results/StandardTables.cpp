#include "core/results/StandardTables.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"

#include <fmt/format.h>

namespace norvak {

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
constexpr int kTextProfile = 6110;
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
constexpr int kTextZone = 20;
constexpr int kTextLane = 559;
constexpr int kTextIlluminances = 551;

// A caption of `language` without accelerator and closing colon.
std::string caption(int id, int language)
{
    return CaptionOf(LanguageBase(language) + id);
}

} // namespace

CalcMethod ResultsMethod(const TEstudio& study, bool areaStudy)
{
    if (areaStudy) {
        return study.method;
    }
    return study.en13201.computed ? CalcMethod::En13201 : CalcMethod::Classic;
}

std::string MethodCaption(CalcMethod method, int language)
{
    return TextOf(method == CalcMethod::En13201 ? kTextEn13201 : kTextClassic, language);
}

std::string MethodLine(CalcMethod method, int language)
{
    return TextOf(kTextMethod, language) + " " + MethodCaption(method, language);
}

std::string GlobalCaption(const TEstudio& study, int language)
{
    std::string text = TextOf(550, language);
    if (!study.en13201.computed) {
        return text;
    }
    // Before the closing colon (and the blank French puts before it).
    const size_t end = text.find_last_not_of(" :") + 1;
    text.insert(end, " (" + MethodCaption(CalcMethod::Classic, language) + ")");
    return text;
}

std::string Colon(int language)
{
    return language == kFrench ? " : " : ": ";
}

std::string FieldText(const En13201ZoneFigures& f, int language)
{
    return fmt::format("{}{}x {} – {} m, {} x {} {}", TextOf(kTextField, language), Colon(language),
                       FormatNumber(f.fieldStart, 2, language),
                       FormatNumber(f.fieldStart + f.fieldLength, 2, language), f.pointsAlong, f.pointsAcross,
                       TextOf(kTextPoints, language));
}

std::string ReferenceRowText(const En13201ZoneFigures& f, int language)
{
    return f.referenceRow >= 0 ? fmt::format("{} {}", TextOf(kTextReferenceRow, language), f.referenceRow)
                               : std::string();
}

TextTable En13201ZoneTable(const En13201ZoneFigures& f, int language)
{
    return StatisticsTable({{kTextIlluminances, &f.eh}}, language);
}

TextTable En13201LaneTable(const En13201ZoneFigures& f, int language)
{
    if (f.laneCount == 0) {
        return {};
    }
    const auto row = [language](std::string label, float lav, float uo, float ul, float lv, float ti) {
        return std::vector<std::string>{std::move(label),
                                        FigureText(lav, 2, language, " cd/m²"),
                                        FigureText(uo, 2, language),
                                        FigureText(ul, 2, language),
                                        FigureText(lv, 3, language, " cd/m²"),
                                        FigureText(ti, 1, language, " %")};
    };
    TextTable rows = {{"", "Lav", "U0", "Ul", "Lv", "TI"}};
    for (int k = 0; k < std::min(f.laneCount, kMaxLanes); ++k) {
        const En13201LaneFigures& l = f.lanes[static_cast<size_t>(k)];
        rows.push_back(row(caption(kTextLane, language) + " " + std::to_string(k + 1), l.lav, l.uo, l.ul, l.lv, l.ti));
    }
    rows.push_back(row(TextOf(kTextOperative, language), f.lav, f.uo, f.ul, f.lv, f.ti));
    return rows;
}

TextTable En13201EdgeTable(const En13201ZoneFigures& f, int language)
{
    if (f.laneCount == 0) {
        return {};
    }
    std::string observer = FigureText(f.glareObserverDistance, 2, language, " m");
    if (observer != "-") {
        observer += " " + TextOf(kTextBeforeField, language);
    }
    return {{TextOf(kTextEir, language), FigureText(f.eir, 2, language)},
            {TextOf(kTextLowerEdge, language), FigureText(f.eirLower, 2, language)},
            {TextOf(kTextUpperEdge, language), FigureText(f.eirUpper, 2, language)},
            {TextOf(kTextGlareObserver, language), observer}};
}

std::string IndicatorsCaption(const EnergyIndicators& e, int language)
{
    return TextOf(kTextIndicators, language) + " (" + MethodCaption(e.method, language) + ")";
}

TextTable IndicatorsTable(const EnergyIndicators& e, int language)
{
    const auto n = [language](double v, int d, const char* unit) { return FormatNumber(v, d, language) + unit; };
    return {{TextOf(kTextPdi, language), FigureText(e.pdi, 4, language, " W/(lx·m²)")},
            {TextOf(kTextAeci, language), FigureText(e.aeci, 3, language, " kWh/(m²·a)")},
            {TextOf(kTextPower, language), n(e.power, 1, " W")},
            {TextOf(kTextLitArea, language), n(e.area, 1, " m²")},
            {TextOf(kTextAnnualEnergy, language), n(e.energy, 1, " kWh")},
            {TextOf(kTextProfile, language), profileText(e.profile)},
            {TextOf(kTextFullPowerHours, language), n(e.profile.fullPowerHours(), 0, " h")},
            {TextOf(kTextClo, language), TextOf(e.profile.constantLightOutput ? kTextYes : kTextNo, language)}};
}

TextTable IndicatorAreasTable(const TEstudio& study, int language)
{
    TextTable rows = {
        {"", TextOf(kTextLitArea, language), "Eav", TextOf(kTextPower, language), "PDI"}};
    for (const EnergyArea& a : study.indicators.areas) {
        if (a.slot < 0 || a.slot >= kMaxZones) {
            continue;
        }
        const TZona& z = study.zonas.zonas[static_cast<size_t>(a.slot)];
        rows.push_back({fmt::format("{} {}: {}", caption(kTextZone, language), a.slot + 1, z.name),
                        FormatNumber(a.area, 1, language) + " m²", FormatNumber(a.eav, 2, language) + " lux",
                        FormatNumber(a.power, 1, language) + " W", FigureText(a.pdi, 4, language)});
    }
    return rows;
}

} // namespace norvak
