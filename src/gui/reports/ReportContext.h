// What every page routine of a report works with: the page model, the study being
// printed (a copy, calculated), the project data, the report's fonts, colours and
// language, the catalogue of that language and the folders of the luminaire pictures
// and descriptions; and small drawing helpers shared by the routines (section titles,
// label/value rows, tables, drawings fitted into a box of the page).
#pragma once

#include "core/app/Colours.h"
#include "core/app/DatPry.h"
#include "core/model/Estudio.h"
#include "core/photometry/Catalogue.h"
#include "core/reports/ReportContent.h"
#include "core/reports/ReportLayout.h"
#include "gui/reports/Impresora.h"
#include "gui/reports/PageFrame.h"

#include <functional>
#include <string>
#include <vector>

namespace norvak::gui {

struct ReportContext
{
    TImpresora& page;
    const TDatPry& project;
    TEstudio& study;
    ReportKind kind = ReportKind::Road;
    int studyKind = 2; // 1 area, 2 road, 3 ambient
    int language = 1;
    ReportFonts fonts;
    ColourSet colours{};
    bool greyScreen = false;
    int& pageCounter;
    const Catalogue* catalogue = nullptr; // open, or null when it could not be opened
    std::string photosDir;
    std::string descriptionsDir;
    std::string eficienciaIni; // path of "EFICIENCIA.INI"
    bool showLayers = true;    // area plans draw the study's drawing background

    bool area() const { return kind == ReportKind::Area; }
    ReportPage reportPage() const { return {static_cast<double>(page.width()), static_cast<double>(page.height())}; }
    // A new report page (paging convention) with its frame; the body's top y.
    double newPage();
    // The text of `id` in the report's language.
    std::string text(int id) const;
};

// The pages of a section that repeats its title on each of them: at(p) starts the
// section's page p (pages count from 0) unless it is the current one.
class TitledPages
{
public:
    TitledPages(ReportContext& c, std::string title) : c_(c), title_(std::move(title)) {}
    void at(int page);

private:
    ReportContext& c_;
    std::string title_;
    int page_ = -1;
};

// The study's drawing background (DXF) under an area report's plan, when its view
// shows it.
void drawLayers(ReportContext& c, const TObservador& camera);

// The section title centred across the page at y, in the title font; the y below it.
double drawTitle(ReportContext& c, const std::string& title, double y);

// Label/value rows from (x, y), `pitch` mm apart: headings in the heading font, labels
// in body bold followed by their values in body regular, everything cut to `width`.
// The y below the last row.
double drawRows(ReportContext& c, const std::vector<ReportRow>& rows, double y, double x, double width,
                double pitch);

// A table: `widths` per column (mm) from x, the first row (when `heading`) in body bold
// with a rule below it, texts cut to their columns; column 0 left-aligned, the others
// centred; a row of a single text spans the whole table. Draws rows [first, first +
// count) of `rows` after the heading row (rows[0]).
void drawTable(ReportContext& c, const std::vector<std::vector<std::string>>& rows, size_t first, size_t count,
               double y, double x, const std::vector<double>& widths, double rowHeight);

// A camera that shows the extent `extend` gives, seen from azimuth/elevation, fitted
// into the page box (x, y, width, height in mm): its pixels are device pixels of the
// page.
TObservador boxCamera(ReportContext& c, float azimuth, float elevation, double x, double y, double width,
                      double height, const std::function<void(TObservador&)>& extend);

// Back to a clear brush and the body font after a scene drawing.
void endDrawing(ReportContext& c);

// The X and Y axes at the lower left corner of a plan box.
void drawPlanAxes(ReportContext& c, double x, double y, double height);

} // namespace norvak::gui
