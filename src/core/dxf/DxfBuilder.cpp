#include "core/dxf/DxfBuilder.h"

#include "core/dxf/DxfColours.h"
#include "core/dxf/DxfGroups.h"
#include "core/dxf/DxfStrings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <unordered_map>

namespace norvak::dxf {

namespace {

constexpr double kRadiansPerDegree = kPi / 180;

struct PrimitiveD
{
    DxfPrimitiveKind kind;
    uint32_t layer;
    Colour colour;
    uint32_t first;
    uint32_t count;
};

struct TextD
{
    std::string text;
    DPoint anchor;
    DPoint direction;
    double height;
    double widthFactor;
    DxfHAlign hAlign;
    DxfVAlign vAlign;
    uint32_t layer;
    Colour colour;
};

// What an entity inside a block takes from the insertion that placed it: the layer
// of its entities on layer "0" and the colour of its entities coloured "by block".
struct Context
{
    int zeroLayer = -1;
    Colour byBlock = kDxfForeground;
    int depth = 0;
};

void require(const Entity& e, std::initializer_list<int> codes)
{
    for (int code : codes) {
        if (!e.has(code)) {
            throw DxfFailure{DxfReason::kMissingData, e.line, e.type + " " + std::to_string(code)};
        }
    }
}

DxfHAlign columnAlign(int column)
{
    return column == 1 ? DxfHAlign::Centre : column == 2 ? DxfHAlign::Right : DxfHAlign::Left;
}

class Builder
{
public:
    Builder(const DxfFile& file, const BuildLimits& limits)
        : file_(file), limits_(limits), codePage_(codePageOf(file.codePage))
    {
        for (const LayerEntry& entry : file.layers) {
            const uint32_t i = layerIndex(entry.name);
            DxfLayer& layer = layers_[i];
            layer.colour = entry.trueColour >= 0 ? rgbColour(static_cast<uint32_t>(entry.trueColour))
                                                 : aciColour(entry.colour);
            layer.hidden = entry.colour < 0 || (entry.flags & 1) != 0;
        }
    }

    void run()
    {
        for (const Entity& e : file_.entities) {
            entity(e, Affine(), Context());
        }
    }

    // The display list; the texts move into it.
    DxfDrawing finish(double scale);

private:
    uint32_t layerIndex(const std::string& rawName)
    {
        const std::string name = rawName.empty() ? std::string("0") : rawName;
        const std::string key = upperName(name);
        const auto it = layerByName_.find(key);
        if (it != layerByName_.end()) {
            return it->second;
        }
        const auto index = static_cast<uint32_t>(layers_.size());
        layers_.push_back({name, kDxfForeground, false});
        layerByName_.emplace(key, index);
        return index;
    }

    uint32_t layerOf(const Entity& e, const Context& ctx)
    {
        if (ctx.zeroLayer >= 0 && (e.layer.empty() || e.layer == "0")) {
            return static_cast<uint32_t>(ctx.zeroLayer);
        }
        return layerIndex(e.layer);
    }

    Colour colourOf(const Entity& e, uint32_t layer, const Context& ctx) const
    {
        if (e.trueColour >= 0) {
            return rgbColour(static_cast<uint32_t>(e.trueColour));
        }
        if (e.colour == 0) {
            return ctx.byBlock;
        }
        if (e.colour < 1 || e.colour > 255) {
            return layers_[layer].colour;
        }
        return aciColour(e.colour);
    }

    void emit(DxfPrimitiveKind kind, const std::vector<DPoint>& local, const Affine& full, uint32_t layer,
              Colour colour)
    {
        if (local.empty()) {
            return;
        }
        if (points_.size() + local.size() > limits_.maxPoints) {
            throw DxfFailure{DxfReason::kTooLarge, 0, {}};
        }
        const size_t first = points_.size();
        for (const DPoint& p : local) {
            const DPoint w = full.apply(p);
            if (!isFinite(w)) {
                points_.resize(first);
                return;
            }
            points_.push_back(w);
        }
        primitives_.push_back({kind, layer, colour, static_cast<uint32_t>(first),
                               static_cast<uint32_t>(local.size())});
    }

