// Whole reports drawn through the recording canvas and into PDF files: the sections and
// the pages the index announces, texts inside the page, studies calculated first and
// printed in order of creation with their own page numbers, long tables continued
// with their heading, and the PDF's text as a PDF reader extracts it.
#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/calc/Calculate.h"
#include "core/dxf/DxfBackground.h"
#include "core/dxf/DxfReader.h"
#include "core/project/StudyFixture.h"
#include "core/reports/ReportLayout.h"
#include "gui/reports/Impresora.h"
#include "gui/reports/ReportDocument.h"
#include "support/TempDir.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <map>

namespace norvak::gui {
namespace {

using norvak::test::binDir;
using norvak::test::TempDir;
using norvak::test::readBack;
using Kind = RecordingCanvas::Kind;

// A4 at 600 pixels per inch, printable to the edges.
const PrintDevice kA4{"test", 600, 600, 210, 297, 210, 297, 0, 0};

// A report recorded page by page.
struct Recorded
{
    RecordingCanvas canvas;
    std::vector<size_t> sheetStarts{0}; // index of the first op of every sheet
    std::unique_ptr<TImpresora> page;

    Recorded()
    {
        TImpresora::Created created =
            TImpresora::create(canvas, kA4, [this] { sheetStarts.push_back(canvas.ops.size()); return true; });
        page = std::move(created.page);
    }

    size_t sheets() const { return sheetStarts.size(); }
    // The texts of sheet `n` (from 0).
    std::vector<RecordingCanvas::Op> texts(size_t n) const
    {
        std::vector<RecordingCanvas::Op> out;
        const size_t end = n + 1 < sheetStarts.size() ? sheetStarts[n + 1] : canvas.ops.size();
        for (size_t i = sheetStarts[n]; i < end; ++i) {
            if (canvas.ops[i].kind == Kind::Text) {
                out.push_back(canvas.ops[i]);
            }
        }
        return out;
    }
    bool sheetHas(size_t n, const std::string& text) const
    {
        for (const auto& op : texts(n)) {
            if (op.text == text) {
                return true;
            }
        }
        return false;
    }
    // The page number in the footer of sheet n ("" without footer).
    std::string footerNumber(size_t n) const
    {
        const std::vector<RecordingCanvas::Op> t = texts(n);
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            if (t[i].text == TextOf(1070) + " ") {
                return t[i + 1].text;
            }
        }
        return {};
    }
};

ReportJob jobFor(const std::string& example, ReportKind kind)
{
    ReportJob job(kind);
    norvak::test::ReadBack read = readBack(binDir() + "DATA/" + example);
    EXPECT_TRUE(read.result.ok) << read.result.message;
    job.project = read.project;
    job.studyKind = read.project.studyKind;
    job.language = kSpanish;
    for (TEstudio& s : read.studies) {
        job.studies.push_back(std::move(s));
        job.current.push_back(false);
    }
    job.programDir = binDir();
    job.luminairesDir = binDir() + "FOTOM/Matrices/";
    job.photosDir = binDir() + "FOTOM/Imagenes/";
    job.descriptionsDir = binDir() + "FOTOM/Descripciones/";
    job.colours = defaultColours();
    job.documentTitle = "NORVAK - " + example;
    std::vector<std::string> zones;
    for (const TZona& z : job.studies.front().zonas.zonas) {
        if (z.active && z.hasOutline()) {
            zones.push_back(z.name);
        }
    }
    job.options.activate(true, zones);
    return job;
}

int plannedPages(const ReportJob& job, const TEstudio& study)
{
    int pages = 0;
    for (const PlannedSection& s : PlanStudy(study, job.options.kind(), job.options.studySections(), {170, 262},
                                             job.language)) {
        pages += s.pages;
    }
    return pages;
}

// The title (or subtitle, where several sections share a title) that opens a section.
std::map<ReportSection, int> kOpeningText = {
    {ReportSection::Index, 893},        {ReportSection::View3D, 820},      {ReportSection::GeneralData, 821},
    {ReportSection::ProposedSolution, 1072}, {ReportSection::CalculationPoints, 822},
    {ReportSection::IsolinesEh, 860},   {ReportSection::IsolinesL, 861},   {ReportSection::MeshEh, 880},
    {ReportSection::MeshL, 881},        {ReportSection::NumericEh, 862},   {ReportSection::NumericL, 863},
    {ReportSection::GlobalResults, 888},
};

class ReportDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override { SetInterfaceLanguage(kSpanish); }
};

} // namespace

