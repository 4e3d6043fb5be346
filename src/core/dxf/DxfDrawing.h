// A DXF drawing read once into a display list: every entity of model space, block
// insertions expanded, turned into polylines, filled polygons, points and texts, in
// metres, placed so that the drawing's lower-left corner (the smallest x, y and z of
// all its entities) lies at the origin. Drawing it is a walk over this list; the file
// is not read again.
//
// Colours are Windows colour values 0x00BBGGRR; kDxfForeground stands for colour 7 of
// the drawing's palette, which is black on a light background and white on a dark one.
#pragma once

#include "core/app/Colours.h"
#include "core/model/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace norvak {

inline constexpr Colour kDxfForeground = 0x1FFFFFFE;

struct DxfLayer
{
    std::string name;
    Colour colour = kDxfForeground; // the layer's own colour
    bool hidden = false;            // switched off or frozen in the drawing
};

enum class DxfPrimitiveKind : uint8_t
{
    Polyline, // a run of points (closed outlines repeat their first point)
    Filled,   // a filled polygon (solids)
    Point,    // a marked point
};

struct DxfPrimitive
{
    DxfPrimitiveKind kind = DxfPrimitiveKind::Polyline;
    uint32_t layer = 0;     // index into the drawing's layers
    Colour colour = 0;      // resolved: by layer and by block already applied
    uint32_t first = 0;     // first point in the drawing's points
    uint32_t count = 0;     // points
    TVector boxMin, boxMax; // bounding box of the points, metres
};

enum class DxfHAlign : uint8_t
{
    Left,
    Centre,
    Right,
};

enum class DxfVAlign : uint8_t
{
    Baseline,
    Bottom,
    Middle,
    Top,
};

// One line of text.
struct DxfText
{
    std::string text; // UTF-8, formatting codes removed
    TVector anchor;   // placed, metres
    TVector direction;  // unit vector along the baseline
    float height = 0;   // capital height, metres
    float widthFactor = 1;
    DxfHAlign hAlign = DxfHAlign::Left;
    DxfVAlign vAlign = DxfVAlign::Baseline;
    uint32_t layer = 0;
    Colour colour = 0;
};

struct DxfDrawing
{
    std::string acadVersion; // the $ACADVER value, "AC1009", "AC1015", ...
    int insUnits = 0;        // $INSUNITS, 0 when absent
    double fileScale = 1;    // metres per drawing unit from $INSUNITS (1 when unitless)
    double scale = 1;        // metres per drawing unit applied to the list
    double minimum[3] = {0, 0, 0}; // smallest coordinates met, drawing units
    TVector size;                  // extent of the drawing, metres
    std::vector<DxfLayer> layers;  // the layer table, then layers only entities name
    std::vector<TVector> points;
    std::vector<DxfPrimitive> primitives;
    std::vector<DxfText> texts;

    // The two characters of the version that tell the release ("09", "15", ...).
    std::string version() const;
    // Index of the layer called `name` (compared without regard to case), -1 if none.
    int layerIndex(const std::string& name) const;
    // For every layer, whether `chosen` names it.
    std::vector<bool> layerMask(const std::vector<std::string>& chosen) const;
    // The same drawing at another scale (metres per drawing unit).
    DxfDrawing rescaled(double newScale) const;
};

} // namespace norvak
