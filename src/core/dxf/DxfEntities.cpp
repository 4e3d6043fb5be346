#include "core/dxf/DxfEntities.h"

#include "core/app/Strings.h"
#include "core/dxf/DxfGroups.h"

#include <cctype>

namespace norvak::dxf {

namespace {

EntityKind kindOf(std::string_view type)
{
    static const std::map<std::string_view, EntityKind> kinds = {
        {"LINE", EntityKind::Line},         {"CIRCLE", EntityKind::Circle},
        {"ARC", EntityKind::Arc},           {"3DFACE", EntityKind::Face},
        {"LWPOLYLINE", EntityKind::LwPolyline}, {"POLYLINE", EntityKind::Polyline},
        {"VERTEX", EntityKind::Vertex},     {"ELLIPSE", EntityKind::Ellipse},
        {"SPLINE", EntityKind::Spline},     {"TEXT", EntityKind::Text},
        {"MTEXT", EntityKind::MText},       {"ATTRIB", EntityKind::Attrib},
        {"POINT", EntityKind::Point},       {"SOLID", EntityKind::Solid},
        {"TRACE", EntityKind::Trace},       {"INSERT", EntityKind::Insert},
        {"DIMENSION", EntityKind::Dimension},
    };
    const auto it = kinds.find(type);
    return it == kinds.end() ? EntityKind::Other : it->second;
}

void setAxis(DPoint& p, int axis, double v)
{
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
}

// The groups of one entity, up to the next "0" group, into `e`.
void readEntityGroups(GroupReader& r, Entity& e)
{
    const bool repeatedPoints = e.kind == EntityKind::LwPolyline || e.kind == EntityKind::Spline;
    bool pendingY = false; // a repeated point whose 20 has not come yet
    bool embedded = false; // after "101 Embedded Object": the object's groups, not the entity's
    while (r.next()) {
        const int c = r.code();
        if (c == 0) {
            r.back();
            break;
        }
        // An embedded object (the columns of a multi-line text since release 2018)
        // repeats placement codes of its own: none of its groups is the entity's.
        if (c == 101 || embedded) {
            embedded = true;
            continue;
        }
        if (c >= 0 && c < 128) {
            e.seen[c / 64] |= uint64_t{1} << (c % 64);
        }
        if (repeatedPoints && (c == 10 || c == 20 || c == 30 || c == 11 || c == 21 || c == 31)) {
            std::vector<DPoint>& list = c % 10 == 0 ? e.points : e.fitPoints;
            if (c == 10 || c == 11) {
                if (pendingY) {
                    throw DxfFailure{DxfReason::kMissingData, r.line(), e.type + " 20"};
                }
                list.push_back({r.real(), 0, 0});
                if (c == 10 && e.kind == EntityKind::LwPolyline) {
                    e.bulges.push_back(0);
                }
                pendingY = true;
            } else if (list.empty()) {
                throw DxfFailure{DxfReason::kMissingData, r.line(), e.type + (c % 10 == 0 ? " 10" : " 11")};
            } else {
                setAxis(list.back(), c / 10 - 1, r.real());
                if (c / 10 == 2) {
                    pendingY = false;
                }
            }
            continue;
        }
        switch (c) {
        case 1:
            e.text += r.value();
            break;
        case 3:
            if (e.kind == EntityKind::MText) {
                e.text += r.value();
            }
            break;
        case 2:
            e.name = std::string(TrimBlanks(r.value()));
            break;
        case 8:
            e.layer = std::string(TrimBlanks(r.value()));
            break;
        case 10: case 11: case 12: case 13:
        case 20: case 21: case 22: case 23:
        case 30: case 31: case 32: case 33:
            setAxis(e.p[c % 10], c / 10 - 1, r.real());
            break;
        case 38:
            e.elevation = r.real();
            break;
        case 40:
            if (e.kind == EntityKind::Spline) {
                e.knots.push_back(r.real());
            } else {
                e.f40 = r.real();
            }
            break;
        case 41:
            if (e.kind == EntityKind::Spline) {
                e.weights.push_back(r.real());
            } else {
                e.f41 = r.real();
            }
            break;
        case 42:
            if (e.kind == EntityKind::LwPolyline) {
                if (!e.bulges.empty()) {
                    e.bulges.back() = r.real();
                }
            } else {
                e.f42 = r.real();
            }
            break;
        case 43: e.f43 = r.real(); break;
        case 44: e.f44 = r.real(); break;
        case 45: e.f45 = r.real(); break;
        case 50: e.f50 = r.real(); break;
        case 51: e.f51 = r.real(); break;
        case 62: e.colour = r.integer(); break;
        case 66: e.i66 = r.integer(); break;
        case 67: e.paperSpace = r.integer() != 0; break;
        case 70: e.i70 = r.integer(); break;
        case 71: e.i71 = r.integer(); break;
        case 72: e.i72 = r.integer(); break;
        case 73: e.i73 = r.integer(); break;
        case 74: e.i74 = r.integer(); break;
        case 210: e.normal.x = r.real(); break;
        case 220: e.normal.y = r.real(); break;
        case 230: e.normal.z = r.real(); break;
        case 420: e.trueColour = static_cast<int64_t>(static_cast<uint32_t>(r.integer()) & 0xFFFFFF); break;
        default:
            break;
        }
    }
    if (pendingY) {
        throw DxfFailure{DxfReason::kMissingData, e.line, e.type + " 20"};
    }
}

// Counts the entities kept while a file is read.
struct EntityBudget
{
    size_t left;

