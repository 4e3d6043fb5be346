// The frame every report page carries (logos and a rule at the head, a two-row box
// with project, date, page, author and client at the foot), the report fonts and the
// paging convention of the reports.
#pragma once

#include "core/app/DatPry.h"
#include "gui/reports/Impresora.h"

#include <string>

namespace norvak::gui {

// The six fonts of a report, all black, of one family ("MS Sans Serif" for most
// reports, "Verdana" for the area report).
struct ReportFonts
{
    explicit ReportFonts(const std::string& family = "MS Sans Serif");
    CanvasFont title;    // 15 pt bold
    CanvasFont subtitle; // 12 pt bold
    CanvasFont heading;  // 9 pt bold
    CanvasFont body;     // 8 pt
    CanvasFont bodyBold; // 8 pt bold
    CanvasFont small;    // 6 pt
};

// Draws the frame of page `pageNumber`, the footer only when `footer`; leaves the
// canvas in the 8-point body font. Returns the y (mm) where the page body starts.
double drawPageFrame(TImpresora& page, const TDatPry& project, int pageNumber, bool footer = true);

// Starts a report page: ejects the current sheet unless `pageCounter` is still 0,
// counts the page and draws the frame with the footer. Returns the body's top y.
double startReportPage(TImpresora& page, int& pageCounter, const TDatPry& project);

} // namespace norvak::gui
