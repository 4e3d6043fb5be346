#include "core/dxf/DxfDrawing.h"

#include <algorithm>
#include <cctype>

namespace norvak {

namespace {

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string DxfDrawing::version() const
{
    return acadVersion.size() >= 6 ? acadVersion.substr(4, 2) : std::string();
}

int DxfDrawing::layerIndex(const std::string& name) const
{
    for (size_t i = 0; i < layers.size(); ++i) {
        if (sameName(layers[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<bool> DxfDrawing::layerMask(const std::vector<std::string>& chosen) const
{
    std::vector<bool> mask(layers.size(), false);
    for (const std::string& name : chosen) {
        const int i = layerIndex(name);
        if (i >= 0) {
            mask[static_cast<size_t>(i)] = true;
        }
    }
    return mask;
}

DxfDrawing DxfDrawing::rescaled(double newScale) const
{
    DxfDrawing out = *this;
    if (!(newScale > 0) || scale <= 0) {
        return out;
    }
    const float f = static_cast<float>(newScale / scale);
    out.scale = newScale;
    out.size = size * f;
    for (TVector& p : out.points) {
        p = p * f;
    }
    for (DxfPrimitive& prim : out.primitives) {
        prim.boxMin = prim.boxMin * f;
        prim.boxMax = prim.boxMax * f;
    }
    for (DxfText& t : out.texts) {
        t.anchor = t.anchor * f;
        t.height *= f;
    }
    return out;
}

} // namespace norvak
