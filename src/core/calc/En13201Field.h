// The geometry of the EN 13201-3 (2015) calculation of a road study: the rows of
// luminaires and their periodic extension, the field of calculation of each zone, the
// positions of its calculation points and of its observers, and the grid counts the
// method gives area zones.
//
// Lengths in metres, x along the road, y across it, z up; angles in degrees.
#pragma once

#include "core/model/Estudio.h"

#include <vector>

namespace norvak {

inline constexpr double kEnObserverDistance = 60; // luminance observer before the field
inline constexpr double kEnEyeHeight = 1.5;
inline constexpr int kEnLuminancePointsPerLane = 3;
inline constexpr double kEnMaxSpacingAlong = 3;    // beyond a 30 m field
inline constexpr double kEnMaxSpacingAcross = 1.5; // illuminance points
inline constexpr int kEnMinPointsAcross = 3;
inline constexpr double kEnLuminaireReach = 5;         // mounting heights before and after a point
inline constexpr double kEnGlareReach = 500;           // luminaires ahead of the glare observer
inline constexpr double kEnScreeningAngle = 20;        // the car roof's cut-off above the horizontal
inline constexpr double kEnGlareDistanceFactor = 2.75; // glare observer 2.75 (H - 1.5) before the field
inline constexpr double kEnSightDown = 1;              // line of sight below the horizontal
inline constexpr double kEnObserverAge = 23;           // years, in the veiling-luminance formula
inline constexpr double kEnEdgeStripWidth = 5;         // or half the carriageway, whichever is less

// N, the points along a field of `length` at the centres of N intervals: 10 for a
// field up to 30 m, else the smallest N with length / N <= 3 m.
int enPointsAlong(double length);

// The illuminance points across an area of `width`: the smallest count with a spacing
// of at most 1.5 m, and at least 3.
int enPointsAcross(double width);

// The centre of interval i (0-based) of n equal intervals of [start, start + length].
double enIntervalCentre(double start, double length, int n, int i);

// One row of luminaires of the road arrangement: the light points that zone `slot`'s
// arrangement placed, repeating with `period` along x (the spacing; twice the spacing
// for staggered rows, whose luminaires on one side are two spacings apart).
struct LuminaireRow
{
    int slot = -1;
    double period = 0;
    double start = 0;         // x of the row's first luminaire at or after x = 0
    double height = 0;        // mounting height of the luminaire at `start`
    std::vector<int> pattern; // points with x in [start, start + period): one period
};

// The rows of the study: every zone with an outline, an arrangement code other than
// "S", a positive spacing and light points of its own, in slot order.
std::vector<LuminaireRow> luminaireRows(const TEstudio& study);

// The field of calculation of one zone: along the road one period of the row that
// lights it (the zone's own row, else that of the nearest zone in the stack that has
// one), starting at a luminaire of that row; a zone with no row anywhere takes its own
// length. Across, the whole zone.
struct EnField
{
    int row = -1; // index into the rows, -1 none
    double start = 0;
    double length = 0;
    int pointsAlong = 0;
    double y0 = 0; // the zone's edges across the road
    double y1 = 0;
};

EnField enFieldOf(const TEstudio& study, int slot, const std::vector<LuminaireRow>& rows);

// A luminaire the method takes into account: light point `point` of the study moved
// `shift` metres along x (0 for the point itself).
struct PlacedLuminaire
{
    int point = 0;
    double shift = 0;
};

// The luminaires whose centres lie in xlo..xhi: each row repeated period by period from
// its pattern (so that rows reach as far as the method needs, whatever the study
// holds), then the light points that belong to no row as they stand. Rows in slot
// order, shifts ascending, points in list order: a fixed order, so that every sum over
// them is the same on every run.
std::vector<PlacedLuminaire> placeLuminaires(const TEstudio& study, const std::vector<LuminaireRow>& rows,
                                             double xlo, double xhi);

// The grid counts of an area zone under the method: along x the rule of enPointsAlong
// and across y that of enPointsAcross applied to the zone's extent, each made finer
// when the zone's requested spacing ("Interdistancia", when positive) asks for more;
// at most 240.
void enAreaGridCounts(const TZona& zone, int& nx, int& ny);

} // namespace norvak
