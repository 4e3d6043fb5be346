#include "core/reports/ReportContent.h"

#include "core/app/Control.h"
#include "core/app/DatPry.h"
#include "core/app/IniFile.h"
#include "core/app/Numbers.h"
#include "core/model/Estudio.h"
#include "core/results/MethodConventions.h"
#include "core/requirements/EnClasses.h"
#include "core/results/QualityTables.h"
#include "core/results/StandardTables.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace norvak {

namespace {

std::string text(int id, int language)
{
    return TextOf(id, language);
}

// A caption as a label: with a colon at its end.
std::string label(int id, int language)
{
    std::string t = TextOf(id, language);
    while (!t.empty() && t.back() == ' ') {
        t.pop_back();
    }
    if (!t.empty() && t.back() != ':') {
        t += ':';
    }
    return t;
}

// A caption as a column heading: without its colon.
std::string heading(int id, int language)
{
    std::string t = TextOf(id, language);
    while (!t.empty() && (t.back() == ':' || t.back() == ' ')) {
        t.pop_back();
    }
    return t;
}

// A result figure: "-" when it was not computed (-1).
std::string number(double v, int decimals, int language, std::string_view unit = "")
{
    return FigureText(v, decimals, language, unit);
}

// A measure of the installation (a position, a size, a power): every value is one.
std::string measure(double v, int decimals, int language, std::string_view unit = "")
{
    return FormatNumber(v, decimals, language) + std::string(unit);
}

// A catalogue number (written with ".") in the language, a text as it stands.
std::string catalogueText(const std::string& value, int language)
{
    double v = 0;
    if (value.empty() || !TryParseDouble(value, v)) {
        return value;
    }
    std::string out = value;
    std::replace(out.begin(), out.end(), '.', DecimalSeparatorFor(language));
    return out;
}

std::string withUnit(const std::string& value, const char* unit)
{
    return value.empty() ? value : value + unit;
}

const TPunto* firstPointOf(const TEstudio& study, int slot)
{
    for (const TPunto& p : study.puntos.points) {
        if (p.zone == slot) {
            return &p;
        }
    }
    return nullptr;
}

// The point standing for a zone: its own first point, else (points placed one by one
// belong to no zone) the study's first.
const TPunto* pointFor(const TEstudio& study, int slot)
{
    const TPunto* p = firstPointOf(study, slot);
    return p != nullptr || study.puntos.points.empty() ? p : &study.puntos.points.front();
}

std::string pavementName(const TZona& zone)
{
    return zone.pav != nullptr ? zone.pav->name : std::string("R1");
}

double zoneLength(const TZona& z)
{
    return z.hasOutline() ? z.bboxMax.x - z.bboxMin.x : 0;
}

double zoneWidth(const TZona& z)
{
    return z.hasOutline() ? z.bboxMax.y - z.bboxMin.y : 0;
}

// The requirement of an average: from the required value to 1.2 times it.
std::string range(double required, int decimals, int language, const char* unit)
{
    return FormatNumber(required, decimals, language) + " - " + FormatNumber(required * 1.2, decimals, language) +
           unit;
}

std::vector<ReportRow> statisticsRows(int headingId, const Statistics& s, bool luminance, int language,
                                      bool maxMinAvg)
{
    const int decimals = luminance ? 2 : 1;
    const char* unit = luminance ? " cd/m²" : " lux";
    const int first = luminance ? 857 : 852;
    std::vector<ReportRow> rows{{heading(headingId, language), "", true},
                                {text(first, language), number(s.max, decimals, language, unit)}};
    // Area reports list the minimum before the average.
    const ReportRow avg{text(first + 1, language), number(s.avg, decimals, language, unit)};
    const ReportRow min{text(first + 2, language), number(s.min, decimals, language, unit)};
    if (maxMinAvg) {
        rows.push_back(min);
        rows.push_back(avg);
    } else {
        rows.push_back(avg);
        rows.push_back(min);
    }
    rows.push_back({text(855, language), number(s.minOverAvg, 2, language)});
    rows.push_back({text(856, language), number(s.minOverMax, 2, language)});
    return rows;
}

} // namespace

