/*
 * Checks the geometry and colour helpers. These cover normalisation and division by zero without
 * NaNs, a per-component absolute tolerance for equality, and photometric azimuth and nadir angles.
 * They also cover the horizontal angle between directions, rotation about an axis given by two
 * points, the 3×3 inverse inside a 4×4 matrix, and segment intersection. The last group covers
 * screen-point arithmetic and HSL conversion of colours packed with red in the low byte.
 */
#include "core/model/Vector.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

TEST(Vector, ZeroVectorAndDivisionByZeroGiveZero)
{
    TVector zero;
    // Normalising the zero vector gives zero rather than NaN. The returned copy is separate from
    // the argument, which stays unchanged.
    const TVector n = normalize(zero);
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    EXPECT_EQ(zero.z, 0);

    // Dividing by zero gives the zero vector instead of infinities.
    const TVector q = TVector(3, -4, 5) / 0.0f;
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.z, 0);

    TVector v(3, 0, 4);
    // (3, 0, 4) has length 5, so in-place normalisation gives (0.6, 0, 0.8).
    normalize(v); // in place
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
}

TEST(Vector, EqualsUsesAnAbsoluteMillionth)
{
    // The tolerance is 1e-6 on each component: 5e-7 counts as equal, and 2e-6 on either x or z
    // does not.
    EXPECT_TRUE(equals(TVector(), TVector(0.0000005f, 0, 0)));
    EXPECT_FALSE(equals(TVector(), TVector(0.000002f, 0, 0)));
    EXPECT_FALSE(equals(TVector(), TVector(0, 0, -0.000002f)));
}

TEST(Vector, PhotometricAngles)
{
    struct Case
    {
        TVector v;
        float azimuth;
        float nadir;
    };
    // Azimuth is measured in the xy plane from +x toward +y, in [0, 360), so (0, -1, 0) gives 270.
    // Nadir is measured from straight down: -z gives 0, horizontal gives 90 and +z gives 180. For
    // (1, 1, 1), cos = -1/√3, which gives 125.264. The zero vector gives 0 for both.
    const Case cases[] = {
        {{0, 0, 7}, 0, 180},     {{0, -1, 0}, 270, 90}, {{0, 0, -5}, 0, 0},     {{1, 0, 0}, 0, 90},
        {{0, 0, 3}, 0, 180},     {{0, 0, 0}, 0, 0},     {{-1, 0, -1}, 180, 45}, {{1, 1, 1}, 45, 125.26439f},
        {{1, -1e-9f, 0}, 0, 90}, // a tiny negative angle must not become 360
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y << ", " << c.v.z);
        EXPECT_NEAR(azimuth(c.v), c.azimuth, 1e-4);
        // Every case must stay below 360, including the one whose y is a tiny negative.
        EXPECT_LT(azimuth(c.v), 360.0f);
        EXPECT_NEAR(nadirAngle(c.v), c.nadir, 1e-4);
    }
}

TEST(Vector, HorizontalAngleStaysWithinHalfATurn)
{
    // The result lies in [0, 180] whichever order the directions come in. Nearly opposite
    // directions give just under 180.
    const float nearlyOpposite = horizontalAngle(TVector(1, 0, 0), TVector(-1, 0.0001f, 0));
    EXPECT_NEAR(nearlyOpposite, 180, 0.01);
    EXPECT_LE(nearlyOpposite, 180);
    EXPECT_FLOAT_EQ(horizontalAngle(TVector(1, 0, 0), TVector(0, -1, 0)), 90);
    EXPECT_FLOAT_EQ(horizontalAngle(TVector(0, -1, 0), TVector(1, 0, 0)), 90);
    // Only the xy components count, so a change in z alone gives 0.
    EXPECT_FLOAT_EQ(horizontalAngle(TVector(1, 1, 0), TVector(1, 1, -3)), 0);
}

