// What the mouse tools of the study view decide and change: the hit tests with their
// tolerances, the rules for the nodes of a zone, the zones drawn as rectangles,
// polygons and ellipses, and the moves of light points, aiming points and zones. The
// window converts pixels to world metres (snapped to the drawing grid when snap is on)
// and calls these; everything here works in world metres on the study's plan (x, y).
#pragma once

#include "core/model/Estudio.h"

#include <optional>
#include <string>
#include <vector>

namespace norvak {

// A node of the selected zone is hit within this distance along x and along y, m.
inline constexpr float kNodeTolerance = 0.25f;
// An edge is hit within this distance of a horizontal or vertical edge, m; an oblique
// edge when the fractions along x and y differ by less than kEdgeFractionTolerance.
inline constexpr float kEdgeTolerance = 0.1f;
inline constexpr float kEdgeFractionTolerance = 0.25f;
// However far the view is zoomed out, a light point, an aiming point, a node or an
// edge is hit within this many pixels of the mouse: the window turns them into metres
// at its scale and passes them as `minReach`, which widens a metric tolerance smaller
// than it.
inline constexpr int kMinHitPixels = 6;
// Light points whose bases lie this close along x and y stand on the same spot and are
// selected together, m.
inline constexpr float kSameSpot = 0.001f;
// The node counts an ellipse may have, and the count offered.
inline constexpr int kEllipseMinNodes = 3;
inline constexpr int kEllipseMaxNodes = 50;
inline constexpr int kEllipseDefaultNodes = 20;

// The first light point whose luminaire centre lies strictly within the luminaire's
// length (first dimension, mm) along x and its width (second dimension) along y of
// `at`, each at least `minReach` metres; -1 none. Hidden points are not hit.
int hitLightPoint(const TPuntos& points, const TVector& at, float minReach = 0);
// The same test against each point's aiming point.
int hitAimingPoint(const TPuntos& points, const TVector& at, float minReach = 0);
// The first node of zone `zone` within kNodeTolerance (at least `minReach`) of `at`
// along x and y; -1 none (also for zone -1 or a zone without outline).
int hitNode(const TZonas& zones, int zone, const TVector& at, float minReach = 0);

// Where a click on the outline of a zone adds a node.
struct EdgeHit
{
    int insertAt = 0; // index the new node takes in the outline
    TVector at;       // the point on the edge
};
// The first edge (node i to i + 1, the closing edge last) that `at` lies on within the
// tolerances above, or within `minReach` metres of it (measured square to the edge,
// between its ends); zero-length edges are skipped.
std::optional<EdgeHit> hitEdge(const std::vector<TVector>& outline, const TVector& at, float minReach = 0);

// The highest zone slot whose outline contains `at` (overlapping zones: the one drawn
// last); -1 none.
int zoneAt(const TZonas& zones, const TVector& at);

// `at` within the rectangle from (0, 0) to the surface's maximum corner (drags).
TVector clampToSurface(const TSuperficie& surface, const TVector& at);
// `at` lies within the surface's limits, edges included (drawing tools).
bool insideSurface(const TSuperficie& surface, const TVector& at);

// Adds a node where `at` hits the outline of zone `zone` (see hitEdge); false when it
// hits no edge.
bool insertNode(TZonas& zones, int zone, const TVector& at, float minReach = 0);
// Removes node `node` of zone `zone`; a zone left with two nodes or fewer is emptied
// (it can no longer enclose anything). False when there is no such node.
bool removeNode(TZonas& zones, int zone, int node);
// Moves node `node` of zone `zone` to `at` (clamped to the surface).
void moveNode(TZonas& zones, const TSuperficie& surface, int zone, int node, const TVector& at);
// Moves every node of zone `zone` by `delta` unless a node would leave the rectangle
// from (0, 0) to the surface's maximum corner; false (nothing moved) then.
bool moveZone(TZonas& zones, const TSuperficie& surface, int zone, const TVector& delta);

// Zone `zone` becomes the axis-parallel rectangle with opposite corners `a` and `b`
// (four nodes from `a`, counter-clockwise or clockwise as the drag went) and exists.
void setRectangleZone(TZonas& zones, int zone, const TVector& a, const TVector& b);
// Zone `zone` becomes the ellipse inscribed in the box with opposite corners `a` and
// `b`, with `nodes` nodes from angle 0 counter-clockwise, and exists. False, with the
// zone unchanged, for fewer than kEllipseMinNodes or more than kEllipseMaxNodes nodes.
bool setEllipseZone(TZonas& zones, int zone, const TVector& a, const TVector& b, int nodes);
// The closed rubber outline of the ellipse tool: 21 points from angle 0 to 2 pi.
std::vector<TVector> ellipseOutline(const TVector& a, const TVector& b, int nodes);
// Ends a polygon drawn into zone `zone`: with fewer than three nodes the zone is
// emptied (false); otherwise it exists, and the surface grows to contain it.
bool finishPolygon(TZonas& zones, TSuperficie& surface, int zone);
// True when two edges of the closed outline that are not neighbours cross or touch:
// the calculation then takes the zone as the separate pieces the outline encloses,
// which is seldom what was meant.
bool outlineCrossesItself(const std::vector<TVector>& outline);

// The answer to the ellipse's node-count question: the count, or none with the reason
// (not a whole number, or outside kEllipseMinNodes..kEllipseMaxNodes).
std::optional<int> ParseEllipseNodes(const std::string& text);

// Moves point `index` so that its base lies at `base` (clamped to the surface) and
// re-derives its geometry and the collection's box.
void movePointBase(TPuntos& points, const TSuperficie& surface, int index, const TVector& base);
// Aims point `index` at `target` (clamped to the surface): orientation and tilt follow
// (see aimAt), then its geometry and the collection's box.
void moveAimingPoint(TPuntos& points, const TSuperficie& surface, int index, const TVector& target);
// Re-derives every point's geometry and the collection's box ("recompute all points").
void recomputePoints(TPuntos& points);
// Deletes point `index` and drops it from the selection, renumbering the selection's
// later indices; false when there is no such point.
bool removeLightPoint(TPuntos& points, int index);
// Toggles the selection of point `index` and of every other point standing on the same
// spot (within kSameSpot along x and y).
void toggleSpot(TPuntos& points, int index);
// Adds to the selection every point whose luminaire box (centre +- the first two
// dimensions, mm, along x and y) lies wholly within the box with opposite corners `a`
// and `b`, with the points on the same spot as each; the number of points added.
int selectWithin(TPuntos& points, const TVector& a, const TVector& b);

} // namespace norvak