std::string RequirementLabel(RequiredFigure figure, int language)
{
    switch (figure) {
    case RequiredFigure::Lm:
        return text(1038, language);
    case RequiredFigure::U0L:
    case RequiredFigure::U0E:
        return text(1039, language);
    case RequiredFigure::Ul:
        return text(1040, language);
    case RequiredFigure::TI:
        return text(1041, language);
    case RequiredFigure::SR:
        return text(1042, language);
    case RequiredFigure::EIR:
        return "EIR";
    case RequiredFigure::Emed:
        return text(1043, language);
    case RequiredFigure::Emin:
        return text(1044, language);
    }
    return {};
}

RequirementResult RequirementResultOf(const Requirement& q, int language)
{
    const char* unit = RequirementUnit(q.figure);
    RequirementResult out;
    out.label = RequirementLabel(q.figure, language);
    if (q.figure == RequiredFigure::Lm || q.figure == RequiredFigure::Emed) {
        out.required = range(q.required, q.decimals, language, unit);
    } else if (q.bound == Bound::AtMost) {
        out.required = "≤ " + FormatNumber(q.required, q.decimals, language) + unit;
    } else {
        out.required = FormatNumber(q.required, q.decimals, language) + unit;
    }
    out.obtained = q.value ? number(*q.value, q.decimals, language, unit) : std::string("-");
    out.verdict = q.verdict;
    return out;
}

std::vector<int> ReportedZones(const TEstudio& study)
{
    std::vector<int> out;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        if (z.hasOutline() && z.calculate) {
            out.push_back(slot);
        }
    }
    return out;
}

std::string ArrangementName(const std::string& code, int language)
{
    if (code.starts_with("S")) {
        return text(840, language);
    }
    if (code.starts_with("U")) {
        return text(841, language);
    }
    if (code.starts_with("B")) {
        return text(842, language);
    }
    if (code.starts_with("T")) {
        return text(843, language);
    }
    return text(844, language);
}

std::string ObserverText(const TVector& at, int language)
{
    // With the decimal comma the two figures are kept apart by a semicolon.
    const char* separator = DecimalSeparatorFor(language) == ',' ? "; " : ", ";
    return "( " + FormatNumber(at.x, 1, language) + separator + FormatNumber(at.y, 1, language) + ")";
}

std::string VerticalObserverText(const TZona& zone, int language)
{
    if (zone.verticalAlongX) {
        return "( oo , -)";
    }
    if (zone.verticalAlongY) {
        return "( - , oo)";
    }
    return ObserverText(zone.verticalObserver, language);
}

std::vector<ZoneBlock> GeneralDataBlocks(const TEstudio& study, ReportKind kind, int language)
{
    std::vector<ZoneBlock> blocks;
    for (const int slot : ReportedZones(study)) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        ZoneBlock b;
        b.slot = slot;
        b.title = z.name;
        b.left = {{text(831, language), "", true},
                  {text(832, language), measure(zoneLength(z), 1, language, " m")},
                  {text(833, language), measure(zoneWidth(z), 1, language, " m")},
                  {text(834, language), pavementName(z)},
                  {text(835, language), measure(z.q0, 2, language)}};
        if (kind == ReportKind::Road) {
            b.left.push_back({text(836, language), ObserverText(z.observer, language)});
            b.left.push_back({text(837, language), std::to_string(z.laneCount)});
        } else {
            b.left.push_back({text(895, language), ObserverText(z.observer, language)});
            b.left.push_back({text(894, language), VerticalObserverText(z, language)});
        }
        blocks.push_back(std::move(b));
    }
    return blocks;
}