    void emitText(std::string text, const DPoint& anchor, const DPoint& direction, const DPoint& up,
                  double widthFactor, DxfHAlign h, DxfVAlign v, uint32_t layer, Colour colour)
    {
        const double height = norm(up);
        if (text.empty() || !isFinite(anchor) || !(height > 0) || !std::isfinite(height)) {
            return;
        }
        // Every insertion of a block places its texts again: their bytes are bounded
        // as well as their number.
        if (texts_.size() >= limits_.maxTexts || text.size() > limits_.maxTextBytes - textBytes_) {
            throw DxfFailure{DxfReason::kTooLarge, 0, {}};
        }
        textBytes_ += text.size();
        const DPoint dir = unit(direction);
        // A block scaled unevenly stretches its texts.
        const double stretch = norm(direction) > 0 ? norm(direction) / height : 1;
        texts_.push_back({std::move(text), anchor, norm(dir) > 0 ? dir : DPoint{1, 0, 0}, height,
                          widthFactor * (std::isfinite(stretch) && stretch > 0 ? stretch : 1), h, v, layer,
                          colour});
    }

    // The text of a TEXT, ATTRIB or MTEXT as shown, worked out once however many
    // insertions place the entity.
    const std::string& plainOf(const Entity& e)
    {
        const auto it = plain_.find(&e);
        if (it != plain_.end()) {
            return it->second;
        }
        const std::string decoded = decodeText(e.text, codePage_);
        return plain_.emplace(&e, e.kind == EntityKind::MText ? plainMText(decoded) : plainText(decoded))
            .first->second;
    }

    void entity(const Entity& e, const Affine& m, const Context& ctx);
    void polyline(const Entity& e, const Affine& m, uint32_t layer, Colour colour);
    void text(const Entity& e, const Affine& m, uint32_t layer, Colour colour);
    void mtext(const Entity& e, const Affine& m, uint32_t layer, Colour colour);
    void insert(const Entity& e, const Affine& m, const Context& ctx, uint32_t layer, Colour colour);
    void placeBlock(const Entity& e, const Block& block, const Affine& transform, const Context& child);

