#include "core/photometry/Tabla.h"

#include "core/model/TabFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace norvak {
namespace {

using test::tabFileBytes;

// C angles 0, 90, 180, 270; gamma 0, 30, 60; I = 10 gamma-index + C-index + 1.
std::vector<float> quarterIntensities()
{
    std::vector<float> v;
    for (int g = 0; g < 3; ++g) {
        for (int c = 0; c < 4; ++c) {
            v.push_back(static_cast<float>(10 * g + c + 1));
        }
    }
    return v;
}

TablaPolar decoded(const std::string& bytes)
{
    TablaPolar t;
    std::string error;
    EXPECT_TRUE(TablaPolar::fromFileBytes(bytes, kCompanyShortName, t, error)) << error;
    return t;
}

TEST(Tabla, FileIsReadAndClosed)
{
    const TablaPolar t = decoded(tabFileBytes({0, 90, 180, 270}, {0, 30, 60}, quarterIntensities()));
    ASSERT_EQ(t.nC(), 5);
    ASSERT_EQ(t.nG(), 4);
    EXPECT_EQ(t.anglesC()[4], 360);
    EXPECT_EQ(t.anglesG()[3], 180);
    EXPECT_EQ(t.owner(), kCompanyShortName);
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(t.at(g, 4), t.at(g, 0)); // C = 360 repeats C = 0
    }
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(t.at(3, c), t.at(2, c)); // gamma = 180 repeats the last row
    }
    EXPECT_EQ(t.at(1, 2), 13);
}

TEST(Tabla, Interpolation)
{
    const TablaPolar t = decoded(tabFileBytes({0, 90, 180, 270}, {0, 30, 60}, quarterIntensities()));
    struct Case
    {
        float c, gamma, value;
    };
    const Case cases[] = {
        {0, 0, 1},        // on grid angles
        {180, 30, 13},    //
        {270, 60, 24},    //
        {315, 0, 2.5f},   // halfway between C = 270 (4) and the copied C = 0 (1)
        {315, 60, 22.5f}, //
        {45, 0, 1.5f},    // along C
        {0, 15, 6},       // along gamma
        {45, 45, 16.5f},  // both
        {90, 180, 22},    // gamma = 180: the last file row
        {90, 120, 22},    // between the last row and its copy
        {359.99f, 30, 11.0003f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "C " << k.c << " gamma " << k.gamma);
        EXPECT_NEAR(intensity(t, k.c, k.gamma), k.value, 1e-3);
    }
}

TEST(Tabla, RoundingNextToADarkRowGivesNoNegativeIntensity)
{
    // Between C 60 and 90 at gamma 180 the product and quotient of the gamma step round
    // to a hair below zero (-7.6e-6) unless the lookup keeps intensities non-negative.
    const TablaPolar t = decoded(tabFileBytes({60, 90}, {165, 180}, {106, 109.00006866455078f, 0, 0}));
    EXPECT_EQ(intensity(t, 87.5f, 180), 0.0f);
    EXPECT_NEAR(intensity(t, 87.5f, 165), 108.75f, 1e-4);
}

