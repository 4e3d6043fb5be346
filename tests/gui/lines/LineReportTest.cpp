// The line report and the schematic, observed through the recording canvas (6 pixels a
// character, 8 in bold, 10 pixels high).
#include "gui/lines/LineReport.h"

#include "core/app/Control.h"
#include "core/lines/CircuitBuilder.h"
#include "gui/lines/LineScheme.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace norvak::gui {
namespace {

using Kind = RecordingCanvas::Kind;
using norvak::test::addBox;
using norvak::test::addPoint;

PrintDevice sheet(int dpi)
{
    PrintDevice d;
    d.name = "Test printer";
    d.dpiX = d.dpiY = dpi;
    d.paperWidth = d.printableWidth = 210;
    d.paperHeight = d.printableHeight = 297;
    return d;
}

struct Printed
{
    RecordingCanvas canvas;
    std::unique_ptr<TImpresora> page;
    int pages = 0;

    Printed(const Linaux& circuit, int dpi = 600)
    {
        page = TImpresora::create(canvas, sheet(dpi), [] { return true; }).page;
        TDatPry project;
        project.code = "Polígono Sur";
        pages = printLineReport(*page, circuit, project);
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& op : canvas.of(Kind::Text)) {
            out.push_back(op.text);
        }
        return out;
    }

    // Every text of `expected` printed, in that order (others may come between).
    void expectInOrder(const std::vector<std::string>& expected) const
    {
        const auto printed = texts();
        auto from = printed.begin();
        for (const std::string& text : expected) {
            const auto found = std::find(from, printed.end(), text);
            ASSERT_NE(found, printed.end()) << "missing or out of order: " << text;
            from = found + 1;
        }
    }

    size_t count(const std::string& text) const
    {
        const auto t = texts();
        return static_cast<size_t>(std::count(t.begin(), t.end(), text));
    }
};

struct LineReportTest : ::testing::Test
{
    LineReportTest() { SetInterfaceLanguage(kEnglish); }
    ~LineReportTest() override { SetInterfaceLanguage(kSpanish); }
};

// The worked single-phase example: 100 m of 6 mm² carrying 1000 W at 230 V.
Linaux workedExample()
{
    Linaux c;
    addPoint(c, -1, 100, 1000, 6);
    c.Params.Trifasico = false;
    c.Params.Tension = "230";
    c.Params.CalcSecAut = false;
    c.Cuadro.name = "CM-1";
    c.buildBranches();
    c.setCircuito(0, "Calle Mayor");
    return c;
}

TEST_F(LineReportTest, WorkedExampleReport)
{
    const Printed p(workedExample());
    EXPECT_EQ(p.pages, 2);
    EXPECT_EQ(p.page->sheets(), 2);
    const std::vector<std::string> expected = {
        "ELECTRICAL LINE CALCULATION",
        "Control cabinet: ",
        "CM-1",
        "Supply voltage: ",
        "230 V - Single-phase",
        "Conductor: ",
        "Copper",
        "Lamps: ",
        "Discharge",
        "Power factor: ",
        "0.90",
        // What the branches are judged against, and how their sections came about.
        "Installation: ",
        "Underground",
        "Allowed voltage drop: ",
        "3.00 %",
        "Sizing: ",
        "Check of the entered sections",
        "Branch: ",
        "1",
        "Circuit: ",
        "Calle Mayor",
        "No. of sections: ",
        "FINAL VOLTAGE DROP: ",
        "4.66 V (2.03 %)",
        "Result: ",
        "Meets the allowed drop (3.00 %)",
        "  SECTION",
        "  CURRENT (A)",
        " CM  - 1",
        "100.0",
        "1000",
        "6.0",
        "4.66",
        "8.70",
        "WIRING DIAGRAM",
        "1000 W",
        "1 x 1000 W",
    };
    p.expectInOrder(expected);
}

