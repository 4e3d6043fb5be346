#include "core/model/Observador.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

TEST(Observador, DefaultsAreThePlanView)
{
    TObservador plan;
    TObservador set;
    set.setAngles(270, 90);
    EXPECT_EQ(plan.cosAz, set.cosAz);
    EXPECT_EQ(plan.sinAz, set.sinAz);
    EXPECT_EQ(plan.cosEl, set.cosEl);
    EXPECT_EQ(plan.sinEl, set.sinEl);
    const TVector q = plan.project(TVector(3, -4, 9));
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, -4);
    EXPECT_TRUE(plan.snap);
    EXPECT_TRUE(plan.gridVisible);
}

TEST(Observador, SinesAndCosinesOfQuarterTurnsAreExact)
{
    TObservador cam;
    cam.setAngles(180, 0);
    EXPECT_EQ(cam.sinAz, 0);
    EXPECT_EQ(cam.cosAz, -1);
    EXPECT_EQ(cam.cosEl, 1);
    EXPECT_EQ(cam.sinEl, 0);
    // The profile view looks along x: u = -y, w = z.
    const TVector q = cam.project(TVector(3, 4, 5));
    EXPECT_EQ(q.x, -4);
    EXPECT_EQ(q.y, 5);
}

TEST(Observador, FitCentresTheExtent)
{
    TObservador cam;
    cam.setWindow(500, 500);
    cam.resetExtent();
    cam.extendExtent(TVector(0, 0, 0), TVector(100, 20, 0));
    EXPECT_EQ(cam.extentMax.x, 100);
    EXPECT_EQ(cam.extentMax.y, 20);
    cam.fit();
    EXPECT_FLOAT_EQ(cam.scale, 0.21f);
    EXPECT_EQ(cam.offsetX, (500 - 476) / 2);
    EXPECT_EQ(cam.offsetY, (500 - 95) / 2);
    EXPECT_EQ(cam.toPixel(TVector(0, 0, 0)), (ScreenPoint{cam.offsetX, 500 - cam.offsetY - 1}));

    // Nothing to fit: the camera keeps its scale instead of dividing by zero.
    TObservador none;
    none.setWindow(500, 500);
    none.resetExtent();
    none.fit();
    EXPECT_EQ(none.scale, 0);
    EXPECT_EQ(none.toPixel(TVector(3, 3, 0)), (ScreenPoint{0, 499}));
}

TEST(Observador, PixelRoundTripInEveryView)
{
    const float views[][2] = {{270, 90}, {270, 0}, {180, 0}, {240, 30}};
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << v[0] << " / " << v[1]);
        TObservador cam;
        cam.setAngles(v[0], v[1]);
        cam.setWindow(640, 480);
        cam.resetExtent();
        cam.extendExtent(TVector(-3, 2, 0), TVector(57, 31, 12));
        cam.fit();
        cam.snap = false;
        for (int px = 0; px < 640; px += 37) {
            for (int py = 0; py < 480; py += 41) {
                const ScreenPoint back = cam.toPixel(cam.fromPixel(px, py, 0.5f));
                EXPECT_EQ(back, (ScreenPoint{px, py})) << px << ", " << py;
            }
        }
    }
}

// A camera of w x h pixels looking along (az, el), fitted to the box from the origin to
// `boxMax`.
TObservador fittedCamera(int w, int h, const TVector& boxMax, float az = 270, float el = 90)
{
    TObservador cam;
    cam.setWindow(w, h);
    cam.setAngles(az, el);
    cam.resetExtent();
    cam.extendExtent(TVector(0, 0, 0), boxMax);
    cam.fit();
    return cam;
}

