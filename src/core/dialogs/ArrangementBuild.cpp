#include "core/dialogs/ArrangementBuild.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/app/Numbers.h"
#include "core/model/Estudio.h"
#include "core/photometry/Catalogue.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace norvak {

ArrangementSettings arrangementSettingsOf(const TDatos& datos)
{
    return {datos.pavementsDir, datos.luminairesDir, datos.company.shortName, datos.colours};
}

namespace {

bool hasRow(const ZoneArrangement& r)
{
    return r.code.empty() || r.code.front() != 'S';
}

// The caption of a field in the road arrangement dialog, without its colon.
std::string fieldCaption(ArrangementField field)
{
    struct Caption
    {
        int id;
        const char* suffix;
    };
    static constexpr Caption captions[] = {
        {422, ""}, {410, ""}, {403, " X"}, {403, " Y"}, {318, " Y"}, {622, " X"}, {622, " Y"},
        {427, ""}, {426, ""}, {428, ""},   {420, ""},   {203, ""},   {417, ""},   {418, ""},
        {209, ""}, {211, ""}, {0, ""},     {884, " X"}, {884, " Y"}, {884, " Z"}, {409, ""},
        {206, ""}, {717, ""}, {318, " X"}, {6706, ""},
    };
    const Caption& c = captions[static_cast<int>(field)];
    if (c.id == 0) {
        return "Factor_F";
    }
    std::string text = TextOf(c.id);
    while (!text.empty() && (text.back() == ':' || text.back() == ' ')) {
        text.pop_back();
    }
    return text + c.suffix;
}

ArrangementResult refusal(int slot, const ZoneArrangement& r, ArrangementField field, int messageId)
{
    return arrangementRefusal(slot, r.name, field, TextOf(messageId));
}

} // namespace

ArrangementResult arrangementRefusal(int slot, const std::string& zoneName, ArrangementField field,
                                     const std::string& text)
{
    std::string zone = fmt::format("{} {}", TextOf(20), slot + 1);
    zone.erase(std::remove(zone.begin(), zone.end(), '&'), zone.end());
    if (!zoneName.empty()) {
        zone += " (" + zoneName + ")";
    }
    return {false, slot, field, fmt::format("{} - {}: {}", zone, fieldCaption(field), text), {}};
}

namespace {

// The numbers of one record, read before the study is touched.
struct ZoneNumbers
{
    float width = 0;
    float q0 = 0;
    float observerX = 0;
    float observerY = 0;
    int ny = 0;
    double gridSpacingX = 0;
    double gridSpacingY = 0;
    int lanes = 0;
    // The row of light points.
    float spacing = 0;
    float initialDistance = 0;
    float setback = 0;
    float height = 0;
    float arm = 0;
    float tilt = 0;
    float rotation = 0;
    float maintenance = 0;
    float flux = 0;
    float factorF = 0;
    TVector dimensions;
};

// Reads the fields of one slot that the build uses, in the order the dialog checks
// them; the first one that does not convert refuses.
class RecordReader
{
public:
    RecordReader(int slot, const ZoneArrangement& record, float length)
        : slot_(slot), r_(record), length_(length)
    {
    }