TEST(Tabla, DirectionsBelowTheFirstAngleTakeTheFirstValues)
{
    // A table starting at C = 10 and gamma = 5.
    const TablaPolar t = decoded(tabFileBytes({10, 100}, {5, 50}, {1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(intensity(t, 0, 5), 1);  // C below 10: the C = 10 column
    EXPECT_FLOAT_EQ(intensity(t, 10, 0), 1); // gamma below 5: the gamma = 5 row
    EXPECT_FLOAT_EQ(intensity(t, 0, 0), 1);
    EXPECT_FLOAT_EQ(intensity(t, 100, 2), 2);
    EXPECT_FLOAT_EQ(intensity(t, 55, 50), 3.5f);
}

TEST(Tabla, TablesEndingAtTheClosingAnglesAreNotExtended)
{
    const TablaPolar t = decoded(tabFileBytes({0, 180, 360}, {0, 90, 180}, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(t.nC(), 3);
    EXPECT_EQ(t.nG(), 3);
    EXPECT_FLOAT_EQ(intensity(t, 0, 180), 7);
    EXPECT_FLOAT_EQ(intensity(t, 270, 180), 8.5f);
    EXPECT_FALSE(std::isnan(intensity(t, 359.9f, 179.99f)));
}

TEST(Tabla, FullSizeTable)
{
    std::vector<float> c(54), g(54), in(54 * 54);
    for (int i = 0; i < 54; ++i) {
        c[static_cast<size_t>(i)] = static_cast<float>(i) * 6.5f;
        g[static_cast<size_t>(i)] = static_cast<float>(i) * 3.3f;
    }
    for (size_t k = 0; k < in.size(); ++k) {
        in[k] = static_cast<float>(k);
    }
    const TablaPolar t = decoded(tabFileBytes(c, g, in));
    EXPECT_EQ(t.nC(), 55);
    EXPECT_EQ(t.nG(), 55);
    EXPECT_FLOAT_EQ(intensity(t, c[53], g[53]), in.back());
    EXPECT_NEAR(intensity(t, 360 - 1e-3f, 179), intensity(t, 0, 179), 0.01); // C = 360 closes on C = 0
}

TEST(Tabla, RefusedFiles)
{
    const std::string good = tabFileBytes({0, 90, 180, 270}, {0, 30, 60}, quarterIntensities());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* reason; // a piece of the message
    };
    auto patchedI16 = [&](std::size_t at, int16_t v) {
        std::string b = good;
        test::putI16(b, at, v);
        return b;
    };
    auto patchedF32 = [&](std::size_t at, float v) {
        std::string b = good;
        test::putF32(b, at, v);
        return b;
    };
    const Case cases[] = {
        {"short", good.substr(0, 12563), "12563 bytes"},
        {"empty", "", "0 bytes"},
        {"no C angle", patchedI16(0, 0), "0 C angles"},
        {"55 C angles", patchedI16(0, 55), "55 C angles"},
        {"55 gamma angles", patchedI16(2, 55), "55 gamma angles"},
        {"negative count", patchedI16(2, -3), "-3 gamma angles"},
        {"C not ascending", patchedF32(test::kTabOffsetC + 8, 45), "not ascending"},
        {"C repeated", patchedF32(test::kTabOffsetC + 4, 0), "not ascending"},
        {"gamma not finite", patchedF32(test::kTabOffsetG + 4, nan), "gamma angle 2"},
        {"C beyond 360", patchedF32(test::kTabOffsetC + 12, 400), "C angle 4"},
        {"gamma beyond 180", patchedF32(test::kTabOffsetG + 8, 181), "gamma angle 3"},
        {"negative intensity", patchedF32(test::tabIntensityOffset(2, 1), -1), "negative"},
        {"infinite intensity", patchedF32(test::tabIntensityOffset(0, 3), inf), "not a number"},
        {"intensity near the float maximum", patchedF32(test::tabIntensityOffset(1, 0), 3e38f),
         "above 1000000 cd/klm"},
        {"foreign owner", tabFileBytes({0}, {0}, {1}, "OTHERCO"), "OTHERCO"},
        {"owner with a suffix", tabFileBytes({0}, {0}, {1}, std::string(kCompanyShortName) + "X"), "owner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TablaPolar t;
        std::string error;
        EXPECT_FALSE(TablaPolar::fromFileBytes(c.bytes, kCompanyShortName, t, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Tabla, EntriesBeyondTheCountsAreIgnored)
{
    std::string b = tabFileBytes({0, 180}, {0, 90}, {1, 2, 3, 4});
    test::putF32(b, test::kTabOffsetC + 4 * 7, std::numeric_limits<float>::quiet_NaN());
    test::putF32(b, test::tabIntensityOffset(0, 5), -50);
    test::putF32(b, test::tabIntensityOffset(9, 0), -50);
    b += "trailing bytes";
    const TablaPolar t = decoded(b);
    EXPECT_FLOAT_EQ(intensity(t, 90, 45), 2.5f);
}

TEST(Tabla, FromDataChecksTheShape)
{
    TablaPolar t;
    std::string error;
    const float c[] = {0, 90};
    const float g[] = {0, 45, 90};
    const float three[] = {1, 2, 3};
    EXPECT_FALSE(TablaPolar::fromData(c, g, three, t, error));
    EXPECT_NE(error.find("3 intensities"), std::string::npos);
    const float six[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(TablaPolar::fromData(c, g, six, t, error));
    EXPECT_FLOAT_EQ(intensity(t, 90, 67.5f), 5);
    EXPECT_EQ(t.owner(), "");
}

class TablaCacheTest : public testing::Test
{
protected:
    std::string write(const std::string& name, const std::string& bytes)
    {
        test::writeBytes(dir.file(name), bytes);
        return dir.file(name);
    }

    test::TempDir dir{"tabla"};
    TablaCache cache;
};

TEST_F(TablaCacheTest, SameFileNameSharesOneTable)
{
    const std::string path = write("LUM.TAB", test::simpleTabBytes(1));
    TablaPolar* a = acquireTable(cache, path, kCompanyShortName);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->key(), "LUM.TAB");
    // The key is the file name: another directory with the same name hits the cache.
    TablaPolar* b = acquireTable(cache, "/elsewhere/LUM.TAB", kCompanyShortName);
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache.references("LUM.TAB"), 2);
    EXPECT_EQ(cache.count(), 1);
    releaseTable(cache, "LUM.TAB");
    EXPECT_EQ(cache.find("LUM.TAB"), a);
    releaseTable(cache, "LUM.TAB");
    EXPECT_EQ(cache.find("LUM.TAB"), nullptr);
    EXPECT_EQ(cache.count(), 0);
    releaseTable(cache, "LUM.TAB"); // not held: nothing
    releaseTable(cache, "NEVER.TAB");
    EXPECT_EQ(cache.count(), 0);
}

TEST_F(TablaCacheTest, SixteenthTableIsRefused)
{
    for (int i = 0; i < 15; ++i) {
        const std::string name = "T" + std::to_string(i) + ".TAB";
        ASSERT_NE(
            acquireTable(cache, write(name, test::simpleTabBytes(static_cast<float>(i))), kCompanyShortName),
            nullptr);
    }
    const std::string last = write("T15.TAB", test::simpleTabBytes(15));
    std::string error;
    EXPECT_EQ(acquireTable(cache, last, kCompanyShortName, &error), nullptr);
    EXPECT_NE(error.find("15 matrices"), std::string::npos) << error;
    // A table already held is still shared.
    EXPECT_NE(acquireTable(cache, dir.file("T3.TAB"), kCompanyShortName), nullptr);
    releaseTable(cache, "T7.TAB");
    TablaPolar* t = acquireTable(cache, last, kCompanyShortName);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(intensity(*t, 10, 10), 115);
}

TEST_F(TablaCacheTest, FailuresLeaveTheCacheUntouched)
{
    std::string error;
    EXPECT_EQ(acquireTable(cache, dir.file("MISSING.TAB"), kCompanyShortName, &error), nullptr);
    EXPECT_NE(error.find("MISSING.TAB"), std::string::npos);
    const std::string foreign = write("FOREIGN.TAB", tabFileBytes({0}, {0}, {1}, "OTHERCO"));
    EXPECT_EQ(acquireTable(cache, foreign, kCompanyShortName, &error), nullptr);
    EXPECT_NE(error.find("OTHERCO"), std::string::npos);
    EXPECT_EQ(acquireTable(cache, write("SHORT.TAB", "abc"), kCompanyShortName, &error), nullptr);
    EXPECT_NE(error.find("SHORT.TAB"), std::string::npos);
    EXPECT_EQ(cache.count(), 0);
}

} // namespace
} // namespace norvak
