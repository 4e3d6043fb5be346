// The printed page in millimetres: creation from what the device reports, the
// conversions to and from device pixels, picture fitting, text layout in columns and
// the footer box.
#include "core/reports/PageGeometry.h"

#include "core/app/Control.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

// A 600 dpi A4 laser printer with the usual 4.23 mm unprintable strip on every side.
PrintDevice laser()
{
    PrintDevice d;
    d.name = "Laser";
    d.dpiX = d.dpiY = 600;
    d.paperWidth = 210;
    d.paperHeight = 297;
    d.printableWidth = 210 - 2 * 4.23;
    d.printableHeight = 297 - 2 * 4.23;
    d.offsetX = d.offsetY = 4.23;
    return d;
}

// One millimetre per character, whatever its byte length in UTF-8.
double oneMmPerChar(std::string_view s)
{
    double n = 0;
    for (const char c : s) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            n += 1;
        }
    }
    return n;
}

TEST(PageGeometry, MarginsAreMeasuredFromThePrintableArea)
{
    PrintDevice d = laser();
    d.printableWidth = 200;  // 5.77 mm unprintable on the right
    d.printableHeight = 285; // 7.77 mm at the bottom
    const auto created = PageGeometry::create(d, kReportMargins);
    ASSERT_TRUE(created.ok) << created.message;
    const PageGeometry& p = created.page;
    EXPECT_NEAR(p.top, 15.77, 1e-9);
    EXPECT_NEAR(p.left, 15.77, 1e-9);
    EXPECT_NEAR(p.bottom, 15 - 7.77, 1e-9);
    EXPECT_NEAR(p.right, 20 - 5.77, 1e-9);
    // The margins always leave the sheet less the requested margins.
    EXPECT_EQ(p.width, 170);
    EXPECT_EQ(p.height, 262);
    EXPECT_EQ(p.printerName, "Laser");
    EXPECT_EQ(p.paperHeight, 297);
}

TEST(PageGeometry, WholeMillimetreSizesSurviveRoundingOfTheOffsets)
{
    // 281.54 - (20 - 1.72) - (15 - (297 - 281.54 - 1.72)) is 261.99999999999994 in
    // doubles; the page is still 262 mm high.
    PrintDevice d = laser();
    d.offsetY = 1.72;
    d.printableHeight = 281.54;
    const auto created = PageGeometry::create(d);
    ASSERT_TRUE(created.ok);
    EXPECT_EQ(created.page.height, 262);
}

TEST(PageGeometry, MillimetresToDevicePixelsAndBack)
{
    const PageGeometry p = PageGeometry::create(laser()).page;
    // 10 mm from a 15.77 mm left value at 600 dpi: floor(25.77 * 600 / 25.4) = 608.
    EXPECT_EQ(p.deviceX(10), 608);
    EXPECT_EQ(p.deviceY(10), 608);
    EXPECT_EQ(p.deviceX(0), 372);    // 15.77 mm = 372.5 px
    EXPECT_EQ(p.deviceX(-15.77), 0); // the edge of the printable area
    EXPECT_EQ(p.deviceY(-30), -336); // -14.23 mm = -336.14 px, truncated towards zero
    EXPECT_EQ(p.device(10, 0), (ScreenPoint{608, 372}));
    EXPECT_DOUBLE_EQ(p.mmFromPixelsX(600), 25.4);
    EXPECT_DOUBLE_EQ(p.mmFromPixelsY(300), 12.7);

    PrintDevice coarse = laser();
    coarse.dpiX = 300;
    coarse.dpiY = 150;
    const PageGeometry q = PageGeometry::create(coarse).page;
    EXPECT_EQ(q.deviceX(10), 304); // 25.77 mm at 300 dpi = 304.37
    EXPECT_EQ(q.deviceY(10), 152); // at 150 dpi = 152.18
    EXPECT_DOUBLE_EQ(q.mmFromPixelsY(150), 25.4);
}

TEST(PageGeometry, DevicesWithoutResolutionOrPrintableAreaAreRefused)
{
    SetInterfaceLanguage(kEnglish);
    struct Case
    {
        const char* what;
        void (*spoil)(PrintDevice&);
        const char* text;
    };
    const char* noDevice = "Cannot print: the printer reports no resolution or no printable area.\nLaser";
    const char* noRoom = "Cannot print: the report margins do not fit on the printer's paper.\nLaser";
    const Case cases[] = {
        {"no horizontal resolution", [](PrintDevice& d) { d.dpiX = 0; }, noDevice},
        {"no vertical resolution", [](PrintDevice& d) { d.dpiY = 0; }, noDevice},
        {"negative resolution", [](PrintDevice& d) { d.dpiX = -600; }, noDevice},
        {"no printable width", [](PrintDevice& d) { d.printableWidth = 0; }, noDevice},
        {"no printable height", [](PrintDevice& d) { d.printableHeight = 0; }, noDevice},
        {"no paper", [](PrintDevice& d) { d.paperWidth = d.paperHeight = 0; }, noDevice},
        {"a label printer narrower than the margins",
         [](PrintDevice& d) {
             d.paperWidth = 38;
             d.printableWidth = 36;
             d.offsetX = 1;
         },
         noRoom},
    };
    for (const Case& c : cases) {
        PrintDevice d = laser();
        c.spoil(d);
        const auto created = PageGeometry::create(d);
        EXPECT_FALSE(created.ok) << c.what;
        EXPECT_EQ(created.message, c.text) << c.what;
    }
}