std::vector<ZoneBlock> ProposedSolutionBlocks(const TEstudio& study, int language)
{
    std::vector<ZoneBlock> blocks;
    const MaintenanceChoices& m = study.zonas.maintenance;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        const TPunto* p = firstPointOf(study, slot);
        if (!z.hasOutline() || z.arrangement.starts_with("S") || p == nullptr) {
            continue;
        }
        ZoneBlock b;
        b.slot = slot;
        b.title = z.name;
        b.left = {{text(838, language), "", true},
                  {label(839, language), ArrangementName(z.arrangement, language)},
                  {label(959, language), measure(z.spacing, 1, language, " m")},
                  {label(846, language), measure(z.setback, 1, language, " m")},
                  {label(305, language), measure(p->base.z, 1, language, " m")},
                  {label(417, language), measure(p->arm, 1, language, " m")},
                  {text(629, language), "", true},
                  {label(889, language), p->description},
                  {label(890, language), p->code},
                  {label(874, language), measure(p->tilt(), 0, language, " º")}};
        const double area = zoneLength(z) * zoneWidth(z);
        b.right = {{text(208, language), "", true},
                   {label(703, language), measure(p->power, 0, language, " W")},
                   {label(718, language), measure(p->flux, 2, language, " kLm")},
                   {label(1060, language), measure(area, 2, language, " m²")},
                   // The luminaire's own lamp type (its catalogue's), not the
                   // maintenance table's row.
                   {label(1061, language), p->lamp.empty() ? m.lampType : p->lamp},
                   {label(1062, language), m.hours},
                   {label(1063, language), m.ipClass},
                   {label(1064, language), m.cleaning},
                   {label(1065, language), m.pollution},
                   {label(958, language), measure(p->maintenance, 2, language)}};
        blocks.push_back(std::move(b));
    }
    return blocks;
}

std::vector<std::string> PointTableHeadings(int language)
{
    return {heading(882, language), "X (m)",          "Y (m)", heading(305, language) + " (m)",
            heading(417, language) + " (m)", heading(883, language), heading(874, language)};
}

std::vector<PointGroup> LightPointGroups(const TEstudio& study, int language)
{
    std::vector<PointGroup> groups;
    const auto& points = study.puntos.points;
    for (size_t i = 0; i < points.size(); ++i) {
        const TPunto& p = points[i];
        auto group = std::find_if(groups.begin(), groups.end(), [&](const PointGroup& g) { return g.code == p.code; });
        if (group == groups.end()) {
            PointGroup g;
            g.code = p.code;
            g.header = {{label(875, language), p.description},
                        {label(206, language), p.code},
                        {label(211, language), measure(p.flux, 1, language, " Klm")},
                        {label(208, language), p.lamp},
                        {label(703, language), measure(p.power, 0, language, " W")},
                        {label(209, language), measure(p.maintenance, 2, language)}};
            groups.push_back(std::move(g));
            group = groups.end() - 1;
        }
        group->rows.push_back({std::to_string(i + 1), measure(p.base.x, 1, language), measure(p.base.y, 1, language),
                               measure(p.base.z, 1, language), measure(p.arm, 1, language),
                               measure(p.orientation(), 1, language), measure(p.tilt(), 1, language)});
    }
    return groups;
}

std::vector<std::pair<std::string, size_t>> DistinctLuminaires(const TEstudio& study)
{
    std::vector<std::pair<std::string, size_t>> out;
    const auto& points = study.puntos.points;
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string& code = points[i].code;
        if (code.empty()) {
            continue;
        }
        if (std::none_of(out.begin(), out.end(), [&](const auto& e) { return e.first == code; })) {
            out.emplace_back(code, i);
        }
    }
    return out;
}

std::string LuminaireSheetTitle(const std::string& designation, int language)
{
    const std::string word = heading(875, language);
    // Case-blind comparison of the first word: catalogues name their products
    // "Luminaria vial …", "LUMINARIA …".
    const auto lower = [](std::string t) {
        for (char& ch : t) {
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        return t;
    };
    const bool named = designation.size() >= word.size() &&
                       lower(designation.substr(0, word.size())) == lower(word) &&
                       (designation.size() == word.size() || designation[word.size()] == ' ');
    if (named || designation.empty()) {
        return designation.empty() ? word : designation;
    }
    return word + " " + designation;
}

LampBlock LampRows(const CatalogueRow& row, int language)
{
    const auto value = [&](const std::string& v, const char* unit = "") {
        return withUnit(catalogueText(v, language), unit);
    };
    LampBlock b;
    b.left = {{label(720, language), value(row.desc1)},
              {label(703, language), value(row.potencia, " W")},
              {label(722, language), value(row.tc, " K")},
              {label(724, language), value(row.irc)}};
    b.right = {{label(211, language), value(row.flujo, " Klm")},
               {label(723, language), value(row.ci)},
               {label(725, language), value(row.casquillo)},
               {label(726, language), value(row.efic, " lm/W")}};
    return b;
}

std::vector<std::vector<std::string>> CalculationPointTable(const TEstudio& study, int language)
{
    std::vector<std::vector<std::string>> rows = {
        {""}, {text(848, language)}, {text(849, language)}, {text(850, language)}, {text(851, language)}};
    for (const int slot : ReportedZones(study)) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        rows[0].push_back(z.name);
        rows[1].push_back(std::to_string(z.grid.nx));
        rows[2].push_back(std::to_string(z.grid.ny));
        rows[3].push_back(measure(z.grid.dx, 1, language, " m"));
        rows[4].push_back(measure(z.grid.dy, 1, language, " m"));
    }
    return rows;
}

