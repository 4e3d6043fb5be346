// The geometry of a printed page: the device's sheet turned into a page measured in
// millimetres from the top-left corner of the margins, with the conversions to device
// pixels, the fitting of pictures into boxes, the layout of texts into columns and the
// page footer of the reports. Everything here is arithmetic on what the device reports;
// the drawing itself is done by the page model of the desktop program.
//
// Coordinates: x grows to the right and y downwards, in millimetres, origin at (left
// margin, top margin); negative values address the margin area. Device pixels have
// their origin at the top-left corner of the device's printable area.
#pragma once

#include "core/model/Vector.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace norvak {

// What a printing device (a printer or a PDF writer) reports about its page.
struct PrintDevice
{
    std::string name;
    int dpiX = 0; // pixels per inch
    int dpiY = 0;
    double paperWidth = 0; // mm, the whole sheet
    double paperHeight = 0;
    double printableWidth = 0; // mm, the area the device can mark
    double printableHeight = 0;
    double offsetX = 0; // mm, unprintable strip at the left and at the top of the sheet
    double offsetY = 0;
};

// Margins requested by a document, mm from the edges of the sheet.
struct PageMargins
{
    double bottom = 15;
    double right = 20;
    double top = 20;
    double left = 20;
};

// The margins every report of the program uses.
inline constexpr PageMargins kReportMargins{15, 20, 20, 20};

// Millimetres per inch, and its inverse as the conversions use it.
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kInchPerMm = 0.03937007933;

// Where a picture lands inside a box: offset from the box corner and drawn size, mm.
struct PictureFit
{
    double dx = 0;
    double dy = 0;
    double width = 0;
    double height = 0;
};

class PageGeometry
{
public:
    struct Created;

    // The page of `device` with `margins`. Refused (ok false, with the text of the
    // refusal in the interface language) when the device reports no resolution or no
    // printable area, or when the margins leave no room on the sheet.
    static Created create(const PrintDevice& device, const PageMargins& margins = kReportMargins);

    int width = 0;  // mm between the left and right margins
    int height = 0; // mm between the top and bottom margins
    int dpiX = 0;
    int dpiY = 0;
    double paperWidth = 0; // mm
    double paperHeight = 0;
    // The margins measured from the printable area of the device: the requested margin
    // less the unprintable strip on that side, mm.
    double top = 0;
    double bottom = 0;
    double right = 0;
    double left = 0;
    std::string printerName;

    // Page millimetres to device pixels, truncated towards zero.
    int deviceX(double x) const;
    int deviceY(double y) const;
    ScreenPoint device(double x, double y) const { return {deviceX(x), deviceY(y)}; }
    // Device pixels (a length or a device coordinate) to millimetres.
    double mmFromPixelsX(int pixels) const;
    double mmFromPixelsY(int pixels) const;
};

struct PageGeometry::Created
{
    bool ok = false;
    std::string message;
    PageGeometry page;
};

// True when x0 <= px <= x1 and y0 <= py <= y1.
bool pointInBox(double px, double py, double x0, double y0, double x1, double y1);

// A picture of `pictureWidth` x `pictureHeight` pixels scaled to fit a box of
// `boxWidth` x `boxHeight` mm keeping its proportions, centred along the direction that
// has room left. An empty picture or box gives an empty fit.
PictureFit fitPicture(double pictureWidth, double pictureHeight, double boxWidth, double boxHeight);

// Width of a text in mm, as the device measures it in the current font.
using TextMeasure = std::function<double(std::string_view)>;

// `text` cut so that it fits `width` mm: the text itself when it fits, else its longest
// beginning (whole characters) followed by "…"; just "…" (or nothing, when even that
// does not fit) for a column narrower than any character.
std::string elideText(std::string_view text, double width, const TextMeasure& measure);

// `text` laid out in lines no wider than `width` mm: line ends of the text are kept,
// lines break at blanks (and after "-", "/", "."), a word wider than the column is
// broken between characters. Blanks at a break are dropped.
std::vector<std::string> wrapText(std::string_view text, double width, const TextMeasure& measure);

// The box of the page footer, in page mm. Its upper row holds project name, date and
// page number; its lower row the author and the client lines. The box grows upwards by
// 5 mm for every author or client line beyond the first, so that no line of them
// falls below the box.
struct FooterLayout
{
    double grow = 0;     // u: mm the box grows upwards
    double top = 0;      // outer box: top edge; bottom edge is the page height
    double rowRule = 0;  // y of the rule between the two rows
    double upperMid = 0; // y the upper row's texts are centred on
    double lowerMid = 0; // y the first line of the lower row is centred on
    double half = 0;     // x of the rule through both rows; second column starts at half + 1
    double pageCol = 0;  // x of the rule through the upper row; page number at pageCol + 1
};

FooterLayout footerLayout(const PageGeometry& page, std::string_view author, std::string_view client);

// The y, page mm, at which the body of a page below the frame starts.
inline constexpr double kPageBodyTop = 17;

} // namespace norvak
