#include "gui/reports/ReportContext.h"

#include "core/app/Control.h"
#include "gui/view/Dibujos.h"
#include "gui/view/DxfPainting.h"

#include <algorithm>

namespace norvak::gui {

double ReportContext::newPage()
{
    const double top = startReportPage(page, pageCounter, project);
    page.setFont(fonts.body);
    page.setBrush(kNoColour);
    return top;
}

std::string ReportContext::text(int id) const
{
    return TextOf(id, language);
}

void TitledPages::at(int page)
{
    if (page != page_) {
        c_.newPage();
        drawTitle(c_, title_, ReportMetrics::kTitleTop);
        page_ = page;
    }
}

double drawTitle(ReportContext& c, const std::string& title, double y)
{
    c.page.setFont(c.fonts.title);
    // A long title (a luminaire's designation) wraps onto further lines.
    const std::vector<std::string> lines =
        wrapText(title, c.page.width(), [&](std::string_view t) { return c.page.textWidth(std::string(t)); });
    double below = y;
    for (const std::string& line : lines) {
        c.page.textCentred(line, below, 0, c.page.width());
        below += c.page.textHeight(title) + (line == lines.back() ? 0 : 1);
    }
    below += 2;
    c.page.setFont(c.fonts.body);
    return below;
}

double drawRows(ReportContext& c, const std::vector<ReportRow>& rows, double y, double x, double width,
                double pitch)
{
    for (const ReportRow& row : rows) {
        if (row.heading) {
            c.page.setFont(c.fonts.heading);
            c.page.textOut(row.label, y, x, width);
        } else {
            c.page.setFont(c.fonts.bodyBold);
            const std::string label = row.label + " ";
            c.page.textOut(label, y, x, width);
            const double used = std::min(width, c.page.textWidth(label));
            c.page.setFont(c.fonts.body);
            if (used < width) {
                c.page.textOut(row.value, y, x + used, width - used);
            }
        }
        y += pitch;
    }
    c.page.setFont(c.fonts.body);
    return y;
}

void drawTable(ReportContext& c, const std::vector<std::vector<std::string>>& rows, size_t first, size_t count,
               double y, double x, const std::vector<double>& widths, double rowHeight)
{
    double total = 0;
    for (const double w : widths) {
        total += w;
    }
    const auto drawRow = [&](const std::vector<std::string>& cells, double top) {
        if (cells.size() == 1 && widths.size() > 1) {
            // A row of one text spans the table.
            c.page.textOut(cells[0], top, x, total - 1);
            return;
        }
        double left = x;
        for (size_t k = 0; k < widths.size(); ++k) {
            const std::string& cell = k < cells.size() ? cells[k] : std::string();
            if (k == 0) {
                c.page.textOut(cell, top, left, widths[k] - 1);
            } else {
                c.page.textCentred(cell, top, left, widths[k]);
            }
            left += widths[k];
        }
    };
    if (!rows.empty()) {
        c.page.setFont(c.fonts.bodyBold);
        drawRow(rows[0], y);
        c.page.line(1, kBlack, y + rowHeight - 0.5, x + total, y + rowHeight - 0.5, x);
    }
    c.page.setFont(c.fonts.body);
    for (size_t r = 0; r < count && first + 1 + r < rows.size(); ++r) {
        drawRow(rows[first + 1 + r], y + rowHeight * static_cast<double>(r + 1));
    }
}

TObservador boxCamera(ReportContext& c, float azimuth, float elevation, double x, double y, double width,
                      double height, const std::function<void(TObservador&)>& extend)
{
    const PageGeometry& g = c.page.geometry();
    const int x0 = g.deviceX(x);
    const int y0 = g.deviceY(y);
    const int w = g.deviceX(x + width) - x0;
    const int h = g.deviceY(y + height) - y0;
    TObservador camera;
    camera.gridVisible = false; // the snapping grid of the drawing surface is no print matter
    camera.setWindow(w, h);
    camera.setAngles(azimuth, elevation);
    camera.resetExtent();
    extend(camera);
    camera.fit();
    // The fitted window moved to the box: the camera's pixels are the page's.
    camera.width = x0 + w;
    camera.height = y0 + h;
    camera.offsetX += x0;
    return camera;
}

void drawLayers(ReportContext& c, const TObservador& camera)
{
    if (c.area() && c.showLayers) {
        drawDxfBackground(c.page.canvas(), camera, c.colours, c.study.superficie);
    }
}

void endDrawing(ReportContext& c)
{
    // Scene drawings leave their last fill as the brush: texts after them must not
    // get a background.
    c.page.setBrush(kNoColour);
    c.page.setFont(c.fonts.body);
}

void drawPlanAxes(ReportContext& c, double x, double y, double height)
{
    const double ox = x + 2;
    const double oy = y + height - 2;
    c.page.line(1, kBlack, oy, ox + 10, oy, ox);
    c.page.line(1, kBlack, oy - 10, ox, oy, ox);
    c.page.line(1, kBlack, oy - 1, ox + 9, oy, ox + 10);
    c.page.line(1, kBlack, oy + 1, ox + 9, oy, ox + 10);
    c.page.line(1, kBlack, oy - 9, ox - 1, oy - 10, ox);
    c.page.line(1, kBlack, oy - 9, ox + 1, oy - 10, ox);
    c.page.setFont(c.fonts.small);
    c.page.textOut("X", oy - 1.2, ox + 11);
    c.page.textOut("Y", oy - 13, ox - 0.8);
    c.page.setFont(c.fonts.body);
}

} // namespace norvak::gui
