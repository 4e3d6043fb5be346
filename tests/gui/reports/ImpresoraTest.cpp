// The page model's primitives and page frame, observed through the recording canvas
// (6 pixels a character, 10 pixels high), and a document written to a PDF file.
#include "gui/reports/Impresora.h"

#include "core/app/Control.h"
#include "gui/reports/PageFrame.h"
#include "gui/reports/PrintJob.h"
#include "gui/view/CanvasPicture.h"
#include "support/TempDir.h"

#include <QFile>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace norvak::gui {
namespace {

using Kind = RecordingCanvas::Kind;

// A 600 dpi A4 sheet printable to its edges: left and top are the requested 20 mm, the
// page is 170 x 262 mm, and a millimetre is 23.622 device pixels.
PrintDevice sheet600()
{
    PrintDevice d;
    d.name = "Test printer";
    d.dpiX = d.dpiY = 600;
    d.paperWidth = d.printableWidth = 210;
    d.paperHeight = d.printableHeight = 297;
    return d;
}

struct Page
{
    RecordingCanvas canvas;
    int ejected = 0;
    std::unique_ptr<TImpresora> page;

    Page()
    {
        auto created = TImpresora::create(canvas, sheet600(), [this] { return ++ejected, true; });
        page = std::move(created.page);
    }
};

std::vector<std::string> texts(const RecordingCanvas& canvas)
{
    std::vector<std::string> out;
    for (const auto& op : canvas.of(Kind::Text)) {
        out.push_back(op.text);
    }
    return out;
}

const RecordingCanvas::Op* textOp(const RecordingCanvas& canvas, const std::string& text)
{
    for (const auto& op : canvas.ops) {
        if (op.kind == Kind::Text && op.text == text) {
            return &op;
        }
    }
    return nullptr;
}

TEST(Impresora, PrimitivesLandAtTheirDevicePixels)
{
    Page p;
    TImpresora& page = *p.page;
    p.canvas.setPen({kBlue, 1});

    page.textOut("Abc", 10, 5);
    page.line(3, kRed, 20, 100, 10, 0);
    page.rectangle(1, kBlack, 10, 20, 5, 5);
    page.setBrush(0x00FF00);
    page.filledRectangle(2, 0xC6EFEF, 0xC6EFEF, 30, 90, -8, -11);
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    page.picture(CanvasPicture::fromImage(wide, "wide.jpg"), 15, 50, -7, 0);
    page.picture(CanvasPicture(), 15, 50, 100, 0); // a missing picture draws nothing

    const auto& ops = p.canvas.ops;
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0].kind, Kind::Text);
    EXPECT_EQ(ops[0].points[0], (ScreenPoint{590, 708})); // (25 mm, 30 mm) from the corner
    EXPECT_EQ(ops[0].brush, kNoColour);                   // a page starts with a clear brush

    EXPECT_EQ(ops[1].kind, Kind::Line);
    EXPECT_EQ(ops[1].points,
              (std::vector<ScreenPoint>{{472, 708}, {2834, 944}})); // from (x0, y0) to (x1, y1)
    EXPECT_EQ(ops[1].pen, (CanvasPen{kRed, 3}));

    EXPECT_EQ(ops[2].kind, Kind::Polygon); // outline only
    EXPECT_EQ(ops[2].points, (std::vector<ScreenPoint>{{590, 590}, {1062, 590}, {1062, 826}, {590, 826}}));
    EXPECT_EQ(ops[2].brush, kNoColour);
    EXPECT_EQ(ops[2].pen, (CanvasPen{kBlack, 1}));

    EXPECT_EQ(ops[3].kind, Kind::Polygon); // the cover band: 9 mm from the left, 12 from the top
    EXPECT_EQ(ops[3].points.front(), (ScreenPoint{212, 283}));
    EXPECT_EQ(ops[3].points[2], (ScreenPoint{2338, 992}));
    EXPECT_EQ(ops[3].brush, 0xC6EFEFu);
    EXPECT_EQ(ops[3].pen, (CanvasPen{0xC6EFEF, 2}));

    // Twice as wide as high in a 50 x 15 mm box: 30 x 15 mm, 10 mm from the box's left.
    EXPECT_EQ(ops[4].kind, Kind::Picture);
    EXPECT_EQ(ops[4].text, "wide.jpg");
    EXPECT_EQ(ops[4].points, (std::vector<ScreenPoint>{{708, 307}, {1417, 661}}));

    // Pen and brush are the caller's again.
    EXPECT_EQ(p.canvas.pen(), (CanvasPen{kBlue, 1}));
    EXPECT_EQ(p.canvas.brush(), 0x00FF00u);
}

