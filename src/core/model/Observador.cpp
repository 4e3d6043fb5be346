#include "core/model/Observador.h"

#include <algorithm>
#include <cmath>

namespace norvak {

namespace {

float snapped(double v)
{
    return std::fabs(v) < 0.000001 ? 0.0f : static_cast<float>(v);
}

} // namespace

void TObservador::setWindow(int w, int h)
{
    width = w;
    height = h;
    offsetX = offsetY = 0;
    extentMin = extentMax = TVector();
}

void TObservador::setAngles(float az, float el)
{
    azimuth = az;
    elevation = el;
    const double a = az / kDegreesPerRadian;
    const double e = el / kDegreesPerRadian;
    cosAz = snapped(std::cos(a));
    sinAz = snapped(std::sin(a));
    cosEl = snapped(std::cos(e));
    sinEl = snapped(std::sin(e));
}

TVector TObservador::project(const TVector& p) const
{
    return {-p.x * sinAz + p.y * cosAz, -p.x * cosAz * sinEl - p.y * sinAz * sinEl + p.z * cosEl, 0};
}

void TObservador::resetExtent()
{
    extentMin = TVector(10000, 10000, 0);
    extentMax = TVector(-10000, -10000, 0);
}

void TObservador::extendExtent(const TVector& boxMin, const TVector& boxMax)
{
    for (int i = 0; i < 8; ++i) {
        const TVector corner((i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                             (i & 4) ? boxMax.z : boxMin.z);
        const TVector q = project(corner);
        extentMin = componentMin(extentMin, TVector(q.x, q.y, 0));
        extentMax = componentMax(extentMax, TVector(q.x, q.y, 0));
    }
}

void TObservador::fit()
{
    const float extW = extentMax.x - extentMin.x;
    const float extH = extentMax.y - extentMin.y;
    if (width <= 0 || height <= 0 || extW < 0 || extH < 0) {
        return;
    }
    scale = std::max(1.05f * extH / static_cast<float>(height), 1.05f * extW / static_cast<float>(width));
    if (scale != 0) {
        offsetX = (width - static_cast<int>(extW / scale)) / 2;
        offsetY = (height - static_cast<int>(extH / scale)) / 2;
    }
}

void TObservador::zoomAt(int px, int py, float factor)
{
    if (scale <= 0 || !(factor > 0)) {
        return;
    }
    const float newScale = std::clamp(scale * factor, std::min(scale, kMinScale), std::max(scale, kMaxScale));
    // View-plane distances from the extent's corner to the pixel's centre, before and
    // after: the corner moves by their difference.
    const double du = px - offsetX + 0.5;
    const double dw = height - py - offsetY - 1 + 0.5;
    const double u = du * scale + extentMin.x;
    const double w = dw * scale + extentMin.y;
    const double grow = static_cast<double>(newScale) / scale;
    const double extW = static_cast<double>(extentMax.x) - extentMin.x;
    const double extH = static_cast<double>(extentMax.y) - extentMin.y;
    extentMin.x = static_cast<float>(u - du * newScale);
    extentMin.y = static_cast<float>(w - dw * newScale);
    extentMax.x = static_cast<float>(extentMin.x + extW * grow);
    extentMax.y = static_cast<float>(extentMin.y + extH * grow);
    scale = newScale;
}

ScreenPoint TObservador::toPixel(const TVector& p) const
{
    if (scale == 0) {
        return {offsetX, height - offsetY - 1};
    }
    const TVector q = project(p);
    const double u = static_cast<double>(q.x) - extentMin.x;
    const double w = static_cast<double>(q.y) - extentMin.y;
    // Whole pixels counted downwards from the extent, so that points left of or below
    // the extent land on their own pixels too; held well inside the range of int.
    static constexpr double kFar = 1e9;
    const auto pixels = [](double metres, float perPixel) {
        return static_cast<int>(std::clamp(std::floor(metres / perPixel), -kFar, kFar));
    };
    return {pixels(u, scale) + offsetX, height - offsetY - pixels(w, scale) - 1};
}

TVector TObservador::fromPixel(int px, int py, float gridStep) const
{
    // The centre of the pixel, so that toPixel gives the same pixel back.
    double u = (px - offsetX + 0.5) * scale;
    double w = (height - py - offsetY - 1 + 0.5) * scale;
    if (snap && gridStep > 0) {
        u = std::floor(u / gridStep + 0.5) * gridStep;
        w = std::floor(w / gridStep + 0.5) * gridStep;
    }
    u += extentMin.x;
    w += extentMin.y;
    return {static_cast<float>(-u * sinAz - w * cosAz * sinEl),
            static_cast<float>(u * cosAz - w * sinAz * sinEl), static_cast<float>(w * cosEl)};
}

bool TObservador::unproject(float u, float w, const TVector& normal, const TVector& onPlane,
                            TVector& out) const
{
    Matrix4 m = identity();
    const TVector rows[3] = {{-sinAz, cosAz, 0}, {-cosAz * sinEl, -sinAz * sinEl, cosEl}, normal};
    for (int r = 0; r < 3; ++r) {
        m.at(r, 0) = rows[r].x;
        m.at(r, 1) = rows[r].y;
        m.at(r, 2) = rows[r].z;
    }
    if (determinant3(m) == 0) {
        return false;
    }
    out = transform(inverse3(m), TVector(u, w, dot(normal, onPlane)));
    return true;
}

bool TObservador::unproject(float u, float w, float height_, TVector& out) const
{
    return unproject(u, w, TVector(0, 0, 1), TVector(0, 0, height_), out);
}

} // namespace norvak
