// The road arrangement of a road or ambient study: a stack of up to ten rectangular
// zones across a straight road (sidewalks, carriageways, a median), each with its
// width, road surface, observer, calculation grid and at most one row of identical
// light points, and the build that turns that description into the study's zones,
// lanes and light points.
//
// Slots 0..4 are upper sidewalk, upper carriageway, median, lower carriageway and
// lower sidewalk; 5..9 are free. Zones stack from slot 9 (lowest, y = 0) up to slot 0.
// Only slots 1 and 3 carry lanes and a traffic direction. Lengths are metres, angles
// degrees, flux klm, power W.
#pragma once

#include "core/app/Colours.h"
#include "core/model/Zona.h"

#include <array>
#include <string>

namespace norvak {

struct TEstudio;
struct CatalogueRow;
class TDatos;

inline constexpr int kCarriagewayUpper = 1;
inline constexpr int kCarriagewayLower = 3;

// One zone slot as the road arrangement dialog holds it: every value a text exactly as
// typed or shown (either decimal separator), read as a number only by the build.
struct ZoneArrangement
{
    bool inUse = false;
    std::string surface; // "R1".."R4"
    std::string q0;
    std::string width;
    std::string length;     // the study length when last stored; the build does not read it
    std::string observerX;  // distance of the observer before the zone
    std::string observerY;  // absolute cross position of the observer
    std::string code = "S"; // "S", "US", "UI", "B", "TS", "TI" or "C"
    std::string spacing;
    std::string initialDistance;
    std::string laneCount; // slots 1 and 3 only
    std::string height;
    std::string arm;
    std::string tilt;
    // The row's turn about the vertical (degrees, counter-clockwise seen from above)
    // added to the orientation its side gives every point; empty reads as 0. It turns
    // a luminaire whose maker uses another plane convention. The study keeps it in the
    // points' orientations, so it is read back from them.
    std::string rotation;
    std::string maintenance;
    std::string flux;
    std::string factorF; // flashed area, m2
    std::string setback; // distance of the supports from the zone edge
    // Luminaire identity and files, as the luminaire database gave them.
    std::string luminaireCode;
    std::string family;
    std::string lamp;
    std::string description;
    std::string scheme;
    std::string polar;
    std::string photometricFile; // file name in the luminaires directory
    std::string photo;
    std::string dimX; // mm
    std::string dimY;
    std::string dimZ;
    std::string powerText; // lamp count and power, e.g. "1x100 W"
    std::string gridPointsY;
    std::string gridSpacingX;
    std::string gridSpacingY;
    std::string name;
    std::string direction = "1"; // "1" or "2"
    float totalPower = 0;
    // The zone colours, copied to the zone field of the same name.
    Colour colFill = 0;
    Colour colBorder = 0;
    Colour colLanes = 0;
    Colour colCurves = 0;
    Colour colNumbers = 0;
    Colour colMax = 0;
    Colour colMin = 0;

    bool operator==(const ZoneArrangement&) const = default;
};

using ArrangementRecords = std::array<ZoneArrangement, kMaxZones>;

// What the build needs from the settings: where the road-surface and photometric
// tables lie (directories ending with "/"), the owner tag photometric tables must
// carry (the company short name), and the colours every zone is reset with.
struct ArrangementSettings
{
    std::string pavementsDir;
    std::string luminairesDir;
    std::string owner;
    ColourSet colours = defaultColours();
};

ArrangementSettings arrangementSettingsOf(const TDatos& datos);

// The numeric fields of a record, named in a refusal.
enum class ArrangementField
{
    Width,
    Q0,
    ObserverX,
    ObserverY,
    GridPointsY,
    GridSpacingX,
    GridSpacingY,
    LaneCount,
    Spacing,
    InitialDistance,
    Setback,
    Height,
    Arm,
    Tilt,
    Maintenance,
    Flux,
    FactorF,
    DimensionX,
    DimensionY,
    DimensionZ,
    Surface,
    LuminaireCode,
    PhotometricFile,
    GridPointsX,
    Rotation,
};

// Outcome of an operation on the records. On failure `slot` and `field` say which
// value was refused and `message` says so in the interface language; `caption` is
// the caption of the box that shows it (empty: the application title).
struct ArrangementResult
{
    bool ok = true;
    int slot = -1;
    ArrangementField field = ArrangementField::Width;
    std::string message;
    std::string caption;
};

// A refusal of the value `field` of slot `slot` (zone name `zoneName`, may be empty):
// "<Zona n> (<name>) - <field caption>: <text>".
ArrangementResult arrangementRefusal(int slot, const std::string& zoneName, ArrangementField field,
                                     const std::string& text);

// A row may not hold more than this many spacings per study length: with a spacing
// that is tiny beside another zone's, the row (which runs over fifteen study lengths)
// would hold millions of light points.
inline constexpr float kMaxSpacingsPerLength = 100;

// Replaces the study's zones, lanes and light points as a whole by those the records
// describe, with the study length `length` and the grid count along the road `nx`
// shared by every zone. Light points stand in rows from d0 - n S (n = trunc(7 L / S))
// up to 8 L, so that the study is lit as in the middle of a long road; the points
// outside 0..L are not shown. Road-surface and photometric tables come through the
// study's caches; one that cannot be loaded leaves its zone or point without a table
// (the calculation then refuses).
//
// Every number is read before anything changes: a value that does not convert, a row
// spacing that is not positive or too small for the study length (see
// kMaxSpacingsPerLength), refuses the build and leaves the study exactly as it was.
// Empty luminaire dimensions and factor F (a catalogue row without them) read as 0.
ArrangementResult ApplyArrangement(TEstudio& study, const ArrangementRecords& records, float length, int nx,
                                   const ArrangementSettings& settings);

// The study length: the largest spacing or initial distance of the records in use that
// have a row of light points; 0 when none has.
ArrangementResult arrangementLength(const ArrangementRecords& records, float& length);

// The records a study was built from, and the common grid count along the road ("20"
// when no zone is in use). Numbers are written exactly, in their shortest form with
// ".", so that building the records again gives the same study; a slot's light-point
// fields come from the first point of the study whose zone is that slot.
struct StudyArrangement
{
    ArrangementRecords records;
    std::string nx = "20";
};

StudyArrangement arrangementFromStudy(const TEstudio& study);

// The preview of the records: zones stacked and outlined as the build does, without
// road-surface or photometric tables, and of each row only the points from d0 up to
// the study length (all shown, the side counter starting at d0) and only when the
// height is positive. A slot is left out when a value does not read, its width is not
// positive, or its row has a spacing that is not positive or an initial distance
// outside 0..spacing. `out` is emptied first.
void buildArrangementPreview(TEstudio& out, const ArrangementRecords& records, float length, int nx,
                             const ColourSet& colours);

// Copies a catalogue row into a record, as choosing a luminaire in the database does:
// identity, files, power text (NLAMP "x" POTENCIA " W"), flux (NLAMP x FLUJO), total
// power, factor F and dimensions; a value that cannot be read gives an empty text (a
// total power of 0). A record whose height is empty or 0 takes the recommended height.
void setArrangementLuminaire(ZoneArrangement& record, const CatalogueRow& row);

} // namespace norvak
