#include "core/photometry/Pavimento.h"

#include "core/model/TabFileWriter.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace norvak {
namespace {

std::string shipped(const char* name)
{
    return std::string(NORVAK_SOURCE_DIR) + "/data/TABLAS/" + name;
}

// A table text with Q0 written as `q0`, the given beta line and r = 1000 - 10 k - m on
// row k, column m; `rowTail` is appended to every row line.
std::string surfaceText(const std::string& q0, const std::string& betaLine, const std::string& rowTail = "")
{
    std::string s = q0 + "\r\n" + betaLine + "\r\n";
    for (int k = 0; k < kPavTanCount; ++k) {
        s += fmt::format("{}", k * 0.5);
        for (int m = 0; m < kPavBetaCount; ++m) {
            s += fmt::format(" {}", 1000 - 10 * k - m);
        }
        s += rowTail + "\r\n";
    }
    return s;
}

const std::string kBetas = "0 2 5 10 15 20 25 30 35 40 45 60 75 90 105 120 135 150 165 180";

TEST(Pavimento, ShippedTablesLoad)
{
    struct Case
    {
        const char* name;
        float q0;
        float r00; // r(0, 0) x 10^4
    };
    const Case cases[] = {{"R1", 0.10f, 655}, {"R2", 0.07f, 390}, {"R3", 0.07f, 294}, {"R4", 0.08f, 264}};
    PavCache cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const TPav* t = acquireSurface(cache, shipped(c.name), &error);
        ASSERT_NE(t, nullptr) << error;
        EXPECT_EQ(t->name, c.name);
        EXPECT_FLOAT_EQ(t->q0, c.q0);
        EXPECT_FLOAT_EQ(t->beta[19], 180);
        EXPECT_FLOAT_EQ(t->tanGamma[28], 12);
        EXPECT_FLOAT_EQ(reducedLuminanceCoefficient(*t, 0, 0), c.r00 * 0.0001f);
    }
    EXPECT_EQ(cache.count(), 4);
}

TEST(Pavimento, Lookup)
{
    TPav t;
    std::string error;
    ASSERT_TRUE(parseSurface(surfaceText("0.10", kBetas), t, error)) << error;
    auto r = [](int k, float m) { return (1000 - 10 * k - m) * 0.0001f; };
    struct Case
    {
        const char* what;
        float beta, tanGamma, expected;
    };
    const Case cases[] = {
        {"on grid", 5, 1, r(2, 2)},
        {"between betas", 12.5f, 1, r(2, 3.5f)},
        {"between tans", 5, 1.25f, (r(2, 2) + r(3, 2)) / 2},
        {"last tan: last interval", 0, 14, r(28, 0)},
        {"beyond the last tan", 0, 14.001f, 0},
        {"beta 180: last interval", 180, 0, r(0, 19)},
        {"beta above 180 folds back", 185, 1, r(2, 2)},
        {"negative tan: first interval", 0, -0.5f, r(0, 0) + (r(0, 0) - r(1, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(reducedLuminanceCoefficient(t, c.beta, c.tanGamma), c.expected, 1e-7);
    }
}

TEST(Pavimento, FourCharacterQ0)
{
    // "0.085" reads as 0.08; the 5 left over is the first beta angle, so this file's
    // beta line holds the 19 others.
    TPav t;
    std::string error;
    ASSERT_TRUE(parseSurface(
        surfaceText("0.085", "6 10 15 20 25 30 35 40 45 60 75 90 105 120 135 150 165 170 180"), t, error))
        << error;
    EXPECT_FLOAT_EQ(t.q0, 0.08f);
    EXPECT_FLOAT_EQ(t.beta[0], 5);
    EXPECT_FLOAT_EQ(t.beta[1], 6);
    EXPECT_FLOAT_EQ(t.beta[19], 180);
    EXPECT_FLOAT_EQ(t.r[28][19], (1000 - 280 - 19));

    // With an ordinary beta line the shifted numbers are refused, not misread.
    EXPECT_FALSE(parseSurface(surfaceText("0.085", kBetas), t, error));
    EXPECT_NE(error.find("beta angles are not ascending (the first is 5)"), std::string::npos) << error;
}

TEST(Pavimento, TextAfterARowIsSkipped)
{
    TPav t;
    std::string error;
    ASSERT_TRUE(parseSurface(surfaceText("0.07", kBetas, "  ; note 12 13"), t, error)) << error;
    EXPECT_FLOAT_EQ(t.tanGamma[1], 0.5f);
    EXPECT_FLOAT_EQ(t.r[1][0], 990);
}

TEST(Pavimento, MalformedFilesAreRefused)
{
    const std::string good = surfaceText("0.10", kBetas);
    struct Case
    {
        const char* what;
        std::string text;
        const char* reason;
    };
    std::string badNumber = good;
    badNumber.replace(badNumber.find(" 980 "), 5, " 9x0 ");
    std::string badBeta = good;
    badBeta.replace(badBeta.find(" 45 "), 4, " x5 ");
    std::string huge = good;
    huge.replace(huge.find(" 980 "), 5, " 3e38 ");
    const Case cases[] = {
        {"empty", "", "ends before the Q0"},
        {"no rows", "0.10\n" + kBetas + "\n", "ends before the row 1 tan gamma"},
        {"last value missing", good.substr(0, good.rfind(' ')), "ends before the row 29 value 20"},
        {"not a number", badNumber, "line 4: the row 2 value 11 is not a number"},
        {"beta not a number", badBeta, "beta angle 11 is not a number"},
        {"Q0 not a number", "Q0 " + good, "Q0 is not a number"},
        {"value near the float maximum", huge, "row 2 value 11 (3e+38) is out of range"},
        {"tans not ascending", surfaceText("0.10", kBetas).replace(good.find("\n1 "), 2, "\n0"),
         "tan gamma values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPav t;
        std::string error;
        EXPECT_FALSE(parseSurface(c.text, t, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Pavimento, CacheSharesTablesByName)
{
    PavCache cache;
    const TPav* a = acquireSurface(cache, shipped("R3"));
    const TPav* b = acquireSurface(cache, shipped("R3"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache.references("R3"), 2);
    releaseSurface(cache, "R3");
    EXPECT_EQ(cache.find("R3"), a);
    releaseSurface(cache, "R3");
    EXPECT_EQ(cache.find("R3"), nullptr);
    releaseSurface(cache, "R3"); // not held: nothing
    EXPECT_EQ(cache.count(), 0);
}

TEST(Pavimento, FifthTableIsRefusedAndAllCanBeReleased)
{
    test::TempDir dir("pav");
    PavCache cache;
    for (int i = 1; i <= 5; ++i) {
        test::writeBytes(dir.file(fmt::format("S{}.TAB", i)), surfaceText("0.10", kBetas));
    }
    for (int i = 1; i <= 4; ++i) {
        ASSERT_NE(acquireSurface(cache, dir.file(fmt::format("S{}", i))), nullptr);
    }
    std::string error;
    EXPECT_EQ(acquireSurface(cache, dir.file("S5"), &error), nullptr);
    EXPECT_NE(error.find("4 tablas"), std::string::npos) << error;
    EXPECT_NE(acquireSurface(cache, dir.file("S2")), nullptr); // held ones still shared

    releaseAllSurfaces(cache);
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(acquireSurface(cache, dir.file("MISSING"), &error), nullptr);
    EXPECT_NE(error.find("MISSING.TAB"), std::string::npos);
    EXPECT_NE(acquireSurface(cache, dir.file("S5")), nullptr);
}

} // namespace
} // namespace norvak