TEST_F(ReportDocumentTest, RoadExampleSectionsStartWhereTheIndexSays)
{
    ReportJob job = jobFor("Ejemplo vial.psb", ReportKind::Road);
    Recorded r;
    const ReportOutcome outcome = DrawReport(job, *r.page);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const TEstudio& study = job.studies.front();
    EXPECT_FALSE(study.zonas.zonas[1].grid.empty()); // calculated first
    const std::vector<PlannedSection> plan =
        PlanStudy(study, ReportKind::Road, job.options.studySections(), {170, 262}, kSpanish);
    EXPECT_EQ(r.sheets(), static_cast<size_t>(plannedPages(job, study)) + 1); // + the summary
    EXPECT_EQ(outcome.sheets, static_cast<int>(r.sheets()));

    for (const PlannedSection& s : plan) {
        const auto opening = kOpeningText.find(s.section);
        if (opening == kOpeningText.end()) {
            continue;
        }
        EXPECT_TRUE(r.sheetHas(static_cast<size_t>(s.firstPage - 1), TextOf(opening->second)))
            << "section " << static_cast<int>(s.section) << " should open page " << s.firstPage;
        // The index (page 2) lists it with that page number.
        if (s.section != ReportSection::Index) {
            const SectionInfo* info = SectionInfoOf(ReportKind::Road, s.section);
            EXPECT_TRUE(r.sheetHas(1, TextOf(info->tag))) << info->key;
            EXPECT_TRUE(r.sheetHas(1, std::to_string(s.firstPage))) << info->key;
        }
    }
    // Page numbers run from the cover (no footer) on.
    EXPECT_EQ(r.footerNumber(0), "");
    for (size_t n = 1; n + 1 < r.sheets(); ++n) {
        EXPECT_EQ(r.footerNumber(n), std::to_string(n + 1));
    }
    // The luminaire sheet: catalogue data and the lamp.
    EXPECT_TRUE(r.sheetHas(5, "VL-ST-60"));

    // No text leaves the page (texts are cut to their columns).
    const PageGeometry& g = r.page->geometry();
    for (const auto& op : r.canvas.of(Kind::Text)) {
        const ScreenPoint at = op.points.front();
        const ScreenPoint size = RecordingCanvas().textExtent(op.text);
        const int width = op.font.bold ? size.x * 8 / 6 : size.x;
        EXPECT_GE(at.x, -g.deviceX(0)) << op.text;
        EXPECT_LE(at.x + width, g.deviceX(g.width + g.right)) << op.text;
        EXPECT_LE(at.y + size.y, g.deviceY(g.height + g.bottom)) << op.text;
    }
}

TEST_F(ReportDocumentTest, StudiesPrintInOrderOfCreationEachWithItsPages)
{
    ReportJob job = jobFor("Ejemplo alternativas.psb", ReportKind::Road);
    ASSERT_EQ(job.studies.size(), 2u);
    // The second window's study was created first; the first is already calculated.
    job.studies[0].created = "16/03/2024 09:00:00";
    job.studies[1].created = "15/03/2024 09:00:00";
    CalcOptions options;
    options.dataDir = binDir();
    ASSERT_TRUE(calculate(job.studies[0], job.studyKind, options).ok);
    job.current = {true, false};
    job.options.setTicked(ReportSection::Summary, false);
    Recorded r;
    ASSERT_TRUE(DrawReport(job, *r.page).ok);
    EXPECT_FALSE(job.studies[1].zonas.zonas[3].grid.empty()); // its carriageway, calculated first

    const size_t first = static_cast<size_t>(plannedPages(job, job.studies[1]));
    const size_t second = static_cast<size_t>(plannedPages(job, job.studies[0]));
    ASSERT_EQ(r.sheets(), first + second);
    // Each report starts with its cover (the study's name) and counts from 1.
    EXPECT_TRUE(r.sheetHas(0, job.studies[1].name));
    EXPECT_TRUE(r.sheetHas(first, job.studies[0].name));
    EXPECT_EQ(r.footerNumber(1), "2");
    EXPECT_EQ(r.footerNumber(first - 1), std::to_string(first));
    EXPECT_EQ(r.footerNumber(first + 1), "2");
}

