// Drawing of a study through a camera: the primitives every figure goes through and
// the scene routines (zones with their lanes, light points, the drawing surface and its
// grid, calculation points, the axes thumbnail) with the paint order of the study view.
// The study view, its off-screen images and the reports all draw with these, each with
// its own canvas, camera and colour set.
//
// World points are metres (x along the road or area, y across it, z up); every point is
// turned into a pixel with the camera's toPixel. Angles are degrees.
#pragma once

#include "core/app/Colours.h"
#include "core/model/Estudio.h"
#include "gui/view/Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace norvak::gui {

// ---- primitives ------------------------------------------------------------------

void drawLine(Canvas& canvas, const TObservador& camera, const TVector& from, const TVector& to,
              Colour colour, int width, PenMode mode, PenStyle style = PenStyle::Solid);
void drawPixel(Canvas& canvas, const TObservador& camera, const TVector& at, Colour colour);
// Straight segments of about 10 degrees in the ground plane (z = 0) from `startDeg` to
// `endDeg` (an end below the start goes round through 360); an arc of less than 5
// degrees draws nothing.
void drawArc(Canvas& canvas, const TObservador& camera, const TVector& centre, float radius, float startDeg,
             float endDeg, Colour colour, int width, PenMode mode);
// The arc from 0 to 360 degrees: 36 segments.
void drawCircle(Canvas& canvas, const TObservador& camera, const TVector& centre, float radius, Colour colour,
                int width, PenMode mode);
// Closed path p, (q.x, p.y), q, (p.x, q.y), p at the height of p.
void drawRectangle(Canvas& canvas, const TObservador& camera, const TVector& p, const TVector& q,
                   Colour colour, int width, PenMode mode, PenStyle style = PenStyle::Solid);
// A filled polygon, or an open polyline when the brush is kNoColour; with `handles` a
// 5 x 5 pixel square at every vertex (a last point repeating the first gets none).
void drawPolygon(Canvas& canvas, const TObservador& camera, const std::vector<TVector>& points, int width,
                 PenMode mode, Colour pen, Colour brush, bool handles);

// ---- scene routines --------------------------------------------------------------

struct ZonesStyle
{
    PenMode mode = PenMode::Copy;
    int width = 1;
    int highlighted = -1; // zone slot filled with "ZonasSelec", -1 none
    bool handles = false; // vertex handles on the highlighted zone (area studies)
    bool areaStudy = false;
    std::string laneLabel;  // "Carril": lanes are labelled "<label> <n>" when not empty
    bool roadStudy = false; // traffic-direction arrows on the lanes
    int highlightedLane = -1; // lane index of the highlighted zone, filled with "ZonasSelec"
    // A site plan shows beneath: zones are not filled but outlined in their fill colour
    // (two pixels), the highlighted one in "ZonasSelec" (three), so that the plan stays
    // visible.
    bool outlinesOnly = false;
};

// The zones in three passes: calculated zones, the highlighted zone again on top, then
// the zones that are not calculated; each outline followed by its lanes.
void drawZones(Canvas& canvas, const TObservador& camera, const ColourSet& colours, const TZonas& zones,
               const ZonesStyle& style);
// The zone's outline closed on its first node, in its own outline and fill colours;
// nothing below two nodes.
void drawZoneOutline(Canvas& canvas, const TObservador& camera, const TZona& zone, PenMode mode, int width,
                     bool handles);
// Lane separators (dashes), the highlighted lane, direction arrows and labels of a zone
// with lanes.
void drawLanes(Canvas& canvas, const TObservador& camera, const TZona& zone, Colour highlight,
               Colour labelColour, const std::string& label, bool arrows, int highlightedLane);
// Every shown light point (or those of zone `zoneFilter`, -1 all) whose aiming target,
// luminaire or base falls inside the camera's window: aiming cross and line (in
// "Enfoque", or the background's contrasting colour when that one does not stand out),
// the pole from the ground ("Soporte", 3 px) with the square at its head, the arm
// ("Brazo"), the selection circle and the luminaire box ("Luminaria"), with a small
// diamond of 4 px half size when the box is smaller than that.
void drawLightPoints(Canvas& canvas, const TObservador& camera, const ColourSet& colours,
                     const TPuntos& points, PenMode mode, int zoneFilter = -1);
// The dashed boundary and, when the camera shows the grid and its nodes are at least 5
// pixels apart, a dot at every grid node.
void drawSurface(Canvas& canvas, const TObservador& camera, const ColourSet& colours,
                 const TSuperficie& surface);
// A 0.2 m cross at every grid node (ring included) inside each calculated zone.
void drawCalculationPoints(Canvas& canvas, const TObservador& camera, TZonas& zones, Colour colour,
                           int width);
// The axes thumbnail: `camera` (already sized to the thumbnail, with the view's angles)
// is fitted to a 40 x 40 x 25 m box and the three axes drawn over `panelColour`.
void drawAxes(Canvas& canvas, TObservador camera, Colour panelColour);

// ---- extents for fit to extents ---------------------------------------------------

void extendByZones(TObservador& camera, const TZonas& zones);
void extendByPoints(TObservador& camera, const TPuntos& points);
// Widens the surface to its DXF drawing first.
void extendBySurface(TObservador& camera, TSuperficie& surface);

// ---- the study view ------------------------------------------------------------------

// A short note boxed in the top left corner of the canvas, over `background`.
void drawNote(Canvas& canvas, const std::string& text, Colour background);

struct StudyViewOptions
{
    int studyKind = 2; // 1 area, 2 road, 3 ambient
    bool resultsValid = false;
    bool showLayers = true;    // "Dibuix capes": the DXF background of area studies
    bool overlayShown = false; // a result style other than "none" is chosen
    int selectedZone = -1;
    Colour baseColour = kWhite;          // the background when the settings' one is "no colour"
    std::string laneLabel;               // the text of "Carril" in the interface language
    std::string notCalculatedNote;       // shown at the top left when results are not valid
    std::function<void()> dxfBackground; // step 2, may be empty
    std::function<void()> resultOverlay; // step 5, may be empty
};

// The whole scene in the study view's order: background, DXF, zones, surface (area
// studies), result overlay (valid results and a style chosen), light points; then,
// without valid results, the note that says so. While a DXF drawing is shown the zones
// are drawn as outlines only.
void drawStudyView(Canvas& canvas, const TObservador& camera, const ColourSet& colours,
                   const TEstudio& estudio, const StudyViewOptions& options);

} // namespace norvak::gui
