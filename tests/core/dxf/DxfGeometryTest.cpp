// The curve and coordinate helpers of the DXF reader against hand-worked geometry.
#include "core/dxf/DxfGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace norvak::dxf {
namespace {

double distance(const DPoint& a, const DPoint& b)
{
    return norm(a - b);
}

TEST(DxfGeometry, BulgeOfOneIsAHalfCircleTurningCounterClockwise)
{
    // From (0,0) to (2,0) counter-clockwise about (1,0): the arc passes below the chord.
    std::vector<DPoint> pts{{0, 0, 0}};
    appendBulge(pts, {0, 0, 0}, {2, 0, 0}, 1.0);
    ASSERT_EQ(pts.size(), 37u); // 180 degrees in 5-degree steps
    double lowest = 0;
    for (const DPoint& p : pts) {
        EXPECT_NEAR(distance(p, {1, 0, 0}), 1.0, 1e-9);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_NEAR(lowest, -1.0, 1e-9);
    EXPECT_EQ(pts.back().x, 2.0); // the vertex itself ends the arc
    EXPECT_EQ(pts.back().y, 0.0);
}

TEST(DxfGeometry, NegativeBulgeTurnsClockwiseAndSmallBulgeGivesTheMinorArc)
{
    std::vector<DPoint> cw;
    appendBulge(cw, {0, 0, 0}, {2, 0, 0}, -1.0);
    EXPECT_NEAR(cw[cw.size() / 2].y, 1.0, 0.01); // above the chord

    // A quarter circle: bulge tan(22.5 degrees) from (0,0) to (1,1), centre (0,1).
    std::vector<DPoint> quarter;
    appendBulge(quarter, {0, 0, 0}, {1, 1, 0}, std::tan(kPi / 8));
    EXPECT_EQ(quarter.size(), 18u);
    for (const DPoint& p : quarter) {
        EXPECT_NEAR(distance(p, {0, 1, 0}), 1.0, 1e-9);
    }
}

TEST(DxfGeometry, ObjectSystemOfADownwardExtrusionMirrorsX)
{
    // Arbitrary axis rule for N = (0,0,-1): Ax = Wy x N = (-1,0,0), Ay = N x Ax = (0,1,0).
    const Affine m = objectToWorld({0, 0, -1});
    const DPoint p = m.apply({5, 2, 3});
    EXPECT_NEAR(p.x, -5, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    EXPECT_NEAR(p.z, -3, 1e-12);

    // N = (1,0,0): Ax = Wz x N = (0,1,0), Ay = N x Ax = (0,0,1).
    const DPoint q = objectToWorld({2, 0, 0}).apply({1, 2, 3});
    EXPECT_NEAR(q.x, 3, 1e-12);
    EXPECT_NEAR(q.y, 1, 1e-12);
    EXPECT_NEAR(q.z, 2, 1e-12);
}

TEST(DxfGeometry, QuadraticSplineFollowsItsBezierForm)
{
    // Clamped degree 2 with three control points: B(t) = (1-t)^2 P0 + 2t(1-t) P1 + t^2 P2.
    const std::vector<DPoint> control{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    std::vector<DPoint> pts;
    ASSERT_TRUE(appendSpline(pts, 2, control, {0, 0, 0, 1, 1, 1}, {}));
    ASSERT_EQ(pts.size(), 9u);
    for (size_t i = 0; i < pts.size(); ++i) {
        const double t = static_cast<double>(i) / 8;
        EXPECT_NEAR(pts[i].x, 2 * t, 1e-12);
        EXPECT_NEAR(pts[i].y, 4 * t * (1 - t), 1e-12);
    }
    // Weights pull the curve: a heavy middle point lifts the midpoint to
    // (2 w) / (1 + w) = 1.6 for w = 4.
    pts.clear();
    ASSERT_TRUE(appendSpline(pts, 2, control, {0, 0, 0, 1, 1, 1}, {1, 4, 1}));
    EXPECT_NEAR(pts[4].y, 1.6, 1e-12);
}

TEST(DxfGeometry, SplineDataThatIsNoSplineIsRefused)
{
    const std::vector<DPoint> control{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    const struct
    {
        int degree;
        std::vector<double> knots;
        std::vector<double> weights;
    } bad[] = {
        {2, {0, 0, 1, 1, 1}, {}},        // knot vector too short
        {2, {0, 0, 0, 1, 0.5, 1}, {}},   // decreasing knots
        {3, {0, 0, 0, 0, 1, 1, 1}, {}},  // too few points for the degree
        {2, {0, 0, 0, 1, 1, 1}, {1, 0, 1}}, // a weight of zero
        {2, {0, 0, 0, 0, 0, 0}, {}},     // an empty parameter range
    };
    for (const auto& b : bad) {
        std::vector<DPoint> pts;
        EXPECT_FALSE(appendSpline(pts, b.degree, control, b.knots, b.weights));
        EXPECT_TRUE(pts.empty());
    }
}

TEST(DxfGeometry, HalfEllipseRunsFromStartParameterToEnd)
{
    std::vector<DPoint> pts;
    appendEllipse(pts, {10, 5, 0}, {4, 0, 0}, {0, 2, 0}, 0, kPi);
    EXPECT_NEAR(pts.front().x, 14, 1e-12);
    EXPECT_NEAR(pts.back().x, 6, 1e-12);
    EXPECT_NEAR(pts[pts.size() / 2].y, 7, 1e-12);
    // An end below the start goes round through the full turn.
    pts.clear();
    appendEllipse(pts, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, kPi, kPi / 2);
    EXPECT_EQ(pts.size(), 55u); // 270 degrees
}

} // namespace
} // namespace norvak::dxf
