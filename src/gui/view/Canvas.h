// The one drawing surface every figure of the program goes through: the study view,
// its off-screen images, PDF files and printers (QPainterCanvas), and the tests, which
// record what was drawn (RecordingCanvas).
//
// Coordinates are integer pixels of the target, y growing downwards. Colours are
// Windows colour values 0x00BBGGRR; kNoColour means "none": a pen of that colour draws
// nothing (clear style) and a brush of that colour fills nothing.
#pragma once

#include "core/app/Colours.h"
#include "core/model/Vector.h"

#include <string>
#include <vector>

class QPainter;

namespace norvak::gui {

class CanvasPicture;

// Copy draws the pen colour; NotXor combines it with what is there so that drawing the
// same figure twice restores the picture (rubber figures).
enum class PenMode
{
    Copy,
    NotXor,
};

enum class PenStyle
{
    Solid,
    Dash,
    Dot,
    Clear,
};

struct CanvasPen
{
    Colour colour = 0;
    int width = 1; // pixels
    PenMode mode = PenMode::Copy;
    PenStyle style = PenStyle::Solid;
    friend bool operator==(const CanvasPen&, const CanvasPen&) = default;
};

struct CanvasFont
{
    std::string family = "MS Sans Serif";
    int size = 8; // points
    bool bold = false;
    Colour colour = 0;
    // A ring of this colour around the letters, so that the text reads on any
    // background (kNoColour: none).
    Colour halo = kNoColour;
    friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

// Where a placed text sits on its anchor: horizontally its left end, centre or right
// end; vertically its baseline, the bottom of its descenders, the middle or the top of
// its capitals.
enum class TextHAlign
{
    Left,
    Centre,
    Right,
};

enum class TextVAlign
{
    Baseline,
    Bottom,
    Middle,
    Top,
};

// A text drawn at a size and angle of its own (drawings' texts, which scale with the
// view): capitals `height` pixels high, turned `angle` degrees counter-clockwise,
// stretched along its baseline by `widthFactor`.
struct TextPlacement
{
    double height = 10;
    double angle = 0;
    double widthFactor = 1;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Baseline;
    friend bool operator==(const TextPlacement&, const TextPlacement&) = default;
};

// Common colour values of the canvas library.
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kBlue = 0xFF0000;

class Canvas
{
public:
    virtual ~Canvas() = default;

    // A pen of colour kNoColour is drawn with the clear style whatever its style says.
    virtual void setPen(const CanvasPen& pen) = 0;
    // kNoColour: figures are not filled and texts have a transparent background.
    virtual void setBrush(Colour colour) = 0;
    virtual void setFont(const CanvasFont& font) = 0;

    virtual void line(ScreenPoint from, ScreenPoint to) = 0;
    virtual void polyline(const std::vector<ScreenPoint>& points) = 0;
    // Filled with the brush and outlined with the pen; closed implicitly.
    virtual void polygon(const std::vector<ScreenPoint>& points) = 0;
    // The rectangle left..right-1 x top..bottom-1 filled with the brush, no outline.
    virtual void fillRect(int left, int top, int right, int bottom) = 0;
    virtual void pixel(ScreenPoint at, Colour colour) = 0;
    // Text with its top left corner at `topLeft`, in the current font, on the brush
    // colour (or transparent when the brush is none).
    virtual void text(ScreenPoint topLeft, const std::string& utf8) = 0;
    // Width (x) and height (y) of the text in the current font, pixels.
    virtual ScreenPoint textExtent(const std::string& utf8) = 0;
    // The picture stretched into the rectangle left..right x top..bottom; a null
    // picture draws nothing.
    virtual void picture(const CanvasPicture& picture, int left, int top, int right, int bottom) = 0;
    // Text in the current font's family and colour, sized, turned and aligned on
    // `anchor` as `placement` says, on a transparent background. A canvas that cannot
    // turn text writes it level with its top left corner at the anchor.
    virtual void placedText(ScreenPoint anchor, const std::string& utf8, const TextPlacement& placement);

    const CanvasPen& pen() const { return pen_; }
    Colour brush() const { return brush_; }
    const CanvasFont& font() const { return font_; }

protected:
    CanvasPen pen_;
    Colour brush_ = kWhite;
    CanvasFont font_;
};

// Draws through a QPainter that the caller has begun on any paint device (QImage,
// QPixmap, QPdfWriter, QPrinter). The not-exclusive-or mode needs a raster device
// (QImage); on others it draws as copy. Font sizes are points of the device's
// resolution.
class QPainterCanvas : public Canvas
{
public:
    explicit QPainterCanvas(QPainter& painter);

    void setPen(const CanvasPen& pen) override;
    void setBrush(Colour colour) override;
    void setFont(const CanvasFont& font) override;
    void line(ScreenPoint from, ScreenPoint to) override;
    void polyline(const std::vector<ScreenPoint>& points) override;
    void polygon(const std::vector<ScreenPoint>& points) override;
    void fillRect(int left, int top, int right, int bottom) override;
    void pixel(ScreenPoint at, Colour colour) override;
    void text(ScreenPoint topLeft, const std::string& utf8) override;
    ScreenPoint textExtent(const std::string& utf8) override;
    void picture(const CanvasPicture& picture, int left, int top, int right, int bottom) override;
    void placedText(ScreenPoint anchor, const std::string& utf8, const TextPlacement& placement) override;

private:
    void applyMode();

    QPainter& painter_;
};

// Keeps every figure with the pen, brush and font it was drawn with, for tests. Text
// extents are fixed: 6 pixels per character (8 in bold) and 10 pixels high.
class RecordingCanvas : public Canvas
{
public:
    enum class Kind
    {
        Line,
        Polyline,
        Polygon,
        FillRect,
        Pixel,
        Text,
        Picture,
        PlacedText,
    };

    struct Op
    {
        Kind kind = Kind::Line;
        std::vector<ScreenPoint> points; // FillRect, Picture: top left and bottom right
        CanvasPen pen;
        Colour brush = kWhite;
        Colour colour = 0; // Pixel
        CanvasFont font;
        std::string text; // Picture: the picture's name
        TextPlacement placement; // PlacedText
    };

    void setPen(const CanvasPen& pen) override { pen_ = pen; }
    void setBrush(Colour colour) override { brush_ = colour; }
    void setFont(const CanvasFont& font) override { font_ = font; }
    void line(ScreenPoint from, ScreenPoint to) override;
    void polyline(const std::vector<ScreenPoint>& points) override;
    void polygon(const std::vector<ScreenPoint>& points) override;
    void fillRect(int left, int top, int right, int bottom) override;
    void pixel(ScreenPoint at, Colour colour) override;
    void text(ScreenPoint topLeft, const std::string& utf8) override;
    ScreenPoint textExtent(const std::string& utf8) override;
    void picture(const CanvasPicture& picture, int left, int top, int right, int bottom) override;
    void placedText(ScreenPoint anchor, const std::string& utf8, const TextPlacement& placement) override;

    std::vector<Op> ops;

    // The recorded figures of one kind.
    std::vector<Op> of(Kind kind) const;
    void clear() { ops.clear(); }

private:
    Op make(Kind kind, std::vector<ScreenPoint> points) const;
};

} // namespace norvak::gui