std::vector<std::vector<std::string>> StatisticsBox(const TEstudio& study, ResultKind kind, bool areaStudy,
                                                    int language)
{
    const bool luminance = kind == ResultKind::L;
    const int first = luminance ? 955 : 950;
    std::vector<std::vector<std::string>> rows = {
        {""}, {text(first, language)}, {text(first + 1, language)}, {text(first + 2, language)},
        {text(953, language)},         {text(954, language)}};
    if (kind == ResultKind::Ev && !areaStudy) {
        return rows;
    }
    const int decimals = luminance ? 2 : 1;
    const char* unit = luminance ? " cd/m²" : " lux";
    for (const int slot : ReportedZones(study)) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        if (z.grid.empty()) {
            continue;
        }
        const Statistics& s = kind == ResultKind::Eh ? z.eh : kind == ResultKind::Ev ? z.ev : z.lum;
        rows[0].push_back(z.name);
        rows[1].push_back(number(s.max, decimals, language, unit));
        rows[2].push_back(number(s.avg, decimals, language, unit));
        rows[3].push_back(number(s.min, decimals, language, unit));
        rows[4].push_back(number(s.minOverAvg, 2, language));
        rows[5].push_back(number(s.minOverMax, 2, language));
    }
    return rows;
}

std::vector<std::pair<std::string, std::string>> EfficiencyRows(const TParamEficiencia& e, int language)
{
    const char* unit = " m²·lux/W";
    return {{text(567, language) + ": " + number(e.minimumReference, 2, language, unit),
             text(566, language) + ": " + number(e.efficiency, 2, language, unit)},
            {text(568, language) + ": " + number(e.recommendedReference, 2, language, unit),
             text(569, language) + ": " + number(e.index, 2, language)},
            // The rating is the Spanish regulation's: the box says so in every language.
            {text(570, language) + ": " + e.rating, text(6901, language)}};
}