TEST_F(ReportDocumentTest, LongLightPointListContinuesWithItsHeading)
{
    ReportJob job = jobFor("Ejemplo aparcamiento.psb", ReportKind::Area);
    TEstudio& study = job.studies.front();
    const TPunto model = study.puntos.points.front();
    for (int i = 0; i < 80; ++i) {
        TPunto p;
        copyPoint(study.puntos, p, model);
        p.base.x = static_cast<float>(i);
        study.puntos.points.push_back(p);
    }
    std::string error;
    ASSERT_TRUE(ParseSections("general", job.options, error)) << error;
    Recorded r;
    ASSERT_TRUE(DrawReport(job, *r.page).ok);
    // General data on one page, the list of 86 points of one luminaire on two.
    ASSERT_EQ(r.sheets(), 3u);
    for (const size_t sheet : {1u, 2u}) {
        EXPECT_TRUE(r.sheetHas(sheet, TextOf(826))) << sheet; // the title again
        EXPECT_TRUE(r.sheetHas(sheet, "Nº Punto")) << sheet;  // and the heading
    }
    EXPECT_TRUE(r.sheetHas(1, "1"));
    EXPECT_TRUE(r.sheetHas(2, "86"));
    EXPECT_FALSE(r.sheetHas(1, "86"));
}

