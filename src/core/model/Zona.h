// The zones of a study: plane outlines on the ground with their calculation grids,
// road-surface table, observers, traffic lanes and results, and the collection of the
// ten zones of a study with its study-wide results.
//
// Grids: a zone of Nx x Ny cells has (Ny + 2) x (Nx + 2) nodes. Interior nodes (rows
// 1..Ny, columns 1..Nx) sit at the cell centres of the outline's bounding box; row 1
// is the TOP row (largest y), column 1 the left one; rows and columns 0 and N + 1 form
// a ring half a cell outside the box. Node [r][j] is at x = min.x + (j - 0.5) dx,
// y = max.y - (r - 0.5) dy, z = 0.
#pragma once

#include "core/app/Colours.h"
#include "core/model/Grid.h"
#include "core/model/ParamEficiencia.h"
#include "core/model/Vector.h"
#include "core/photometry/Pavimento.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace norvak {

inline constexpr int kMaxZones = 10;
inline constexpr int kMaxLanes = 5;
inline constexpr int kMaxGridCells = 240; // per axis

// Initial values of running maxima and minima and of empty bounding boxes.
inline constexpr float kBoundsStart = 10000;

// Maximum, average, minimum and the two uniformities of one quantity over a set of
// calculation nodes. A block that was not computed holds zeros.
struct Statistics
{
    float max = 0;
    float avg = 0;
    float min = 0;
    float minOverAvg = 0;
    float minOverMax = 0;
};

// Which result grid a zone shows.
enum ShownResult : uint8_t
{
    kShowEh = 0,
    kShowEv = 1,
    kShowL = 2, // any value other than 0 and 1 shows the luminance
};

// The calculation grid of an outline: node positions, the three result quantities and
// the per-node inside cache, all (ny + 2) x (nx + 2).
struct CalcGrid
{
    Grid<TVector> nodes;
    Grid<float> eh;  // horizontal illuminance, lux
    Grid<float> ev;  // vertical illuminance, lux
    Grid<float> lum; // road luminance, cd/m2
    // 1 = node inside the zone, -1 = outside, 0 = not yet known (see nodeInside).
    Grid<int16_t> inside;
    uint8_t shown = 255; // ShownResult of the views
    int nx = 0;          // cells along x
    int ny = 0;          // cells along y
    float dx = 0;        // cell size along x, m
    float dy = 0;        // cell size along y, m

    bool empty() const { return nodes.empty(); }
    // The result grid selected by `shown`.
    const Grid<float>& displayed() const { return shown == kShowEh ? eh : shown == kShowEv ? ev : lum; }
    Grid<float>& displayed() { return shown == kShowEh ? eh : shown == kShowEv ? ev : lum; }
    void clear();
};

// An outline with its frame, grid, statistics and observers: the whole of a traffic
// lane and the first part of every zone. The polygon is closed implicitly (last vertex
// back to the first); the calculation ignores the vertices' z.
struct TCarril
{
    std::vector<TVector> outline;
    CalcGrid grid; // zones only; lanes leave it empty

    // Plan bounding box (z = 0), origin (= bboxMin) and unit axes of the local frame;
    // see computeFrame.
    TVector bboxMax;
    TVector bboxMin;
    TVector origin;
    TVector axisX;
    TVector axisY;
    TVector axisZ;

    Statistics eh;
    Statistics ev;
    Statistics lum;
    float longitudinalUniformity = 0; // lanes only (the lane-luminance calculation)

    // Zone: the luminance observer; for road and ambient studies x = distance before the
    // zone, y = cross position, z = eye height; for area studies an absolute position.
    // Lane: the observer on the lane's centre line (stored, not used by the calculation).
    TVector observer;
    // Absolute position of the observer the vertical illuminances face (area studies).
    TVector verticalObserver;
    // Vertical illuminance on planes facing along x (resp. y) instead of the observer.
    bool verticalAlongX = false;
    bool verticalAlongY = false;
};

// The required values of an EN 13201-2:2015 class; `family` is 'M', 'C' or 'P' (0 for
// none).
struct EnClassValues
{
    char family = 0;
    double lav = 0;  // average luminance, cd/m2 (M)
    double uo = 0;   // overall uniformity (M: of luminance, C: of illuminance)
    double ul = 0;   // longitudinal uniformity (M)
    double fti = 0;  // threshold increment, % (M)
    double rei = 0;  // edge illuminance ratio (M)
    double eav = 0;  // average illuminance, lux (C, P)
    double emin = 0; // minimum illuminance, lux (P)
};