TEST_F(LineReportTest, LongTablesGoOnUnderTheirHeaderAndStayOnThePage)
{
    // A box with a line of 99 light points (a branch of 100 sections, more than a page
    // holds at 150 dpi, where a line of text is 1.69 + 1 mm) and two short lines.
    Linaux c;
    const int box = addBox(c, -1, 10, 16);
    for (const auto& [dir, length] : {std::pair{kDirRight, 99}, {kDirUp, 5}, {kDirDown, 5}}) {
        int last = box;
        for (int i = 0; i < length; ++i) {
            last = addPoint(c, last, 12.5, 150, 6, i == 0 ? dir : kDirRight);
        }
    }
    c.buildBranches();
    c.setCircuito(1, std::string(60, 'W')); // far wider than its column
    const Printed p(c, 150);
    // Page 1: header and 70-odd rows of the long branch; page 2: its other rows under
    // a repeated header, then both short branches; page 3: the diagram.
    EXPECT_EQ(p.pages, 3);
    EXPECT_EQ(p.page->sheets(), 3);
    EXPECT_EQ(p.count("  SECTION"), 4u);
    // The continued page names the project under its title (and every footer does).
    EXPECT_EQ(p.count("Project: "), static_cast<size_t>(p.pages) + 1);

    const PageGeometry& g = p.page->geometry();
    const int left = g.deviceX(0);
    const int right = g.deviceX(g.width);
    const int foot = g.deviceY(g.height);
    const int sheetRight = g.deviceX(g.paperWidth - g.left);
    bool diagram = false;
    for (const auto& op : p.canvas.of(Kind::Text)) {
        diagram = diagram || op.text == "WIRING DIAGRAM";
        const int width = static_cast<int>(op.text.size()) * (op.font.bold ? 8 : 6);
        // Tables keep to the margins; the diagram's labels at least to the sheet.
        EXPECT_GE(op.points[0].x, diagram ? 0 : left) << op.text;
        EXPECT_LE(op.points[0].x + width, diagram ? sheetRight : right) << op.text;
        EXPECT_GE(op.points[0].y, 0) << op.text;
        EXPECT_LE(op.points[0].y + 10, foot) << op.text;
    }
    EXPECT_TRUE(diagram);
}

// A light point, a box after it and two light points on the box, up and down.
Linaux pointBoxAndTwoPoints()
{
    Linaux c;
    addPoint(c, -1, 10, 150);
    const int box = addBox(c, 0);
    addPoint(c, box, 10, 150, 6, kDirUp);
    addPoint(c, box, 10, 70, 6, kDirDown);
    return c;
}

TEST_F(LineReportTest, SchematicSymbolsAndLegend)
{
    const Linaux c = pointBoxAndTwoPoints();
    RecordingCanvas canvas;
    drawLineScheme(canvas, c, 1.0, {0, 0}, 980);

    // The cabinet: a white box 40 x 20 around (50, 260) and its blue lower-left half.
    const auto polygons = canvas.of(Kind::Polygon);
    ASSERT_GE(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].points, (std::vector<ScreenPoint>{{30, 250}, {70, 250}, {70, 270}, {30, 270}}));
    EXPECT_EQ(polygons[0].brush, kWhite);
    EXPECT_EQ(polygons[1].points, (std::vector<ScreenPoint>{{30, 250}, {30, 270}, {70, 270}}));
    EXPECT_EQ(polygons[1].brush, kSchemeSection);
    // The box at (170, 260): a 16-pixel square.
    const auto square = std::find_if(polygons.begin(), polygons.end(), [](const auto& op) {
        return op.points == std::vector<ScreenPoint>{{162, 252}, {178, 252}, {178, 268}, {162, 268}};
    });
    ASSERT_NE(square, polygons.end());
    EXPECT_EQ(square->pen.colour, kSchemeNode);

    // The first section starts 2 pixels inside the cabinet, the box's 8 pixels after
    // the light point it leaves.
    const auto lines = canvas.of(Kind::Line);
    EXPECT_EQ(lines[0].points, (std::vector<ScreenPoint>{{68, 260}, {120, 260}}));
    const auto boxLine = std::find_if(lines.begin(), lines.end(), [](const auto& op) {
        return op.points == std::vector<ScreenPoint>{{128, 260}, {170, 260}};
    });
    EXPECT_NE(boxLine, lines.end());

    // The power above the symbol, its bottom-right corner at the symbol's top-left one;
    // the number below right.
    const auto texts = canvas.of(Kind::Text);
    const auto power =
        std::find_if(texts.begin(), texts.end(), [](const auto& op) { return op.text == "70 W"; });
    ASSERT_NE(power, texts.end());
    EXPECT_EQ(power->points[0], (ScreenPoint{160 - 24, 300 - 10})); // far end (170, 310)
    const auto number =
        std::find_if(texts.begin(), texts.end(), [](const auto& op) { return op.text == "4"; });
    ASSERT_NE(number, texts.end());
    EXPECT_EQ(number->points[0], (ScreenPoint{180, 320}));
    EXPECT_EQ(number->font.size, 6);

    std::vector<std::string> legend;
    for (const auto& op : texts) {
        if (op.text.find(" x ") != std::string::npos) {
            legend.push_back(op.text);
            EXPECT_EQ(op.points[0].x, 980 - 150 + 30 + 25);
        }
    }
    EXPECT_EQ(legend, (std::vector<std::string>{"2 x 150 W", "1 x 70 W"}));

    // Doubled in scale and moved: the cabinet's corner lands at 2 x (30, 250) + origin.
    RecordingCanvas scaled;
    drawLineScheme(scaled, c, 2.0, {100, 1000}, 980);
    EXPECT_EQ(scaled.of(Kind::Polygon)[0].points[0], (ScreenPoint{160, 1500}));
}