TEST(Impresora, TextsStayInsideTheirColumn)
{
    Page p;
    TImpresora& page = *p.page;
    // A character is 6 px = 0.254 mm; "…" counts three bytes, 0.762 mm.
    page.textOut("Carretera de la costa", 0, 0, 3);
    page.textOut("Corta", 0, 0, 3);
    page.textCentred("ABCD", 1, 0, 10);
    page.textRight("Page 12", 2, 170);
    const double below = page.textBlock("Ruta de la sal", 3, 0, 2);

    EXPECT_EQ(texts(p.canvas),
              (std::vector<std::string>{"Carreter\u2026", "Corta", "ABCD", "Page 12", "Ruta de", "la sal"}));
    const auto ops = p.canvas.of(Kind::Text);
    EXPECT_EQ(ops[2].points[0].x, 578);  // 4.492 mm in a 10 mm column
    EXPECT_EQ(ops[3].points[0].x, 4446); // ends at 170 mm: starts at 168.222 mm
    EXPECT_EQ(ops[4].points[0].y, 543);  // 23 mm
    EXPECT_EQ(ops[5].points[0].y, 576);  // one line (0.423 mm) and 1 mm lower
    EXPECT_NEAR(below, 3 + 2 * (10 * 25.4 / 600 + 1), 1e-9);
}

TEST(Impresora, ADeviceWithoutResolutionIsRefusedBeforeDrawing)
{
    SetInterfaceLanguage(kEnglish);
    RecordingCanvas canvas;
    bool ejected = false;
    PrintDevice d = sheet600();
    d.dpiY = 0;
    const auto created = TImpresora::create(canvas, d, [&] { return ejected = true; });
    EXPECT_FALSE(created.ok);
    EXPECT_EQ(created.page, nullptr);
    EXPECT_EQ(created.message,
              "Cannot print: the printer reports no resolution or no printable area.\nTest printer");
    EXPECT_TRUE(canvas.ops.empty());
    EXPECT_FALSE(ejected);
}

TDatPry project()
{
    TDatPry data;
    data.code = "Alumbrado Avenida del Puerto";
    data.date = "12/03/2024";
    data.author = "J. P\u00e9rez\r\nIngenier\u00eda Norvak S.L.";
    data.client = "Ayuntamiento";
    return data;
}

TEST(Impresora, PageFrameCarriesLogosRuleAndFooter)
{
    SetInterfaceLanguage(kEnglish);
    Page p;
    const double body = drawPageFrame(*p.page, project(), 3);
    EXPECT_EQ(body, 17);

    const auto pictures = p.canvas.of(Kind::Picture);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].text, "product-logo.svg"); // 200 x 60: fills the 50 x 15 box at (0, -7)
    EXPECT_EQ(pictures[0].points, (std::vector<ScreenPoint>{{472, 307}, {1653, 661}}));
    EXPECT_EQ(pictures[1].text, "company-logo.svg"); // 300 x 110 in 30 x 15 at (135, -7): 30 x 11, 2 mm down
    EXPECT_EQ(pictures[1].points, (std::vector<ScreenPoint>{{3661, 354}, {4370, 614}}));

    const auto lines = p.canvas.of(Kind::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].points, (std::vector<ScreenPoint>{{472, 708}, {4488, 708}})); // the rule, y = 10 mm
    EXPECT_EQ(lines[0].pen.width, 2);
    // Two author lines: the footer box grows 5 mm upwards, 247 .. 262 mm.
    const auto boxes = p.canvas.of(Kind::Polygon);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].points.front(), (ScreenPoint{472, 6307}));
    EXPECT_EQ(boxes[0].points[2], (ScreenPoint{4488, 6661}));
    EXPECT_EQ(lines[1].points, (std::vector<ScreenPoint>{{472, 6425}, {4488, 6425}})); // between the rows
    EXPECT_EQ(lines[2].points,
              (std::vector<ScreenPoint>{{2480, 6307}, {2480, 6661}})); // x = 85 mm, both rows
    EXPECT_EQ(lines[3].points,
              (std::vector<ScreenPoint>{{3685, 6307}, {3685, 6425}})); // x = 136 mm, upper row

    EXPECT_EQ(texts(p.canvas),
              (std::vector<std::string>{"Project: ", "Alumbrado Avenida del Puerto", "Date: ", "12/03/2024",
                                        "Page ", "3", "Author: ", "J. P\u00e9rez",
                                        "Ingenier\u00eda Norvak S.L.", "Client: ", "Ayuntamiento"}));
    const auto* author1 = textOp(p.canvas, "J. P\u00e9rez");
    const auto* author2 = textOp(p.canvas, "Ingenier\u00eda Norvak S.L.");
    ASSERT_TRUE(author1 && author2);
    EXPECT_EQ(author1->points[0].x, author2->points[0].x); // under each other, beside the label
    EXPECT_NEAR(author2->points[0].y - author1->points[0].y, 10 + 23.622, 1);
    EXPECT_EQ(textOp(p.canvas, "Page ")->points[0].x, 3708); // 0.8 * width + 1 = 137 mm
    EXPECT_EQ(p.canvas.font(), (CanvasFont{"MS Sans Serif", 8, false, kBlack}));
}

