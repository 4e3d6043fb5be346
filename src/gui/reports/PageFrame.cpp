#include "gui/reports/PageFrame.h"

#include "core/app/Control.h"
#include "core/app/Strings.h"
#include "gui/app/Pictures.h"
#include "gui/view/CanvasPicture.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace norvak::gui {

namespace {

constexpr int kProjectLabel = 501; // "Proyecto:"
constexpr int kDateLabel = 502;    // "Fecha:"
constexpr int kAuthorLabel = 503;  // "Autor:"
constexpr int kClientLabel = 508;  // "Cliente"
constexpr int kPageLabel = 1070;   // "Página"

// Gap kept between a footer text and the rule on its right, mm.
constexpr double kColumnGap = 0.8;

// A label and its lines, the first beside the label and the others under it, the
// first line centred on `mid`; every text cut to end before `right`.
void labelledLines(TImpresora& page, const std::string& label, const std::vector<std::string>& lines,
                   double mid, double x, double right)
{
    const double lineHeight = page.textHeight("A");
    double y = mid - lineHeight / 2;
    page.textOut(label, y, x, right - x);
    const double valueX = x + page.textWidth(label);
    for (const std::string& line : lines) {
        if (valueX < right) {
            page.textOut(line, y, valueX, right - valueX);
        }
        y += lineHeight + 1;
    }
}

} // namespace

ReportFonts::ReportFonts(const std::string& family)
    : title{family, 15, true}, subtitle{family, 12, true}, heading{family, 9, true}, body{family, 8, false},
      bodyBold{family, 8, true}, small{family, 6, false}
{
}

double drawPageFrame(TImpresora& page, const TDatPry& project, int pageNumber, bool footer)
{
    // Header: the product logo on the left, the company logo on the right, a rule under
    // them 10 mm below the top margin.
    page.picture(CanvasPicture::fromFile(PictureResource(Picture::ProductLogo)), 15, 50, -7, 0);
    page.picture(CanvasPicture::fromFile(PictureResource(Picture::CompanyLogo)), 15, 30, -7, 135);
    page.line(2, kBlack, 10, page.width(), 10, 0);

    page.setFont(ReportFonts().body);
    if (!footer) {
        return kPageBodyTop;
    }

    const double width = page.width();
    const double height = page.height();
    const std::vector<std::string> author = SplitLines(project.author);
    const std::vector<std::string> client = SplitLines(project.client);
    const FooterLayout f = footerLayout(page.geometry(), project.author, project.client);
    page.rectangle(1, kBlack, height - f.top, width, f.top, 0);
    page.line(1, kBlack, f.rowRule, width, f.rowRule, 0);
    page.line(1, kBlack, height, f.half, f.top, f.half);
    page.line(1, kBlack, f.rowRule, f.pageCol, f.top, f.pageCol);

    const auto one = [](const std::string& s) { return std::vector<std::string>{s}; };
    labelledLines(page, TextOf(kProjectLabel) + " ", one(project.code), f.upperMid, 1, f.half - kColumnGap);
    labelledLines(page, TextOf(kDateLabel) + " ", one(project.date), f.upperMid, f.half + 1,
                  f.pageCol - kColumnGap);
    labelledLines(page, TextOf(kPageLabel) + " ", one(std::to_string(pageNumber)), f.upperMid, f.pageCol + 1,
                  width - kColumnGap);
    labelledLines(page, TextOf(kAuthorLabel) + " ", author, f.lowerMid, 1, f.half - kColumnGap);
    labelledLines(page, TextOf(kClientLabel) + ": ", client, f.lowerMid, f.half + 1, width - kColumnGap);
    return kPageBodyTop;
}

double startReportPage(TImpresora& page, int& pageCounter, const TDatPry& project)
{
    if (pageCounter != 0) {
        page.newSheet();
    }
    ++pageCounter;
    return drawPageFrame(page, project, pageCounter);
}

} // namespace norvak::gui
