#include "gui/view/DxfPainting.h"

#include <algorithm>
#include <cmath>

namespace norvak::gui {

namespace {

// Pixels beyond the window's edges within which lines are still drawn whole.
constexpr double kBand = 16;

struct P
{
    double x;
    double y;
};

// The camera's pixel mapping in continuous form: x to the right and y upwards, in
// pixels from the fitted extent's corner, so that toPixel(p) is
// (floor(x) + offsetX, height - offsetY - floor(y) - 1).
class Mapping
{
public:
    explicit Mapping(const TObservador& camera) : c_(camera)
    {
        lo_ = {-c_.offsetX - kBand, -c_.offsetY - kBand};
        hi_ = {c_.width - c_.offsetX + kBand, c_.height - c_.offsetY + kBand};
    }

    P map(const TVector& p) const
    {
        const TVector q = c_.project(p);
        return {(static_cast<double>(q.x) - c_.extentMin.x) / c_.scale,
                (static_cast<double>(q.y) - c_.extentMin.y) / c_.scale};
    }

    ScreenPoint pixel(const P& p) const
    {
        return {static_cast<int>(std::floor(p.x)) + c_.offsetX,
                c_.height - c_.offsetY - static_cast<int>(std::floor(p.y)) - 1};
    }

    // 0: the box lies outside the band, 1: partly inside, 2: wholly inside.
    int boxInside(const TVector& boxMin, const TVector& boxMax, P* lo = nullptr, P* hi = nullptr) const
    {
        P a{1e300, 1e300};
        P b{-1e300, -1e300};
        for (int i = 0; i < 8; ++i) {
            const P q = map({(i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                             (i & 4) ? boxMax.z : boxMin.z});
            a = {std::min(a.x, q.x), std::min(a.y, q.y)};
            b = {std::max(b.x, q.x), std::max(b.y, q.y)};
            if (boxMin.z == boxMax.z && i == 3) {
                break; // a flat box has four corners
            }
        }
        if (lo != nullptr) {
            *lo = a;
            *hi = b;
        }
        if (b.x < lo_.x || a.x > hi_.x || b.y < lo_.y || a.y > hi_.y) {
            return 0;
        }
        return a.x >= lo_.x && b.x <= hi_.x && a.y >= lo_.y && b.y <= hi_.y ? 2 : 1;
    }

    // Cuts the segment a-b to the band (Liang-Barsky); false when nothing is left.
    bool clip(P& a, P& b) const
    {
        double t0 = 0;
        double t1 = 1;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x - lo_.x, hi_.x - a.x, a.y - lo_.y, hi_.y - a.y};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) {
                    return false;
                }
            } else {
                const double t = q[i] / p[i];
                if (p[i] < 0) {
                    t0 = std::max(t0, t);
                } else {
                    t1 = std::min(t1, t);
                }
            }
        }
        if (t0 > t1) {
            return false;
        }
        const P from{a.x + t0 * dx, a.y + t0 * dy};
        b = {a.x + t1 * dx, a.y + t1 * dy};
        a = from;
        return true;
    }

    // The polygon cut to the band (Sutherland-Hodgman, one edge of the band at a time).
    std::vector<P> clipPolygon(std::vector<P> poly) const
    {
        for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
            const auto inside = [&](const P& p) {
                switch (edge) {
                case 0: return p.x >= lo_.x;
                case 1: return p.x <= hi_.x;
                case 2: return p.y >= lo_.y;
                default: return p.y <= hi_.y;
                }
            };
            const auto cross = [&](const P& a, const P& b) {
                const double t = edge == 0   ? (lo_.x - a.x) / (b.x - a.x)
                                 : edge == 1 ? (hi_.x - a.x) / (b.x - a.x)
                                 : edge == 2 ? (lo_.y - a.y) / (b.y - a.y)
                                             : (hi_.y - a.y) / (b.y - a.y);
                return P{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            };
            std::vector<P> out;
            for (size_t i = 0; i < poly.size(); ++i) {
                const P& cur = poly[i];
                const P& prev = poly[(i + poly.size() - 1) % poly.size()];
                if (inside(cur)) {
                    if (!inside(prev)) {
                        out.push_back(cross(prev, cur));
                    }
                    out.push_back(cur);
                } else if (inside(prev)) {
                    out.push_back(cross(prev, cur));
                }
            }
            poly = std::move(out);
        }
        return poly;
    }

    bool inside(const P& p, double margin) const
    {
        return p.x >= lo_.x - margin && p.x <= hi_.x + margin && p.y >= lo_.y - margin && p.y <= hi_.y + margin;
    }

private:
    const TObservador& c_;
    P lo_;
    P hi_;
};

void addPixel(std::vector<ScreenPoint>& run, const ScreenPoint& s)
{
    if (run.empty() || run.back().x != s.x || run.back().y != s.y) {
        run.push_back(s);
    }
}

void flush(Canvas& canvas, std::vector<ScreenPoint>& run)
{
    if (run.size() >= 2) {
        canvas.polyline(run);
    } else if (run.size() == 1) {
        canvas.line(run[0], run[0]);
    }
    run.clear();
}

double luminance(Colour c)
{
    return 0.299 * (c & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * ((c >> 16) & 0xFF);
}

bool isDark(Colour c)
{
    return luminance(c) < 128;
}

// A colour of the drawing that would hardly show on the background (yellow on white,
// dark blue on black) is taken halfway towards the foreground.
Colour legible(Colour c, Colour background, Colour foreground)
{
    if (std::fabs(luminance(c) - luminance(background)) >= 80) {
        return c;
    }
    Colour out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const Colour a = (c >> shift) & 0xFF;
        const Colour b = (foreground >> shift) & 0xFF;
        out |= ((a + b) / 2) << shift;
    }
    return out;
}

} // namespace

