// Where the report sections put their blocks and tables and how many pages each
// takes, in page millimetres (origin at the top-left corner of the margins, y down).
// The page routines place their blocks with these functions, and the index counts
// pages with the same ones, so the page numbers it announces are the pages printed.
//
// Every block and row has a fixed height in millimetres (below), so the layout does
// not depend on the fonts of the device.
#pragma once

#include "core/model/Estudio.h"
#include "core/reports/ReportContent.h"
#include "core/reports/ReportOptions.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace norvak {

// The usable page of a report (the page model's width and height), mm.
struct ReportPage
{
    double width = 170;
    double height = 262;
};

namespace ReportMetrics {
inline constexpr double kTitleTop = 18;     // y of a section title (body top + 1)
inline constexpr double kTitleHeight = 8;   // the title line
inline constexpr double kBlocksTop = 30;    // y of the first block below a title
inline constexpr double kRow = 4.5;         // a label/value row
inline constexpr double kTableRow = 4.5;    // a table row
inline constexpr double kBlockTitle = 7;    // a zone name above its block
inline constexpr double kFooterSpace = 15;  // kept free above the page's foot for the footer box
// General data: a block starts a new page when y + 40 >= height - 20.
inline constexpr double kGeneralReach = 40;
inline constexpr double kGeneralFoot = 20;
inline constexpr double kGeneralGap = 3.5;
// Proposed solution: a new page when y + 41 >= height - 25.
inline constexpr double kSolutionReach = 41;
inline constexpr double kSolutionFoot = 25;
inline constexpr double kSolutionRow = 4;
inline constexpr double kSolutionGap = 1;
// Light-point list: a group starts a new page when it would begin less than 60 mm
// above the foot of the page.
inline constexpr double kGroupFoot = 60;
inline constexpr double kGroupGap = 5;
// Numeric results: a zone follows the previous one when it ends 20 mm above the foot.
inline constexpr double kNumericTop = 32;   // first zone below title and subtitle
inline constexpr double kNumericFoot = 20;
inline constexpr double kNumericGap = 4;
inline constexpr double kPlanMinHeight = 30;
// The statistics box: heading row and five rows.
inline constexpr double kStatisticsHeight = 30;
inline constexpr double kStatisticsTop = 215; // on the isoline and mesh pages
// Global results.
inline constexpr double kEfficiencyTop = 29;  // the efficiency box: 118 x 15 mm
inline constexpr double kZoneResultsTop = 51; // first zone block below it
inline constexpr double kZoneResultsGap = 7;
inline constexpr double kGlobalFoot = 15;
// Results summary: columns 30 mm wide from x = 40.
inline constexpr double kSummaryFirstColumn = 40;
inline constexpr double kSummaryColumn = 30;
} // namespace ReportMetrics

// A block placed on a section's pages: the page (0 = the section's first) and its top.
struct BlockPlacement
{
    int page = 0;
    double top = 0;
};

// Places blocks of `heights` one under the other from `firstTop`, `gap` apart; a block
// for which `fits(top, height)` is false starts the next page at `pageTop` (a block
// that does not fit an empty page is placed there anyway).
std::vector<BlockPlacement> PlaceBlocks(const std::vector<double>& heights, double firstTop, double pageTop,
                                        double gap, const std::function<bool(double, double)>& fits);

// Pages a placement uses (at least 1: a section prints its title page).
int PagesOf(const std::vector<BlockPlacement>& placements);

// A table cut into page parts: each part prints the heading row, then `count` rows
// from `first`.
struct TablePart
{
    int page = 0;
    double top = 0; // y of the heading row
    size_t first = 0;
    size_t count = 0;
};

// The parts of a table of `rows` rows (plus a heading row) of `rowHeight` mm starting
// at `top`; a part ends where the next row would pass `bottom`; the next part starts
// at `pageTop` of the next page. A table without rows has one part of no rows.
std::vector<TablePart> SplitTable(size_t rows, double rowHeight, double top, double pageTop, double bottom);

// ---- sections ----------------------------------------------------------------------

double GeneralBlockHeight(const ZoneBlock& block);
std::vector<BlockPlacement> GeneralDataLayout(const std::vector<ZoneBlock>& blocks, const ReportPage& page);

double SolutionBlockHeight(const ZoneBlock& block);
std::vector<BlockPlacement> SolutionLayout(const std::vector<ZoneBlock>& blocks, const ReportPage& page);

