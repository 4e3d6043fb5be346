// The result sections of a report: isoline plans, 3-D result meshes and numeric
// results for horizontal illuminance, vertical illuminance (area studies) and
// luminance, each followed by the statistics box of its quantity; and the global
// results and the results summary.
#pragma once

#include "core/reports/StudyComparison.h"
#include "gui/reports/ReportContext.h"

#include <vector>

namespace norvak::gui {

void drawIsolines(ReportContext& c, ResultKind kind);
void drawMesh(ReportContext& c, ResultKind kind);
void drawNumericResults(ReportContext& c, ResultKind kind);
// The statistics box of a quantity with its top at y.
void drawStatisticsBox(ReportContext& c, ResultKind kind, double y);

void drawGlobalResults(ReportContext& c);

// The results summary of the zone named `zone` over `studies` (already in printing
// order), one column per study: pages with a frame without footer. `c.study` is not
// used.
void drawSummary(ReportContext& c, const std::vector<TEstudio*>& studies, const std::string& zone);

// Pages of a table with one column per study (30 mm from x = 40 mm, as many as the
// width holds, the rest on further pages): each page framed without footer, `title`
// centred, `subtitle` below it, the study names heading the columns (wrapped, never
// cut), then the rows: labels and texts wrapped in their columns, a judged figure with
// its coloured mark, a heading row (a zone's name) across the page. Rows that reach the
// footer continue on a new page with the headings.
void drawComparisonTable(TImpresora& page, const TDatPry& project, int& pageCounter, const ReportFonts& fonts,
                         const std::string& title, const std::string& subtitle,
                         const std::vector<std::string>& headings, const std::vector<ComparisonRow>& rows);

} // namespace norvak::gui
