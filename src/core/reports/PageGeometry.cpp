#include "core/reports/PageGeometry.h"

#include "core/app/Control.h"
#include "core/app/Strings.h"

#include <algorithm>
#include <cmath>

namespace norvak {

namespace {

constexpr int kNoResolutionText = 5790; // the device reports no resolution or printable area
constexpr int kNoRoomText = 5791;       // the margins leave no room on the sheet

constexpr std::string_view kEllipsis = "\xE2\x80\xA6"; // U+2026

// Length in bytes of the UTF-8 character that starts at s[i] (1 for a stray byte).
size_t charLength(std::string_view s, size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    if (c >= 0xF0) {
        n = 4;
    } else if (c >= 0xE0) {
        n = 3;
    } else if (c >= 0xC0) {
        n = 2;
    }
    n = std::min(n, s.size() - i);
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            return k;
        }
    }
    return n;
}

// The longest beginning of `s` (whole characters) no wider than `width`; at least one
// character when `atLeastOne` and `s` is not empty.
size_t fittingPrefix(std::string_view s, double width, const TextMeasure& measure, bool atLeastOne)
{
    size_t fit = 0;
    size_t i = 0;
    while (i < s.size()) {
        const size_t next = i + charLength(s, i);
        if (measure(s.substr(0, next)) > width) {
            break;
        }
        fit = next;
        i = next;
    }
    if (fit == 0 && atLeastOne && !s.empty()) {
        fit = charLength(s, 0);
    }
    return fit;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Lays one line of text (no line ends) into `out`.
void wrapLine(std::string_view line, double width, const TextMeasure& measure, std::vector<std::string>& out)
{
    while (true) {
        if (measure(line) <= width) {
            out.emplace_back(line);
            return;
        }
        const size_t fit = fittingPrefix(line, width, measure, true);
        // Break after the last blank or break character within the fitting part, when
        // there is one; a blank right after the fitting part breaks there too.
        size_t cut = fit;
        if (fit < line.size() && !isBlank(line[fit])) {
            for (size_t k = fit; k > 0; --k) {
                const char c = line[k - 1];
                if (isBlank(c) || c == '-' || c == '/' || c == '.') {
                    cut = k;
                    break;
                }
            }
        }
        std::string_view head = line.substr(0, cut);
        while (!head.empty() && isBlank(head.back())) {
            head.remove_suffix(1);
        }
        out.emplace_back(head);
        line.remove_prefix(cut);
        while (!line.empty() && isBlank(line.front())) {
            line.remove_prefix(1);
        }
        if (line.empty()) {
            return;
        }
    }
}

} // namespace

PageGeometry::Created PageGeometry::create(const PrintDevice& device, const PageMargins& margins)
{
    Created result;
    const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    if (device.dpiX <= 0 || device.dpiY <= 0 || !positive(device.printableWidth) ||
        !positive(device.printableHeight) || !positive(device.paperWidth) || !positive(device.paperHeight)) {
        result.message = TextOf(kNoResolutionText) + "\n" + device.name;
        return result;
    }
    PageGeometry& page = result.page;
    page.printerName = device.name;
    page.dpiX = device.dpiX;
    page.dpiY = device.dpiY;
    page.paperWidth = device.paperWidth;
    page.paperHeight = device.paperHeight;
    page.top = margins.top - device.offsetY;
    page.bottom = margins.bottom - (device.paperHeight - device.printableHeight - device.offsetY);
    page.left = margins.left - device.offsetX;
    page.right = margins.right - (device.paperWidth - device.printableWidth - device.offsetX);
    // The sizes are whole millimetres rounded down; the subtractions above may land a
    // hair below a whole number that the device's figures give exactly (297 - 20 - 15
    // computed through the offsets as 261.99999...), which must not lose a millimetre.
    constexpr double kRoundingSlack = 1e-6;
    const double height = std::floor(device.printableHeight - page.top - page.bottom + kRoundingSlack);
    const double width = std::floor(device.printableWidth - page.left - page.right + kRoundingSlack);
    if (!(height > 0) || !(width > 0)) {
        result.message = TextOf(kNoRoomText) + "\n" + device.name;
        return result;
    }
    page.height = static_cast<int>(height);
    page.width = static_cast<int>(width);
    result.ok = true;
    return result;
}

int PageGeometry::deviceX(double x) const
{
    return static_cast<int>((x + left) * dpiX * kInchPerMm);
}

int PageGeometry::deviceY(double y) const
{
    return static_cast<int>((y + top) * dpiY * kInchPerMm);
}

double PageGeometry::mmFromPixelsX(int pixels) const
{
    return pixels * kMmPerInch / dpiX;
}

double PageGeometry::mmFromPixelsY(int pixels) const
{
    return pixels * kMmPerInch / dpiY;
}

bool pointInBox(double px, double py, double x0, double y0, double x1, double y1)
{
    return x0 <= px && px <= x1 && y0 <= py && py <= y1;
}

PictureFit fitPicture(double pictureWidth, double pictureHeight, double boxWidth, double boxHeight)
{
    if (!(pictureWidth > 0) || !(pictureHeight > 0) || !(boxWidth > 0) || !(boxHeight > 0)) {
        return {};
    }
    const double byWidth = boxWidth / pictureWidth;
    const double byHeight = boxHeight / pictureHeight;
    const double scale = std::min(byWidth, byHeight);
    PictureFit fit;
    fit.width = pictureWidth * scale;
    fit.height = pictureHeight * scale;
    if (byWidth > byHeight) {
        fit.dx = (boxWidth - fit.width) / 2;
    } else {
        fit.dy = (boxHeight - fit.height) / 2;
    }
    return fit;
}

std::string elideText(std::string_view text, double width, const TextMeasure& measure)
{
    if (measure(text) <= width) {
        return std::string(text);
    }
    const double room = width - measure(kEllipsis);
    if (room < 0) {
        return {};
    }
    std::string_view head = text.substr(0, fittingPrefix(text, room, measure, false));
    while (!head.empty() && isBlank(head.back())) {
        head.remove_suffix(1);
    }
    return std::string(head) + std::string(kEllipsis);
}

std::vector<std::string> wrapText(std::string_view text, double width, const TextMeasure& measure)
{
    std::vector<std::string> out;
    for (const std::string& line : SplitLines(text)) {
        std::vector<std::string> pieces;
        wrapLine(line, width, measure, pieces);
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return out;
}

FooterLayout footerLayout(const PageGeometry& page, std::string_view author, std::string_view client)
{
    FooterLayout f;
    const size_t lines = std::max({SplitLines(author).size(), SplitLines(client).size(), size_t{1}});
    f.grow = 5.0 * static_cast<double>(lines - 1);
    f.top = page.height - f.grow - 10;
    f.rowRule = page.height - f.grow - 5;
    f.upperMid = page.height - 7.5 - f.grow;
    f.lowerMid = page.height - 2.5 - f.grow;
    f.half = page.width / 2.0;
    f.pageCol = 0.8 * page.width;
    return f;
}

} // namespace norvak
