// The road-surface angle beta (CIE 140, EN 13201-3): the angle between the vertical
// plane of observation and the vertical plane of incidence, 0 when the luminaire stands
// beyond the point as the observer sees it. One rotationally symmetric luminaire 10 m
// high at (30.5, 3.5) over R3 (Q0 0.07), the observer on the line y = 3.5 at x = -60,
// eye 1.5 m; the nodes (0.5, 3.5) and (59.5, 3.5), in both calculation methods.
#include "core/calc/Calculate.h"

#include "core/app/DatPry.h"
#include "core/calc/CalcStudies.h"
#include "core/calc/HandCases.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

TEST(RoadSurfaceAngle, HandCasesReadFromTheR3Table)
{
    // The hand numbers themselves, so that a slip in the written arithmetic shows.
    EXPECT_DOUBLE_EQ(hand::kNearR, 253e-4);
    EXPECT_NEAR(hand::kFarR, 18.6e-4, 1e-12);
    EXPECT_NEAR(hand::kNearLuminance, 0.253, 1e-12);
    EXPECT_NEAR(hand::kFarLuminance, 0.0186, 1e-12);
}

TEST(RoadSurfaceAngle, ClassicGridNodesByHand)
{
    const hand::BetaClassic got = hand::betaClassic();
    ASSERT_TRUE(got.ok);
    // Node (0.5, 3.5): the luminaire 30 m beyond it, beta = 0. Reversed, it read
    // r(180, 3) = 17e-4 and gave 0.017 cd/m2, 15 times too little.
    EXPECT_NEAR(got.gridNear, hand::kNearLuminance, 1e-5 * hand::kNearLuminance);
    EXPECT_NEAR(got.pointNear, hand::kNearLuminance, 1e-5 * hand::kNearLuminance);
    // Node (59.5, 3.5): the luminaire 29 m before it, between the observer and the
    // node, beta = 180. Reversed, it read r(0, 2.9) = 260.2e-4 and gave 0.2602 cd/m2.
    EXPECT_NEAR(got.gridFar, hand::kFarLuminance, 1e-5 * hand::kFarLuminance);
    EXPECT_NEAR(got.pointFar, hand::kFarLuminance, 1e-5 * hand::kFarLuminance);
}

TEST(RoadSurfaceAngle, En13201FieldPointsByHand)
{
    // Each node alone lit (the luminaire's light confined to a narrow band of gamma):
    // the lane's average over its 21 x 3 points is 3 L / 63 = L / 21.
    const hand::BetaEn got = hand::betaEn();
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.pointsAlong, 21);
    EXPECT_NEAR(got.lavNear, hand::kNearLuminance / 21, 5e-4 * hand::kNearLuminance / 21);
    EXPECT_NEAR(got.lavFar, hand::kFarLuminance / 21, 5e-4 * hand::kFarLuminance / 21);
}

} // namespace
} // namespace norvak
