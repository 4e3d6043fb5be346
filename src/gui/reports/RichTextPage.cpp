#include "gui/reports/RichTextPage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace norvak::gui {

namespace {

// One word (or the blank after it) in its font.
struct Piece
{
    std::string text;
    CanvasFont font;
    double width = 0;
    double height = 0;
    bool blank = false;
};

struct Line
{
    std::vector<Piece> pieces;
    double width = 0;
    double height = 0;
};

CanvasFont fontOf(const RtfCharFormat& f, const std::string& family)
{
    CanvasFont font;
    font.family = family;
    // 10-point body text prints at 8 points.
    font.size = std::clamp(static_cast<int>(std::lround(f.halfPoints * 0.4)), 5, 14);
    font.bold = f.bold;
    font.colour = 0;
    return font;
}

// The pieces of a paragraph: words and blanks, each in its run's font; tabs read as
// blanks and line breaks (U+2028) as breaks (an empty piece of text "\n").
std::vector<Piece> piecesOf(TImpresora& page, const RtfParagraph& paragraph, const std::string& family)
{
    std::vector<Piece> out;
    for (const RtfRun& run : paragraph.runs) {
        const CanvasFont font = fontOf(run.format, family);
        page.setFont(font);
        std::string text = run.text;
        std::replace(text.begin(), text.end(), '\t', ' ');
        size_t i = 0;
        while (i < text.size()) {
            if (text.compare(i, 3, "\xE2\x80\xA8") == 0) {
                out.push_back({"\n", font, 0, page.textHeight("A"), false});
                i += 3;
                continue;
            }
            const bool blank = text[i] == ' ';
            size_t j = i;
            while (j < text.size() && (text[j] == ' ') == blank && text.compare(j, 3, "\xE2\x80\xA8") != 0) {
                ++j;
            }
            Piece p{text.substr(i, j - i), font, 0, 0, blank};
            p.width = page.textWidth(p.text);
            p.height = page.textHeight("A");
            out.push_back(std::move(p));
            i = j;
        }
    }
    return out;
}

std::vector<Line> linesOf(const std::vector<Piece>& pieces, double width, double emptyHeight)
{
    std::vector<Line> lines(1);
    for (const Piece& p : pieces) {
        Line* line = &lines.back();
        if (p.text == "\n") {
            line->height = std::max(line->height, p.height);
            lines.emplace_back();
            continue;
        }
        if (!p.blank && line->width + p.width > width && !line->pieces.empty()) {
            // Blanks at the end of a broken line take no room.
            while (!line->pieces.empty() && line->pieces.back().blank) {
                line->width -= line->pieces.back().width;
                line->pieces.pop_back();
            }
            lines.emplace_back();
            line = &lines.back();
        }
        if (p.blank && line->pieces.empty() && lines.size() > 1) {
            continue; // no blank at the start of a continued line
        }
        line->pieces.push_back(p);
        line->width += p.width;
        line->height = std::max(line->height, p.height);
    }
    for (Line& line : lines) {
        if (line.height == 0) {
            line.height = emptyHeight;
        }
    }
    return lines;
}

} // namespace

bool drawRichText(TImpresora& page, const RtfDocument& document, const std::string& family, double x, double y,
                  double width, double height)
{
    const CanvasFont saved = page.font();
    CanvasFont body;
    body.family = family;
    body.size = 8;
    page.setFont(body);
    const double emptyHeight = page.textHeight("A");
    const double bottom = y + height;
    double top = y;
    bool complete = true;
    for (size_t pi = 0; pi < document.paragraphs.size() && complete; ++pi) {
        const RtfParagraph& paragraph = document.paragraphs[pi];
        const std::vector<Line> lines = linesOf(piecesOf(page, paragraph, family), width, emptyHeight);
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& line = lines[li];
            if (top + line.height > bottom) {
                complete = false;
                break;
            }
            double left = x;
            if (paragraph.alignment == RtfAlignment::Centre) {
                left = x + (width - line.width) / 2;
            } else if (paragraph.alignment == RtfAlignment::Right) {
                left = x + width - line.width;
            }
            const bool last = top + 2 * line.height > bottom &&
                              (li + 1 < lines.size() || pi + 1 < document.paragraphs.size());
            for (size_t k = 0; k < line.pieces.size(); ++k) {
                const Piece& p = line.pieces[k];
                page.setFont(p.font);
                const double pieceTop = top + line.height - p.height;
                if (last && k + 1 == line.pieces.size()) {
                    // The last line that fits says that the text goes on.
                    page.textOut(p.text + "…", pieceTop, left, std::max(0.0, x + width - left));
                } else {
                    page.textOut(p.text, pieceTop, left);
                }
                left += p.width;
            }
            top += line.height + 0.6;
        }
    }
    page.setFont(saved);
    return complete;
}

} // namespace norvak::gui