    const DxfFile& file_;
    const BuildLimits& limits_;
    int codePage_; // of texts that are not valid UTF-8
    std::vector<DxfLayer> layers_;
    std::map<std::string, uint32_t> layerByName_;
    std::vector<DPoint> points_;
    std::vector<PrimitiveD> primitives_;
    std::vector<TextD> texts_;
    std::vector<const Block*> stack_;
    size_t visits_ = 0;
    size_t textBytes_ = 0;
    std::unordered_map<const Entity*, std::string> plain_;
};

void Builder::entity(const Entity& e, const Affine& m, const Context& ctx)
{
    if (++visits_ > limits_.maxVisits) {
        throw DxfFailure{DxfReason::kTooLarge, 0, {}};
    }
    if (e.kind == EntityKind::Other || e.kind == EntityKind::Vertex) {
        return;
    }
    const uint32_t layer = layerOf(e, ctx);
    const Colour colour = colourOf(e, layer, ctx);
    const Affine ocs = m * objectToWorld(e.normal);
    std::vector<DPoint> pts;
    switch (e.kind) {
    case EntityKind::Line:
        require(e, {10, 20, 11, 21});
        emit(DxfPrimitiveKind::Polyline, {e.p[0], e.p[1]}, m, layer, colour);
        break;
    case EntityKind::Point:
        require(e, {10, 20});
        emit(DxfPrimitiveKind::Point, {e.p[0]}, m, layer, colour);
        break;
    case EntityKind::Circle:
        require(e, {10, 20, 40});
        if (e.f40 > 0) {
            appendArc(pts, e.p[0], e.f40, 0, 2 * kPi);
            emit(DxfPrimitiveKind::Polyline, pts, ocs, layer, colour);
        }
        break;
    case EntityKind::Arc: {
        require(e, {10, 20, 40, 50, 51});
        double sweep = e.f51 - e.f50;
        sweep -= 360 * std::floor(sweep / 360);
        if (sweep == 0) {
            sweep = 360;
        }
        if (e.f40 > 0) {
            appendArc(pts, e.p[0], e.f40, e.f50 * kRadiansPerDegree, sweep * kRadiansPerDegree);
            emit(DxfPrimitiveKind::Polyline, pts, ocs, layer, colour);
        }
        break;
    }
    case EntityKind::Ellipse: {
        require(e, {10, 20, 11, 21, 40});
        const DPoint major = e.p[1];
        const double ratio = e.f40;
        if (norm(major) > 0 && ratio > 0) {
            const DPoint minor = unit(cross(unit(e.normal), major)) * (norm(major) * ratio);
            appendEllipse(pts, e.p[0], major, minor, e.has(41) ? e.f41 : 0, e.has(42) ? e.f42 : 2 * kPi);
            emit(DxfPrimitiveKind::Polyline, pts, m, layer, colour);
        }
        break;
    }
    case EntityKind::LwPolyline: {
        const size_t n = e.points.size();
        const auto at = [&](size_t i) { return DPoint{e.points[i].x, e.points[i].y, e.elevation}; };
        if (n == 0) {
            break;
        }
        pts.push_back(at(0));
        for (size_t i = 0; i + 1 < n; ++i) {
            appendBulge(pts, at(i), at(i + 1), e.bulges[i]);
        }
        if ((e.i70 & 1) != 0 && n > 1) {
            appendBulge(pts, at(n - 1), at(0), e.bulges[n - 1]);
        }
        emit(DxfPrimitiveKind::Polyline, pts, ocs, layer, colour);
        break;
    }
    case EntityKind::Polyline:
        polyline(e, m, layer, colour);
        break;
    case EntityKind::Spline: {
        if (!e.points.empty() && appendSpline(pts, e.i71, e.points, e.knots, e.weights)) {
            emit(DxfPrimitiveKind::Polyline, pts, m, layer, colour);
        } else {
            emit(DxfPrimitiveKind::Polyline, e.fitPoints.size() >= 2 ? e.fitPoints : e.points, m, layer, colour);
        }
        break;
    }
    case EntityKind::Face: {
        require(e, {10, 20, 11, 21, 12, 22});
        const DPoint c[4] = {e.p[0], e.p[1], e.p[2], e.has(13) ? e.p[3] : e.p[2]};
        // Edge k runs from corner k to corner k + 1; bit k of the flags hides it.
        std::vector<DPoint> run;
        for (int k = 0; k < 4; ++k) {
            if ((e.i70 >> k & 1) != 0) {
                emit(DxfPrimitiveKind::Polyline, run, m, layer, colour);
                run.clear();
                continue;
            }
            if (run.empty()) {
                run.push_back(c[k]);
            }
            run.push_back(c[(k + 1) % 4]);
        }
        emit(DxfPrimitiveKind::Polyline, run, m, layer, colour);
        break;
    }
    case EntityKind::Solid:
    case EntityKind::Trace: {
        require(e, {10, 20, 11, 21, 12, 22});
        // The corners come in zig-zag order: the outline is 1, 2, 4, 3.
        pts = {e.p[0], e.p[1]};
        if (e.has(13) && (e.p[3].x != e.p[2].x || e.p[3].y != e.p[2].y)) {
            pts.push_back(e.p[3]);
        }
        pts.push_back(e.p[2]);
        emit(DxfPrimitiveKind::Filled, pts, ocs, layer, colour);
        break;
    }
    case EntityKind::Text:
    case EntityKind::Attrib:
        text(e, m, layer, colour);
        break;
    case EntityKind::MText:
        mtext(e, m, layer, colour);
        break;
    case EntityKind::Insert:
    case EntityKind::Dimension:
        insert(e, m, ctx, layer, colour);
        break;
    default:
        break;
    }
}

void Builder::polyline(const Entity& e, const Affine& m, uint32_t layer, Colour colour)
{
    const int flags = e.i70;
    std::vector<const Entity*> vertices;
    for (const Entity& v : e.children) {
        if (v.kind == EntityKind::Vertex) {
            vertices.push_back(&v);
        }
    }
    std::vector<DPoint> pts;
    if ((flags & 64) != 0) {
        // Polyface mesh: position vertices, then faces that index them (from 1; a
        // negative index hides the edge that starts at it).
        std::vector<DPoint> positions;
        for (const Entity* v : vertices) {
            if ((v->i70 & 128) != 0 && (v->i70 & 64) != 0) {
                positions.push_back(v->p[0]);
            }
        }
        for (const Entity* v : vertices) {
            if ((v->i70 & 128) == 0 || (v->i70 & 64) != 0) {
                continue;
            }
            std::vector<int> corners;
            for (int index : {v->i71, v->i72, v->i73, v->i74}) {
                if (index != 0 && std::abs(index) <= static_cast<int>(positions.size())) {
                    corners.push_back(index);
                }
            }
            std::vector<DPoint> run;
            for (size_t k = 0; k < corners.size() && corners.size() > 1; ++k) {
                const int from = corners[k];
                const int to = corners[(k + 1) % corners.size()];
                if (from < 0) {
                    emit(DxfPrimitiveKind::Polyline, run, m, layer, colour);
                    run.clear();
                    continue;
                }
                if (run.empty()) {
                    run.push_back(positions[static_cast<size_t>(from - 1)]);
                }
                run.push_back(positions[static_cast<size_t>(std::abs(to) - 1)]);
            }
            emit(DxfPrimitiveKind::Polyline, run, m, layer, colour);
        }
        return;
    }
    if ((flags & 16) != 0) {
        // Polygon mesh of M x N vertices: its rows and columns.
        const long long rows = e.i71;
        const long long cols = e.i72;
        if (rows >= 1 && cols >= 1 && rows * cols == static_cast<long long>(vertices.size())) {
            const auto at = [&](long long r, long long c) { return vertices[static_cast<size_t>(r * cols + c)]->p[0]; };
            for (long long r = 0; r < rows; ++r) {
                pts.clear();
                for (long long c = 0; c < cols; ++c) {
                    pts.push_back(at(r, c));
                }
                if ((flags & 32) != 0) {
                    pts.push_back(at(r, 0));
                }
                emit(DxfPrimitiveKind::Polyline, pts, m, layer, colour);
            }
            for (long long c = 0; c < cols; ++c) {
                pts.clear();
                for (long long r = 0; r < rows; ++r) {
                    pts.push_back(at(r, c));
                }
                if ((flags & 1) != 0) {
                    pts.push_back(at(0, c));
                }
                emit(DxfPrimitiveKind::Polyline, pts, m, layer, colour);
            }
            return;
        }
    }
    // A 2-D polyline lies in its object coordinate system at the polyline's elevation
    // and may have bulges; a 3-D polyline is in world coordinates. Frame points of a
    // spline-fitted polyline are not part of the curve.
    const bool flat = (flags & (8 | 16)) == 0;
    std::vector<DPoint> corners;
    std::vector<double> bulges;
    for (const Entity* v : vertices) {
        if ((v->i70 & 16) != 0) {
            continue;
        }
        corners.push_back(flat ? DPoint{v->p[0].x, v->p[0].y, e.p[0].z} : v->p[0]);
        bulges.push_back(flat ? v->f42 : 0);
    }
    if (corners.empty()) {
        return;
    }
    pts.push_back(corners[0]);
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        appendBulge(pts, corners[i], corners[i + 1], bulges[i]);
    }
    if ((flags & 1) != 0 && corners.size() > 1) {
        appendBulge(pts, corners.back(), corners[0], bulges.back());
    }
    emit(DxfPrimitiveKind::Polyline, pts, flat ? m * objectToWorld(e.normal) : m, layer, colour);
}

void Builder::text(const Entity& e, const Affine& m, uint32_t layer, Colour colour)
{
    if (e.kind == EntityKind::Attrib && (e.i70 & 1) != 0) {
        return; // an invisible attribute
    }
    require(e, {10, 20, 40});
    const int h = e.i72;
    const int v = e.kind == EntityKind::Attrib ? e.i74 : e.i73;
    const double angle = e.f50 * kRadiansPerDegree;
    DPoint dir{std::cos(angle), std::sin(angle), 0};
    DPoint anchor = e.p[0];
    DxfHAlign ha = DxfHAlign::Left;
    DxfVAlign va = DxfVAlign::Baseline;
    if ((h != 0 || v != 0) && e.has(11)) {
        if (h == 3 || h == 5) {
            // Aligned or fitted between two points: along the line from the first.
            const DPoint d = e.p[1] - e.p[0];
            if (norm(d) > 0) {
                dir = unit(d);
            }
        } else {
            anchor = e.p[1];
            ha = h == 1 || h == 4 ? DxfHAlign::Centre : h == 2 ? DxfHAlign::Right : DxfHAlign::Left;
            va = h == 4   ? DxfVAlign::Middle
                 : v == 1 ? DxfVAlign::Bottom
                 : v == 2 ? DxfVAlign::Middle
                 : v == 3 ? DxfVAlign::Top
                          : DxfVAlign::Baseline;
        }
    }
    const Affine full = m * objectToWorld(e.normal);
    const DPoint up{-dir.y * e.f40, dir.x * e.f40, 0};
    const double width = e.has(41) && e.f41 > 0 ? e.f41 : 1;
    emitText(plainOf(e), full.apply(anchor), full.applyVector(dir) * e.f40,
             full.applyVector(up), width, ha, va, layer, colour);
}

void Builder::mtext(const Entity& e, const Affine& m, uint32_t layer, Colour colour)
{
    require(e, {10, 20, 40});
    const std::string& all = plainOf(e);
    // The direction is a world vector (11) or an angle in the object system (50).
    DPoint dir;
    if (e.has(11) && norm(e.p[1]) > 0) {
        dir = unit(e.p[1]);
    } else {
        const double angle = e.f50 * kRadiansPerDegree;
        dir = objectToWorld(e.normal).applyVector({std::cos(angle), std::sin(angle), 0});
    }
    DPoint normal = unit(e.normal);
    if (norm(normal) == 0) {
        normal = {0, 0, 1};
    }
    const DPoint up = unit(cross(normal, dir));
    const int attachment = e.i71 >= 1 && e.i71 <= 9 ? e.i71 : 1;
    const int row = (attachment - 1) / 3; // 0 top, 1 middle, 2 bottom
    const DxfHAlign ha = columnAlign((attachment - 1) % 3);
    const DxfVAlign va = row == 0 ? DxfVAlign::Top : row == 1 ? DxfVAlign::Middle : DxfVAlign::Bottom;
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = all.find('\n', start);
        lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    const double spacing = e.f40 * 5 / 3 * (e.has(44) && e.f44 > 0 ? e.f44 : 1);
    const double n = static_cast<double>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const double below = static_cast<double>(i) * spacing - (row == 0 ? 0 : row == 1 ? (n - 1) * spacing / 2 : (n - 1) * spacing);
        const DPoint anchor = e.p[0] - up * below;
        emitText(lines[i], m.apply(anchor), m.applyVector(dir) * e.f40, m.applyVector(up * e.f40), 1, ha, va,
                 layer, colour);
    }
}