TEST_F(LineReportTest, EveryBranchIsJudgedAgainstTheAllowedDrop)
{
    // Least copper over a box with a short line and one beyond reach (3 km, 5 kW).
    Linaux c;
    const int box = addBox(c, -1, 10);
    addPoint(c, box, 3000, 5000, 6, kDirUp);
    addPoint(c, box, 20, 100, 6, kDirDown);
    c.Params.CalcSecAut = true;
    c.Params.Sizing = LineSizing::LeastCopper;
    c.Params.LSub = false;
    c.Params.setAllowedDropPercent(2.5);
    c.buildBranches();
    const Printed p(c);
    const std::vector<std::string> expected = {
        "Installation: ", "Overhead",
        "Allowed voltage drop: ", "2.50 %",
        "Sizing: ", "Least copper",
        "Branch: ", "1", "Result: ", "Exceeds the allowed drop (2.50 %)",
        "Branch: ", "2", "Result: ", "Meets the allowed drop (2.50 %)",
    };
    p.expectInOrder(expected);
}

TEST_F(LineReportTest, TheBranchShownIsDrawnRed)
{
    Linaux c = pointBoxAndTwoPoints();
    c.buildBranches();
    ASSERT_EQ(c.NRamales(), 2);
    RecordingCanvas canvas;
    drawLineScheme(canvas, c, 1.0, {0, 0}, 980, 1); // cabinet, 1, box 2, light point 4
    std::vector<std::vector<ScreenPoint>> red;
    for (const auto& op : canvas.of(Kind::Line)) {
        if (op.pen.colour == kSchemeBranch) {
            EXPECT_EQ(op.pen.width, 3);
            red.push_back(op.points);
        }
    }
    const TTramo& last = c.tramo(3);
    EXPECT_EQ(red, (std::vector<std::vector<ScreenPoint>>{
                       {{68, 260}, {120, 260}},
                       {{128, 260}, {170, 260}},
                       {{last.Posx, last.Posy + 8}, {last.PosCenx, last.PosCeny}},
                   }));
    // Without a branch nothing is red.
    RecordingCanvas plain;
    drawLineScheme(plain, c, 1.0, {0, 0}, 980);
    for (const auto& op : plain.of(Kind::Line)) {
        EXPECT_NE(op.pen.colour, kSchemeBranch);
    }
}

TEST_F(LineReportTest, CircuitStartingWithABoxHasNoLegend)
{
    Linaux c;
    const int box = addBox(c, -1);
    addPoint(c, box, 10, 150);
    RecordingCanvas canvas;
    drawLineScheme(canvas, c, 1.0, {0, 0}, 980);
    for (const auto& op : canvas.of(Kind::Text)) {
        EXPECT_EQ(op.text.find(" x "), std::string::npos) << op.text;
    }
}

} // namespace
} // namespace norvak::gui
