// Vectors, small matrices and the geometry helpers every part of the study uses.
// Coordinates are metres: x and y horizontal (for roads x along the road, y across
// it), z up, the ground at z = 0. Angles are degrees unless a name says otherwise.
// The vector operations are inline: they sit in the innermost loops of the
// calculation.
#pragma once

#include "core/app/Colours.h"

#include <array>
#include <cmath>

namespace norvak {

struct TVector
{
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr TVector() = default;
    constexpr TVector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

inline constexpr TVector operator+(const TVector& a, const TVector& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline constexpr TVector operator-(const TVector& a, const TVector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline constexpr TVector operator-(const TVector& a)
{
    return {-a.x, -a.y, -a.z};
}
inline constexpr TVector operator*(const TVector& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
// Division by zero gives the zero vector rather than infinities.
inline constexpr TVector operator/(const TVector& a, float s)
{
    return s == 0 ? TVector() : TVector(a.x / s, a.y / s, a.z / s);
}

inline constexpr TVector cross(const TVector& a, const TVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline constexpr float dot(const TVector& a, const TVector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline constexpr float lengthSquared(const TVector& a)
{
    return dot(a, a);
}
inline float length(const TVector& a)
{
    return std::sqrt(lengthSquared(a));
}

// Divides `a` by its length in place and returns it; the zero vector stays as it is.
inline TVector normalize(TVector& a)
{
    const float len = length(a);
    if (len != 0) {
        a = TVector(a.x / len, a.y / len, a.z / len);
    }
    return a;
}
// The unit vector of a value, for expressions (same rule for the zero vector).
inline TVector normalized(TVector a)
{
    return normalize(a);
}

// Every component differs by less than 0.000001.
inline bool equals(const TVector& a, const TVector& b)
{
    return std::fabs(a.x - b.x) < 0.000001f && std::fabs(a.y - b.y) < 0.000001f &&
           std::fabs(a.z - b.z) < 0.000001f;
}

inline constexpr TVector componentMin(const TVector& a, const TVector& b)
{
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
inline constexpr TVector componentMax(const TVector& a, const TVector& b)
{
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

inline constexpr double kDegreesPerRadian = 57.29577951308232;

// Plan angle of `a` in [0, 360): atan2(y, x); 0 when x = y = 0. In a luminaire's own
// axes this is the photometric angle C.
inline float azimuth(const TVector& a)
{
    if (a.x == 0 && a.y == 0) {
        return 0;
    }
    double deg = std::atan2(static_cast<double>(a.y), static_cast<double>(a.x)) * kDegreesPerRadian;
    if (deg < 0) {
        deg += 360;
    }
    // A tiny negative angle would round up to 360 in single precision.
    const auto c = static_cast<float>(deg);
    return c < 360.0f ? c : 0.0f;
}

// Angle in [0, 180] between `a` and the downward vertical; 0 for the zero vector.
// In a luminaire's own axes this is the photometric angle gamma.
inline float nadirAngle(const TVector& a)
{
    const double len = std::sqrt(static_cast<double>(a.x) * a.x + static_cast<double>(a.y) * a.y +
                                 static_cast<double>(a.z) * a.z);
    if (len == 0) {
        return 0;
    }
    double ratio = std::fabs(-a.z / len);
    if (ratio > 1) {
        ratio = 1;
    }
    const double g = std::acos(ratio) * kDegreesPerRadian;
    return static_cast<float>(a.z > 0 ? 180 - g : g);
}

// Angle in [0, 180] between the plan directions of `a` and `b`. With `a` the line of
// sight (observer to point) and `b` the direction from the point to the luminaire it is
// the road-surface angle beta, 0 when the luminaire stands beyond the point.
inline float horizontalAngle(const TVector& a, const TVector& b)
{
    float d = azimuth(a) - azimuth(b);
    if (d < 0) {
        d += 360;
    }
    if (d > 180) {
        d = 360 - d;
    }
    return d;
}

// 4 x 4 single-precision matrix, row-major: element [r][c] at m[r * 4 + c].
struct Matrix4
{
    std::array<float, 16> m{};

    float& at(int r, int c) { return m[static_cast<size_t>(r * 4 + c)]; }
    float at(int r, int c) const { return m[static_cast<size_t>(r * 4 + c)]; }
};

Matrix4 identity();
// The ordinary product a . b.
Matrix4 multiply(const Matrix4& a, const Matrix4& b);
// The upper-left 3 x 3 block applied to a column vector: out[i] = M[i][0] x + M[i][1] y
// + M[i][2] z. Row 3 and column 3 are ignored.
inline TVector transform(const Matrix4& mat, const TVector& v)
{
    const auto& m = mat.m;
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
            m[8] * v.x + m[9] * v.y + m[10] * v.z};
}
// Determinant of the upper-left 3 x 3 block.
float determinant3(const Matrix4& mat);
// Inverse of the upper-left 3 x 3 block by cofactors; the other seven elements are
// copied unchanged. A block whose determinant is exactly 0 returns `mat` unchanged.
Matrix4 inverse3(const Matrix4& mat);

// Rotates the point `v` about the axis through `p0` and `p1` by `angle` degrees,
// counter-clockwise when looking against the axis direction p1 - p0 (right-hand
// rule). Quarter turns give exact zeros.
TVector rotateAboutAxis(const TVector& p0, const TVector& p1, float angle, const TVector& v);

// True when the segments a0-a1 and b0-b1 meet (touching at an end counts); `out`
// receives the meeting point. Parallel or degenerate segments never meet.
bool segmentIntersection(const TVector& a0, const TVector& a1, const TVector& b0, const TVector& b1,
                         TVector& out);

// An integer point of a window or a page, in pixels (y grows downwards).
struct ScreenPoint
{
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Length of an integer offset.
double screenDistance(ScreenPoint offset);
// a - b.
ScreenPoint screenDifference(ScreenPoint a, ScreenPoint b);

// Working record of the colour conversions: hue, saturation and lightness on the
// scale `scale` (240), the red, green and blue components 0..255 and the packed
// Windows colour 0x00BBGGRR.
struct HslColour
{
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    float red = 0;
    float green = 0;
    float blue = 0;
    float scale = 240;
    Colour colour = 0;
};

// Splits a packed colour into its components and converts it to hue, saturation and
// lightness on the 0..240 scale (all truncated to integers).
HslColour colourToHsl(Colour colour);
// The packed colour of hue, saturation and lightness on the 0..240 scale.
Colour hslToColour(float hue, float saturation, float lightness);

} // namespace norvak