    std::optional<ArrangementResult> read(ZoneNumbers& n)
    {
        number(r_.width, ArrangementField::Width, n.width);
        if (hasRow(r_)) {
            number(r_.spacing, ArrangementField::Spacing, n.spacing);
            number(r_.initialDistance, ArrangementField::InitialDistance, n.initialDistance);
            number(r_.height, ArrangementField::Height, n.height);
            number(r_.arm, ArrangementField::Arm, n.arm);
            number(r_.tilt, ArrangementField::Tilt, n.tilt);
            optionalNumber(r_.rotation, ArrangementField::Rotation, n.rotation);
            number(r_.maintenance, ArrangementField::Maintenance, n.maintenance);
            number(r_.flux, ArrangementField::Flux, n.flux);
            number(r_.setback, ArrangementField::Setback, n.setback);
        }
        number(r_.q0, ArrangementField::Q0, n.q0);
        number(r_.observerX, ArrangementField::ObserverX, n.observerX);
        number(r_.observerY, ArrangementField::ObserverY, n.observerY);
        integer(r_.gridPointsY, ArrangementField::GridPointsY, n.ny);
        real(r_.gridSpacingX, ArrangementField::GridSpacingX, n.gridSpacingX);
        real(r_.gridSpacingY, ArrangementField::GridSpacingY, n.gridSpacingY);
        if (slot_ == kCarriagewayUpper || slot_ == kCarriagewayLower) {
            float lanes = 0;
            number(r_.laneCount, ArrangementField::LaneCount, lanes);
            // A zone holds at most five lanes, whatever was typed.
            n.lanes = static_cast<int>(std::clamp(std::trunc(lanes), 0.0f, static_cast<float>(kMaxLanes)));
        }
        if (hasRow(r_)) {
            optionalNumber(r_.factorF, ArrangementField::FactorF, n.factorF);
            optionalNumber(r_.dimX, ArrangementField::DimensionX, n.dimensions.x);
            optionalNumber(r_.dimY, ArrangementField::DimensionY, n.dimensions.y);
            optionalNumber(r_.dimZ, ArrangementField::DimensionZ, n.dimensions.z);
            // A row needs a positive spacing, or it would never reach its end, and one
            // that is not tiny beside the study length.
            if (!failure_ && !(n.spacing > 0)) {
                failure_ = refusal(slot_, r_, ArrangementField::Spacing, 1009);
            } else if (!failure_ && length_ > kMaxSpacingsPerLength * n.spacing) {
                failure_ = refusal(slot_, r_, ArrangementField::Spacing, 5401);
            }
        }
        return failure_;
    }

private:
    void number(const std::string& text, ArrangementField field, float& out)
    {
        if (!failure_ && !TryParseNumber(text, out)) {
            failure_ = refusal(slot_, r_, field, 1008);
        }
    }
    void real(const std::string& text, ArrangementField field, double& out)
    {
        if (!failure_ && !TryParseDouble(text, out)) {
            failure_ = refusal(slot_, r_, field, 1008);
        }
    }
    void integer(const std::string& text, ArrangementField field, int& out)
    {
        float v = 0;
        if (failure_) {
            return;
        }
        if (!TryParseNumber(text, v) || v != std::trunc(v) || std::fabs(v) > 1e9f) {
            failure_ = refusal(slot_, r_, field, 1021);
            return;
        }
        out = static_cast<int>(v);
    }
    // Catalogue values that a luminaire may lack: empty reads as 0.
    void optionalNumber(const std::string& text, ArrangementField field, float& out)
    {
        if (text.find_first_not_of(" \t") == std::string::npos) {
            out = 0;
        } else {
            number(text, field, out);
        }
    }

