#include "gui/lines/LineScheme.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/lines/LineEditor.h"

#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace norvak::gui {

namespace {

constexpr int kFontPoints = 6;
constexpr int kCircleSegments = 32;
constexpr int kLegendLength = 30; // drawing pixels of a legend's section

// Drawing pixels to device pixels.
class Scale
{
public:
    Scale(double s, ScreenPoint origin) : s_(s), origin_(origin) {}
    int x(double v) const { return origin_.x + static_cast<int>(v * s_); }
    int y(double v) const { return origin_.y + static_cast<int>(v * s_); }
    ScreenPoint at(double vx, double vy) const { return {x(vx), y(vy)}; }

private:
    double s_;
    ScreenPoint origin_;
};

// The symbol of a node: a square for a junction box, a circle crossed by a horizontal
// and a vertical stroke for a light point; green outline, white inside.
void drawNode(Canvas& canvas, const Scale& sc, int cx, int cy, int d, bool box)
{
    const double half = (d - 4) / 2.0;
    canvas.setPen({kSchemeNode, 1});
    canvas.setBrush(kWhite);
    if (box) {
        canvas.polygon({sc.at(cx - half, cy - half), sc.at(cx + half, cy - half), sc.at(cx + half, cy + half),
                        sc.at(cx - half, cy + half)});
        return;
    }
    std::vector<ScreenPoint> circle;
    for (int i = 0; i < kCircleSegments; ++i) {
        const double a = 2 * std::numbers::pi * i / kCircleSegments;
        circle.push_back(sc.at(cx + half * std::cos(a), cy + half * std::sin(a)));
    }
    canvas.polygon(circle);
    canvas.line(sc.at(cx - d / 2, cy), sc.at(cx + d / 2, cy));
    canvas.line(sc.at(cx, cy - d / 2), sc.at(cx, cy + d / 2));
}

// Unit step of a direction.
ScreenPoint step(int dir)
{
    switch (dir) {
    case kDirLeft:
        return {-1, 0};
    case kDirUp:
        return {0, -1};
    case kDirDown:
        return {0, 1};
    default:
        return {1, 0};
    }
}

std::string watts(double power)
{
    return FormatNumber(power, 0, InterfaceLanguage()) + " W";
}

} // namespace

void drawLineScheme(Canvas& canvas, const Linaux& circuit, double scale, ScreenPoint origin, int surfaceWidth,
                    int branch)
{
    std::vector<bool> onBranch(circuit.NT(), false);
    if (branch >= 0 && branch < circuit.NRamales()) {
        const TRamal& r = circuit.ramal(branch);
        for (int j = 0; j < r.NTramos; ++j) {
            if (r.T[j] >= 0 && r.T[j] < circuit.NT()) {
                onBranch[r.T[j]] = true;
            }
        }
    }
    const Scale sc(scale, origin);
    const CanvasPen savedPen = canvas.pen();
    const Colour savedBrush = canvas.brush();
    const CanvasFont savedFont = canvas.font();

    // The cabinet: a white box with its lower-left half filled blue.
    const TCuadro& cab = circuit.Cuadro;
    const int cabY = circuit.NT() > 0 ? circuit.tramo(0).Posy : cab.Y;
    const double l = cab.X - cab.W / 2.0;
    const double r = cab.X + cab.W / 2.0;
    const double t = cabY - cab.H / 2.0;
    const double b = cabY + cab.H / 2.0;
    canvas.setPen({kSchemeSection, 1});
    canvas.setBrush(kWhite);
    canvas.polygon({sc.at(l, t), sc.at(r, t), sc.at(r, b), sc.at(l, b)});
    canvas.setBrush(kSchemeSection);
    canvas.polygon({sc.at(l, t), sc.at(l, b), sc.at(r, b)});

    CanvasFont font;
    font.size = kFontPoints;
    font.colour = kBlack;
    for (int k = 0; k < circuit.NT(); ++k) {
        if (!IsPlaced(circuit, k)) {
            continue;
        }
        const TTramo& e = circuit.tramo(k);
        const ScreenPoint dir = step(e.Dir);
        // The section leaves the node it starts from (from inside the cabinet for the
        // first one) and ends under the symbol at its far end.
        const int lead = k == 0 ? -2 : e.D / 2 - 2;
        canvas.setPen(onBranch[k] ? CanvasPen{kSchemeBranch, 3} : CanvasPen{kSchemeSection, 1});
        canvas.line(sc.at(e.Posx + dir.x * lead, e.Posy + dir.y * lead), sc.at(e.PosCenx, e.PosCeny));
        drawNode(canvas, sc, e.PosCenx, e.PosCeny, e.D, e.Tipo == TTramo::kBox);

        canvas.setFont(font);
        canvas.setBrush(kNoColour);
        const std::string power = watts(e.Potencia);
        const ScreenPoint size = canvas.textExtent(power);
        const ScreenPoint corner = sc.at(e.PosCenx - e.D / 2, e.PosCeny - e.D / 2);
        canvas.text({corner.x - size.x, corner.y - size.y}, power);
        canvas.text(sc.at(e.PosCenx + e.D / 2, e.PosCeny + e.D / 2), std::to_string(e.Numero + 1));
    }

    // The legend of lamp powers at the right edge of the surface.
    const std::vector<LegendEntry> legend = LineLegend(circuit);
    for (size_t k = 0; k < legend.size(); ++k) {
        const int x = surfaceWidth - 150;
        const int y = 35 * static_cast<int>(k + 1);
        const int end = x + kLegendLength;
        canvas.setPen({kSchemeSection, 1});
        canvas.line(sc.at(x, y), sc.at(end, y));
        drawNode(canvas, sc, end, y, TTramo::kSymbolSize, false);
        canvas.setFont(font);
        canvas.setBrush(kNoColour);
        const std::string text = fmt::format("{} x {} W", legend[k].count, legend[k].watts);
        const int h = canvas.textExtent(text).y;
        const ScreenPoint at = sc.at(end + 25, y - 4);
        canvas.text({at.x, at.y - h / 2}, text);
    }

    canvas.setPen(savedPen);
    canvas.setBrush(savedBrush);
    canvas.setFont(savedFont);
}

} // namespace norvak::gui