void Builder::insert(const Entity& e, const Affine& m, const Context& ctx, uint32_t layer, Colour colour)
{
    if (e.kind == EntityKind::Insert && e.name.empty()) {
        throw DxfFailure{DxfReason::kMissingData, e.line, e.type + " 2"};
    }
    const auto it = file_.blocks.find(upperName(e.name));
    // A block that is not defined here (or lives in another file) draws nothing.
    if (it != file_.blocks.end() && (it->second.flags & 4) == 0) {
        const Block& block = it->second;
        if (std::find(stack_.begin(), stack_.end(), &block) != stack_.end()) {
            throw DxfFailure{DxfReason::kRecursive, e.line, block.name};
        }
        if (ctx.depth + 1 > limits_.maxNesting) {
            throw DxfFailure{DxfReason::kTooDeep, e.line, block.name};
        }
        const Context child{static_cast<int>(layer), colour, ctx.depth + 1};
        if (e.kind == EntityKind::Dimension) {
            // A dimension's picture is a block drawn where it stands.
            placeBlock(e, block, m, child);
        } else {
            const long long cols = e.has(70) && e.i70 > 1 ? e.i70 : 1;
            const long long rows = e.has(71) && e.i71 > 1 ? e.i71 : 1;
            if (cols * rows > limits_.maxArray) {
                throw DxfFailure{DxfReason::kBadCount, e.line, e.type + " " + std::to_string(cols * rows)};
            }
            const Affine base = m * objectToWorld(e.normal) * translation(e.p[0]) * rotationZ(e.f50 * kRadiansPerDegree);
            const Affine scale = scaling(e.has(41) ? e.f41 : 1, e.has(42) ? e.f42 : 1, e.has(43) ? e.f43 : 1) *
                                 translation(block.base * -1);
            for (long long r = 0; r < rows; ++r) {
                for (long long c = 0; c < cols; ++c) {
                    const Affine cell = translation({static_cast<double>(c) * e.f44, static_cast<double>(r) * e.f45, 0});
                    placeBlock(e, block, base * cell * scale, child);
                }
            }
        }
    }
    for (const Entity& attribute : e.children) {
        entity(attribute, m, ctx);
    }
}

