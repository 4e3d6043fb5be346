#include "core/results/QualityTables.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"

#include <cmath>

namespace norvak {

std::string FigureText(double v, int decimals, int language, std::string_view unit)
{
    if (v == -1 || !std::isfinite(v)) {
        return "-";
    }
    return FormatNumber(v, decimals, language) + std::string(unit);
}

TextTable StatisticsTable(const std::vector<StatisticsColumn>& columns, int language)
{
    static constexpr int kRowLabels[] = {554, 553, 555, 556, 557};
    TextTable rows(6);
    rows[0].emplace_back();
    for (size_t r = 0; r < 5; ++r) {
        rows[r + 1].push_back(TextOf(kRowLabels[r], language));
    }
    for (const StatisticsColumn& c : columns) {
        const Statistics& s = *c.statistics;
        const bool luminance = c.heading == 552;
        const std::string_view unit = luminance ? " (cd/m²)" : " (lux)";
        const int decimals = luminance ? 2 : 1;
        rows[0].push_back(TextOf(c.heading, language));
        // A block over no node keeps its running maximum and minimum at their start
        // values (-10000, 10000): there is no extreme to show.
        const bool counted = s.max >= s.min;
        rows[1].push_back(counted ? FigureText(s.max, decimals, language, unit) : "-");
        rows[2].push_back(FigureText(s.avg, decimals, language, unit));
        rows[3].push_back(counted ? FigureText(s.min, decimals, language, unit) : "-");
        rows[4].push_back(FigureText(s.minOverAvg, 2, language));
        rows[5].push_back(FigureText(s.minOverMax, 2, language));
    }
    return rows;
}

TextTable GlobalTable(const TZonas& zones, bool areaStudy, int language)
{
    if (areaStudy) {
        return StatisticsTable({{551, &zones.eh}, {892, &zones.ev}}, language);
    }
    return StatisticsTable({{551, &zones.eh}}, language);
}

TextTable ZoneTable(const TZona& zone, bool areaStudy, int language)
{
    if (areaStudy) {
        return StatisticsTable({{551, &zone.eh}, {892, &zone.ev}, {552, &zone.lum}}, language);
    }
    return StatisticsTable({{551, &zone.eh}, {552, &zone.lum}}, language);
}

TextTable LaneTable(const TCarril& lane, int language)
{
    return StatisticsTable({{551, &lane.eh}, {552, &lane.lum}}, language);
}

TextTable EnergyTable(const TParamEficiencia& e, int language)
{
    const std::string_view unit = " (m²·lux/W)";
    return {{"", TextOf(888, language)},
            {TextOf(566, language), FigureText(e.efficiency, 2, language, unit)},
            {TextOf(567, language), FigureText(e.minimumReference, 2, language, unit)},
            {TextOf(568, language), FigureText(e.recommendedReference, 2, language, unit)},
            {TextOf(569, language), FigureText(e.index, 2, language)},
            {TextOf(570, language), e.rating}};
}

GlareTexts GlareOf(const TZona& zone, int language)
{
    return {FigureText(zone.maxVeilingLuminance, 2, language, " cd/m²"), FigureText(zone.ti, 1, language, " %"),
            FigureText(zone.g, 2, language), FigureText(zone.sr, 2, language)};
}

TextTable GlareTable(const GlareTexts& glare)
{
    return {{"L velo", glare.lv}, {"TI", glare.ti}, {"G", glare.g}, {"SR", glare.sr}};
}

std::string ToTsv(const TextTable& table)
{
    std::string out;
    for (const auto& row : table) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                out += '\t';
            }
            // A cell stays one cell: its own tabs and line breaks become blanks.
            for (const char ch : row[c]) {
                out += ch == '\t' || ch == '\n' || ch == '\r' ? ' ' : ch;
            }
        }
        out += '\n';
    }
    return out;
}

} // namespace norvak