    int slot_;
    const ZoneArrangement& r_;
    float length_;
    std::optional<ArrangementResult> failure_;
};

void setRectangle(TCarril& c, float length, float ylo, float yhi)
{
    c.outline = {TVector(0, ylo, 0), TVector(length, ylo, 0), TVector(length, yhi, 0), TVector(0, yhi, 0)};
    computeFrame(c);
}

// Builds one zone; without settings (the preview) it gets no road-surface table.
void buildZone(TZonas& zones, int slot, const ZoneArrangement& r, const ZoneNumbers& n, float length, int nx,
               float y0, const ArrangementSettings* settings)
{
    TZona& z = zones.zonas[static_cast<size_t>(slot)];
    z.active = true;
    z.calculate = true;
    z.name = r.name;
    z.arrangement = r.code;
    setRectangle(z, length, y0, y0 + n.width);
    z.observer.x = n.observerX;
    z.observer.y = n.observerY;
    z.requestedNx = nx;
    z.requestedNy = n.ny;
    z.gridSpacingX = n.gridSpacingX;
    z.gridSpacingY = n.gridSpacingY;
    z.q0 = n.q0;
    // A surface that cannot be loaded leaves the zone without one: the calculation says so.
    if (settings != nullptr) {
        setZoneSurface(zones, slot, settings->pavementsDir + r.surface);
    }

    if (slot == kCarriagewayUpper || slot == kCarriagewayLower) {
        z.direction = r.direction == "1" ? 1 : 2;
    }
    z.laneCount = n.lanes;
    if (n.lanes > 0) {
        const float w = n.width / static_cast<float>(n.lanes);
        for (int k = 0; k < n.lanes; ++k) {
            const int step = z.direction == 1 ? k : n.lanes - k - 1;
            const float ylo = y0 + static_cast<float>(step) * w;
            TCarril& lane = z.lanes[static_cast<size_t>(k)];
            setRectangle(lane, length, ylo, ylo + w);
            lane.observer = TVector(z.observer.x, ylo + w / 2, z.observer.z);
        }
    }

    z.colFill = r.colFill;
    z.colBorder = r.colBorder;
    z.colLanes = r.colLanes;
    z.colCurves = r.colCurves;
    z.colNumbers = r.colNumbers;
    z.colMax = r.colMax;
    z.colMin = r.colMin;
}

// The orientation of a row's point: facing across the road from its side (90° from
// the lower side, 270° from the upper one), turned by the row's rotation; in [0, 360).
float rowAngle(bool lowerSide, float rotation)
{
    const float a = std::fmod((lowerSide ? 90.0f : 270.0f) + rotation, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// Lays out the row of light points of one zone from `firstX` up to `lastX`, the side
// counter starting at the first point. Without settings (the preview) the points get
// no photometric table and are all shown.
void buildRow(TPuntos& points, int slot, const ZoneArrangement& r, const ZoneNumbers& n, float length,
              float y0, double firstX, double lastX, const ArrangementSettings* settings)
{
    const double spacing = n.spacing;
    const double l = length;
    const char first = r.code.empty() ? 'C' : r.code.front();
    const bool upperFirst = r.code.size() > 1 && r.code[1] == 'S';
    const float lower = y0 - n.setback;
    const float upper = y0 + n.width + n.setback;
    const float centre = y0 + n.width / 2;
    const std::string tablePath = settings != nullptr ? settings->luminairesDir + r.photometricFile : "";

    double x = firstX;
    for (long j = 0; x <= lastX; ++j, x += spacing) {
        TPunto p;
        resetPoint(p, TVector(static_cast<float>(x), y0, n.height));
        p.code = r.luminaireCode;
        p.family = r.family;
        p.description = r.description;
        p.lamp = r.lamp;
        p.powerText = r.powerText;
        p.power = r.totalPower;
        // A table that cannot be loaded leaves the point without one: the calculation says so.
        if (settings != nullptr) {
            setPointTable(points, p, tablePath, settings->owner);
        }
        p.photo = r.photo;
        p.scheme = r.scheme;
        p.polar = r.polar;
        p.flux = n.flux;
        p.maintenance = n.maintenance;
        p.flashedArea = n.factorF;
        p.dimensions = n.dimensions;
        p.arm = n.arm;
        p.angles = TVector(0, n.tilt, 0);
        p.zone = slot;

        // Rounding along the row must not hide the points at 0 and at L.
        if (std::fabs(x) < 1e-6) {
            x = 0;
        } else if (std::fabs(x - l) < 1e-6) {
            x = l;
        }
        const double t = std::trunc(10000 * x);
        p.shown = settings == nullptr || (t >= 0 && t <= std::trunc(10000 * l));

        // Side by the code; bilateral and central rows stand in pairs at one x, central
        // ones as two back-to-back luminaires on the centre line.
        const bool even = j % 2 == 0;
        const bool central = first != 'U' && first != 'B' && first != 'T';
        const bool lowerSide = first == 'U' ? !upperFirst : first == 'T' ? upperFirst == even : even;
        const bool pairs = even && (first == 'B' || central);
        p.base.y = central ? centre : lowerSide ? lower : upper;
        p.angles.z = rowAngle(lowerSide, n.rotation);
        if (pairs) {
            x -= spacing;
        }

        orient(p);
        p.selected = false;
        points.points.push_back(std::move(p));
    }
}

} // namespace

ArrangementResult ApplyArrangement(TEstudio& study, const ArrangementRecords& records, float length, int nx,
                                   const ArrangementSettings& settings)
{
    std::array<ZoneNumbers, kMaxZones> numbers;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const ZoneArrangement& r = records[static_cast<size_t>(slot)];
        if (!r.inUse) {
            continue;
        }
        if (auto failure = RecordReader(slot, r, length).read(numbers[static_cast<size_t>(slot)])) {
            return *failure;
        }
    }

    // The records do not carry the zones' vertical-illuminance observers: each zone
    // keeps its own through the rebuild.
    struct VerticalObserver
    {
        TVector at;
        bool alongX, alongY;
    };
    std::array<VerticalObserver, kMaxZones> observers;
    for (size_t slot = 0; slot < observers.size(); ++slot) {
        const TZona& z = study.zonas.zonas[slot];
        observers[slot] = {z.verticalObserver, z.verticalAlongX, z.verticalAlongY};
    }
    clearPoints(study.puntos);
    resetZones(study.zonas, -1, settings.colours);
    float y0 = 0;
    for (int slot = kMaxZones - 1; slot >= 0; --slot) {
        const ZoneArrangement& r = records[static_cast<size_t>(slot)];
        if (!r.inUse) {
            continue;
        }
        const ZoneNumbers& n = numbers[static_cast<size_t>(slot)];
        buildZone(study.zonas, slot, r, n, length, nx, y0, &settings);
        TZona& rebuilt = study.zonas.zonas[static_cast<size_t>(slot)];
        const VerticalObserver& o = observers[static_cast<size_t>(slot)];
        rebuilt.verticalObserver = o.at;
        rebuilt.verticalAlongX = o.alongX;
        rebuilt.verticalAlongY = o.alongY;
        if (hasRow(r)) {
            TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
            z.spacing = n.spacing;
            z.initialDistance = n.initialDistance;
            z.setback = n.setback;
            // From n spacings before d0 (n = trunc(7 L / S)) up to 8 L.
            const double count = StepCount(7.0 * length, n.spacing);
            buildRow(study.puntos, slot, r, n, length, y0, n.initialDistance - count * n.spacing, 8.0 * length,
                     &settings);
        }
        y0 += n.width;
    }
    study.superficie.areaMin = TVector(0, 0, 0);
    study.superficie.areaMax = TVector(length, y0, 0);
    updateBounds(study.zonas);
    updatePointBounds(study.puntos);
    return {};
}

void buildArrangementPreview(TEstudio& out, const ArrangementRecords& records, float length, int nx,
                             const ColourSet& colours)
{
    clearPoints(out.puntos);
    resetZones(out.zonas, -1, colours);
    float y0 = 0;
    for (int slot = kMaxZones - 1; slot >= 0 && length != 0; --slot) {
        const ZoneArrangement& r = records[static_cast<size_t>(slot)];
        ZoneNumbers n;
        if (!r.inUse || RecordReader(slot, r, length).read(n) || !(n.width > 0)) {
            continue;
        }
        const bool row = hasRow(r);
        if (row && !(n.initialDistance >= 0 && n.initialDistance <= n.spacing)) {
            continue;
        }
        buildZone(out.zonas, slot, r, n, length, nx, y0, nullptr);
        if (row && n.height > 0) {
            buildRow(out.puntos, slot, r, n, length, y0, n.initialDistance, length, nullptr);
        }
        y0 += n.width;
    }
    out.superficie.areaMin = TVector(0, 0, 0);
    out.superficie.areaMax = TVector(length, y0, 0);
    updateBounds(out.zonas);
    updatePointBounds(out.puntos);
}

ArrangementResult arrangementLength(const ArrangementRecords& records, float& length)
{
    float l = 0;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const ZoneArrangement& r = records[static_cast<size_t>(slot)];
        if (!r.inUse || !hasRow(r)) {
            continue;
        }
        float spacing = 0;
        float d0 = 0;
        if (!TryParseNumber(r.spacing, spacing)) {
            return refusal(slot, r, ArrangementField::Spacing, 1008);
        }
        if (!TryParseNumber(r.initialDistance, d0)) {
            return refusal(slot, r, ArrangementField::InitialDistance, 1008);
        }
        l = std::max({l, spacing, d0});
    }
    length = l;
    return {};
}