TEST(Impresora, LongFooterTextsAreCutBeforeTheColumnRule)
{
    Page p;
    TDatPry data = project();
    data.code = std::string(400, 'N');
    drawPageFrame(*p.page, data, 1);
    const auto ops = p.canvas.of(Kind::Text);
    const auto name =
        std::find_if(ops.begin(), ops.end(), [](const auto& op) { return op.text.starts_with("NNN"); });
    ASSERT_NE(name, ops.end());
    EXPECT_TRUE(name->text.ends_with("\u2026"));
    const int right = name->points[0].x + static_cast<int>(name->text.size()) * 6;
    EXPECT_LE(right, 2480); // the rule at half the width
    EXPECT_GT(right, 2400);
}

TEST(Impresora, ReportPagesEjectTheSheetFromTheSecondPageOn)
{
    Page p;
    int counter = 0;
    startReportPage(*p.page, counter, project());
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(p.ejected, 0);
    startReportPage(*p.page, counter, project());
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(p.ejected, 1);
    EXPECT_EQ(p.page->sheets(), 2);
    EXPECT_NE(textOp(p.canvas, "2"), nullptr);

    // Without the footer only the header is drawn.
    RecordingCanvas bare;
    auto created = TImpresora::create(bare, sheet600(), {});
    drawPageFrame(*created.page, project(), 1, false);
    EXPECT_TRUE(bare.of(Kind::Text).empty());
    EXPECT_EQ(bare.of(Kind::Line).size(), 1u);
}

QByteArray writePdf(const std::string& path, bool withPhoto)
{
    QPdfWriter writer(QString::fromStdString(path));
    PreparePdfWriter(writer, "Report", "NORVAK");
    std::string message;
    auto job = PrintJob::begin(writer, path, message);
    EXPECT_NE(job, nullptr) << message;
    if (!job) {
        return {};
    }
    TImpresora& page = job->page();
    EXPECT_EQ(page.geometry().dpiX, 600);
    EXPECT_EQ(page.width(), 170);
    EXPECT_EQ(page.height(), 262);
    EXPECT_EQ(page.geometry().left, 20);
    int counter = 0;
    startReportPage(page, counter, project());
    page.setFont(ReportFonts().title);
    page.textOut("INFORME", 20, 0);
    if (withPhoto) {
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        page.picture(CanvasPicture::fromImage(photo, "photo.jpg"), 40, 40, 40, 0);
    }
    startReportPage(page, counter, project());
    EXPECT_TRUE(job->end());
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(Impresora, PdfPagesAreVectorsWithEmbeddedFonts)
{
    test::TempDir dir("impresora");
    const QByteArray plain = writePdf(dir.file("plain.pdf"), false);
    EXPECT_TRUE(plain.startsWith("%PDF"));
    EXPECT_TRUE(plain.contains("/Count 2"));
    EXPECT_TRUE(plain.contains("/FontFile2"));       // TrueType fonts embedded
    EXPECT_FALSE(plain.contains("/Subtype /Image")); // logos and rules are vectors
    const QByteArray photo = writePdf(dir.file("photo.pdf"), true);
    EXPECT_TRUE(photo.contains("/Subtype /Image")); // a photograph stays a picture
}

} // namespace
} // namespace norvak::gui