void Builder::placeBlock(const Entity&, const Block& block, const Affine& transform, const Context& child)
{
    // Every copy counts, so that copies of empty blocks cannot run on unbounded.
    if (++visits_ > limits_.maxVisits) {
        throw DxfFailure{DxfReason::kTooLarge, 0, {}};
    }
    stack_.push_back(&block);
    for (const Entity& inner : block.entities) {
        entity(inner, transform, child);
    }
    stack_.pop_back();
}

DxfDrawing Builder::finish(double scale)
{
    DxfDrawing d;
    d.acadVersion = file_.acadVersion;
    d.insUnits = file_.insUnits;
    d.fileScale = metresPerUnit(file_.insUnits);
    d.scale = scale > 0 ? scale : d.fileScale;
    d.layers = layers_;

    constexpr double kBig = std::numeric_limits<double>::max();
    DPoint lo{kBig, kBig, kBig};
    DPoint hi{-kBig, -kBig, -kBig};
    const auto widen = [&](const DPoint& p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    };
    for (const DPoint& p : points_) {
        widen(p);
    }
    for (const TextD& t : texts_) {
        widen(t.anchor);
    }
    if (lo.x > hi.x) {
        lo = hi = DPoint{};
    }
    const DPoint extent = (hi - lo) * d.scale;
    // Placed coordinates are single precision: a drawing must stay within what they hold.
    if (!isFinite(extent) || std::max({extent.x, extent.y, extent.z}) > 1e12) {
        throw DxfFailure{DxfReason::kTooLarge, 0, {}};
    }
    d.minimum[0] = lo.x;
    d.minimum[1] = lo.y;
    d.minimum[2] = lo.z;
    d.size = TVector(static_cast<float>(extent.x), static_cast<float>(extent.y), static_cast<float>(extent.z));
    const auto place = [&](const DPoint& p) {
        const DPoint q = (p - lo) * d.scale;
        return TVector(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z));
    };
    d.points.reserve(points_.size());
    for (const DPoint& p : points_) {
        d.points.push_back(place(p));
    }
    d.primitives.reserve(primitives_.size());
    for (const PrimitiveD& p : primitives_) {
        DxfPrimitive out;
        out.kind = p.kind;
        out.layer = p.layer;
        out.colour = p.colour;
        out.first = p.first;
        out.count = p.count;
        out.boxMin = out.boxMax = d.points[p.first];
        for (uint32_t i = p.first; i < p.first + p.count; ++i) {
            out.boxMin = componentMin(out.boxMin, d.points[i]);
            out.boxMax = componentMax(out.boxMax, d.points[i]);
        }
        d.primitives.push_back(out);
    }
    d.texts.reserve(texts_.size());
    for (TextD& t : texts_) {
        DxfText out;
        out.text = std::move(t.text);
        out.anchor = place(t.anchor);
        out.direction = TVector(static_cast<float>(t.direction.x), static_cast<float>(t.direction.y),
                                static_cast<float>(t.direction.z));
        out.height = static_cast<float>(t.height * d.scale);
        out.widthFactor = static_cast<float>(t.widthFactor);
        out.hAlign = t.hAlign;
        out.vAlign = t.vAlign;
        out.layer = t.layer;
        out.colour = t.colour;
        d.texts.push_back(std::move(out));
    }
    return d;
}

} // namespace

double metresPerUnit(int insUnits)
{
    switch (insUnits) {
    case 1: return 0.0254;          // inches
    case 2: return 0.3048;          // feet
    case 3: return 1609.344;        // miles
    case 4: return 0.001;           // millimetres
    case 5: return 0.01;            // centimetres
    case 6: return 1;               // metres
    case 7: return 1000;            // kilometres
    case 8: return 0.0000000254;    // microinches
    case 9: return 0.0000254;       // mils
    case 10: return 0.9144;         // yards
    case 11: return 1e-10;          // angstroms
    case 12: return 1e-9;           // nanometres
    case 13: return 1e-6;           // microns
    case 14: return 0.1;            // decimetres
    case 15: return 10;             // decametres
    case 16: return 100;            // hectometres
    case 21: return 1200.0 / 3937;  // US survey feet
    default: return 1;              // unitless and the astronomical units
    }
}

DxfDrawing buildDrawing(const DxfFile& file, double scale, const BuildLimits& limits)
{
    Builder builder(file, limits);
    builder.run();
    return builder.finish(scale);
}

} // namespace norvak::dxf
