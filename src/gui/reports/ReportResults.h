// The result sections of a report: isoline plans, 3-D result meshes and numeric
// results for horizontal illuminance, vertical illuminance (area studies) and
// luminance, each followed by the statistics box of its quantity; and the global
// results and the results summary.
#pragma once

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

} // namespace norvak::gui
