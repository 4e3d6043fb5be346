#include "core/model/Vector.h"

#include <algorithm>

namespace norvak {

Matrix4 identity()
{
    Matrix4 r;
    r.at(0, 0) = r.at(1, 1) = r.at(2, 2) = r.at(3, 3) = 1;
    return r;
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) {
                s += a.at(i, k) * b.at(k, j);
            }
            r.at(i, j) = s;
        }
    }
    return r;
}

float determinant3(const Matrix4& m)
{
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

Matrix4 inverse3(const Matrix4& m)
{
    const float det = determinant3(m);
    if (det == 0) {
        return m;
    }
    Matrix4 r = m;
    r.at(0, 0) = (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) / det;
    r.at(0, 1) = (m.at(0, 2) * m.at(2, 1) - m.at(0, 1) * m.at(2, 2)) / det;
    r.at(0, 2) = (m.at(0, 1) * m.at(1, 2) - m.at(0, 2) * m.at(1, 1)) / det;
    r.at(1, 0) = (m.at(1, 2) * m.at(2, 0) - m.at(1, 0) * m.at(2, 2)) / det;
    r.at(1, 1) = (m.at(0, 0) * m.at(2, 2) - m.at(0, 2) * m.at(2, 0)) / det;
    r.at(1, 2) = (m.at(0, 2) * m.at(1, 0) - m.at(0, 0) * m.at(1, 2)) / det;
    r.at(2, 0) = (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0)) / det;
    r.at(2, 1) = (m.at(0, 1) * m.at(2, 0) - m.at(0, 0) * m.at(2, 1)) / det;
    r.at(2, 2) = (m.at(0, 0) * m.at(1, 1) - m.at(0, 1) * m.at(1, 0)) / det;
    return r;
}

TVector rotateAboutAxis(const TVector& p0, const TVector& p1, float angle, const TVector& v)
{
    const double rad = static_cast<double>(angle) / kDegreesPerRadian;
    double co = std::cos(rad);
    double si = std::sin(rad);
    // Snap quarter turns so that they give exact zeros instead of rounding residue.
    if (std::fabs(std::trunc(co)) == 1) {
        si = 0;
    }
    if (std::fabs(std::trunc(si)) == 1) {
        co = 0;
    }
    const TVector u = normalized(p1 - p0);
    const double ux = u.x, uy = u.y, uz = u.z;
    const double r00 = ux * ux + (1 - ux * ux) * co;
    const double r01 = ux * uy * (1 - co) + uz * si;
    const double r02 = ux * uz * (1 - co) - uy * si;
    const double r10 = ux * uy * (1 - co) - uz * si;
    const double r11 = uy * uy + (1 - uy * uy) * co;
    const double r12 = uy * uz * (1 - co) + ux * si;
    const double r20 = ux * uz * (1 - co) + uy * si;
    const double r21 = uy * uz * (1 - co) - ux * si;
    const double r22 = uz * uz + (1 - uz * uz) * co;
    // Translate to the axis, rotate as a row vector (p' = p . R), translate back.
    const double x = static_cast<double>(v.x) - p0.x;
    const double y = static_cast<double>(v.y) - p0.y;
    const double z = static_cast<double>(v.z) - p0.z;
    return {static_cast<float>(x * r00 + y * r10 + z * r20 + p0.x),
            static_cast<float>(x * r01 + y * r11 + z * r21 + p0.y),
            static_cast<float>(x * r02 + y * r12 + z * r22 + p0.z)};
}

bool segmentIntersection(const TVector& a0, const TVector& a1, const TVector& b0, const TVector& b1,
                         TVector& out)
{
    const TVector da = a1 - a0;
    const TVector db = b1 - b0;
    const TVector n = cross(da, db);
    // Columns -da, db, n; solving for (s, t, k) with right-hand side a0 - b0 gives
    // a0 + s da = b0 + t db + k n.
    Matrix4 m = identity();
    m.at(0, 0) = -da.x;
    m.at(1, 0) = -da.y;
    m.at(2, 0) = -da.z;
    m.at(0, 1) = db.x;
    m.at(1, 1) = db.y;
    m.at(2, 1) = db.z;
    m.at(0, 2) = n.x;
    m.at(1, 2) = n.y;
    m.at(2, 2) = n.z;
    if (determinant3(m) == 0) {
        return false;
    }
    const TVector st = transform(inverse3(m), a0 - b0);
    float s = st.x;
    float t = st.y;
    out = b0 + db * t;
    constexpr float kSnap = 0.00001f;
    if (length(out - a0) < kSnap) {
        s = 0;
    } else if (length(out - a1) < kSnap) {
        s = 1;
    }
    if (length(out - b0) < kSnap) {
        t = 0;
    } else if (length(out - b1) < kSnap) {
        t = 1;
    }
    return s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

double screenDistance(ScreenPoint d)
{
    return std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y);
}

ScreenPoint screenDifference(ScreenPoint a, ScreenPoint b)
{
    return {a.x - b.x, a.y - b.y};
}

HslColour colourToHsl(Colour colour)
{
    HslColour h;
    h.colour = colour;
    h.red = static_cast<float>(colour & 0xFF);
    h.green = static_cast<float>((colour >> 8) & 0xFF);
    h.blue = static_cast<float>((colour >> 16) & 0xFF);
    const double r = h.red / 255.0, g = h.green / 255.0, b = h.blue / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double l = (mx + mn) / 2;
    double hue = 0, sat = 0;
    if (mx != mn) {
        const double delta = mx - mn;
        sat = l > 0.5 ? delta / (2 - mx - mn) : delta / (mx + mn);
        if (r == mx) {
            hue = (g - b) / delta;
        } else if (g == mx) {
            hue = (b - r) / delta + 2;
        } else {
            hue = (r - g) / delta + 4;
        }
        hue /= 6;
        if (hue < 0) {
            hue += 1;
        }
    }
    h.hue = static_cast<float>(std::trunc(hue * h.scale));
    h.saturation = static_cast<float>(std::trunc(sat * h.scale));
    h.lightness = static_cast<float>(std::trunc(l * h.scale));
    return h;
}

namespace {

double hueChannel(double p, double q, double t)
{
    if (t < 0) {
        t += 1;
    }
    if (t > 1) {
        t -= 1;
    }
    if (6 * t < 1) {
        return p + (q - p) * 6 * t;
    }
    if (2 * t < 1) {
        return q;
    }
    if (3 * t >= 2) {
        return p;
    }
    return p + (q - p) * (2.0 / 3.0 - t) * 6;
}

} // namespace

Colour hslToColour(float hue, float saturation, float lightness)
{
    const double h = std::clamp(hue / 240.0, 0.0, 1.0);
    const double s = std::clamp(saturation / 240.0, 0.0, 1.0);
    const double l = std::clamp(lightness / 240.0, 0.0, 1.0);
    double r = l, g = l, b = l;
    if (s != 0) {
        const double q = l >= 0.5 ? l + s - l * s : l * (1 + s);
        const double p = 2 * l - q;
        r = hueChannel(p, q, h + 1.0 / 3.0);
        g = hueChannel(p, q, h);
        b = hueChannel(p, q, h - 1.0 / 3.0);
    }
    const auto channel = [](double v) { return static_cast<Colour>(std::clamp(v * 255, 0.0, 255.0)); };
    return channel(b) * 65536 + channel(g) * 256 + channel(r);
}

} // namespace norvak