std::vector<ZoneResults> GlobalZoneResults(const TEstudio& study, ReportKind kind, int language)
{
    std::vector<ZoneResults> out;
    for (const int slot : ReportedZones(study)) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        // Under the EN 13201-3 method the zone is judged by its EN 13201-2 class, in the
        // places of the classic class's values (see JudgedRequirements).
        const CalcMethod classes = kind == ReportKind::Road ? JudgedMethod(study) : study.method;
        const ZoneRequirements r = JudgedRequirements(z.requirements, classes);
        if (r.lightingClass.empty() || z.grid.empty()) {
            continue;
        }
        // A road study calculated by the EN 13201-3 method is judged and shown on that
        // method's figures.
        const En13201ZoneFigures* standard = kind == ReportKind::Road ? StandardFiguresOf(study, slot) : nullptr;
        // Every requirement the results window judges, with its verdict: the same
        // compliance function, so the report and the window never disagree.
        const std::vector<Requirement> verdicts = ZoneCompliance(z, true, standard, classes);
        ZoneResults b;
        b.slot = slot;
        b.name = z.name;
        b.classes = r.lightingClass;
        for (const Requirement& q : verdicts) {
            b.requirements.push_back(RequirementResultOf(q, language));
        }
        const bool lanes = kind == ReportKind::Road && z.laneCount > 0;
        b.glare = {{"TI:", lanes ? number(z.ti, 1, language, " %") : "-"},
                   {"G:", number(z.g, 2, language)},
                   {"SR:", number(z.sr, 2, language)},
                   {text(870, language), lanes ? number(z.maxVeilingLuminance, 2, language, " cd/m²") : "-"}};
        if (standard != nullptr) {
            const En13201ZoneFigures& f = *standard;
            b.glare = {{"TI:", lanes ? number(f.ti, 1, language, " %") : "-"},
                       {"EIR:", lanes ? number(f.eir, 2, language) : "-"},
                       {text(870, language), lanes ? number(f.lv, 3, language, " cd/m²") : "-"}};
            b.columns.push_back({{text(831, language), "", true},
                                 {text(864, language), pavementName(z)},
                                 {text(865, language), measure(z.q0, 2, language)},
                                 {heading(6107, language) + ":",
                                  measure(f.fieldStart, 2, language) + " – " +
                                      measure(f.fieldStart + f.fieldLength, 2, language, " m")}});
            b.columns.push_back(statisticsRows(867, f.eh, false, language, false));
            if (lanes) {
                b.columns.push_back({{heading(868, language), "", true},
                                     {text(858, language), number(f.lav, 2, language, " cd/m²")},
                                     {"U0:", number(f.uo, 2, language)},
                                     {"Ul:", number(f.ul, 2, language)}});
                b.lanes = En13201LaneTable(f, language);
            }
        } else if (kind == ReportKind::Road) {
            b.columns.push_back({{text(831, language), "", true},
                                 {text(864, language), pavementName(z)},
                                 {text(865, language), measure(z.q0, 2, language)},
                                 {text(866, language), ObserverText(z.observer, language)}});
            b.columns.push_back(statisticsRows(867, z.eh, false, language, false));
            b.columns.push_back(statisticsRows(868, z.lum, true, language, false));
            if (lanes) {
                b.lanes.push_back({heading(871, language), heading(857, language), heading(858, language),
                                   heading(859, language), heading(855, language), heading(856, language), "Ul"});
                for (int k = 0; k < std::min(z.laneCount, kMaxLanes); ++k) {
                    const TCarril& lane = z.lanes[static_cast<size_t>(k)];
                    b.lanes.push_back({std::to_string(k + 1), number(lane.lum.max, 2, language),
                                       number(lane.lum.avg, 2, language), number(lane.lum.min, 2, language),
                                       number(lane.lum.minOverAvg, 2, language),
                                       number(lane.lum.minOverMax, 2, language),
                                       number(lane.longitudinalUniformity, 2, language)});
                }
            }
        } else {
            b.columns.push_back({{text(831, language), "", true},
                                 {text(864, language), pavementName(z)},
                                 {text(865, language), measure(z.q0, 2, language)},
                                 {text(897, language), ObserverText(z.observer, language)},
                                 {text(896, language), VerticalObserverText(z, language)}});
            b.columns.push_back(statisticsRows(960, z.eh, false, language, true));
            b.columns.push_back(statisticsRows(961, z.ev, false, language, true));
            b.columns.push_back(statisticsRows(962, z.lum, true, language, true));
        }
        out.push_back(std::move(b));
    }
    return out;
}

IndicatorsBlock GlobalIndicators(const TEstudio& study, ReportKind kind, int language)
{
    IndicatorsBlock b;
    if (kind == ReportKind::Road && study.indicators.computed) {
        b.caption = IndicatorsCaption(study.indicators, language);
        b.values = IndicatorsTable(study.indicators, language);
        // The conventions of the method follow the indicators.
        const TextTable conventions = ConventionsTable(study, language);
        b.values.insert(b.values.end(), conventions.begin(), conventions.end());
        b.areas = IndicatorAreasTable(study, language);
    }
    return b;
}

double MaxIntensityAt85(const TPunto& point)
{
    if (point.tabla == nullptr) {
        return 0;
    }
    const TablaPolar& t = *point.tabla;
    double best = 0;
    for (int c = 0; c < t.nC(); ++c) {
        best = std::max(best, static_cast<double>(intensity(t, t.anglesC()[c], 85)));
    }
    return best * point.flux * point.maintenance;
}