namespace {

// A value exactly, in its shortest form that reads back as the same float, with ".".
std::string exactText(float value)
{
    return fmt::format("{}", value);
}

} // namespace

StudyArrangement arrangementFromStudy(const TEstudio& study)
{
    StudyArrangement result;
    result.nx.clear();
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        ZoneArrangement& r = result.records[static_cast<size_t>(slot)];
        r.inUse = z.hasOutline();
        r.colFill = z.colFill;
        r.colBorder = z.colBorder;
        r.colLanes = z.colLanes;
        r.colCurves = z.colCurves;
        r.colNumbers = z.colNumbers;
        r.colMax = z.colMax;
        r.colMin = z.colMin;
        r.name = z.name;
        r.code = "S";
        if (!r.inUse) {
            continue;
        }

        TVector lo = z.outline.front();
        TVector hi = z.outline.front();
        for (const TVector& v : z.outline) {
            lo = componentMin(lo, v);
            hi = componentMax(hi, v);
        }
        r.surface = z.pav ? z.pav->name : "R1";
        r.q0 = exactText(z.q0);
        // In double, so that the width of a zone high up the stack does not carry the
        // rounding of its edges' sum.
        r.width = exactText(static_cast<float>(static_cast<double>(hi.y) - static_cast<double>(lo.y)));
        r.observerX = exactText(z.observer.x);
        r.observerY = exactText(z.observer.y);
        r.length = exactText(hi.x);
        r.spacing = exactText(z.spacing);
        r.initialDistance = exactText(z.initialDistance);
        r.setback = exactText(z.setback);
        r.gridSpacingX = fmt::format("{}", z.gridSpacingX);
        r.gridSpacingY = fmt::format("{}", z.gridSpacingY);
        r.gridPointsY = std::to_string(z.requestedNy);
        result.nx = std::to_string(z.requestedNx);
        r.code = z.arrangement;
        r.laneCount = std::to_string(z.laneCount);
        r.direction = std::to_string(z.direction);

        const auto& pts = study.puntos.points;
        const auto p =
            std::find_if(pts.begin(), pts.end(), [slot](const TPunto& q) { return q.zone == slot; });
        if (p == pts.end()) {
            continue;
        }
        r.height = exactText(p->base.z);
        r.arm = exactText(p->arm);
        r.maintenance = exactText(p->maintenance);
        r.flux = exactText(p->flux);
        r.tilt = exactText(p->tilt());
        // The first point of a row stands on the side its code puts first.
        const char first = r.code.empty() ? 'C' : r.code.front();
        const bool upperFirst = r.code.size() > 1 && r.code[1] == 'S';
        const bool firstLower = first == 'U' ? !upperFirst : first == 'T' ? upperFirst : true;
        // The turn in (-180, 180]; none reads back as "0".
        const float turn = rowAngle(firstLower, -p->angles.z);
        const float rotation = turn == 0 ? 0.0f : 360.0f - turn > 180.0f ? -turn : 360.0f - turn;
        r.rotation = std::fabs(rotation) < 1e-4f ? "0" : exactText(rotation);
        r.factorF = exactText(p->flashedArea);
        r.dimX = exactText(p->dimensions.x);
        r.dimY = exactText(p->dimensions.y);
        r.dimZ = exactText(p->dimensions.z);
        r.luminaireCode = p->code;
        r.family = p->family;
        r.lamp = p->lamp;
        r.description = p->description;
        r.scheme = p->scheme;
        r.polar = p->polar;
        r.photo = p->photo;
        r.powerText = p->powerText;
        r.totalPower = p->power;
        r.photometricFile = p->tabla ? p->tabla->key() : std::string();
    }
    if (result.nx.empty()) {
        result.nx = "20";
    }
    return result;
}

void setArrangementLuminaire(ZoneArrangement& record, const CatalogueRow& row)
{
    record.luminaireCode = row.codigo;
    record.family = row.familia;
    record.description = row.desc;
    record.lamp = row.tipo;
    record.powerText = row.nLamp + "x" + row.potencia + " W";
    double lamps = 0;
    double lampFlux = 0;
    record.flux = TryParseDouble(row.nLamp, lamps) && TryParseDouble(row.flujo, lampFlux)
                      ? fmt::format("{}", lamps * lampFlux)
                      : std::string();
    float power = 0;
    record.totalPower = TryParseNumber(row.potMax, power) ? power : 0;
    record.factorF = row.f;
    record.dimX = row.dimX;
    record.dimY = row.dimY;
    record.dimZ = row.dimZ;
    record.photometricFile = row.matriz;
    record.photo = row.foto;
    record.scheme = row.esquema;
    record.polar = row.codigo + ".jpg";
    float height = 0;
    if (!TryParseNumber(record.height, height) || height == 0) {
        record.height = row.alturaRecom;
    }
}

} // namespace norvak