TEST(Observador, PickedPointsSnapToTheGrid)
{
    TObservador cam = fittedCamera(200, 200, TVector(20, 20, 0));
    const TVector p = cam.fromPixel(57, 133, 0.5f);
    EXPECT_FLOAT_EQ(p.x / 0.5f, std::round(p.x / 0.5f));
    EXPECT_FLOAT_EQ(p.y / 0.5f, std::round(p.y / 0.5f));
    cam.snap = false;
    const TVector free = cam.fromPixel(57, 133, 0.5f);
    EXPECT_NEAR(free.x, p.x, 0.25f);
    EXPECT_NEAR(free.y, p.y, 0.25f);
}

TEST(Observador, UnprojectFindsThePointOnAPlane)
{
    TObservador cam;
    cam.setAngles(240, 30);
    const TVector p(12, -7, 3);
    const TVector q = cam.project(p);
    TVector out;
    ASSERT_TRUE(cam.unproject(q.x, q.y, 3.0f, out));
    EXPECT_NEAR(out.x, p.x, 1e-4);
    EXPECT_NEAR(out.y, p.y, 1e-4);
    EXPECT_NEAR(out.z, 3, 1e-4);
    ASSERT_TRUE(cam.unproject(q.x, q.y, TVector(1, 0, 0), TVector(12, 0, 0), out));
    EXPECT_NEAR(out.y, p.y, 1e-4);

    // An elevation looks along the horizontal plane: no single point.
    cam.setAngles(270, 0);
    EXPECT_FALSE(cam.unproject(1, 1, 0.0f, out));
}

// Zooming at a pixel keeps the model point under that pixel where it is, in every view,
// zooming in and out, at the corners and the centre of the window.
TEST(Observador, ZoomAtAPixelKeepsThePointUnderIt)
{
    struct Case
    {
        float az, el;
        int px, py;
        float factor;
    };
    const Case cases[] = {
        {270, 90, 100, 80, 0.5f},   {270, 90, 100, 80, 2.0f},   {270, 90, 0, 0, 0.8f},
        {270, 90, 639, 479, 1.25f}, {240, 30, 320, 240, 0.25f}, {180, 0, 17, 400, 4.0f},
    };
    for (const Case& c : cases) {
        TObservador cam = fittedCamera(640, 480, TVector(60, 25, 10), c.az, c.el);
        cam.snap = false;
        const float before = cam.scale;
        const TVector under = cam.fromPixel(c.px, c.py, 0);
        cam.zoomAt(c.px, c.py, c.factor);
        EXPECT_FLOAT_EQ(cam.scale, before * c.factor);
        EXPECT_EQ(cam.toPixel(under), (ScreenPoint{c.px, c.py})) << c.az << " " << c.px << " " << c.factor;
        // A point 10 m away along the view's horizontal moves by 10 m at the new scale.
        const TVector aside = cam.fromPixel(c.px, c.py, 0) + TVector(-10 * cam.sinAz, 10 * cam.cosAz, 0);
        EXPECT_NEAR(cam.toPixel(aside).x - c.px, 10 / cam.scale, 1.0);
    }
}

TEST(Observador, ZoomStaysWithinUsableScales)
{
    TObservador cam = fittedCamera(640, 480, TVector(60, 25, 0));
    for (int i = 0; i < 200; ++i) {
        cam.zoomAt(10, 10, 0.1f);
    }
    EXPECT_GE(cam.scale, TObservador::kMinScale);
    // Far-away points still give pixels, not an overflow.
    const ScreenPoint far = cam.toPixel(TVector(1e6f, -1e6f, 0));
    EXPECT_GT(far.x, 1000000);
    EXPECT_GT(far.y, 1000000);
    for (int i = 0; i < 200; ++i) {
        cam.zoomAt(10, 10, 10.0f);
    }
    EXPECT_LE(cam.scale, TObservador::kMaxScale);

    // A camera that was never fitted does not zoom.
    TObservador none;
    none.setWindow(640, 480);
    none.zoomAt(5, 5, 2);
    EXPECT_EQ(none.scale, 0);
}

} // namespace
} // namespace norvak
