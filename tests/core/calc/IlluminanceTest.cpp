// Node illuminance and luminance against closed forms: the isotropic source, the
// inverse-square and cosine laws through the luminaire frame, superposition, symmetry,
// one luminance over R3 worked out by hand, and the points where the formulas break.
#include "core/app/DatPry.h"
#include "core/calc/Calculate.h"

#include "core/calc/CalcStudies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace norvak {
namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180;

TEST(Illuminance, IsotropicSourceGivesTenCosCubed)
{
    // 1000 cd/klm, 1 klm, 10 m above the origin: Eh = 10 cos3(theta) lx.
    TEstudio study;
    test::addIsotropicTable(study, "ISO", 1000);
    TZona& zone = test::addZone(study, 0, TVector(-22.5f, -22.5f, 0), TVector(22.5f, 22.5f, 0), 9, 9);
    test::addPoint(study, "ISO", {TVector(0, 0, 10)});
    ASSERT_TRUE(calculate(study, kStudyArea).ok);

    const CalcGrid& g = zone.grid;
    for (int r = 0; r < g.nodes.rows(); ++r) {
        for (int j = 0; j < g.nodes.cols(); ++j) {
            const TVector p = g.nodes[r][j];
            const double dist = std::hypot(p.x, p.y, 10.0);
            const double cosTheta = 10 / dist;
            EXPECT_NEAR(g.eh[r][j], 10 * std::pow(cosTheta, 3), 1e-5 * 10) << r << "," << j;
        }
    }
    // The node under the luminaire: 10 lx.
    ASSERT_EQ(g.nodes[5][5].x, 0);
    ASSERT_EQ(g.nodes[5][5].y, 0);
    EXPECT_NEAR(g.eh[5][5], 10, 1e-5);
}

// World direction of the photometric angles (C, gamma) of a luminaire with orientation
// `phi` and tilt `t` (degrees), from the frame conventions: C = 0 along e1, C = 90 along
// the arm e2, gamma = 0 along -e3; the tilt turns -e3 towards the arm.
TVector directionOf(float phi, float t, float c, float gamma)
{
    const TVector armFlat(std::cos(phi * kDeg), std::sin(phi * kDeg), 0);
    const TVector e1(std::sin(phi * kDeg), -std::cos(phi * kDeg), 0);
    const TVector e2 = armFlat * std::cos(t * kDeg) + TVector(0, 0, std::sin(t * kDeg));
    const TVector e3 = TVector(0, 0, std::cos(t * kDeg)) - armFlat * std::sin(t * kDeg);
    return e1 * (std::sin(gamma * kDeg) * std::cos(c * kDeg)) +
           e2 * (std::sin(gamma * kDeg) * std::sin(c * kDeg)) - e3 * std::cos(gamma * kDeg);
}

