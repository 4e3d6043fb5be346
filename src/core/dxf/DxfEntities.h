// The middle layer of the DXF reader: the sections of a DXF file read into plain
// records (the header values used, the layer table, the blocks and the entities of
// model space), before any geometry is worked out.
#pragma once

#include "core/dxf/DxfGeometry.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace norvak::dxf {

enum class EntityKind
{
    Line,
    Circle,
    Arc,
    Face,
    LwPolyline,
    Polyline,
    Vertex,
    Ellipse,
    Spline,
    Text,
    MText,
    Attrib,
    Point,
    Solid,
    Trace,
    Insert,
    Dimension,
    Other,
};

// One entity with the group values the drawing uses. Points 10..13 (x, y, z in
// codes 10..13, 20..23, 30..33) are p[0..3]; repeated points (polyline vertices,
// spline control and fit points) go to their lists.
struct Entity
{
    EntityKind kind = EntityKind::Other;
    std::string type; // the entity's name as written
    int line = 0;     // line of its "0" group
    std::string layer = "0";
    int colour = 256;        // 0 by block, 256 by layer, 1..255 palette
    int64_t trueColour = -1; // 0xRRGGBB, -1 none
    bool paperSpace = false;
    uint64_t seen[2] = {0, 0}; // bit c set when group code c (< 128) was present
    DPoint p[4];
    DPoint normal{0, 0, 1};
    double elevation = 0; // 38
    double f40 = 0, f41 = 0, f42 = 0, f43 = 0, f44 = 0, f45 = 0, f50 = 0, f51 = 0;
    int i66 = 0, i70 = 0, i71 = 0, i72 = 0, i73 = 0, i74 = 0;
    std::string text; // 1 (and the 3 chunks of multi-line texts before it)
    std::string name; // 2
    std::vector<DPoint> points;
    std::vector<double> bulges;
    std::vector<DPoint> fitPoints;
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<Entity> children; // vertices of a POLYLINE, attributes of an INSERT

    bool has(int code) const { return code >= 0 && code < 128 && (seen[code / 64] >> (code % 64) & 1U) != 0; }
};

struct LayerEntry
{
    std::string name;
    int colour = 7;
    int64_t trueColour = -1;
    int flags = 0;
};

struct Block
{
    std::string name;
    DPoint base;
    int flags = 0;
    std::vector<Entity> entities;
};

struct DxfFile
{
    std::string acadVersion;
    int insUnits = 0;
    std::string codePage;
    std::vector<LayerEntry> layers;
    std::map<std::string, Block> blocks; // by name in capitals
    std::vector<Entity> entities;        // model space
};

// Names compared without regard to case are stored in capitals.
std::string upperName(std::string_view name);

// Reads the whole text; throws DxfFailure, with kTooLarge when it holds more than
// `maxEntities` entities (vertices and attributes included) of the kinds drawn.
// Entities of other kinds are passed over as they are read.
DxfFile parseDxf(std::string_view text, size_t maxEntities = 2'000'000);

} // namespace norvak::dxf
