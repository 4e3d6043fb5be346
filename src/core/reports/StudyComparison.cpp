#include "core/reports/StudyComparison.h"

#include "core/app/Control.h"
#include "core/app/DatPry.h"
#include "core/app/Numbers.h"
#include "core/reports/ReportContent.h"
#include "core/results/QualityTables.h"

#include <algorithm>

namespace norvak {

namespace {

// Text ids of the comparison's own texts.
constexpr int kStudyWord = 6902;
constexpr int kPowerPerKm = 6903;
constexpr int kInstalledPower = 6904;
constexpr int kVerdictLabel = 6905;

std::string heading(int id, int language)
{
    std::string t = TextOf(id, language);
    while (!t.empty() && (t.back() == ':' || t.back() == ' ')) {
        t.pop_back();
    }
    return t;
}

// The row label of a judged figure: its key with its unit ("Lm (cd/m²)", "TI (%)").
std::string figureLabel(RequiredFigure figure)
{
    std::string unit = RequirementUnit(figure);
    std::string label = FigureKey(figure);
    if (!unit.empty()) {
        label += " (" + unit.substr(1) + ")";
    }
    return label;
}

const TZona* zoneNamed(const TEstudio& study, const std::string& name, int& slot)
{
    for (int k = 0; k < kMaxZones; ++k) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(k)];
        if (z.hasOutline() && z.name == name) {
            slot = k;
            return &z;
        }
    }
    return nullptr;
}

std::vector<Requirement> verdictsOf(const ComparedStudy& s, int slot, bool area)
{
    const TZona& z = s.study->zonas.zonas[static_cast<size_t>(slot)];
    return area ? ZoneCompliance(z, s.current) : StudyZoneCompliance(*s.study, slot, s.current);
}

// The distinct luminaire designations of a study, in order of first appearance.
std::string luminairesOf(const TEstudio& study)
{
    std::string out;
    for (const auto& [code, index] : DistinctLuminaires(study)) {
        const TPunto& p = study.puntos.points[index];
        out += (out.empty() ? "" : " + ") + (p.description.empty() ? code : p.description);
    }
    return out.empty() ? "-" : out;
}

// The first zone with light points and a spacing: the row the alternatives differ in.
const TZona* pointRowZone(const TEstudio& study)
{
    for (int k = 0; k < kMaxZones; ++k) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(k)];
        const bool hasPoints = std::any_of(study.puntos.points.begin(), study.puntos.points.end(),
                                           [&](const TPunto& p) { return p.zone == k; });
        if (z.hasOutline() && hasPoints && z.spacing > 0) {
            return &z;
        }
    }
    return nullptr;
}

double installedPower(const TEstudio& study)
{
    double watts = 0;
    for (const TPunto& p : study.puntos.points) {
        watts += p.power;
    }
    return watts;
}

// The length of the road: the longest extent along x of its zones, metres.
double roadLength(const TEstudio& study)
{
    double length = 0;
    for (const TZona& z : study.zonas.zonas) {
        if (z.hasOutline()) {
            length = std::max(length, static_cast<double>(z.bboxMax.x - z.bboxMin.x));
        }
    }
    return length;
}

} // namespace

std::string StudyHeading(const TEstudio& study, size_t index, int language)
{
    if (!study.name.empty() && study.name != "(null)") {
        return study.name;
    }
    return TextOf(kStudyWord, language) + " " + std::to_string(index + 1);
}