std::string MinimumLuminaireEfficiency(const std::string& path, int studyKind)
{
    IniFile ini;
    if (!ini.load(path)) {
        return {};
    }
    const char* section = studyKind == kStudyRoad ? "Vial" : studyKind == kStudyAmbient ? "Ambiental" : "Otros";
    return ini.readString(section, "LUMINARIAS", "");
}

std::vector<std::vector<std::string>> LuminaireCharacteristics(
    const TEstudio& study, const std::string& minimumEfficiency,
    const std::function<std::optional<CatalogueRow>(const std::string&)>& rowOf, int language)
{
    std::vector<std::vector<std::string>> rows = {{heading(875, language), heading(1053, language),
                                                   heading(1054, language), heading(1055, language),
                                                   heading(1056, language), heading(1058, language)}};
    // The light-pollution zone the study was classified in: its name before the ":".
    std::string zoneClass = "-";
    for (const TZona& z : study.zonas.zonas) {
        if (z.active && !z.requirements.lightPollution.empty()) {
            zoneClass = z.requirements.lightPollution.substr(0, z.requirements.lightPollution.find(':'));
            break;
        }
    }
    const std::string minimum =
        minimumEfficiency.empty() ? "-" : catalogueText(minimumEfficiency, language) + " %";
    for (const auto& [code, index] : DistinctLuminaires(study)) {
        const TPunto& p = study.puntos.points[index];
        const std::optional<CatalogueRow> row = rowOf ? rowOf(code) : std::nullopt;
        const auto percent = [&](const std::string& v) {
            double d = 0;
            return row && TryParseDouble(v, d) ? number(d, 1, language, " %") : std::string("-");
        };
        // The designation whole on a line of its own, then the code with the figures.
        if (!p.description.empty()) {
            rows.push_back({p.description});
        }
        rows.push_back({code, minimum, percent(row ? row->rendimiento : ""), zoneClass,
                        percent(row ? row->fhs : ""), measure(MaxIntensityAt85(p), 1, language)});
    }
    return rows;
}

std::vector<std::string> SummaryLabels(int language, ReportKind kind)
{
    std::vector<std::string> out;
    for (const int id : {402, 305, 845, 629, 208, 951, 556, 956, 573, 574, 575}) {
        if (kind == ReportKind::Area && (id == 402 || id == 845)) {
            continue;
        }
        out.push_back(heading(id, language));
    }
    return out;
}

std::vector<std::string> SummaryColumn(const TEstudio& study, const std::string& zone, ReportKind kind,
                                       int language)
{
    const auto& zones = study.zonas.zonas;
    const auto it = std::find_if(zones.begin(), zones.end(),
                                 [&](const TZona& z) { return z.hasOutline() && z.name == zone; });
    if (it == zones.end()) {
        return std::vector<std::string>(SummaryLabels(language, kind).size(), "-");
    }
    const TZona& z = *it;
    // Road zones show their own light points (a sidewalk has none); the points of an
    // area study belong to no zone, so its first point stands for them.
    const int slot = static_cast<int>(it - zones.begin());
    const TPunto* p = kind == ReportKind::Road ? firstPointOf(study, slot) : pointFor(study, slot);
    const TParamEficiencia& e = study.zonas.eficiencia;
    std::vector<std::string> out;
    if (kind == ReportKind::Road) {
        out = {ArrangementName(p != nullptr ? z.arrangement : "S", language),
               p != nullptr ? measure(p->base.z, 1, language, " (m)") : std::string("-"),
               measure(z.spacing, 1, language, " (m)")};
    } else {
        out = {p != nullptr ? measure(p->base.z, 1, language, " (m)") : std::string("-")};
    }
    std::vector<std::string> rest = {
            p != nullptr ? p->description : std::string("-"),
            p != nullptr ? measure(p->power, 0, language, " W") : std::string("-"),
            number(z.eh.avg, 1, language, " (lux)"),
            number(z.eh.minOverAvg, 2, language),
            number(z.lum.avg, 2, language, " (cd/m²)"),
            number(z.lum.minOverAvg, 2, language),
            number(e.efficiency, 2, language),
            e.rating.empty() ? std::string("-") : e.rating};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

} // namespace norvak