// The requirement fields written by the road classification: the chosen texts and the
// required values of the chosen class. A value that cannot be read is 0; a class group
// that does not apply has an empty name.
struct ZoneRequirements
{
    std::string speedClass;      // road type; its first letter is the type, "-" none
    std::string situation;       // project situation
    std::string value;           // traffic or use value
    std::string lightingClass;   // e.g. "ME3b", may combine classes with "/"
    std::string lightPollution;  // light-pollution zone text
    double upwardLightLimit = 0; // %

    std::string meClass;
    double meLm = 0; // cd/m2
    double meU0 = 0;
    double meUl = 0;
    double meTI = 0; // %
    double meSR = 0;

    std::string sClass;
    double sEmed = 0; // lux
    double sEmin = 0; // lux

    std::string ceClass;
    double ceEm = 0; // lux
    double ceU0 = 0;

    // The EN 13201-2:2015 class (M1..M6, C0..C5, P1..P7) the zone is judged by under the
    // EN 13201-3 method, kept beside the classic class so that switching methods keeps
    // both choices; empty when none was chosen. Its required values, 0 where the class
    // sets none: M classes Lav, Uo, Ul, fTI and REI; C classes Eav and Uo; P classes Eav
    // and Emin.
    std::string enClass;
    EnClassValues en;
};

struct TZona : TCarril
{
    // Drawing colours, copied from the colour settings whenever all zones are reset.
    Colour colBorder = 0;
    Colour colFill = 0;
    Colour colLanes = 0;
    Colour colNumbers = 0;
    Colour colMax = 0;
    Colour colMin = 0;
    Colour colCurves = 0;

    // Road-surface table, shared through the collection's cache (null: none, saved as
    // "R1"). Change it only through the collection (setZoneSurface, resetZones): a
    // copied zone holds no reference of its own.
    const TPav* pav = nullptr;
    float q0 = 0.1f; // the zone's own average luminance coefficient

    bool active = false;   // the zone exists in the study
    std::string name;      // up to 30 characters in the dialogs
    bool calculate = true; // takes part in the calculation ("Calcular zona")

    ZoneRequirements requirements;

    int requestedNx = 0; // grid cells asked for ("Número de puntos")
    int requestedNy = 0;
    double gridSpacingX = 0; // "Interdistancia", for display and saving only
    double gridSpacingY = 0;

    // 1: lanes numbered from the lower edge, observer before x = 0 looking towards +x;
    // 2: from the upper edge, observer beyond the end looking towards -x.
    int direction = 1;

    // Arrangement of the supports (road arrangement dialog), metres.
    float setback = 0;         // distance of the supports from the carriageway
    float spacing = 0;         // between consecutive supports
    float initialDistance = 0; // of the first support from the start of the zone

    int laneCount = 0; // 0..kMaxLanes lanes in use

    // Quality figures of the last calculation; -1 = not computed.
    float maxVeilingLuminance = 0;
    float ti = 0;  // threshold increment, %
    float g = -1;  // glare control mark
    float sr = -1; // surround ratio

    std::array<TCarril, kMaxLanes> lanes;

    // "S" no light points; "US"/"UI" one-sided upper/lower; "B" two-sided; "TS"/"TI"
    // staggered, first support upper/lower; any other first letter central ("C").
    std::string arrangement = "UI";

    bool hasOutline() const { return !outline.empty(); }
};

// One triangle of the 3-D result mesh: world vertices, fill colour and painter's depth.
struct TTrianguloMalla
{
    std::array<TVector, 3> v;
    Colour colour = 0;
    float depth = 0;
};

// The five choices remembered by the maintenance-factor dialog and the study's factor.
struct MaintenanceChoices
{
    std::string lampType;
    std::string hours;
    std::string cleaning;
    std::string pollution;
    std::string ipClass;
    double factor = 1;
};

struct TZonas
{
    PavCache pavimentos; // the road-surface tables the zones share

    Colour colSelected = 0; // "ZonasSelec"
    Colour colLaneText = 0; // "TextoCarril"

    // Study results over all calculated zones.
    Statistics eh;
    Statistics ev;

    std::array<TZona, kMaxZones> zonas;

    // Study bounding box (3-D), see updateBounds.
    TVector bboxMin{kBoundsStart, kBoundsStart, kBoundsStart};
    TVector bboxMax{-kBoundsStart, -kBoundsStart, -kBoundsStart};

