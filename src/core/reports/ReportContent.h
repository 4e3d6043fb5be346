// What the report pages say, without the pages: the texts of every block and table of
// the road and area reports in the interface language, from a calculated study (and,
// for the luminaire pages, the catalogue rows). The page routines of the desktop
// program place these texts; the layout in millimetres is ReportLayout's.
#pragma once

#include "core/model/Estudio.h"
#include "core/photometry/Catalogue.h"
#include "core/reports/ReportOptions.h"
#include "core/results/Compliance.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace norvak {

// A label and its value; a heading has no value.
struct ReportRow
{
    std::string label;
    std::string value;
    bool heading = false;
};

// A zone's block: its name and one or two columns of rows.
struct ZoneBlock
{
    int slot = -1;
    std::string title;
    std::vector<ReportRow> left;
    std::vector<ReportRow> right;
};

// Zones the general data and the numeric results print: those with a calculation grid
// (an outline and the "calculate zone" flag).
std::vector<int> ReportedZones(const TEstudio& study);

// "General data of the zones": length along x and y, road surface, q0 and, for road
// reports, the observer and the lane count; for area reports the luminance and the
// vertical-illuminance observers.
std::vector<ZoneBlock> GeneralDataBlocks(const TEstudio& study, ReportKind kind, int language);

// "Proposed solution" (road reports): one block per zone with light points, the points
// and the luminaire on the left, the lamp and the maintenance factor on the right.
std::vector<ZoneBlock> ProposedSolutionBlocks(const TEstudio& study, int language);

// The arrangement name of an arrangement code: "S" 840, "U…" 841, "B" 842, "T…" 843,
// anything else 844.
std::string ArrangementName(const std::string& code, int language);

// "( x ; y )" of an observer, "0.0" numbers; "( - , oo)" and "( oo , -)" for vertical
// planes facing along y or x (an observer at infinity).
std::string ObserverText(const TVector& at, int language);
std::string VerticalObserverText(const TZona& zone, int language);

// The light points of an area report grouped by luminaire code, groups in order of
// first appearance: a header of label/value pairs and a table of the group's points.
struct PointGroup
{
    std::string code;
    std::vector<ReportRow> header;
    std::vector<std::vector<std::string>> rows; // one per point, the columns below
};
std::vector<std::string> PointTableHeadings(int language);
std::vector<PointGroup> LightPointGroups(const TEstudio& study, int language);

// The distinct luminaire codes of the study's points, in order of first appearance,
// with the index of the first point carrying each.
std::vector<std::pair<std::string, size_t>> DistinctLuminaires(const TEstudio& study);

// The title of a luminaire sheet: "Luminaria" and the designation, without repeating
// the word when the designation already begins with it.
std::string LuminaireSheetTitle(const std::string& designation, int language);

// The lamp block of a luminaire sheet: the left and the right column.
struct LampBlock
{
    std::vector<ReportRow> left;
    std::vector<ReportRow> right;
};
LampBlock LampRows(const CatalogueRow& row, int language);

// The table under the calculation-point plan: a heading row ("", zone names) and the
// rows of grid counts and spacings, one column per reported zone.
std::vector<std::vector<std::string>> CalculationPointTable(const TEstudio& study, int language);

// The three result quantities of the report pages.
enum class ResultKind
{
    Eh,
    Ev,
    L,
};

// The statistics box of a result page: heading row ("", zone names) and five rows;
// one column per zone that has results of the kind.
std::vector<std::vector<std::string>> StatisticsBox(const TEstudio& study, ResultKind kind, bool areaStudy,
                                                    int language);

// ---- global results ---------------------------------------------------------------

// The efficiency box: three rows of a left and a right text; the last right text names
// the Spanish law the rating belongs to.
std::vector<std::pair<std::string, std::string>> EfficiencyRows(const TParamEficiencia& e, int language);

// One requirement of a zone's class against the value obtained.
struct RequirementResult
{
    std::string label;    // "Lmed [Min - Max]", "U0", "Emed [Min - Max]", "Emin"
    std::string required; // "1.00 - 1.20 cd/m²" (average: the value to 1.2 times it), "0.40"
    std::string obtained;
    std::optional<Verdict> verdict;
};

// A requirement as the report prints it: the label of its figure ("Lmed [Min - Max]",
// "U0", "Ul", "TI (%)", "SR", "EIR", "Emed [Min - Max]", "Emin"), the required value
// (an average as the range to 1.2 times it, a maximum as "≤ 15,0 %") and the value
// obtained at the precision it was judged with.
RequirementResult RequirementResultOf(const Requirement& requirement, int language);
std::string RequirementLabel(RequiredFigure figure, int language);

// The block of a zone with results and a lighting class.
struct ZoneResults
{
    int slot = -1;
    std::string name;
    std::string classes; // the lighting class text
    std::vector<RequirementResult> requirements;
    std::vector<std::pair<std::string, std::string>> glare; // TI, G, SR, L velo
    // Road reports: characteristics, illuminances, luminances (three columns) and the
    // lane table (heading row first); area reports: characteristics and the three
    // quantities.
    std::vector<std::vector<ReportRow>> columns;
    std::vector<std::vector<std::string>> lanes;
};
std::vector<ZoneResults> GlobalZoneResults(const TEstudio& study, ReportKind kind, int language);

// The EN 13201-5 energy indicators of a road report's global results: caption,
// label/value rows and the lit areas table (heading row first); all empty when the
// study has none (area reports, results without indicators).
struct IndicatorsBlock
{
    std::string caption;
    std::vector<std::vector<std::string>> values;
    std::vector<std::vector<std::string>> areas;
    bool empty() const { return values.empty(); }
};
IndicatorsBlock GlobalIndicators(const TEstudio& study, ReportKind kind, int language);

// The luminaire characteristics table: heading row, then for each distinct luminaire
// its designation alone on a row (the table prints it across its width, whole) and a
// row of its code and figures.
// `minimumEfficiency` is the "LUMINARIAS" value of the study kind's section of
// "EFICIENCIA.INI" (text as written); `rowOf` gives the catalogue row of a code.
std::vector<std::vector<std::string>> LuminaireCharacteristics(
    const TEstudio& study, const std::string& minimumEfficiency,
    const std::function<std::optional<CatalogueRow>(const std::string&)>& rowOf, int language);

// The largest intensity of the point's table at gamma 85 over the table's C angles,
// times the point's flux (klm) and maintenance coefficient: candela. 0 without table.
double MaxIntensityAt85(const TPunto& point);

// The "LUMINARIAS" minimum efficiency of a study kind: section "Vial" (road),
// "Ambiental" (ambient) or "Otros" (area) of the file; empty when missing.
std::string MinimumLuminaireEfficiency(const std::string& eficienciaIniPath, int studyKind);

// ---- results summary ----------------------------------------------------------------

// The row labels of the summary (texts 402, 305, 845, 629, 208, 951, 556, 956, 573,
// 574, 575); area reports leave out the road's arrangement and spacing.
std::vector<std::string> SummaryLabels(int language, ReportKind kind = ReportKind::Road);
// A study's column for the zone named `zone`, row for row as SummaryLabels; "-"
// everywhere when it has none.
std::vector<std::string> SummaryColumn(const TEstudio& study, const std::string& zone, ReportKind kind,
                                       int language);

} // namespace norvak