// The light-point list: for every group its header's placement and its table parts
// (pages count from the list's first page).
struct PointGroupLayout
{
    BlockPlacement header;
    std::vector<TablePart> parts;
};
double PointGroupHeaderHeight(const PointGroup& group);
std::vector<PointGroupLayout> LightPointListLayout(const std::vector<PointGroup>& groups, const ReportPage& page);
int PagesOf(const std::vector<PointGroupLayout>& layout);

// Numeric results: the plan of each zone (its name line and a plan as wide as the page
// less 10 mm, as tall as the zone's proportions ask, at most 0.55 of the page's
// height), then the statistics box. The lowest kAxisStrip mm of a plan hold the axes,
// which start in the 10 mm left of it, so that they never cross a value.
double ZonePlanHeight(const TZona& zone, const ReportPage& page);
// The same for a part of the zone `length` metres long.
double PlanHeight(double length, double depth, const ReportPage& page);
inline constexpr double kAxisStrip = 6;

// How the values of a plan are written so that no two of them touch: first with the
// quantity's decimals (lux 1, cd/m² 2) in the 6-point small font; then with fewer
// decimals where the values keep two significant figures; then a smaller font down to
// the legible minimum; then the zone's columns split into parts, each a plan of its
// own (on the following pages when they do not fit).
inline constexpr double kValuePoints = 6;
inline constexpr double kMinValuePoints = 5; // whole points: the canvas fonts' sizes
inline constexpr int kMaxValueParts = 8;
struct ValueStyle
{
    int decimals = 1;
    double points = kValuePoints;
    int parts = 1;
};
// Width and height (mm) of a number in the report's sans-serif fonts at `points`: digits
// 0.64 em, separators and the minus 0.36 em, a line 1.2 em; a little wider than the
// faces the reports use, so that a fit in these measures is a fit on paper.
double ValueTextWidth(std::string_view text, double points);
double ValueTextHeight(double points);
// Clear space kept between two values, mm.
inline constexpr double kValueGapX = 0.8;
inline constexpr double kValueGapY = 0.3;
ValueStyle NumericValueStyle(const TZona& zone, ResultKind kind, const ReportPage& page);

struct NumericLayout
{
    std::vector<int> zones;                   // the zone slot of each plan, in order
    std::vector<BlockPlacement> plans;        // each plan's name line and plan
    std::vector<double> planHeights;          // each plan's height (below its name line)
    std::vector<ValueStyle> styles;           // how each plan writes its values
    // The grid columns (1-based, inclusive) each plan shows: the whole zone, or a part.
    std::vector<std::pair<int, int>> columns;
    BlockPlacement statistics;                // the statistics box
};
NumericLayout NumericResultsLayout(const TEstudio& study, ResultKind kind, bool areaStudy, const ReportPage& page);
int PagesOf(const NumericLayout& layout);

// Global results: the efficiency box on the first page with the calculation method
// under it, the zone blocks below, the energy indicators (road studies that have them),
// then the luminaire table (continued on further pages with its heading when long).
double ZoneResultsHeight(const ZoneResults& zone);
// The indicators block: title, value rows, a gap and the areas table.
double IndicatorsHeight(const IndicatorsBlock& block);
inline constexpr double kIndicatorsGap = 2;
struct GlobalLayout
{
    std::vector<BlockPlacement> zones;
    std::optional<BlockPlacement> indicators; // none without indicators
    BlockPlacement luminaireTitle;
    std::vector<TablePart> luminaireParts;
};
GlobalLayout GlobalResultsLayout(const std::vector<ZoneResults>& zones, size_t luminaireRows, const ReportPage& page,
                                 const IndicatorsBlock& indicators = {});
int PagesOf(const GlobalLayout& layout);

// Summary columns per page.
int SummaryColumnsPerPage(const ReportPage& page);
int SummaryPages(size_t studies, const ReportPage& page);

// ---- the plan of a study's report ----------------------------------------------------

struct PlannedSection
{
    ReportSection section;
    int firstPage = 1; // the study's page counter when the section starts
    int pages = 1;
};

// The pages of each ticked section of a study, in printing order, with its first page
// number (the first page printed is page 1). A section with nothing to print (no
// luminaire, no zone with results) takes no page.
std::vector<PlannedSection> PlanStudy(const TEstudio& study, ReportKind kind,
                                      const std::vector<ReportSection>& sections, const ReportPage& page,
                                      int language);

} // namespace norvak