void drawDxf(Canvas& canvas, const TObservador& camera, const DxfDrawing& drawing, const std::vector<bool>& layers,
             const DxfStyle& style)
{
    if (!(camera.scale > 0) || camera.width <= 0 || camera.height <= 0) {
        return;
    }
    const Mapping m(camera);
    const Colour foreground = isDark(style.background) ? kWhite : kBlack;
    const auto colourOf = [&](Colour own) {
        if (!style.ownColours) {
            return style.colour;
        }
        return own == kDxfForeground ? foreground : legible(own, style.background, foreground);
    };
    const auto chosen = [&](uint32_t layer) { return layer < layers.size() && layers[layer]; };

    Colour current = kNoColour;
    const auto use = [&](Colour colour, bool filled) {
        if (colour != current || (filled && canvas.brush() != colour)) {
            canvas.setPen({colour, 1, PenMode::Copy, PenStyle::Solid});
            current = colour;
        }
        if (filled && canvas.brush() != colour) {
            canvas.setBrush(colour);
        }
    };

    std::vector<ScreenPoint> run;
    std::vector<P> mapped;
    for (const DxfPrimitive& prim : drawing.primitives) {
        if (!chosen(prim.layer)) {
            continue;
        }
        const int inside = m.boxInside(prim.boxMin, prim.boxMax);
        if (inside == 0) {
            continue;
        }
        const Colour colour = colourOf(prim.colour);
        const TVector* pts = drawing.points.data() + prim.first;
        switch (prim.kind) {
        case DxfPrimitiveKind::Point: {
            use(colour, true);
            const ScreenPoint s = m.pixel(m.map(pts[0]));
            canvas.fillRect(s.x - 1, s.y - 1, s.x + 2, s.y + 2);
            break;
        }
        case DxfPrimitiveKind::Filled: {
            use(colour, true);
            mapped.clear();
            for (uint32_t i = 0; i < prim.count; ++i) {
                mapped.push_back(m.map(pts[i]));
            }
            if (inside == 1) {
                mapped = m.clipPolygon(std::move(mapped));
            }
            run.clear();
            for (const P& p : mapped) {
                addPixel(run, m.pixel(p));
            }
            if (run.size() >= 3) {
                canvas.polygon(run);
            } else {
                flush(canvas, run);
            }
            run.clear();
            break;
        }
        case DxfPrimitiveKind::Polyline: {
            use(colour, false);
            run.clear();
            if (inside == 2) {
                for (uint32_t i = 0; i < prim.count; ++i) {
                    addPixel(run, m.pixel(m.map(pts[i])));
                }
                flush(canvas, run);
                break;
            }
            // Partly outside: each segment cut to the band; a cut ends the run.
            P prev = m.map(pts[0]);
            for (uint32_t i = 1; i < prim.count; ++i) {
                const P next = m.map(pts[i]);
                P a = prev;
                P b = next;
                if (m.clip(a, b)) {
                    const ScreenPoint sa = m.pixel(a);
                    if (!run.empty() && (run.back().x != sa.x || run.back().y != sa.y)) {
                        flush(canvas, run);
                    }
                    addPixel(run, sa);
                    addPixel(run, m.pixel(b));
                    if (b.x != next.x || b.y != next.y) {
                        flush(canvas, run);
                    }
                } else {
                    flush(canvas, run);
                }
                prev = next;
            }
            flush(canvas, run);
            break;
        }
        }
    }

    CanvasFont font = canvas.font();
    font.family = "Arial";
    font.bold = false;
    for (const DxfText& text : drawing.texts) {
        if (!chosen(text.layer)) {
            continue;
        }
        const double height = text.height / camera.scale;
        if (height < kDxfSmallestText || height > 4 * (camera.width + camera.height)) {
            continue;
        }
        const P a = m.map(text.anchor);
        const double reach = height * (static_cast<double>(text.text.size()) + 2) * text.widthFactor;
        if (!m.inside(a, reach)) {
            continue;
        }
        const P b = m.map(text.anchor + text.direction * text.height);
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        if (std::hypot(dx, dy) < 0.2 * height) {
            continue; // seen edge on
        }
        font.colour = colourOf(text.colour);
        canvas.setFont(font);
        TextPlacement placement;
        placement.height = height;
        placement.angle = std::atan2(dy, dx) * 180 / 3.14159265358979323846;
        placement.widthFactor = text.widthFactor;
        placement.hAlign = static_cast<TextHAlign>(text.hAlign);
        placement.vAlign = static_cast<TextVAlign>(text.vAlign);
        canvas.placedText(m.pixel(a), text.text, placement);
    }
}

void drawDxfBackground(Canvas& canvas, const TObservador& camera, const ColourSet& colours,
                       const TSuperficie& surface)
{
    if (!surface.dxf.drawing) {
        return;
    }
    const DxfDrawing& drawing = *surface.dxf.drawing;
    DxfStyle style;
    style.ownColours = surface.dxfOwnColours;
    style.colour = colours[kColDXF];
    style.background = colours[kColFondo];
    drawDxf(canvas, camera, drawing, drawing.layerMask(surface.dxfLayers), style);
}

} // namespace norvak::gui
