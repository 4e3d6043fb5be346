#include "gui/reports/ReportPages.h"

#include "core/app/Company.h"
#include "core/app/RtfReader.h"
#include "core/app/Strings.h"
#include "gui/app/Pictures.h"
#include "gui/reports/RichTextPage.h"
#include "gui/view/CanvasPicture.h"
#include "gui/view/Dibujos.h"

#include <QString>

#include <algorithm>
#include <filesystem>

namespace norvak::gui {

namespace {

using namespace ReportMetrics;

constexpr Colour kCoverBand = 0xC6EFEF; // RGB 239, 239, 198
constexpr int kNotAvailable = 1016;

CanvasFont sized(const ReportFonts& fonts, int points, bool bold)
{
    CanvasFont f = fonts.body;
    f.size = points;
    f.bold = bold;
    return f;
}

// Lines of `text` wrapped to `width` mm in the current font, one under the other,
// each moving down by its height + 1 mm; the y below the block.
double wrappedLines(TImpresora& page, const std::string& text, double y, double x, double width)
{
    for (const std::string& paragraph : SplitLines(text)) {
        for (const std::string& line : wrapText(paragraph, width, [&](std::string_view s) {
                 return page.textWidth(std::string(s));
             })) {
            page.textOut(line, y, x, width);
            y += page.textHeight("A") + 1;
        }
    }
    return y;
}

void extendScene(ReportContext& c, TObservador& camera)
{
    extendByPoints(camera, c.study.puntos);
    extendByZones(camera, c.study.zonas);
    if (c.area()) {
        extendBySurface(camera, c.study.superficie);
    }
}

// A framed square box of the luminaire sheet with a picture file, or "No disponible".
void pictureBox(ReportContext& c, const std::string& path, double y, double x, double side)
{
    c.page.rectangle(1, kBlack, side, side, y, x);
    const CanvasPicture picture =
        path.empty() ? CanvasPicture() : CanvasPicture::fromFile(QString::fromStdString(path));
    if (picture.isNull()) {
        c.page.setFont(c.fonts.body);
        c.page.textOut(c.text(kNotAvailable), y + 0.1 * c.page.width(), 0.8 * c.page.width() + 0.5);
        return;
    }
    c.page.picture(picture, side - 1, side - 1, y + 0.5, x + 0.5);
}

std::string inDirectory(const std::string& dir, const std::string& file)
{
    if (file.empty()) {
        return {};
    }
    return (std::filesystem::path(dir) / file).string();
}

} // namespace

void drawCover(ReportContext& c)
{
    TImpresora& page = c.page;
    if (c.pageCounter != 0) {
        page.newSheet();
    }
    ++c.pageCounter;
    const PageGeometry& g = page.geometry();
    // Positions on the cover are measured from the printable area's corner.
    const double px = -g.left;
    const double py = -g.top;
    page.filledRectangle(2, kCoverBand, kCoverBand, g.paperHeight - 30, 90, py + 12, px + 9);
    const double logoTop = (g.paperHeight - 57) / 2;
    page.picture(CanvasPicture::fromFile(PictureResource(Picture::CompanyLogo)), 27, 65, py + logoTop - 5,
                 px + 22);
    const double sloganX = px + 92;
    const double sloganWidth = px + g.paperWidth - 10 - sloganX;
    page.setFont(sized(c.fonts, 19, false));
    page.textOut(c.text(1066), py + logoTop, sloganX, sloganWidth);
    page.setFont(sized(c.fonts, 19, true));
    page.textOut(c.text(1067), py + logoTop + page.textHeight("A") + 1, sloganX, sloganWidth);

    const double x = 65;
    const double width = page.width() - x;
    double y = 170;
    page.setFont(sized(c.fonts, 15, true));
    y = wrappedLines(page, c.text(1071), y, x, width) + 3;
    const std::string studyName =
        !c.study.name.empty() && c.study.name != "(null)" ? c.study.name : std::string();
    if (!studyName.empty()) {
        page.setFont(sized(c.fonts, 13, false));
        y = wrappedLines(page, studyName, y, x, width) + 3;
    }
    if (c.project.code != "(null)") {
        page.setFont(sized(c.fonts, 16, false));
        y = wrappedLines(page, c.project.code, y, x, width) + 3;
    }
    page.setFont(sized(c.fonts, 11, false));
    const std::string& description = !c.study.description.empty() ? c.study.description : c.project.description;
    // The description stays above the web address.
    const double webTop = py + g.paperHeight - 45;
    double lineY = y;
    for (const std::string& paragraph : SplitLines(description)) {
        for (const std::string& line : wrapText(paragraph, width, [&](std::string_view s) {
                 return page.textWidth(std::string(s));
             })) {
            if (lineY + page.textHeight("A") > webTop - 2) {
                break;
            }
            page.textOut(line, lineY, x, width);
            lineY += page.textHeight("A") + 1;
        }
    }
    page.setFont(sized(c.fonts, 8, true));
    const double webX = px + g.paperWidth - 60;
    page.textOut(kCompanyWeb, webTop, webX, page.width() + g.right - webX);
    page.setFont(c.fonts.body);
}

void drawIndex(ReportContext& c, const std::vector<PlannedSection>& plan)
{
    TImpresora& page = c.page;
    const double top = c.newPage();
    double y = drawTitle(c, c.text(893), top + 10) + 12;
    page.setFont(c.fonts.heading);
    const double width = page.width();
    for (const PlannedSection& s : plan) {
        const SectionInfo* info = SectionInfoOf(c.kind, s.section);
        if (info == nullptr || s.section == ReportSection::Cover || s.section == ReportSection::Index ||
            s.pages == 0) {
            continue;
        }
        const std::string number = std::to_string(s.firstPage);
        const double numberWidth = page.textWidth(number);
        const double captionWidth = width - 6 - numberWidth;
        const std::string caption = c.text(info->tag);
        page.textOut(caption, y, 0, captionWidth);
        const double h = page.textHeight(caption);
        const double leaderStart = std::min(page.textWidth(caption), captionWidth) + 0.5;
        if (leaderStart < width - 4 - numberWidth) {
            page.line(1, kBlack, y + h * 0.8, width - 4 - numberWidth, y + h * 0.8, leaderStart);
        }
        page.textRight(number, y, width);
        y += h + 3;
    }
    page.setFont(c.fonts.body);
}

void drawView3D(ReportContext& c)
{
    const double top = c.newPage();
    const double y = drawTitle(c, c.text(820), top + 1);
    const double height = 0.7 * c.page.height();
    const TObservador camera =
        boxCamera(c, 225, 30, 0, y + 5, c.page.width(), height, [&](TObservador& cam) { extendScene(c, cam); });
    drawLayers(c, camera);
    ZonesStyle style;
    style.areaStudy = c.area();
    style.roadStudy = !c.area();
    drawZones(c.page.canvas(), camera, c.colours, c.study.zonas, style);
    if (c.area()) {
        drawSurface(c.page.canvas(), camera, c.colours, c.study.superficie);
    }
    drawLightPoints(c.page.canvas(), camera, c.colours, c.study.puntos, PenMode::Copy);
    endDrawing(c);
}

void drawGeneralData(ReportContext& c)
{
    const std::vector<ZoneBlock> blocks = GeneralDataBlocks(c.study, c.kind, c.language);
    const std::vector<BlockPlacement> placements = GeneralDataLayout(blocks, c.reportPage());
    TitledPages pages(c, c.text(821));
    pages.at(0);
    const double width = c.page.width() - 80;
    for (size_t i = 0; i < blocks.size(); ++i) {
        pages.at(placements[i].page);
        const double y = placements[i].top;
        c.page.setFont(c.fonts.subtitle);
        c.page.textOut(blocks[i].title, y, 40, c.page.width() - 40);
        // Labels in the 9-point heading font, values in the body font.
        double rowY = y + kBlockTitle;
        for (const ReportRow& row : blocks[i].left) {
            c.page.setFont(c.fonts.heading);
            const std::string label = row.heading ? row.label : row.label + " ";
            c.page.textOut(label, rowY, 41, width);
            if (!row.heading) {
                const double used = std::min(width, c.page.textWidth(label));
                c.page.setFont(c.fonts.body);
                c.page.textOut(row.value, rowY, 41 + used, width - used);
            }
            rowY += kRow;
        }
    }
    c.page.setFont(c.fonts.body);
    if (c.area()) {
        drawLightPointList(c);
    }
}

void drawLightPointList(ReportContext& c)
{
    const std::vector<PointGroup> groups = LightPointGroups(c.study, c.language);
    const std::vector<PointGroupLayout> layout = LightPointListLayout(groups, c.reportPage());
    const std::vector<std::string> headings = PointTableHeadings(c.language);
    const double width = c.page.width();
    const std::vector<double> widths = {18, 22, 22, 22, 22, (width - 106) / 2, (width - 106) / 2};
    TitledPages pages(c, c.text(826));
    pages.at(0);
    for (size_t g = 0; g < groups.size(); ++g) {
        pages.at(layout[g].header.page);
        const std::vector<ReportRow>& header = groups[g].header;
        const size_t half = (header.size() + 1) / 2;
        drawRows(c, {header.begin(), header.begin() + static_cast<long>(half)}, layout[g].header.top, 0,
                 width / 2 - 2, kRow);
        drawRows(c, {header.begin() + static_cast<long>(half), header.end()}, layout[g].header.top, width / 2,
                 width / 2, kRow);
        std::vector<std::vector<std::string>> table{headings};
        table.insert(table.end(), groups[g].rows.begin(), groups[g].rows.end());
        for (const TablePart& part : layout[g].parts) {
            pages.at(part.page);
            drawTable(c, table, part.first, part.count, part.top, 0, widths, kTableRow);
        }
    }
}

void drawProposedSolution(ReportContext& c)
{
    const std::vector<ZoneBlock> blocks = ProposedSolutionBlocks(c.study, c.language);
    const std::vector<BlockPlacement> placements = SolutionLayout(blocks, c.reportPage());
    TitledPages pages(c, c.text(1072));
    pages.at(0);
    const double half = c.page.width() / 2;
    for (size_t i = 0; i < blocks.size(); ++i) {
        pages.at(placements[i].page);
        const double y = placements[i].top;
        c.page.setFont(c.fonts.subtitle);
        c.page.textOut(blocks[i].title, y, 40, c.page.width() - 40);
        drawRows(c, blocks[i].left, y + kBlockTitle, 0, half - 3, kSolutionRow);
        drawRows(c, blocks[i].right, y + kBlockTitle, half, half, kSolutionRow);
        c.page.line(1, 0xC0C0C0, y + SolutionBlockHeight(blocks[i]) - 0.5, c.page.width(),
                    y + SolutionBlockHeight(blocks[i]) - 0.5, 0);
    }
}

void drawLuminaires(ReportContext& c)
{
    TImpresora& page = c.page;
    const double width = page.width();
    for (const auto& [code, index] : DistinctLuminaires(c.study)) {
        const TPunto& p = c.study.puntos.points[index];
        const std::optional<CatalogueRow> row =
            c.catalogue != nullptr ? c.catalogue->findByCode(code) : std::nullopt;
        const double top = c.newPage();
        // The designation in the report's language when the catalogue has it.
        const std::string designation = row && !row->desc.empty() ? row->desc : p.description;
        double y = drawTitle(c, LuminaireSheetTitle(designation, c.language), top + 1) + 6;

        // Left: the description, laid out into its box.
        const double descHeight = 0.65 * page.height();
        RtfDocument document;
        std::string error;
        const std::string descPath =
            row ? descriptionPath(c.descriptionsDir, row->descTxt, c.language) : std::string();
        if (descPath.empty() || !readRtfFile(descPath, document, error) || document.paragraphs.empty()) {
            page.setFont(c.fonts.body);
            page.textOut(c.text(kNotAvailable), y + 10, 0);
        } else {
            drawRichText(page, document, c.fonts.body.family, 0, y, 0.68 * width, descHeight);
        }

        // Right: photograph, code and family, schematic drawing, polar diagram.
        const double x = 0.7 * width;
        const double side = 0.3 * width;
        double boxY = y;
        pictureBox(c, inDirectory(c.photosDir, p.photo), boxY, x, side);
        boxY += side + 1;
        boxY = drawRows(c, {{c.text(206), code}, {c.text(210), row ? row->familia : p.family}}, boxY, x, side, kRow);
        boxY += 1;
        pictureBox(c, inDirectory(c.photosDir, p.scheme), boxY, x, side);
        boxY += side + 2;
        const std::string polar = row && !row->matriz.empty() ? row->matriz + ".jpg" : p.polar;
        pictureBox(c, inDirectory(c.photosDir, polar), boxY, x, side);
        boxY += side;

        // The lamp below both columns.
        y = std::max(y + descHeight, boxY) + 3;
        page.line(1, kBlack, y, 0.7 * width, y, 0);
        y += 2;
        page.setFont(c.fonts.heading);
        page.textOut(c.text(702), y, 0);
        y += kRow + 1;
        const LampBlock lamp = LampRows(row.value_or(CatalogueRow{}), c.language);
        drawRows(c, lamp.left, y, 1, 0.35 * width - 2, kRow + 0.5);
        drawRows(c, lamp.right, y, 0.35 * width, 0.35 * width, kRow + 0.5);
    }
}

void drawCalculationPoints(ReportContext& c)
{
    const double top = c.newPage();
    const double y = drawTitle(c, c.text(822), top + 1);
    const double width = c.page.width() - 10;
    const double height = 0.55 * c.page.height();
    const double boxTop = y + 18;
    const TObservador camera =
        boxCamera(c, 270, 90, 10, boxTop, width, height, [&](TObservador& cam) { extendScene(c, cam); });
    Canvas& canvas = c.page.canvas();
    c.page.setFont(c.fonts.small);
    ZonesStyle style;
    style.areaStudy = c.area();
    style.laneLabel = c.area() ? std::string() : c.text(109);
    drawLayers(c, camera);
    drawZones(canvas, camera, c.colours, c.study.zonas, style);
    drawLightPoints(canvas, camera, c.colours, c.study.puntos, PenMode::Copy);
    drawCalculationPoints(canvas, camera, c.study.zonas, c.colours[kColCurvas], 1);
    endDrawing(c);
    drawPlanAxes(c, 10, boxTop, height);

    const std::vector<std::vector<std::string>> table = CalculationPointTable(c.study, c.language);
    const size_t zones = table[0].size() - 1;
    std::vector<double> widths{45};
    for (size_t i = 0; i < zones; ++i) {
        widths.push_back((c.page.width() - 45) / static_cast<double>(std::max<size_t>(zones, 1)));
    }
    drawTable(c, table, 0, table.size() - 1, boxTop + height + 6, 0, widths, kTableRow);
}

} // namespace norvak::gui
