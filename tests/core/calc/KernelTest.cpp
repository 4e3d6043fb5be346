// The direct-indexed lookups give exactly the plain lookups' numbers, on evenly and
// unevenly spaced axes, on the appended C = 360 / gamma = 180 ends and outside.
#include "core/calc/CalcKernel.h"
#include "core/calc/ParallelFor.h"

#include "core/calc/CalcStudies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace norvak {
namespace {

// 720 C planes, every half degree with some quarter degrees, and 361 uneven gamma
// angles: far more than a .TAB holds.
std::vector<float> wholeC()
{
    std::vector<float> c;
    for (int k = 0; k < 720; ++k) {
        c.push_back(0.5f * static_cast<float>(k) + (k % 7 == 3 ? 0.25f : 0.0f));
    }
    return c;
}

std::vector<float> wholeG()
{
    std::vector<float> g;
    for (int k = 0; k <= 360; ++k) {
        const float t = static_cast<float>(k) / 360;
        g.push_back(180 * t * t * (3 - 2 * t)); // dense at both ends
    }
    return g;
}

// Groups of planes a thousandth of a degree apart across the circle: more buckets than
// are kept, so that one bucket holds several planes.
std::vector<float> clusteredC()
{
    std::vector<float> c;
    for (int k = 0; k < 300; ++k) {
        for (int j = 0; j < 3; ++j) {
            c.push_back(1.2f * static_cast<float>(k) + 0.001f * static_cast<float>(j));
        }
    }
    return c;
}

// 3000 planes crowded into the first third of a degree, then one every degree: one
// bucket holds thousands of planes.
std::vector<float> crowdedC()
{
    std::vector<float> c;
    for (int k = 0; k < 3000; ++k) {
        c.push_back(1e-4f * static_cast<float>(k));
    }
    for (int k = 1; k < 360; ++k) {
        c.push_back(static_cast<float>(k));
    }
    return c;
}

TEST(FastTable, MatchesIntensityBitForBit)
{
    struct Case
    {
        const char* name;
        std::vector<float> c;
        std::vector<float> g;
    };
    const Case cases[] = {
        {"even", test::angles(15, 345), test::angles(5, 90)},
        {"uneven",
         {0, 5, 10, 20, 40, 90, 91, 180, 270, 355},
         {0, 2.5f, 10, 45, 70, 75, 80, 85, 87.5f, 90, 120}},
        {"not from 0", {10, 100, 190, 280}, {20, 40, 60}},
        {"one plane", {0}, {0, 30, 60, 90, 180}},
        {"whole distribution", wholeC(), wholeG()},
        {"clusters closer than the buckets", clusteredC(), test::angles(0.5f, 180)},
        {"thousands of planes in one bucket", crowdedC(), {0, 45, 90, 180}},
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> cDist(0, 360);
    std::uniform_real_distribution<float> gDist(0, 180);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TEstudio study;
        test::addTable(
            study, "T", k.c, k.g, [](float c, float g) { return 1000 + 3 * c - 5 * g + c * g / 50; },
            kTablaMaxFullAngles);
        const TablaPolar& t = *study.puntos.tablas.find("T");
        const FastTable fast(t);
        std::vector<std::pair<float, float>> probes;
        for (int i = 0; i < 2000; ++i) {
            probes.emplace_back(cDist(rng), gDist(rng));
        }
        for (int ci = 0; ci < t.nC(); ++ci) { // exactly on the grid angles, 360 and 180 included
            for (int gi = 0; gi < t.nG(); ++gi) {
                probes.emplace_back(t.anglesC()[ci], t.anglesG()[gi]);
            }
        }
        for (int ci = 0; ci + 1 < t.nC(); ++ci) { // between neighbouring planes
            probes.emplace_back((t.anglesC()[ci] + t.anglesC()[ci + 1]) / 2, 30.0f);
        }
        probes.emplace_back(-1.0f, -1.0f);
        probes.emplace_back(359.9999f, 180.0f);
        for (auto [c, g] : probes) {
            ASSERT_EQ(fast.intensity(c, g), intensity(t, c, g)) << "C " << c << " gamma " << g;
        }
        // NaN stays inside the table (as the plain search does) instead of indexing out of it.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        EXPECT_EQ(std::isnan(fast.intensity(nan, nan)), std::isnan(intensity(t, nan, nan)));
    }
}

TEST(FastSurface, MatchesReducedLuminanceCoefficientBitForBit)
{
    TEstudio study;
    test::addZone(study, 0, TVector(0, 0, 0), TVector(10, 10, 0), 3, 3, "R3");
    const TPav& pav = *study.zonas.zonas[0].pav;
    const FastSurface fast(pav);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> beta(-10, 370);
    std::uniform_real_distribution<float> tan(-1, 13);
    std::vector<std::pair<float, float>> probes;
    for (int i = 0; i < 5000; ++i) {
        probes.emplace_back(beta(rng), tan(rng));
    }
    for (float b : pav.beta) {
        for (float t : pav.tanGamma) {
            probes.emplace_back(b, t);
        }
    }
    const float last = pav.tanGamma[kPavTanCount - 1];
    probes.emplace_back(90.0f, last);
    probes.emplace_back(90.0f, std::nextafter(last, 100.0f));
    for (auto [b, t] : probes) {
        ASSERT_EQ(fast.coefficient(b, t), reducedLuminanceCoefficient(pav, b, t))
            << "beta " << b << " tan " << t;
    }
    EXPECT_EQ(fast.coefficient(90, std::nextafter(last, 100.0f)), 0.0f);
}

TEST(ParallelFor, RunsEveryTaskOnceAndStopsOnCancel)
{
    for (int threads : {1, 2, 5}) {
        std::vector<int> runs(100, 0);
        EXPECT_TRUE(parallelFor(100, threads, [&](int i, int) { ++runs[static_cast<size_t>(i)]; }));
        EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), 100) << threads;
    }
    std::atomic<bool> cancel{false};
    std::atomic<int> ran{0};
    EXPECT_FALSE(parallelFor(
        1000, 2,
        [&](int i, int) {
            ++ran;
            if (i == 10) {
                cancel = true;
            }
        },
        &cancel));
    EXPECT_LT(ran.load(), 1000);
}

} // namespace
} // namespace norvak