TEST(Illuminance, SingleBrightDirectionFollowsTheLuminaireFrame)
{
    // A table dark everywhere except 1000 cd/klm at C = 60, gamma = 40: a tent of
    // bilinear interpolation around that one direction.
    TEstudio study;
    test::addTable(study, "SPOT", test::angles(30, 330), test::angles(20, 160),
                   [](float c, float g) { return c == 60 && g == 40 ? 1000.0f : 0.0f; });
    test::addZone(study, 0, TVector(0, 0, 0), TVector(10, 10, 0), 2, 2);
    const float phi = 30;
    const float tilt = 20;
    const TPunto& p = test::addPoint(study, "SPOT", {TVector(2, 3, 9), phi, tilt, 1.5f, 2.0f, 0.8f});
    const TZona& zone = study.zonas.zonas[0];
    const double f = 2.0 * 0.8;

    struct Case
    {
        float c;
        float gamma;
        float distance;
        double intensity; // cd/klm expected along that direction
    };
    const Case cases[] = {
        {60, 40, 5, 1000}, {60, 40, 10, 1000}, // inverse square along the bright direction
        {60, 30, 7, 500},  {45, 40, 7, 500},   // half-way to a dark neighbour in gamma, in C
        {60, 20, 7, 0},    {90, 40, 7, 0},     // the neighbours themselves are dark
        {300, 40, 7, 0},   {120, 40, 7, 0},    // mirror images of the bright direction
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "C " << k.c << " gamma " << k.gamma << " at " << k.distance);
        const TVector dir = directionOf(phi, tilt, k.c, k.gamma);
        const TVector pos = p.centre + dir * k.distance;
        const NodeLight got = pointIlluminance(p, pos, nullptr, zone, TVector(-60, 0, 1.5f));
        // Cosine law: the light arrives at angle theta from the vertical, cos = -dir.z.
        const double expected = f * k.intensity * -dir.z / (k.distance * k.distance);
        EXPECT_NEAR(got.eh, expected, 1e-4 * std::max(1.0, expected));
    }
    const TVector dir = directionOf(phi, tilt, 60, 40);
    const float near = pointIlluminance(p, p.centre + dir * 5, nullptr, zone, TVector()).eh;
    const float far = pointIlluminance(p, p.centre + dir * 10, nullptr, zone, TVector()).eh;
    EXPECT_NEAR(near / far, 4, 1e-5);
}

TEST(Illuminance, TwoLuminairesGiveTheSumOfEachAlone)
{
    auto run = [](bool first, bool second) {
        TEstudio study;
        test::addTable(study, "ROAD", test::angles(15, 345), test::angles(5, 90), test::roadDistribution);
        test::addZone(study, 0, TVector(0, 0, 0), TVector(30, 12, 0), 10, 6);
        if (first) {
            test::addPoint(study, "ROAD", {TVector(5, -1, 8), 90, 10, 1, 10});
        }
        if (second) {
            test::addPoint(study, "ROAD", {TVector(20, 13, 9), 270, 5, 2, 12});
        }
        EXPECT_TRUE(calculate(study, kStudyArea, {}).ok);
        return study;
    };
    const TEstudio a = run(true, false);
    const TEstudio b = run(false, true);
    const TEstudio both = run(true, true);
    const CalcGrid& ga = a.zonas.zonas[0].grid;
    const CalcGrid& gb = b.zonas.zonas[0].grid;
    const CalcGrid& g = both.zonas.zonas[0].grid;
    for (int r = 0; r < g.nodes.rows(); ++r) {
        for (int j = 0; j < g.nodes.cols(); ++j) {
            EXPECT_EQ(g.eh[r][j], ga.eh[r][j] + gb.eh[r][j]);
            EXPECT_EQ(g.ev[r][j], ga.ev[r][j] + gb.ev[r][j]);
            EXPECT_EQ(g.lum[r][j], ga.lum[r][j] + gb.lum[r][j]);
        }
    }
}

TEST(Illuminance, MirroredArrangementGivesMirroredGrid)
{
    // Luminaires mirrored about x = 10 (arms facing each other) with a distribution
    // symmetric about the arm plane: the grid is symmetric column j <-> nx + 1 - j.
    TEstudio study;
    test::addTable(study, "ROAD", test::angles(15, 345), test::angles(5, 90), test::roadDistribution);
    TZona& zone = test::addZone(study, 0, TVector(0, 0, 0), TVector(20, 8, 0), 12, 5);
    test::addPoint(study, "ROAD", {TVector(3, 4, 8), 0, 15, 1.5f});
    test::addPoint(study, "ROAD", {TVector(17, 4, 8), 180, 15, 1.5f});
    ASSERT_TRUE(calculate(study, kStudyArea).ok);
    const CalcGrid& g = zone.grid;
    for (int r = 0; r < g.nodes.rows(); ++r) {
        for (int j = 0; j < g.nodes.cols(); ++j) {
            const float mirror = g.eh[r][g.nx + 1 - j];
            EXPECT_NEAR(g.eh[r][j], mirror, 1e-5f * mirror) << r << "," << j;
        }
    }
}

