#include "core/reports/ReportLayout.h"

#include "core/app/Numbers.h"

#include <algorithm>
#include <cmath>

namespace norvak {

using namespace ReportMetrics;

std::vector<BlockPlacement> PlaceBlocks(const std::vector<double>& heights, double firstTop, double pageTop,
                                        double gap, const std::function<bool(double, double)>& fits)
{
    std::vector<BlockPlacement> out;
    int page = 0;
    double y = firstTop;
    bool pageEmpty = true;
    for (const double h : heights) {
        if (!pageEmpty && !fits(y, h)) {
            ++page;
            y = pageTop;
        }
        out.push_back({page, y});
        y += h + gap;
        pageEmpty = false;
    }
    return out;
}

int PagesOf(const std::vector<BlockPlacement>& placements)
{
    return placements.empty() ? 1 : placements.back().page + 1;
}

std::vector<TablePart> SplitTable(size_t rows, double rowHeight, double top, double pageTop, double bottom)
{
    if (rows == 0) {
        return {{0, top, 0, 0}};
    }
    std::vector<TablePart> parts;
    int page = 0;
    double y = top;
    size_t next = 0;
    while (next < rows) {
        auto capacity = static_cast<long>(std::floor((bottom - y - rowHeight) / rowHeight + 1e-9));
        if (capacity <= 0) {
            if (y > pageTop) {
                ++page;
                y = pageTop;
                continue;
            }
            capacity = 1; // a page shorter than two rows still prints one
        }
        const size_t count = std::min(static_cast<size_t>(capacity), rows - next);
        parts.push_back({page, y, next, count});
        next += count;
        if (next < rows) {
            ++page;
            y = pageTop;
        }
    }
    return parts;
}

namespace {

// Zone blocks from the first block line down; a block starts a new page when
// y + `reach` >= height - `foot`, or when it would run into the footer.
std::vector<BlockPlacement> placeZoneBlocks(const std::vector<ZoneBlock>& blocks,
                                            double (*height)(const ZoneBlock&), double gap, double reach,
                                            double foot, const ReportPage& page)
{
    std::vector<double> heights;
    for (const ZoneBlock& b : blocks) {
        heights.push_back(height(b));
    }
    return PlaceBlocks(heights, kBlocksTop, kBlocksTop, gap, [&](double y, double h) {
        return y + reach < page.height - foot && y + h <= page.height - kFooterSpace;
    });
}

} // namespace

double GeneralBlockHeight(const ZoneBlock& block)
{
    return kBlockTitle + static_cast<double>(std::max(block.left.size(), block.right.size())) * kRow;
}

std::vector<BlockPlacement> GeneralDataLayout(const std::vector<ZoneBlock>& blocks, const ReportPage& page)
{
    return placeZoneBlocks(blocks, GeneralBlockHeight, kGeneralGap, kGeneralReach, kGeneralFoot, page);
}

double SolutionBlockHeight(const ZoneBlock& block)
{
    return kBlockTitle + static_cast<double>(std::max(block.left.size(), block.right.size())) * kSolutionRow;
}

std::vector<BlockPlacement> SolutionLayout(const std::vector<ZoneBlock>& blocks, const ReportPage& page)
{
    return placeZoneBlocks(blocks, SolutionBlockHeight, kSolutionGap, kSolutionReach, kSolutionFoot, page);
}

double PointGroupHeaderHeight(const PointGroup& group)
{
    // The header's pairs stand in two columns.
    return static_cast<double>((group.header.size() + 1) / 2) * kRow + 2;
}

std::vector<PointGroupLayout> LightPointListLayout(const std::vector<PointGroup>& groups, const ReportPage& page)
{
    std::vector<PointGroupLayout> out;
    const double bottom = page.height - kFooterSpace;
    int pageIndex = 0;
    double y = kBlocksTop;
    for (const PointGroup& g : groups) {
        if (y > kBlocksTop && y > page.height - kGroupFoot) {
            ++pageIndex;
            y = kBlocksTop;
        }
        PointGroupLayout layout;
        layout.header = {pageIndex, y};
        const double tableTop = y + PointGroupHeaderHeight(g);
        layout.parts = SplitTable(g.rows.size(), kTableRow, tableTop, kBlocksTop, bottom);
        for (TablePart& part : layout.parts) {
            part.page += pageIndex;
        }
        const TablePart& last = layout.parts.back();
        pageIndex = last.page;
        y = last.top + kTableRow * static_cast<double>(last.count + 1) + kGroupGap;
        out.push_back(std::move(layout));
    }
    return out;
}

int PagesOf(const std::vector<PointGroupLayout>& layout)
{
    return layout.empty() ? 1 : layout.back().parts.back().page + 1;
}

double PlanHeight(double length, double depth, const ReportPage& page)
{
    const double most = 0.55 * page.height;
    if (length <= 0 || depth <= 0) {
        return kPlanMinHeight;
    }
    // The plan fills the width, less the camera's margin, and keeps the zone's
    // proportions; a few millimetres more hold the axes.
    const double h = (page.width - 10) * 0.9 * depth / length + 8;
    return std::clamp(h, std::min(kPlanMinHeight, most), most);
}

double ZonePlanHeight(const TZona& zone, const ReportPage& page)
{
    if (!zone.hasOutline()) {
        return kPlanMinHeight;
    }
    return PlanHeight(zone.bboxMax.x - zone.bboxMin.x, zone.bboxMax.y - zone.bboxMin.y, page);
}

namespace {

constexpr double kMmPerPoint = 25.4 / 72;

const Grid<float>& valuesOf(const TZona& zone, ResultKind kind)
{
    return kind == ResultKind::Eh ? zone.grid.eh : kind == ResultKind::Ev ? zone.grid.ev : zone.grid.lum;
}

// The columns of part `k` of `parts` (1-based, inclusive).
std::pair<int, int> partColumns(int nx, int parts, int k)
{
    return {nx * k / parts + 1, nx * (k + 1) / parts};
}

} // namespace

double ValueTextWidth(std::string_view text, double points)
{
    double em = 0;
    for (const char ch : text) {
        em += ch >= '0' && ch <= '9' ? 0.64 : 0.36;
    }
    return em * points * kMmPerPoint;
}

double ValueTextHeight(double points)
{
    return 1.2 * points * kMmPerPoint;
}

ValueStyle NumericValueStyle(const TZona& zone, ResultKind kind, const ReportPage& page)
{
    const int decimals = kind == ResultKind::L ? 2 : 1;
    const Grid<float>& values = valuesOf(zone, kind);
    const int nx = zone.grid.nx;
    const int ny = zone.grid.ny;
    double largest = 0;
    double sum = 0;
    int count = 0;
    for (int r = 1; r <= ny; ++r) {
        for (int c = 1; c <= nx; ++c) {
            const double v = values[r][c];
            largest = std::max(largest, std::abs(v));
            sum += v;
            ++count;
        }
    }
    // Fewer decimals while the typical value keeps two significant figures.
    const double typical = count > 0 ? sum / count : 0;
    const int fewest =
        typical > 0 ? std::clamp(1 - static_cast<int>(std::floor(std::log10(typical))), 0, decimals) : decimals;
    const double length = zone.bboxMax.x - zone.bboxMin.x;
    const double depth = zone.bboxMax.y - zone.bboxMin.y;
    const double width = page.width - 10;
    const auto fits = [&](const ValueStyle& s) {
        // The plan camera fits the part with 5 % to spare (mm per metre).
        const double partLength = length / s.parts;
        const double box = PlanHeight(partLength, depth, page) - kAxisStrip;
        const double scale = std::min(width / (1.05 * partLength), box / (1.05 * depth));
        // The widest value is the largest (results are never negative).
        const double textWidth = ValueTextWidth(FormatNumber(largest, s.decimals, 2), s.points);
        return (nx < 2 || textWidth + kValueGapX <= zone.grid.dx * scale) &&
               (ny < 2 || ValueTextHeight(s.points) + kValueGapY <= zone.grid.dy * scale);
    };
    if (nx < 1 || ny < 1 || length <= 0 || depth <= 0) {
        return {decimals, kValuePoints, 1};
    }
    for (int parts = 1; parts <= std::min(kMaxValueParts, nx); ++parts) {
        for (int d = decimals; d >= fewest; --d) {
            if (fits({d, kValuePoints, parts})) {
                return {d, kValuePoints, parts};
            }
        }
        for (double points = kValuePoints - 1; points >= kMinValuePoints - 1e-9; points -= 1) {
            if (fits({fewest, points, parts})) {
                return {fewest, points, parts};
            }
        }
    }
    return {fewest, kMinValuePoints, std::min(kMaxValueParts, nx)};
}

NumericLayout NumericResultsLayout(const TEstudio& study, ResultKind kind, bool areaStudy, const ReportPage& page)
{
    NumericLayout layout;
    if (kind == ResultKind::Ev && !areaStudy) {
        return layout;
    }
    std::vector<double> heights;
    for (const int slot : ReportedZones(study)) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        if (z.grid.empty()) {
            continue;
        }
        const ValueStyle style = NumericValueStyle(z, kind, page);
        const double length = z.bboxMax.x - z.bboxMin.x;
        for (int k = 0; k < style.parts; ++k) {
            layout.zones.push_back(slot);
            layout.styles.push_back(style);
            layout.columns.push_back(partColumns(z.grid.nx, style.parts, k));
            layout.planHeights.push_back(style.parts == 1 ? ZonePlanHeight(z, page)
                                                          : PlanHeight(length / style.parts,
                                                                       z.bboxMax.y - z.bboxMin.y, page));
            heights.push_back(kRow + layout.planHeights.back());
        }
    }
    layout.plans = PlaceBlocks(heights, kNumericTop, kNumericTop, kNumericGap,
                               [&](double y, double h) { return y + h <= page.height - kNumericFoot; });
    if (layout.plans.empty()) {
        layout.statistics = {0, kNumericTop};
        return layout;
    }
    double y = layout.plans.back().top + heights.back() + kNumericGap;
    int p = layout.plans.back().page;
    if (y + kStatisticsHeight > page.height - kFooterSpace) {
        ++p;
        y = kNumericTop;
    }
    layout.statistics = {p, y};
    return layout;
}