    std::vector<TTrianguloMalla> malla; // emptied by every calculation

    TParamEficiencia eficiencia;
    MaintenanceChoices maintenance;

    TZonas() = default;
    TZonas(TZonas&&) noexcept = default;
    TZonas& operator=(TZonas&&) noexcept = default;
    // The zones point into the collection's surface cache: copy with clone().
    TZonas(const TZonas&) = delete;
    TZonas& operator=(const TZonas&) = delete;

    // An independent copy whose zones point into its own copy of the cache.
    TZonas clone() const;
};

// Recomputes the plan bounding box, origin and axes of an outline from its vertices.
// An outline without vertices keeps max (-10000, -10000, 0) and min (10000, 10000, 0).
void computeFrame(TCarril& outline);

// The number of cells a grid gets along an axis for a requested count: 3 for 0, the
// count itself from 1 to kMaxGridCells, the nearest of those bounds otherwise.
int gridCellsFor(int requested);

// Rebuilds the grid of a zone from its outline and requested counts (0 gives 3 cells,
// more than 240 gives 240), recomputing the frames of the zone and of its lanes in
// use. Every result and the inside cache start at 0. A zone without outline gets an
// empty grid. A degenerate outline gives a zero cell size and nodes on a line or point.
void buildGrid(TZona& zone);
// The same with the cell counts `nx` x `ny` (clamped alike) in place of the requested
// ones, for a calculation method that chooses its own.
void buildGrid(TZona& zone, int nx, int ny);

// Point-in-polygon test of the outline's plan (ray crossing with an oblique probe). A
// point on a vertex counts as inside. An outline without vertices contains nothing.
bool contains(const TCarril& outline, const TVector& p);

// contains() for grid node [row][col], cached in the grid's inside cache.
bool nodeInside(TCarril& zone, int row, int col);

// Marks as outside every node of zone `index` that lies inside another zone that has
// an outline and is not calculated (such zones are holes in the calculated ones).
void maskCoveredNodes(TZonas& zones, int index);

// True when p lies inside a zone that has an outline and is not calculated.
bool insideUncalculatedZone(const TZonas& zones, const TVector& p);

// Number of zones whose active flag is set.
int activeZoneCount(const TZonas& zones);

// Empties a zone: outline, grid, lanes, statistics and the active flag; observer
// (60, 0, 1.5), vertical observer (0, 0, 0). Its surface table is not released.
void resetZone(TZona& zone);

// index >= 0: resets that zone and gives back its surface table. index -1: gives back
// every surface table, resets all ten zones and copies the colour settings into the
// zones and the collection. Then recomputes the study bounding box.
void resetZones(TZonas& zones, int index, const ColourSet& colours);

// The settings' colours changed from `before` to `after`: each zone colour that comes
// from a colour that changed takes the new one (zone slot i its border and fill, every
// zone its lane, value, maximum, minimum and isoline colours, the collection its
// selection and lane-label colours); colours of settings that did not change stay as
// the study has them. A changed fill drops the 3-D mesh, whose colours come from it.
void applyColourChanges(TZonas& zones, const ColourSet& before, const ColourSet& after);

// Gives a zone the road-surface table `pathWithoutExtension` + ".TAB" (through the
// collection's cache), giving back the one it held. On failure the zone has no table
// and `error` says why.
bool setZoneSurface(TZonas& zones, int index, const std::string& pathWithoutExtension,
                    std::string* error = nullptr);

// Recomputes the study bounding box from every zone's vertices (z included),
// refreshing each zone's 3-D box on the way. With no vertices it stays at its initial
// (10000, 10000, 10000) / (-10000, -10000, -10000).
void updateBounds(TZonas& zones);

// Enlarges the plan rectangle boxMin..boxMax by the zone's plan bounding box. A zone
// without outline adds nothing.
void zoneBounds(const TZona& zone, TVector& boxMin, TVector& boxMax);

// The first point where the segment p0-p1 meets the outline, trying the edges in order
// and then the closing edge. False, with `out` unchanged, when the segment meets no
// edge or the outline has fewer than two vertices.
bool outlineCrossing(const std::vector<TVector>& outline, const TVector& p0, const TVector& p1, TVector& out);

// Bilinear value of the zone's displayed result grid at the plan point (x, y). Points
// beyond the outermost nodes take the value at the grid's edge. A zone without a grid
// gives 0.
float valueAt(const TZona& zone, float x, float y);

} // namespace norvak
