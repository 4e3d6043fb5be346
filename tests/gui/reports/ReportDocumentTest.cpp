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

#include <QProcess>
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

// The result pages carry no colour legend of the study view: it would be drawn in the
// page's top right corner, over the header.
TEST_F(ReportDocumentTest, ResultPagesDrawNoScreenLegend)
{
    ReportJob job = jobFor("Ejemplo aparcamiento.psb", ReportKind::Area);
    std::string error;
    ASSERT_TRUE(ParseSections("iso-eh,mesh-eh", job.options, error)) << error;
    Recorded r;
    ASSERT_TRUE(DrawReport(job, *r.page).ok);
    ASSERT_EQ(r.sheets(), 2u);
    for (size_t sheet = 0; sheet < r.sheets(); ++sheet) {
        EXPECT_FALSE(r.sheetHas(sheet, "lx")) << sheet;
    }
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