// The global results of a road study calculated by the EN 13201-3 method: the method
// named, each carriageway's requirements and glare line on the method's figures (EIR
// for SR), and the EN 13201-5 indicators, on the pages the plan counts.
TEST_F(ReportDocumentTest, GlobalResultsByTheStandardMethod)
{
    ReportJob job = jobFor("Ejemplo vial.psb", ReportKind::Road);
    job.studies.front().method = CalcMethod::En13201;
    // The carriageways' EN 13201-2 class, which the method judges by.
    for (const size_t slot : {1u, 3u}) {
        ZoneRequirements& q = job.studies.front().zonas.zonas[slot].requirements;
        q.enClass = "M3";
        q.en = {'M', 1.00, 0.40, 0.60, 15, 0.30, 0, 0};
    }
    std::string error;
    ASSERT_TRUE(ParseSections("global", job.options, error)) << error;
    Recorded r;
    ASSERT_TRUE(DrawReport(job, *r.page).ok);
    const TEstudio& study = job.studies.front();
    ASSERT_TRUE(study.en13201.computed);
    ASSERT_TRUE(study.indicators.computed);
    EXPECT_EQ(r.sheets(), static_cast<size_t>(plannedPages(job, study)));

    // Figures as the report should print them: fixed decimals with the comma.
    const auto comma = [](double v, int decimals, const char* unit = "") {
        std::string t = QString::number(v, 'f', decimals).toStdString();
        std::replace(t.begin(), t.end(), '.', ',');
        return t + unit;
    };
    const auto anySheetHas = [&](const std::string& text) {
        for (size_t n = 0; n < r.sheets(); ++n) {
            if (r.sheetHas(n, text)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(r.sheetHas(0, "Método de cálculo: EN 13201-3 (2015)"));
    int carriageways = 0;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const En13201ZoneFigures& f = study.en13201.zones[static_cast<size_t>(slot)];
        if (!f.computed || f.laneCount == 0) {
            continue;
        }
        ++carriageways;
        EXPECT_TRUE(anySheetHas(comma(f.lav, 2, " cd/m²"))) << slot;
        EXPECT_TRUE(anySheetHas("EIR: " + comma(f.eir, 2))) << slot;
        EXPECT_TRUE(anySheetHas("TI: " + comma(f.ti, 1, " %"))) << slot;
        EXPECT_TRUE(anySheetHas("Valores operativos")) << slot;
    }
    EXPECT_EQ(carriageways, 2);
    EXPECT_FALSE(anySheetHas("SR: " + comma(study.zonas.zonas[1].sr, 2)));
    EXPECT_TRUE(anySheetHas(TextOf(6103) + " (EN 13201-3 (2015))"));
    EXPECT_TRUE(anySheetHas(comma(study.indicators.pdi, 4, " W/(lx·m²)")));
    EXPECT_TRUE(anySheetHas(comma(study.indicators.aeci, 3, " kWh/(m²·a)")));
}

// The car park's plans over a site drawing of two lines on layer "A" (a kerb along
// y = -2 and one along x = -3) and one on "B": the 3-D view, the calculation-point
// plan and the isolines draw the chosen layer's lines in the "DXF" colour when the
// study's view shows its layers, and nothing of the drawing when it does not.
TEST_F(ReportDocumentTest, AreaPlansDrawTheStudysDrawingWhenItsLayersShow)
{
    const DxfLoadResult dxf = ReadDxf("0\nSECTION\n2\nENTITIES\n"
                                      "0\nLINE\n8\nA\n10\n-3\n20\n-2\n11\n40\n21\n-2\n"
                                      "0\nLINE\n8\nA\n10\n-3\n20\n-2\n11\n-3\n21\n30\n"
                                      "0\nLINE\n8\nB\n10\n0\n20\n0\n11\n5\n21\n5\n"
                                      "0\nENDSEC\n0\nEOF\n",
                                      "site.dxf");
    ASSERT_TRUE(dxf.ok) << dxf.message;
    constexpr Colour kSite = 0x00AA00;
    for (const bool layers : {true, false}) {
        ReportJob job = jobFor("Ejemplo aparcamiento.psb", ReportKind::Area);
        job.colours[kColDXF] = kSite;
        TSuperficie& surface = job.studies.front().superficie;
        setBackgroundDrawing(surface, dxf.drawing);
        surface.dxfLayers = {"A"};
        job.layers = {layers};
        std::string error;
        ASSERT_TRUE(ParseSections("view,points,iso-eh", job.options, error)) << error;
        Recorded r;
        ASSERT_TRUE(DrawReport(job, *r.page).ok);
        ASSERT_EQ(r.sheets(), 3u);
        for (size_t sheet = 0; sheet < r.sheets(); ++sheet) {
            const size_t end = sheet + 1 < r.sheets() ? r.sheetStarts[sheet + 1] : r.canvas.ops.size();
            int siteLines = 0;
            for (size_t i = r.sheetStarts[sheet]; i < end; ++i) {
                const RecordingCanvas::Op& op = r.canvas.ops[i];
                if (op.kind == Kind::Polyline && op.pen.colour == kSite) {
                    EXPECT_EQ(op.points.size(), 2u);
                    ++siteLines;
                }
            }
            EXPECT_EQ(siteLines, layers ? 2 : 0) << "sheet " << sheet;
        }
    }
}

// The result pages carry no colour legend of the study view (it would be drawn in the
// page's top right corner, over the header): the isoline page none, the mesh page its
// own scale beside the mesh, below the header.
TEST_F(ReportDocumentTest, ResultPagesDrawNoScreenLegend)
{
    ReportJob job = jobFor("Ejemplo aparcamiento.psb", ReportKind::Area);
    std::string error;
    ASSERT_TRUE(ParseSections("iso-eh,mesh-eh", job.options, error)) << error;
    Recorded r;
    ASSERT_TRUE(DrawReport(job, *r.page).ok);
    ASSERT_EQ(r.sheets(), 2u);
    EXPECT_FALSE(r.sheetHas(0, "lx"));
    const std::vector<RecordingCanvas::Op> mesh = r.texts(1);
    const auto unit = std::find_if(mesh.begin(), mesh.end(), [](const auto& op) { return op.text == "lx"; });
    ASSERT_NE(unit, mesh.end());
    EXPECT_GT(unit->points.front().y, r.page->geometry().deviceY(kPageBodyTop + 20));
}

TEST_F(ReportDocumentTest, PdfTextAsAReaderExtractsIt)
{
    TempDir dir("report-pdf");
    ReportJob job = jobFor("Ejemplo vial.psb", ReportKind::Road);
    const std::string path = dir.file("vial.pdf");
    const ReportOutcome outcome = ExportReportPdf(job, path);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    QProcess extract;
    extract.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
    ASSERT_TRUE(extract.waitForFinished(60000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    EXPECT_EQ(text.count('\f'), outcome.sheets);
    for (const int id : {820, 821, 1072, 822, 823, 824, 888, 1057}) {
        EXPECT_TRUE(text.contains(QString::fromStdString(TextOf(id)))) << id;
    }
    // The figures are the results window's: the carriageway's average illuminance and
    // luminance as the statistics boxes print them.
    const TZona& road = job.studies.front().zonas.zonas[1];
    const auto spanish = [](float v, int decimals) { return QString::number(v, 'f', decimals).replace('.', ','); };
    EXPECT_TRUE(text.contains(spanish(road.eh.avg, 1) + " lux")) << road.eh.avg;
    EXPECT_TRUE(text.contains(spanish(road.lum.avg, 2) + " cd/m²")) << road.lum.avg;

    // The batch tool writes the same document.
    const std::string cli = dir.file("cli.pdf");
    QProcess tool;
    tool.start(QString::fromStdString(binDir() + "norvak-calc"),
               {"--lang", "es", "--data", QString::fromStdString(binDir()),
                QString::fromStdString(binDir() + "DATA/Ejemplo vial.psb"), "--pdf", QString::fromStdString(cli)});
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QProcess again;
    again.start("pdftotext", {"-layout", QString::fromStdString(cli), "-"});
    ASSERT_TRUE(again.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(again.readAllStandardOutput()), text);

    // A cancelled export leaves an earlier file as it was.
    std::atomic<bool> cancel{true};
    const ReportOutcome stopped = ExportReportPdf(job, path, {}, &cancel);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    EXPECT_TRUE(std::filesystem::exists(path));
}

// An export onto a device that fails its writes (files may not grow past 16 KB, as on a
// full disk) reports the file and the reason and leaves the old report whole; a ".part"
// left by a killed export is removed; a symbolic link is followed.
TEST_F(ReportDocumentTest, AnExportThatCannotBeWrittenKeepsTheOldFile)
{
    TempDir dir("report-pdf-full");
    ReportJob job = jobFor("Ejemplo vial.psb", ReportKind::Road);
    const std::string path = dir.file("vial.pdf");
    const auto write = [](const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    };
    const auto read = [](const std::string& file) {
        std::string bytes;
        readWholeFile(file, bytes);
        return bytes;
    };
    write(path, "the report of yesterday");
    write(path + ".part", "left by a killed export");

    struct rlimit saved = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const ReportOutcome failed = ExportReportPdf(job, path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.message.rfind(path + ": ", 0), 0u) << failed.message;
    EXPECT_NE(failed.message.find(std::strerror(EFBIG)), std::string::npos) << failed.message;
    EXPECT_EQ(read(path), "the report of yesterday");
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path(); // no temporary left
    }

    // Through a link: the file it names gets the report and the link stays.
    std::filesystem::create_symlink("real.pdf", dir.file("link.pdf"));
    const ReportOutcome linked = ExportReportPdf(job, dir.file("link.pdf"));
    ASSERT_TRUE(linked.ok) << linked.message;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.pdf")));
    EXPECT_EQ(read(dir.file("real.pdf")).substr(0, 5), "%PDF-");
}

} // namespace norvak::gui

namespace norvak::gui {
namespace {

// The box (device pixels) a recorded text takes on paper: measured with the font it was
// drawn in at the page's 600 pixels per inch, as the PDF writer lays it out.
QRectF paperBox(const RecordingCanvas::Op& op)
{
    QFont font(QString::fromStdString(op.font.family));
    font.setPixelSize(static_cast<int>(std::lround(op.font.size * 600.0 / 72.0)));
    font.setBold(op.font.bold);
    const QFontMetricsF metrics(font);
    const QString text = QString::fromStdString(op.text);
    return {static_cast<double>(op.points.front().x), static_cast<double>(op.points.front().y),
            metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
}

} // namespace

// A 34 m carriageway with a grid of 34 x 7: no two values touch on paper, and the
// axes lie outside the values.
TEST_F(ReportDocumentTest, NumericValuesNeverTouchNorMeetTheAxes)
{
    for (const char* sections : {"table-l", "table-eh"}) {
        ReportJob job = jobFor("Ejemplo vial.psb", ReportKind::Road);
        TZona& road = job.studies.front().zonas.zonas[1];
        road.requestedNx = 34;
        road.requestedNy = 7;
        std::string error;
        ASSERT_TRUE(ParseSections(sections, job.options, error)) << error;
        Recorded r;
        ASSERT_TRUE(DrawReport(job, *r.page).ok);
        const TZona& drawn = job.studies.front().zonas.zonas[1];
        ASSERT_EQ(drawn.grid.nx, 34);
        ASSERT_EQ(drawn.grid.ny, 7);
        ASSERT_GE(drawn.bboxMax.x - drawn.bboxMin.x, 30.0f);

        size_t values = 0;
        for (size_t sheet = 0; sheet < r.sheets(); ++sheet) {
            const size_t end = sheet + 1 < r.sheets() ? r.sheetStarts[sheet + 1] : r.canvas.ops.size();
            std::vector<QRectF> boxes;
            std::vector<QLineF> axes;
            for (size_t i = r.sheetStarts[sheet]; i < end; ++i) {
                const RecordingCanvas::Op& op = r.canvas.ops[i];
                if (op.kind == Kind::Text && op.font.size <= 6 && op.text != "X" && op.text != "Y") {
                    boxes.push_back(paperBox(op));
                } else if (op.kind == Kind::Line && op.points.size() == 2 &&
                           std::min(op.points[0].x, op.points[1].x) < r.page->geometry().deviceX(10)) {
                    // The axes start in the 10 mm left of the plan.
                    axes.emplace_back(op.points[0].x, op.points[0].y, op.points[1].x, op.points[1].y);
                }
            }
            values += boxes.size();
            for (size_t a = 0; a < boxes.size(); ++a) {
                for (size_t b = a + 1; b < boxes.size(); ++b) {
                    ASSERT_FALSE(boxes[a].intersects(boxes[b]))
                        << sections << " sheet " << sheet << ": value " << a << " and " << b;
                }
                for (const QLineF& line : axes) {
                    const QRectF around =
                        QRectF(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1);
                    EXPECT_FALSE(boxes[a].intersects(around)) << sections << " sheet " << sheet << ": value " << a;
                }
            }
        }
        EXPECT_GE(values, 34u * 7u) << sections;
    }
}

} // namespace norvak::gui

namespace norvak::gui {

// The global results list every requirement the results window judges, each with its
// mark on its row: TI and SR as well as the luminance.
TEST_F(ReportDocumentTest, GlobalResultsMarkEveryJudgedRequirement)
{
    ReportJob job = jobFor("Ejemplo vial.psb", ReportKind::Road);
    std::string error;
    ASSERT_TRUE(ParseSections("global", job.options, error)) << error;
    Recorded r;
    ASSERT_TRUE(DrawReport(job, *r.page).ok);
    const TEstudio& study = job.studies.front();
    // The requirement rows of the first carriageway's block, with the mark on each.
    std::vector<std::string> judged;
    for (const Requirement& q : StudyZoneCompliance(study, 1)) {
        judged.push_back(RequirementLabel(q.figure, kSpanish));
    }
    ASSERT_GE(judged.size(), 4u);
    EXPECT_NE(std::find(judged.begin(), judged.end(), "TI (%)"), judged.end());
    EXPECT_NE(std::find(judged.begin(), judged.end(), "SR"), judged.end());
    const std::vector<RecordingCanvas::Op> texts = r.texts(0);
    for (const std::string& label : judged) {
        const auto row = std::find_if(texts.begin(), texts.end(), [&](const auto& op) { return op.text == label; });
        ASSERT_NE(row, texts.end()) << label;
        const bool marked = std::any_of(row, texts.end(), [&](const auto& op) {
            return op.points.front().y == row->points.front().y &&
                   (op.text == "✔" || op.text == "✘" || op.text == "?");
        });
        EXPECT_TRUE(marked) << label;
    }
}

// The luminaire sheet names the luminaire once and writes its colour temperature in K;
// the isoline plans show the luminaires; the mesh pages carry a colour scale below the
// page's header; the summary carries the zone's verdict and judged figures, an unnamed
// study headed "Estudio 2".
TEST_F(ReportDocumentTest, SheetsPlansMeshesAndSummaryCarryWhatTheyShould)
{
    ReportJob job = jobFor("Ejemplo alternativas.psb", ReportKind::Road);
    ASSERT_EQ(job.studies.size(), 2u);
    job.studies[1].name.clear();
    std::string error;
    ASSERT_TRUE(ParseSections("luminaires,iso-l,mesh-l,summary=Calzada", job.options, error)) << error;
    Recorded r;
    ASSERT_TRUE(DrawReport(job, *r.page).ok);
    const PageGeometry& g = r.page->geometry();
    bool isolinePage = false;
    bool meshPage = false;
    bool summaryPage = false;
    for (size_t sheet = 0; sheet < r.sheets(); ++sheet) {
        const std::vector<RecordingCanvas::Op> texts = r.texts(sheet);
        for (const auto& op : texts) {
            EXPECT_EQ(op.text.find("Luminaria Luminaria"), std::string::npos) << op.text;
            EXPECT_EQ(op.text.find("º K"), std::string::npos) << op.text;
        }
        const size_t end = sheet + 1 < r.sheets() ? r.sheetStarts[sheet + 1] : r.canvas.ops.size();
        if (r.sheetHas(sheet, TextOf(861))) {
            isolinePage = true;
            int luminaireLines = 0;
            for (size_t i = r.sheetStarts[sheet]; i < end; ++i) {
                luminaireLines += r.canvas.ops[i].kind == Kind::Line &&
                                  r.canvas.ops[i].pen.colour == job.colours[kColLuminaria];
            }
            EXPECT_GT(luminaireLines, 0) << sheet;
        }
        if (r.sheetHas(sheet, TextOf(881))) {
            meshPage = true;
            const auto unit = std::find_if(texts.begin(), texts.end(), [](const auto& op) { return op.text == "cd/m²"; });
            ASSERT_NE(unit, texts.end()) << sheet;
            EXPECT_GT(unit->points.front().y, g.deviceY(kPageBodyTop)) << sheet;
        }
        if (r.sheetHas(sheet, "RESUMEN DE RESULTADOS")) {
            summaryPage = true;
            EXPECT_TRUE(r.sheetHas(sheet, "Estudio 2"));
            EXPECT_TRUE(r.sheetHas(sheet, "Veredicto"));
            EXPECT_TRUE(r.sheetHas(sheet, "Lm (cd/m²)"));
            EXPECT_TRUE(r.sheetHas(sheet, "Eficiencia Energética"));
            const bool marks = std::any_of(texts.begin(), texts.end(),
                                           [](const auto& op) { return op.text == "✔" || op.text == "✘"; });
            EXPECT_TRUE(marks);
        }
    }
    EXPECT_TRUE(isolinePage);
    EXPECT_TRUE(meshPage);
    EXPECT_TRUE(summaryPage);
}

// The area report's summary lists no road items.
TEST_F(ReportDocumentTest, AreaSummaryHasNoRoadRows)
{
    ReportJob job = jobFor("Ejemplo aparcamiento.psb", ReportKind::Area);
    std::string error;
    ASSERT_TRUE(ParseSections("summary", job.options, error)) << error;
    Recorded r;
    ASSERT_TRUE(DrawReport(job, *r.page).ok);
    ASSERT_EQ(r.sheets(), 1u);
    EXPECT_TRUE(r.sheetHas(0, "RESUMEN DE RESULTADOS"));
    EXPECT_FALSE(r.sheetHas(0, TextOf(402)));
    EXPECT_FALSE(r.sheetHas(0, "Interdistancia"));
    EXPECT_TRUE(r.sheetHas(0, "Altura"));
}

} // namespace norvak::gui