    void take(int line)
    {
        if (left == 0) {
            throw DxfFailure{DxfReason::kTooLarge, line, {}};
        }
        --left;
    }
};

// Passes over the groups up to the next "0" group.
void skipGroups(GroupReader& r)
{
    while (r.next()) {
        if (r.code() == 0) {
            r.back();
            return;
        }
    }
}

// The entity whose "0" group is the current pair, with the vertices of a polyline and
// the attributes of a block insertion that follow it up to their SEQEND.
Entity readEntity(GroupReader& r, EntityBudget& budget)
{
    budget.take(r.line());
    Entity e;
    e.type = std::string(r.trimmed());
    e.kind = kindOf(e.type);
    e.line = r.line();
    readEntityGroups(r, e);
    const bool vertices = e.kind == EntityKind::Polyline;
    const bool attributes = e.kind == EntityKind::Insert && e.i66 != 0;
    if (!vertices && !attributes) {
        return e;
    }
    const std::string_view childType = vertices ? "VERTEX" : "ATTRIB";
    while (r.next()) {
        if (r.is(childType)) {
            Entity child;
            child.type = std::string(childType);
            child.kind = kindOf(childType);
            child.line = r.line();
            budget.take(child.line);
            readEntityGroups(r, child);
            e.children.push_back(std::move(child));
        } else if (r.is("SEQEND")) {
            Entity end;
            readEntityGroups(r, end);
            break;
        } else {
            // A polyline without its SEQEND: the next entity begins.
            r.back();
            break;
        }
    }
    return e;
}

// Moves on to the "0 ENDSEC" of the current section; a file that ends first is cut.
void expectEndOfSection(GroupReader& r)
{
    while (r.next()) {
        if (r.is("ENDSEC")) {
            return;
        }
    }
    throw DxfFailure{DxfReason::kTruncated, r.lastLine(), {}};
}

void readHeader(GroupReader& r, DxfFile& file)
{
    std::string variable;
    while (r.next()) {
        if (r.is("ENDSEC")) {
            return;
        }
        if (r.code() == 9) {
            variable = std::string(r.trimmed());
        } else if (variable == "$ACADVER" && r.code() == 1) {
            file.acadVersion = std::string(r.trimmed());
        } else if (variable == "$INSUNITS" && r.code() == 70) {
            file.insUnits = r.integer();
        } else if (variable == "$DWGCODEPAGE" && r.code() == 3) {
            file.codePage = std::string(r.trimmed());
        }
    }
    throw DxfFailure{DxfReason::kTruncated, r.lastLine(), {}};
}

void readLayer(GroupReader& r, DxfFile& file)
{
    LayerEntry layer;
    while (r.next()) {
        switch (r.code()) {
        case 0:
            r.back();
            if (!layer.name.empty()) {
                file.layers.push_back(std::move(layer));
            }
            return;
        case 2: layer.name = std::string(TrimBlanks(r.value())); break;
        case 62: layer.colour = r.integer(); break;
        case 70: layer.flags = r.integer(); break;
        case 420: layer.trueColour = static_cast<int64_t>(static_cast<uint32_t>(r.integer()) & 0xFFFFFF); break;
        default: break;
        }
    }
}

void readTables(GroupReader& r, DxfFile& file)
{
    bool inLayers = false;
    while (r.next()) {
        if (r.is("ENDSEC")) {
            return;
        }
        if (r.is("TABLE")) {
            inLayers = false;
            while (r.next() && r.code() != 0) {
                if (r.code() == 2) {
                    inLayers = r.trimmed() == "LAYER";
                }
            }
            r.back();
        } else if (r.is("ENDTAB")) {
            inLayers = false;
        } else if (inLayers && r.is("LAYER")) {
            readLayer(r, file);
        }
    }
    throw DxfFailure{DxfReason::kTruncated, r.lastLine(), {}};
}

// Entities up to "0 `end`" (ENDSEC or ENDBLK), which is left as the current pair.
// Kinds that are not drawn and, with `modelOnly`, entities of paper space are passed
// over.
void readEntities(GroupReader& r, std::vector<Entity>& out, std::string_view end, EntityBudget& budget,
                  bool modelOnly)
{
    while (r.next()) {
        if (r.is(end) || r.is("ENDSEC")) {
            return;
        }
        if (r.code() != 0) {
            continue; // stray groups after a skipped entity
        }
        const EntityKind kind = kindOf(r.trimmed());
        if (kind == EntityKind::Other || kind == EntityKind::Vertex) {
            skipGroups(r);
            continue;
        }
        Entity e = readEntity(r, budget);
        if (!modelOnly || !e.paperSpace) {
            out.push_back(std::move(e));
        } else {
            ++budget.left; // not kept
        }
    }
    throw DxfFailure{DxfReason::kTruncated, r.lastLine(), {}};
}

void readBlocks(GroupReader& r, DxfFile& file, EntityBudget& budget)
{
    while (r.next()) {
        if (r.is("ENDSEC")) {
            return;
        }
        if (!r.is("BLOCK")) {
            continue;
        }
        Entity head;
        head.type = "BLOCK";
        head.line = r.line();
        readEntityGroups(r, head);
        Block block;
        block.name = head.name;
        block.base = head.p[0];
        block.flags = head.i70;
        readEntities(r, block.entities, "ENDBLK", budget, false);
        if (r.is("ENDSEC")) {
            throw DxfFailure{DxfReason::kTruncated, r.lastLine(), {}};
        }
        skipGroups(r);
        std::string key = upperName(block.name);
        if (!key.empty()) {
            file.blocks[key] = std::move(block);
        }
    }
    throw DxfFailure{DxfReason::kTruncated, r.lastLine(), {}};
}

} // namespace

std::string upperName(std::string_view name)
{
    std::string s(name);
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

DxfFile parseDxf(std::string_view text, size_t maxEntities)
{
    DxfFile file;
    EntityBudget budget{maxEntities};
    GroupReader r(text);
    bool anySection = false;
    bool first = true;
    try {
        while (r.next()) {
            first = false;
            if (r.code() == 999) {
                continue; // comment
            }
            if (r.is("EOF")) {
                break;
            }
            if (!r.is("SECTION")) {
                if (!anySection) {
                    throw DxfFailure{DxfReason::kNotDxf, 0, {}};
                }
                continue;
            }
            anySection = true;
            if (!r.next() || r.code() != 2) {
                throw DxfFailure{DxfReason::kTruncated, r.lastLine(), {}};
            }
            const std::string name(r.trimmed());
            if (name == "HEADER") {
                readHeader(r, file);
            } else if (name == "TABLES") {
                readTables(r, file);
            } else if (name == "BLOCKS") {
                readBlocks(r, file, budget);
            } else if (name == "ENTITIES") {
                readEntities(r, file.entities, "ENDSEC", budget, true);
            } else {
                expectEndOfSection(r);
            }
        }
    } catch (const DxfFailure& failure) {
        // A first line that is not a group code means the file is not DXF at all.
        if (first || (!anySection && failure.reason == DxfReason::kBadCode)) {
            throw DxfFailure{DxfReason::kNotDxf, 0, {}};
        }
        throw;
    }
    if (!anySection) {
        throw DxfFailure{DxfReason::kNotDxf, 0, {}};
    }
    return file;
}

} // namespace norvak::dxf