int PagesOf(const NumericLayout& layout)
{
    return layout.statistics.page + 1;
}

double ZoneResultsHeight(const ZoneResults& zone)
{
    size_t tallest = 0;
    for (const auto& column : zone.columns) {
        tallest = std::max(tallest, column.size());
    }
    double h = 5                                                          // classification line
               + 5 * static_cast<double>(zone.requirements.size() + 1)  // requirement table
               + (zone.glare.empty() ? 0 : 5)                           // glare line
               + kRow * static_cast<double>(tallest) + 2                // detailed results
               + kTableRow * static_cast<double>(zone.lanes.size());    // lane table
    return h;
}

double IndicatorsHeight(const IndicatorsBlock& block)
{
    return kTitleHeight + kTableRow * static_cast<double>(block.values.size()) + kIndicatorsGap +
           kTableRow * static_cast<double>(block.areas.size());
}

GlobalLayout GlobalResultsLayout(const std::vector<ZoneResults>& zones, size_t luminaireRows, const ReportPage& page,
                                 const IndicatorsBlock& indicators)
{
    GlobalLayout layout;
    const double bottom = page.height - kGlobalFoot;
    std::vector<double> heights;
    for (const ZoneResults& z : zones) {
        heights.push_back(ZoneResultsHeight(z));
    }
    // A continuation page repeats the title; its blocks start under it.
    layout.zones = PlaceBlocks(heights, kZoneResultsTop, kBlocksTop, kZoneResultsGap,
                               [&](double y, double h) { return y + h < bottom; });
    int p = 0;
    double y = kZoneResultsTop;
    if (!layout.zones.empty()) {
        p = layout.zones.back().page;
        y = layout.zones.back().top + heights.back() + kZoneResultsGap;
    }
    if (!indicators.empty()) {
        const double h = IndicatorsHeight(indicators);
        if (y + h >= bottom && y > kBlocksTop) {
            ++p;
            y = kBlocksTop;
        }
        layout.indicators = BlockPlacement{p, y};
        y += h + kZoneResultsGap;
    }
    // The luminaire table's title needs room for itself, the heading row and one row.
    if (y + kTitleHeight + 2 * kTableRow > bottom) {
        ++p;
        y = kBlocksTop;
    }
    layout.luminaireTitle = {p, y};
    layout.luminaireParts = SplitTable(luminaireRows, kTableRow, y + kTitleHeight, kBlocksTop, bottom);
    for (TablePart& part : layout.luminaireParts) {
        part.page += p;
    }
    return layout;
}