TEST(PageGeometry, PicturesFitTheirBoxKeepingProportions)
{
    struct Case
    {
        double pw, ph, bw, bh;
        PictureFit fit;
    };
    const Case cases[] = {
        {200, 100, 50, 15, {10, 0, 30, 15}}, // twice as wide as high in a 50 x 15 box
        {100, 400, 30, 30, {11.25, 0, 7.5, 30}},
        {400, 100, 30, 30, {0, 11.25, 30, 7.5}}, // room left below: shifted down
        {300, 300, 30, 30, {0, 0, 30, 30}},
        {640, 480, 0, 30, {0, 0, 0, 0}}, // no box
        {0, 480, 30, 30, {0, 0, 0, 0}},  // no picture
    };
    for (const Case& c : cases) {
        const PictureFit f = fitPicture(c.pw, c.ph, c.bw, c.bh);
        EXPECT_NEAR(f.dx, c.fit.dx, 1e-9) << c.pw << "x" << c.ph;
        EXPECT_NEAR(f.dy, c.fit.dy, 1e-9) << c.pw << "x" << c.ph;
        EXPECT_NEAR(f.width, c.fit.width, 1e-9) << c.pw << "x" << c.ph;
        EXPECT_NEAR(f.height, c.fit.height, 1e-9) << c.pw << "x" << c.ph;
    }
}

TEST(PageGeometry, PointInBoxIncludesTheEdges)
{
    EXPECT_TRUE(pointInBox(0, 0, 0, 0, 10, 5));
    EXPECT_TRUE(pointInBox(10, 5, 0, 0, 10, 5));
    EXPECT_TRUE(pointInBox(3, 2, 0, 0, 10, 5));
    EXPECT_FALSE(pointInBox(10.01, 2, 0, 0, 10, 5));
    EXPECT_FALSE(pointInBox(3, -0.01, 0, 0, 10, 5));
}

TEST(PageGeometry, TextsAreCutWithAnEllipsisToTheirColumn)
{
    struct Case
    {
        const char* text;
        double width;
        const char* shown;
    };
    const Case cases[] = {
        {"Avenida", 7, "Avenida"}, // fits exactly
        {"Avenida del Puerto", 12, "Avenida del\u2026"},
        {"Avenida del Puerto", 9, "Avenida\u2026"}, // the blank before the cut goes
        {"\u00d1and\u00fa", 3, "\u00d1a\u2026"},    // whole characters only
        {"Calle", 1, "\u2026"},
        {"Calle", 0.5, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(elideText(c.text, c.width, oneMmPerChar), c.shown) << c.text << " in " << c.width;
    }
}

TEST(PageGeometry, TextsWrapIntoTheirColumn)
{
    using Lines = std::vector<std::string>;
    struct Case
    {
        const char* text;
        double width;
        Lines lines;
    };
    const Case cases[] = {
        {"Urbanización Las Palmeras", 30, {"Urbanización Las Palmeras"}},
        {"Urbanización Las Palmeras, fase 2", 16, {"Urbanización Las", "Palmeras, fase 2"}},
        {"north-south avenue", 8, {"north-", "south", "avenue"}},
        {"Ayuntamiento", 5, {"Ayunt", "amien", "to"}}, // a word wider than the column
        {"Line one\r\nLine two\r\n", 20, {"Line one", "Line two"}},
        {"a  b", 1, {"a", "b"}}, // blanks at a break are dropped
        {"", 10, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapText(c.text, c.width, oneMmPerChar), c.lines) << c.text << " in " << c.width;
    }
}

TEST(PageGeometry, FooterGrowsUpwardsForEveryExtraAuthorOrClientLine)
{
    const PageGeometry p = PageGeometry::create(laser()).page; // 170 x 262 mm
    struct Case
    {
        const char* author;
        const char* client;
        double grow;
    };
    const Case cases[] = {
        {"J. Pérez", "Ayuntamiento", 0},
        {"J. Pérez\r\nIngeniería S.L.", "", 5},
        {"", "Ayuntamiento\r\nÁrea de obras", 5},
        {"J. Pérez\r\nIngeniería S.L.\r\nBarcelona", "Ayuntamiento", 10},
    };
    for (const Case& c : cases) {
        const FooterLayout f = footerLayout(p, c.author, c.client);
        EXPECT_EQ(f.grow, c.grow) << c.author << " / " << c.client;
        EXPECT_EQ(f.top, 262 - 10 - c.grow);
        EXPECT_EQ(f.rowRule, 262 - 5 - c.grow);
        EXPECT_EQ(f.upperMid, 262 - 7.5 - c.grow);
        EXPECT_EQ(f.lowerMid, 262 - 2.5 - c.grow);
    }
    const FooterLayout f = footerLayout(p, "", "");
    EXPECT_EQ(f.half, 85);
    EXPECT_EQ(f.pageCol, 136);
}

} // namespace
} // namespace norvak