std::vector<ComparisonRow> ZoneComparisonRows(const std::vector<ComparedStudy>& studies, const std::string& zone,
                                              bool areaStudies, int language)
{
    ComparisonRow classes{heading(1037, language), false, {}};
    ComparisonRow overall{TextOf(kVerdictLabel, language), false, {}};
    std::vector<std::vector<Requirement>> verdicts;
    for (const ComparedStudy& s : studies) {
        int slot = -1;
        const TZona* z = zoneNamed(*s.study, zone, slot);
        verdicts.push_back(z != nullptr ? verdictsOf(s, slot, areaStudies) : std::vector<Requirement>());
        classes.cells.push_back({z != nullptr && !z->requirements.lightingClass.empty()
                                     ? z->requirements.lightingClass
                                     : std::string("-"),
                                 std::nullopt});
        if (verdicts.back().empty()) {
            overall.cells.push_back({"-", std::nullopt});
        } else {
            const Verdict v = Overall(verdicts.back());
            overall.cells.push_back({VerdictText(v, language), v});
        }
    }
    std::vector<ComparisonRow> rows{classes, overall};
    // Every figure judged in some study, in the compliance's order of first appearance.
    std::vector<RequiredFigure> figures;
    for (const auto& list : verdicts) {
        for (const Requirement& q : list) {
            if (std::find(figures.begin(), figures.end(), q.figure) == figures.end()) {
                figures.push_back(q.figure);
            }
        }
    }
    for (const RequiredFigure f : figures) {
        ComparisonRow row{figureLabel(f), false, {}};
        for (const auto& list : verdicts) {
            const auto q = std::find_if(list.begin(), list.end(), [&](const Requirement& r) { return r.figure == f; });
            if (q == list.end()) {
                row.cells.push_back({"-", std::nullopt});
            } else {
                row.cells.push_back({q->value ? FormatNumber(*q->value, q->decimals, language) : std::string("-"),
                                     q->verdict});
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

StudyComparison CompareStudies(const std::vector<ComparedStudy>& studies, int studyKind, int language)
{
    StudyComparison out;
    const bool area = studyKind == kStudyArea;
    for (size_t k = 0; k < studies.size(); ++k) {
        out.studies.push_back(StudyHeading(*studies[k].study, k, language));
    }
    const auto addRow = [&](std::string label, const std::function<std::string(const TEstudio&)>& cell) {
        ComparisonRow row{std::move(label), false, {}};
        for (const ComparedStudy& s : studies) {
            row.cells.push_back({cell(*s.study), std::nullopt});
        }
        out.rows.push_back(std::move(row));
    };
    addRow(heading(629, language), [](const TEstudio& s) { return luminairesOf(s); });
    addRow(heading(305, language) + " (m)", [&](const TEstudio& s) {
        return s.puntos.points.empty() ? std::string("-")
                                       : FormatNumber(s.puntos.points.front().base.z, 1, language);
    });
    if (!area) {
        addRow(heading(845, language) + " (m)", [&](const TEstudio& s) {
            const TZona* z = pointRowZone(s);
            return z != nullptr ? FormatNumber(z->spacing, 1, language) : std::string("-");
        });
    }
    addRow(TextOf(kInstalledPower, language) + " (W)",
           [&](const TEstudio& s) { return FormatNumber(installedPower(s), 0, language); });
    if (!area) {
        addRow(TextOf(kPowerPerKm, language) + " (kW/km)", [&](const TEstudio& s) {
            const double length = roadLength(s);
            return length > 0 ? FormatNumber(installedPower(s) / length, 2, language) : std::string("-");
        });
    }

    // The zones judged in any study, by name in order of first appearance.
    std::vector<std::string> zones;
    for (const ComparedStudy& s : studies) {
        for (const TZona& z : s.study->zonas.zonas) {
            if (z.hasOutline() && z.calculate && !z.requirements.lightingClass.empty() &&
                std::find(zones.begin(), zones.end(), z.name) == zones.end()) {
                zones.push_back(z.name);
            }
        }
    }
    for (const std::string& zone : zones) {
        out.rows.push_back({zone, true, {}});
        for (ComparisonRow& row : ZoneComparisonRows(studies, zone, area, language)) {
            out.rows.push_back(std::move(row));
        }
    }

    out.rows.push_back({heading(888, language), true, {}});
    addRow(heading(566, language) + " (m²·lux/W)",
           [&](const TEstudio& s) { return FigureText(s.zonas.eficiencia.efficiency, 2, language); });
    addRow(heading(575, language), [](const TEstudio& s) {
        return s.zonas.eficiencia.rating.empty() ? std::string("-") : s.zonas.eficiencia.rating;
    });
    if (!area) {
        addRow(TextOf(6104, language) + " (W/(lx·m²))", [&](const TEstudio& s) {
            return s.indicators.computed ? FigureText(s.indicators.pdi, 4, language) : std::string("-");
        });
        addRow(TextOf(6105, language) + " (kWh/(m²·a))", [&](const TEstudio& s) {
            return s.indicators.computed ? FigureText(s.indicators.aeci, 3, language) : std::string("-");
        });
    }
    return out;
}

std::string ComparisonTsv(const StudyComparison& comparison)
{
    std::string out;
    for (const std::string& s : comparison.studies) {
        out += '\t' + s;
    }
    out += '\n';
    for (const ComparisonRow& row : comparison.rows) {
        out += row.label;
        for (const ComparisonCell& cell : row.cells) {
            out += '\t' + cell.text;
            if (cell.verdict) {
                out += std::string(" ") + VerdictMark(*cell.verdict);
            }
        }
        out += '\n';
    }
    return out;
}

} // namespace norvak