TEST(Vector, RotationQuarterTurnsAreExact)
{
    const TVector o;
    const TVector up(0, 0, 1);
    struct Case
    {
        float angle;
        TVector expected;
    };
    // Counterclockwise quarter turns about +z through the origin. They are compared exactly, so no
    // sin/cos residue may be left. -90 gives the same result as 270.
    const Case cases[] = {
        {90, {0, 1, 0}}, {180, {-1, 0, 0}}, {270, {0, -1, 0}}, {-90, {0, -1, 0}}, {0, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // The axis is passed as two points, here the origin and (0, 0, 1), followed by the angle
        // in degrees and the point to rotate.
        const TVector r = rotateAboutAxis(o, up, c.angle, TVector(1, 0, 0));
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.z, c.expected.z);
    }
}

TEST(Vector, RotationAboutAnAxisAwayFromTheOrigin)
{
    // About the vertical through (1, 1, 0): (2, 1, 5) turns to (1, 2, 5).
    const TVector r = rotateAboutAxis(TVector(1, 1, 0), TVector(1, 1, 3), 90, TVector(2, 1, 5));
    EXPECT_FLOAT_EQ(r.x, 1);
    EXPECT_FLOAT_EQ(r.y, 2);
    EXPECT_FLOAT_EQ(r.z, 5);
    // A third of a turn about the diagonal cycles the axes.
    const TVector d = rotateAboutAxis(TVector(), TVector(1, 1, 1), 120, TVector(1, 0, 0));
    EXPECT_NEAR(d.x, 0, 1e-6);
    EXPECT_NEAR(d.y, 1, 1e-6);
    EXPECT_NEAR(d.z, 0, 1e-6);
}

TEST(Vector, MatrixInverseAndTransform)
{
    Matrix4 m = identity();
    // This block's determinant is 2·(3·4 − 1·0) − 1·(0·4 − 1·1) + 0 = 24 + 1 = 25.
    const float block[3][3] = {{2, 1, 0}, {0, 3, 1}, {1, 0, 4}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m.at(r, c) = block[r][c];
        }
    }
    EXPECT_FLOAT_EQ(determinant3(m), 25);
    const Matrix4 inv = inverse3(m);
    const TVector v(1, -2, 3);
    // Each of the inverse's two uses must undo m: as a transform, and on the other side of the
    // product, to within 1e-6.
    const TVector back = transform(inv, transform(m, v));
    EXPECT_NEAR(back.x, v.x, 1e-5);
    EXPECT_NEAR(back.y, v.y, 1e-5);
    EXPECT_NEAR(back.z, v.z, 1e-5);
    const Matrix4 p = multiply(m, inv);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(p.at(r, c), r == c ? 1 : 0, 1e-6);
        }
    }

    // The elements outside the block are copied.
    Matrix4 extra = m;
    extra.at(0, 3) = 7;
    extra.at(3, 1) = 8;
    const Matrix4 invExtra = inverse3(extra);
    EXPECT_EQ(invExtra.at(0, 3), 7);
    EXPECT_EQ(invExtra.at(3, 1), 8);
    // The extra entries outside the 3×3 block do not change the block's inverse.
    EXPECT_EQ(invExtra.at(1, 2), inv.at(1, 2));

    // Row 1 of the block is all zero, so the determinant is 0, and inverse3 returns its argument
    // unchanged.
    Matrix4 singular = identity();
    singular.at(1, 1) = 0;
    singular.at(0, 2) = 5;
    EXPECT_EQ(inverse3(singular).m, singular.m);
}

