// The descriptive sections of a report: cover, index, 3-D view of the installation,
// general data of the zones (with the list of light points in area reports), proposed
// solution, luminaire sheets and the calculation-point plan. Each starts its own pages
// through the paging convention of the page frame.
#pragma once

#include "gui/reports/ReportContext.h"

namespace norvak::gui {

void drawCover(ReportContext& c);
// The index of the sections planned after it (from the 3-D view on).
void drawIndex(ReportContext& c, const std::vector<PlannedSection>& plan);
void drawView3D(ReportContext& c);
void drawGeneralData(ReportContext& c);
void drawLightPointList(ReportContext& c);
void drawProposedSolution(ReportContext& c);
void drawLuminaires(ReportContext& c);
void drawCalculationPoints(ReportContext& c);

} // namespace norvak::gui
