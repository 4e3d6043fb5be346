#include "core/photometry/Catalogue.h"
#include "core/reports/StudyComparison.h"
#include "core/results/StandardTables.h"
#include "gui/reports/ReportResults.h"
#include "gui/results/ResultsGrid.h"

#include <QColor>

#include <algorithm>
#include <cctype>

namespace norvak::gui {

namespace {

using namespace ReportMetrics;

// The titles of the global results and the summary: Arial 10 points bold.
CanvasFont headFont()
{
    return {"Arial", 10, true, kBlack};
}

CanvasFont plainFont(int points, bool bold = false)
{
    return {"Arial", points, bold, kBlack};
}

Colour colourOf(Verdict v)
{
    const QColor q = VerdictColour(v);
    return static_cast<Colour>(q.red() | (q.green() << 8) | (q.blue() << 16));
}

double globalTitle(ReportContext& c)
{
    const double top = c.newPage();
    c.page.setFont(headFont());
    const std::string title = c.text(888);
    c.page.textCentred(title, top + 1, 0, c.page.width());
    const double h = c.page.textHeight(title);
    const double w = std::min(c.page.width() * 1.0, c.page.textWidth(title));
    c.page.line(1, kBlack, top + 1 + h, (c.page.width() + w) / 2, top + 1 + h, (c.page.width() - w) / 2);
    c.page.setFont(c.fonts.body);
    return top;
}

void efficiencyBox(ReportContext& c, double y)
{
    TImpresora& page = c.page;
    page.rectangle(1, kBlack, 15, 118, y, 0);
    page.line(1, kBlack, y + 5, 118, y + 5, 0);
    page.line(1, kBlack, y + 10, 118, y + 10, 0);
    page.line(1, kBlack, y + 15, 59, y, 59);
    page.setFont(plainFont(9));
    const auto rows = EfficiencyRows(c.study.zonas.eficiencia, c.language);
    for (size_t r = 0; r < rows.size(); ++r) {
        const double rowY = y + 5 * static_cast<double>(r) + 0.8;
        page.textOut(rows[r].first, rowY, 2, 56);
        page.textOut(rows[r].second, rowY, 61, 56);
    }
    page.setFont(c.fonts.body);
}

// The calculation method under the efficiency box.
void methodLine(ReportContext& c)
{
    c.page.setFont(plainFont(9));
    const bool area = c.kind == ReportKind::Area;
    c.page.textOut(MethodLine(ResultsMethod(c.study, area), c.language), kEfficiencyTop + 15 + 1.5, 0,
                   c.page.width());
    c.page.setFont(c.fonts.body);
}

// The EN 13201-5 indicators: title, label/value rows, the lit areas table.
void indicatorsBlock(ReportContext& c, const IndicatorsBlock& b, double y)
{
    TImpresora& page = c.page;
    const double width = page.width();
    page.setFont(plainFont(10, true));
    page.textOut(b.caption, y, 0, width);
    y += kTitleHeight;
    page.setFont(plainFont(9));
    for (const auto& row : b.values) {
        page.textOut(row[0], y, 0, 80);
        page.textOut(row[1], y, 82, width - 82);
        y += kTableRow;
    }
    y += kIndicatorsGap;
    const std::vector<double> widths = {std::max(30.0, width - 4 * 30), 30, 30, 30, 30};
    drawTable(c, b.areas, 0, b.areas.size() - 1, y, 0, widths, kTableRow);
    page.setFont(c.fonts.body);
}

void zoneBlock(ReportContext& c, const ZoneResults& z, double y)
{
    TImpresora& page = c.page;
    const double width = page.width();
    page.setFont(plainFont(10, true));
    page.textOut(c.text(1050) + ": " + z.classes + "   (" + z.name + ")", y, 0, width);
    y += 5;

    // The requirements: label, required range, value obtained and its mark.
    page.setFont(plainFont(8, true));
    page.textOut(c.text(1051), y, 0, 35);
    page.textCentred(c.text(1037), y, 36, 35);
    page.textCentred(c.text(1052), y, 72, 32);
    page.line(1, kBlack, y + 4.5, 110, y + 4.5, 0);
    y += 5;
    for (const RequirementResult& r : z.requirements) {
        page.setFont(plainFont(9));
        page.textOut(r.label, y, 0, 35);
        page.textCentred(r.required, y, 36, 35);
        page.textCentred(r.obtained, y, 72, 32);
        if (r.verdict) {
            CanvasFont mark = plainFont(9, true);
            mark.family = "DejaVu Sans";
            mark.colour = colourOf(*r.verdict);
            page.setFont(mark);
            page.textOut(VerdictMark(*r.verdict), y, 105);
        }
        y += 5;
    }

    if (!z.glare.empty() && c.kind == ReportKind::Road) {
        page.setFont(plainFont(9, true));
        std::string line = c.text(869);
        page.textOut(line, y, 0, width);
        double x = std::min(width, page.textWidth(line) + 4);
        page.setFont(plainFont(9));
        for (const auto& [label, value] : z.glare) {
            const std::string part = label + " " + value;
            if (x < width) {
                page.textOut(part, y, x, width - x);
            }
            x += page.textWidth(part) + 5;
        }
        y += 5;
    }

    // The detailed results side by side.
    const double column = width / static_cast<double>(std::max<size_t>(z.columns.size(), 1));
    double below = y;
    for (size_t k = 0; k < z.columns.size(); ++k) {
        below = std::max(below, drawRows(c, z.columns[k], y, column * static_cast<double>(k), column - 2, kRow));
    }
    y = below + 2;

    if (!z.lanes.empty()) {
        // Values 24 mm wide; the label column takes what is left, up to 36 mm (the
        // operative values' label of the EN method's lane table).
        const double cell = std::min(24.0, width / 7);
        std::vector<double> widths(z.lanes.front().size(), cell);
        widths[0] = std::max(cell, std::min(36.0, width - cell * static_cast<double>(widths.size() - 1) - 2));
        drawTable(c, z.lanes, 0, z.lanes.size() - 1, y, 0, widths, kTableRow);
    }
}

} // namespace

void drawGlobalResults(ReportContext& c)
{
    const std::vector<ZoneResults> zones = GlobalZoneResults(c.study, c.kind, c.language);
    const auto catalogueRow = [&](const std::string& code) -> std::optional<CatalogueRow> {
        return c.catalogue != nullptr ? c.catalogue->findByCode(code) : std::nullopt;
    };
    const std::vector<std::vector<std::string>> luminaires = LuminaireCharacteristics(
        c.study, MinimumLuminaireEfficiency(c.eficienciaIni, c.studyKind), catalogueRow, c.language);
    const IndicatorsBlock indicators = GlobalIndicators(c.study, c.kind, c.language);
    const GlobalLayout layout = GlobalResultsLayout(zones, luminaires.size() - 1, c.reportPage(), indicators);

    int page = 0;
    globalTitle(c);
    efficiencyBox(c, kEfficiencyTop);
    methodLine(c);
    const auto pageFor = [&](int p) {
        while (page < p) {
            globalTitle(c);
            ++page;
        }
    };
    for (size_t i = 0; i < zones.size(); ++i) {
        pageFor(layout.zones[i].page);
        zoneBlock(c, zones[i], layout.zones[i].top);
    }
    if (layout.indicators) {
        pageFor(layout.indicators->page);
        indicatorsBlock(c, indicators, layout.indicators->top);
    }

    pageFor(layout.luminaireTitle.page);
    c.page.setFont(plainFont(10, true));
    c.page.textOut(c.text(1057), layout.luminaireTitle.top, 0, c.page.width());
    c.page.setFont(c.fonts.body);
    const double width = c.page.width();
    const std::vector<double> widths = {45, 25, 25, 25, 25, std::max(10.0, width - 10 - 145)};
    for (const TablePart& part : layout.luminaireParts) {
        pageFor(part.page);
        drawTable(c, luminaires, part.first, part.count, part.top, 10, widths, kTableRow);
    }
}

void drawComparisonTable(TImpresora& page, const TDatPry& project, int& pageCounter, const ReportFonts& fonts,
                         const std::string& title, const std::string& subtitle,
                         const std::vector<std::string>& headings, const std::vector<ComparisonRow>& rows)
{
    const ReportPage size{static_cast<double>(page.width()), static_cast<double>(page.height())};
    const auto perPage = static_cast<size_t>(SummaryColumnsPerPage(size));
    const auto measure = [&](std::string_view t) { return page.textWidth(std::string(t)); };
    const double lineHeight = kRow - 0.5;
    const double bottom = page.height() - kGlobalFoot;
    for (size_t first = 0; first < headings.size() || first == 0; first += perPage) {
        double y = 0;
        // A page of these columns: frame, title, subtitle and the study names.
        const auto startPage = [&] {
            if (pageCounter != 0) {
                page.newSheet();
            }
            ++pageCounter;
            const double top = drawPageFrame(page, project, pageCounter, false);
            page.setFont(headFont());
            page.textCentred(title, top + 1, 0, page.width());
            y = top + 1 + 10;
            page.setFont(fonts.subtitle);
            page.textOut(subtitle, y, 0, page.width());
            y += 9;
        };
        // Writes a row's texts wrapped in their columns; the y below the row.
        const auto wrappedRow = [&](const std::string& label, const std::vector<ComparisonCell>& cells,
                                    const CanvasFont& cellFont, double rowY) {
            size_t lines = 1;
            page.setFont(fonts.bodyBold);
            const std::vector<std::string> labelLines = wrapText(label, kSummaryFirstColumn - 1, measure);
            for (size_t l = 0; l < labelLines.size(); ++l) {
                page.textOut(labelLines[l], rowY + lineHeight * static_cast<double>(l), 0, kSummaryFirstColumn - 1);
            }
            lines = std::max(lines, labelLines.size());
            for (size_t k = first; k < std::min(cells.size(), first + perPage); ++k) {
                const double x = kSummaryFirstColumn + kSummaryColumn * static_cast<double>(k - first);
                const ComparisonCell& cell = cells[k];
                page.setFont(cellFont);
                // The mark after the value, in its colour, inside the column.
                const double markWidth = cell.verdict ? 4 : 0;
                const std::vector<std::string> cellLines = wrapText(cell.text, kSummaryColumn - 1 - markWidth, measure);
                for (size_t l = 0; l < cellLines.size(); ++l) {
                    page.textCentred(cellLines[l], rowY + lineHeight * static_cast<double>(l), x,
                                     kSummaryColumn - markWidth);
                }
                if (cell.verdict) {
                    CanvasFont mark = plainFont(8, true);
                    mark.family = "DejaVu Sans";
                    mark.colour = colourOf(*cell.verdict);
                    page.setFont(mark);
                    page.textOut(VerdictMark(*cell.verdict), rowY, x + kSummaryColumn - markWidth);
                }
                lines = std::max(lines, cellLines.size());
            }
            return rowY + lineHeight * static_cast<double>(lines) + 1;
        };
        // Study names head their columns, wrapped rather than cut.
        std::vector<ComparisonCell> names;
        for (const std::string& h : headings) {
            names.push_back({h, std::nullopt});
        }
        const auto headingRow = [&] {
            y = wrappedRow("", names, fonts.bodyBold, y) + 1;
            page.line(1, kBlack, y - 1, page.width(), y - 1, 0);
        };
        startPage();
        headingRow();
        for (const ComparisonRow& row : rows) {
            // A row that would reach the footer goes on to a new page with the headings.
            if (y + lineHeight * 2 > bottom) {
                startPage();
                headingRow();
            }
            if (row.heading) {
                page.setFont(fonts.heading);
                page.textOut(row.label, y + 1, 0, page.width());
                y += lineHeight + 2;
                continue;
            }
            y = wrappedRow(row.label, row.cells, fonts.body, y);
        }
        page.setFont(fonts.body);
        if (first + perPage >= headings.size()) {
            break;
        }
    }
}

void drawSummary(ReportContext& c, const std::vector<TEstudio*>& studies, const std::string& zone)
{
    std::string title = c.text(572);
    for (char& ch : title) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    // The summary's rows, then the zone's class, verdict and every judged figure with
    // its mark (the results window's verdicts).
    std::vector<ComparisonRow> rows;
    const std::vector<std::string> labels = SummaryLabels(c.language, c.kind);
    std::vector<std::vector<std::string>> columns;
    std::vector<std::string> headings;
    std::vector<ComparedStudy> compared;
    for (size_t k = 0; k < studies.size(); ++k) {
        columns.push_back(SummaryColumn(*studies[k], zone, c.kind, c.language));
        headings.push_back(StudyHeading(*studies[k], k, c.language));
        compared.push_back({studies[k], true});
    }
    for (size_t r = 0; r < labels.size(); ++r) {
        ComparisonRow row{labels[r], false, {}};
        for (const auto& column : columns) {
            row.cells.push_back({column[r], std::nullopt});
        }
        rows.push_back(std::move(row));
    }
    for (ComparisonRow& row : ZoneComparisonRows(compared, zone, c.area(), c.language)) {
        rows.push_back(std::move(row));
    }
    drawComparisonTable(c.page, c.project, c.pageCounter, c.fonts, title, zone, headings, rows);
}

} // namespace norvak::gui
