#include "core/dxf/DxfColours.h"

#include "core/dxf/DxfDrawing.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace norvak::dxf {

namespace {

Colour bgr(int r, int g, int b)
{
    return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}

Colour fromHsv(double hueDegrees, double saturation, double value)
{
    const double c = value * saturation;
    const double h = hueDegrees / 60;
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0;
    double g = 0;
    double b = 0;
    switch (static_cast<int>(h) % 6) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    const double m = value - c;
    const auto byte = [m](double v) { return static_cast<int>(std::lround((v + m) * 255)); };
    return bgr(byte(r), byte(g), byte(b));
}

std::array<Colour, 256> makePalette()
{
    std::array<Colour, 256> p{};
    const Colour basics[10] = {kDxfForeground,     bgr(255, 0, 0),   bgr(255, 255, 0),
                               bgr(0, 255, 0),     bgr(0, 255, 255), bgr(0, 0, 255),
                               bgr(255, 0, 255),   kDxfForeground,   bgr(128, 128, 128),
                               bgr(192, 192, 192)};
    for (int i = 0; i < 10; ++i) {
        p[static_cast<size_t>(i)] = basics[i];
    }
    // Each hue has five shades from bright to dark, each full and then pale.
    const double shades[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    for (int i = 10; i < 250; ++i) {
        const int hue = (i - 10) / 10;
        const int k = (i - 10) % 10;
        p[static_cast<size_t>(i)] = fromHsv(hue * 15.0, k % 2 == 0 ? 1.0 : 0.5, shades[k / 2]);
    }
    const int greys[6] = {51, 80, 105, 130, 190, 255};
    for (int i = 0; i < 6; ++i) {
        p[static_cast<size_t>(250 + i)] = bgr(greys[i], greys[i], greys[i]);
    }
    return p;
}

} // namespace

Colour aciColour(int index)
{
    static const std::array<Colour, 256> palette = makePalette();
    if (index < -255 || index > 255) {
        return kDxfForeground;
    }
    const int i = std::abs(index);
    return i >= 1 && i <= 255 ? palette[static_cast<size_t>(i)] : kDxfForeground;
}

Colour rgbColour(uint32_t rrggbb)
{
    return bgr(static_cast<int>((rrggbb >> 16) & 0xFF), static_cast<int>((rrggbb >> 8) & 0xFF),
               static_cast<int>(rrggbb & 0xFF));
}

} // namespace norvak::dxf