TEST(Luminance, OneValueOverR3ByHand)
{
    // Luminaire 8 m above the origin, node 9 m along x: tan(gamma) = 9 / 8 = 1.125,
    // h2 = 64. The observer stands 60 m beyond the node, looking back at it along a
    // plan direction 7.5 degrees from the node-to-luminaire direction: the luminaire
    // stands beyond the node as the observer sees it, beta = 7.5. Intensity
    // I(gamma) = 1000 + 10 gamma, exact under linear interpolation. Zone q0 = 0.14 on
    // R3 (Q0 = 0.07): scale 2.
    TEstudio study;
    test::addTable(study, "LIN", test::angles(90, 270), test::angles(5, 180),
                   [](float, float g) { return 1000 + 10 * g; });
    TZona& zone = test::addZone(study, 0, TVector(0, -5, 0), TVector(20, 5, 0), 4, 2, "R3");
    ASSERT_FLOAT_EQ(zone.pav->q0, 0.07f);
    zone.q0 = 0.14f;
    const TPunto& p = test::addPoint(study, "LIN", {TVector(0, 0, 8)});
    const TVector node(9, 0, 0);
    const TVector observer =
        node + TVector(60 * std::cos(7.5f * kDeg), 60 * std::sin(7.5f * kDeg), 0) + TVector(0, 0, 1.5f);

    // R3 rows tan 1 and tan 1.25 at beta 5 and 10 (x 10^4): 352, 326 and 348, 298.
    const double atTan1 = (352 + 326) / 2.0;         // beta 7.5
    const double atTan125 = (348 + 298) / 2.0;       // beta 7.5
    const double r = (atTan1 + atTan125) / 2 * 1e-4; // tan 1.125, half-way
    const double gamma = std::atan(1.125) * 180 / std::numbers::pi;
    const double expected = 2 * r * 1 * (1000 + 10 * gamma) / 64;

    const NodeLight got = pointIlluminance(p, node, nullptr, zone, observer);
    EXPECT_NEAR(got.lum, expected, 1e-5 * expected);
    EXPECT_NEAR(expected, 1.53, 0.01); // the hand figure: 2 x 0.0331 x 1483.7 / 64
}

TEST(Illuminance, PointsWhereTheFormulasBreakGetNothingFromThatLuminaire)
{
    TEstudio study;
    test::addIsotropicTable(study, "ISO", 1000);
    test::addZone(study, 0, TVector(0, 0, 0), TVector(10, 10, 0), 2, 2);
    const TPunto& p = test::addPoint(study, "ISO", {TVector(5, 5, 6), 0, 0, 0, 1});
    const TZona& zone = study.zonas.zonas[0];
    const TVector side(1, 0, 0);

    struct Case
    {
        const char* name;
        TVector position;
        bool lit;  // horizontal illuminance and luminance
        double ev; // vertical illuminance on a plane facing +x
    };
    const Case cases[] = {
        {"below", TVector(8, 5, 0), true, 1000 * 3 / std::pow(std::hypot(3.0, 6.0), 3)},
        {"the luminaire centre", TVector(5, 5, 6), false, 0},
        {"at its height", TVector(8, 5, 6), false, 1000 / 9.0},
        {"above it", TVector(8, 5, 10), false, 1000 * 3 / std::pow(5.0, 3)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const NodeLight got = pointIlluminance(p, k.position, &side, zone, TVector(-60, 5, 1.5f));
        EXPECT_EQ(got.eh > 0, k.lit);
        EXPECT_EQ(got.lum > 0, k.lit);
        EXPECT_GE(got.eh, 0);
        EXPECT_GE(got.lum, 0);
        EXPECT_NEAR(got.ev, k.ev, 1e-5 * std::max(1.0, k.ev));
    }
}

} // namespace
} // namespace norvak
