// A view camera: an orthographic projection of the study's 3-D model onto a window
// of pixels. The viewing direction is an azimuth and an elevation in degrees (270 and
// 90, the defaults, give the plan view: u = x, w = y). The camera maps model points to
// view-plane coordinates (u, w) in metres and those to pixels (y grows downwards),
// fitting a view-plane extent into the window with a 5 % margin.
#pragma once

#include "core/model/Vector.h"

namespace norvak {

struct TObservador
{
    // The scales a zoom may reach, metres per pixel: 0.1 mm to 10 km a pixel.
    static constexpr float kMinScale = 1e-4f;
    static constexpr float kMaxScale = 1e4f;

    float scale = 0; // metres per pixel
    int width = 0;   // window client size, pixels
    int height = 0;
    int offsetX = 0; // pixels that centre the fitted extent
    int offsetY = 0;
    bool snap = true;        // picked points snap to the drawing grid
    bool gridVisible = true; // the drawing shows the snapping grid
    TVector extentMin;       // view-plane rectangle shown (x = u, y = w)
    TVector extentMax;
    float azimuth = 270;
    float elevation = 90;
    // Sines and cosines of the angles, 0 when below 0.000001 in magnitude.
    float cosAz = 0;
    float sinAz = -1;
    float cosEl = 0;
    float sinEl = 1;

    // Stores the window size; zeroes the offsets and both extent corners.
    void setWindow(int w, int h);
    // Stores the angles and their snapped sines and cosines.
    void setAngles(float az, float el);
    // View-plane coordinates (u, w) of a model point, in x and y of the result (z = 0).
    TVector project(const TVector& p) const;
    // Extent min (10000, 10000), max (-10000, -10000): ready to be widened.
    void resetExtent();
    // Widens the extent by the projections of the eight corners of the box.
    void extendExtent(const TVector& boxMin, const TVector& boxMax);
    // Scale and offsets that fit the extent into the window with a 5 % margin. A
    // window without size or an empty (reset) extent leaves them unchanged.
    void fit();
    // Multiplies the scale by `factor` (above 1 zooms out), kept within kMinScale and
    // kMaxScale, so that the model point at the centre of pixel (px, py) stays there.
    // The extent moves and grows with the view; the offsets stay. A camera that was never
    // fitted (scale 0) does not zoom.
    void zoomAt(int px, int py, float factor);
    // Pixel of a model point: whole pixels from the extent's lower left corner (rounded
    // down, also outside the extent), placed at the offsets, y counted downwards. Points
    // farther than a billion pixels away land at that distance.
    ScreenPoint toPixel(const TVector& p) const;
    // Model point at the centre of a pixel, snapped to the nearest multiples of
    // `gridStep` in the view plane when snap is set (and the step is positive). Valid in
    // every view; toPixel of the result without snap is the same pixel.
    TVector fromPixel(int px, int py, float gridStep) const;
    // The model point with view-plane coordinates (u, w) on the plane through `onPlane`
    // with normal `normal`; false when the plane is parallel to the viewing direction.
    bool unproject(float u, float w, const TVector& normal, const TVector& onPlane, TVector& out) const;
    // The same on the horizontal plane z = `height`.
    bool unproject(float u, float w, float height, TVector& out) const;
};

} // namespace norvak