int PagesOf(const GlobalLayout& layout)
{
    return layout.luminaireParts.back().page + 1;
}

int SummaryColumnsPerPage(const ReportPage& page)
{
    return std::max(1, static_cast<int>((page.width - kSummaryFirstColumn) / kSummaryColumn));
}

int SummaryPages(size_t studies, const ReportPage& page)
{
    const auto perPage = static_cast<size_t>(SummaryColumnsPerPage(page));
    return std::max<int>(1, static_cast<int>((studies + perPage - 1) / perPage));
}

std::vector<PlannedSection> PlanStudy(const TEstudio& study, ReportKind kind,
                                      const std::vector<ReportSection>& sections, const ReportPage& page,
                                      int language)
{
    const bool area = kind == ReportKind::Area;
    std::vector<PlannedSection> plan;
    int next = 1;
    for (const ReportSection s : sections) {
        int pages = 1;
        switch (s) {
        case ReportSection::GeneralData:
            pages = PagesOf(GeneralDataLayout(GeneralDataBlocks(study, kind, language), page));
            if (area) {
                pages += PagesOf(LightPointListLayout(LightPointGroups(study, language), page));
            }
            break;
        case ReportSection::ProposedSolution:
            pages = PagesOf(SolutionLayout(ProposedSolutionBlocks(study, language), page));
            break;
        case ReportSection::Luminaires:
            pages = static_cast<int>(DistinctLuminaires(study).size());
            break;
        case ReportSection::NumericEh:
        case ReportSection::NumericEv:
        case ReportSection::NumericL: {
            const ResultKind r = s == ReportSection::NumericEh   ? ResultKind::Eh
                                 : s == ReportSection::NumericEv ? ResultKind::Ev
                                                                 : ResultKind::L;
            const NumericLayout layout = NumericResultsLayout(study, r, area, page);
            pages = layout.zones.empty() ? 0 : PagesOf(layout);
            break;
        }
        case ReportSection::GlobalResults:
            pages = PagesOf(GlobalResultsLayout(GlobalZoneResults(study, kind, language),
                                                LuminaireCharacteristics(study, "", nullptr, language).size() - 1,
                                                page,
                                                GlobalIndicators(study, kind, language)));
            break;
        case ReportSection::Summary:
            pages = 0; // printed after every study, not in a study's pages
            break;
        default:
            break;
        }
        plan.push_back({s, next, pages});
        next += pages;
    }
    return plan;
}

} // namespace norvak