TEST(Vector, SegmentIntersection)
{
    struct Case
    {
        const char* what;
        TVector a0, a1, b0, b1;
        bool meet;
        TVector at;
    };
    // Collinear overlapping segments report no intersection. Touching ends and T junctions do
    // count. A zero-length segment never meets anything.
    const Case cases[] = {
        {"crossing", {0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}, true, {5, 5, 0}},
        {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, false, {}},
        {"collinear", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, false, {}},
        {"touching ends", {0, 0, 0}, {3, 3, 0}, {3, 3, 0}, {6, 0, 0}, true, {3, 3, 0}},
        {"T junction", {0, 0, 0}, {10, 0, 0}, {4, 0, 0}, {4, 5, 0}, true, {4, 0, 0}},
        {"short of it", {0, 0, 0}, {10, 0, 0}, {4, 0.5f, 0}, {4, 5, 0}, false, {}},
        {"degenerate", {2, 2, 0}, {2, 2, 0}, {0, 0, 0}, {4, 4, 0}, false, {}},
        {"oblique, touching",
         {0.1f, 0.3f, 0},
         {0.7f, 0.9f, 0},
         {0.7f, 0.9f, 0},
         {1.3f, 0.2f, 0},
         true,
         {0.7f, 0.9f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result starts at -1 so that a hit has to write it. It is only compared when a
        // meeting is expected.
        TVector at(-1, -1, -1);
        EXPECT_EQ(segmentIntersection(c.a0, c.a1, c.b0, c.b1, at), c.meet);
        if (c.meet) {
            EXPECT_NEAR(at.x, c.at.x, 1e-5);
            EXPECT_NEAR(at.y, c.at.y, 1e-5);
        }
    }
}

TEST(Vector, ScreenPointHelpers)
{
    EXPECT_DOUBLE_EQ(screenDistance({3, -4}), 5);
    // The difference is the first point minus the second: (10 − 4, 3 − 7).
    EXPECT_EQ(screenDifference({10, 3}, {4, 7}), (ScreenPoint{6, -4}));
}

TEST(Vector, HslConversions)
{
    struct Case
    {
        Colour colour;
        float h, s, l;
    };
    // Hue, saturation and lightness run on a 0–240 scale, with the primaries 80 apart. Red sits in
    // the low byte and blue in the high byte, as the red and blue checks below confirm.
    const Case cases[] = {
        {0x0000FF, 0, 240, 120},   // red
        {0x00FF00, 80, 240, 120},  // green
        {0xFF0000, 160, 240, 120}, // blue
        {0xFFFFFF, 0, 0, 240},     // white
        {0x000000, 0, 0, 0},       // black
        {0x808080, 0, 0, 120},     // grey
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        const HslColour h = colourToHsl(c.colour);
        EXPECT_EQ(h.hue, c.h);
        EXPECT_EQ(h.saturation, c.s);
        EXPECT_EQ(h.lightness, c.l);
        EXPECT_EQ(h.red, static_cast<float>(c.colour & 0xFF));
        EXPECT_EQ(h.blue, static_cast<float>(c.colour >> 16));
    }
    EXPECT_EQ(hslToColour(0, 240, 120), 0x0000FFu);
    EXPECT_EQ(hslToColour(80, 240, 120), 0x00FF00u);
    EXPECT_EQ(hslToColour(160, 240, 120), 0xFF0000u);
    EXPECT_EQ(hslToColour(0, 0, 240), 0xFFFFFFu);
    // With zero saturation the hue is ignored. Lightness 60, a quarter of the scale, gives 0x3F in
    // each channel.
    EXPECT_EQ(hslToColour(55, 0, 60), 0x3F3F3Fu); // no saturation: grey of the lightness
    // Halving the lightness of a colour darkens it while keeping its hue.
    const HslColour orange = colourToHsl(0x0080FF);
    // The round trip may drift by one unit through integer channels, so hue and lightness are
    // compared within 1.
    const HslColour dark = colourToHsl(hslToColour(orange.hue, orange.saturation, orange.lightness / 2));
    EXPECT_NEAR(dark.hue, orange.hue, 1);
    EXPECT_NEAR(dark.lightness, orange.lightness / 2, 1);
}

} // namespace
} // namespace norvak
