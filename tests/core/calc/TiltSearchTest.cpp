#include "core/calc/TiltSearch.h"

#include "core/app/Control.h"
#include "core/dialogs/ArrangementFixture.h"
#include "core/model/Estudio.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace norvak;
using namespace norvak::test;

namespace {

// One lower carriageway, 10 m long and 2 m wide, calculated on a single interior node
// at (5, 1). Its row of luminaires stands 3 m below the zone, 10 m high, without arm,
// one every 10 m with one at x = 5 beside the node. The luminaires emit 1000 cd/klm
// within 10 degrees of their axis and nothing beyond 11, so the node, 21.8 degrees off
// the vertical of its luminaire, is lit by that one alone: fully for tilts 12..31
// (the same figures for all of them), partly at 11 and 32, not at all otherwise.
class TiltSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetInterfaceLanguage(kSpanish);
        const std::vector<float> g = {0, 10, 11, 180};
        std::vector<float> intensities;
        for (float gamma : g) {
            intensities.insert(intensities.end(), 4, gamma <= 10 ? 1000.0f : 0.0f);
        }
        writeBytes(dir.file(kTableFile), tabFileBytes({0, 90, 180, 270}, g, intensities));

        ZoneArrangement& r = job.records[kCarriagewayLower];
        r = rowZone("Calzada inferior", "2", "UI", "10", "5");
        r.setback = "3";
        r.height = "10";
        r.arm = "0";
        r.tilt = "0";
        r.maintenance = "1";
        r.flux = "1";
        r.laneCount = "0";
        r.gridPointsY = "1";
        r.observerY = "1";
        job.calc.dataDir = NORVAK_BIN_DIR;
        job.calc.threads = 1;
    }

    float tiltOfPoints() const { return study.puntos.points.at(0).tilt(); }

    TempDir dir{"tilt"};
    TEstudio study;
    TiltJob job{study, {}, kCarriagewayLower, 10, 1, testSettings(dir), 2, {}};
    // Eh at the node under a fully lit luminaire: I cos(theta) / d^2 with d^2 = 116.
    const float plateau = static_cast<float>(1000 * 10 / std::pow(116.0, 1.5));
};

} // namespace

TEST_F(TiltSearch, EvaluationRebuildsWithTheTiltAndReadsTheZoneFigures)
{
    const TiltEvaluation e = evaluateTilt(job, "20");
    ASSERT_TRUE(e.ok) << e.message;
    EXPECT_EQ(e.tilt, 20);
    EXPECT_EQ(job.records[kCarriagewayLower].tilt, "20");
    EXPECT_EQ(tiltOfPoints(), 20);
    EXPECT_NEAR(e.zoneIlluminance.average, plateau, 1e-3);
    EXPECT_FLOAT_EQ(e.zoneIlluminance.uniformity, 1);
    EXPECT_NEAR(e.studyIlluminance.average, plateau, 1e-3);
    EXPECT_GT(e.zoneLuminance.average, 0);

    const TiltEvaluation dark = evaluateTilt(job, "0");
    ASSERT_TRUE(dark.ok) << dark.message;
    EXPECT_EQ(dark.zoneIlluminance.average, 0);
    EXPECT_EQ(dark.zoneLuminance.average, 0);
}

TEST_F(TiltSearch, TiesKeepTheLowestTiltAndTheStudyEndsOnIt)
{
    struct Case
    {
        const char* objective;
        int best;
    } cases[] = {
        {"eh-avg", 12}, // 12..31 tie at the plateau
        {"l-avg", 12},
        {"eh-u0", 11}, // the single node gives min / average = 1 wherever it is lit
        {"l-u0", 11},
    };
    for (const Case& c : cases) {
        TiltSweepOptions options;
        ASSERT_TRUE(tiltObjectiveFromName(c.objective, options.objective));
        options.maxTilt = 40;
        const TiltSweepResult r = sweepTilt(job, options);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.bestTilt, c.best) << c.objective;
        EXPECT_EQ(r.evaluated.size(), 41u) << c.objective;
        EXPECT_EQ(r.evaluated[20].zoneIlluminance.average, r.evaluated[c.best + 1].zoneIlluminance.average);
        EXPECT_EQ(r.final.tilt, c.best) << c.objective;
        EXPECT_EQ(job.records[kCarriagewayLower].tilt, std::to_string(c.best)) << c.objective;
        EXPECT_EQ(tiltOfPoints(), c.best) << c.objective;
    }
    TiltObjective unused;
    EXPECT_FALSE(tiltObjectiveFromName("eh", unused));
}

TEST_F(TiltSearch, BoundsExcludeTiltsAndNothingQualifyingEndsOnZero)
{
    struct Case
    {
        const char* name;
        TiltObjective objective;
        std::optional<float> minUniformity, minAverage, maxAverage;
        int maxTilt;
        int best;
    } cases[] = {
        // Tilt 11 is lit at a fifth of the plateau only.
        {"min average", TiltObjective::IlluminanceUniformity, {}, 0.5f * plateau, {}, 40, 12},
        {"max average", TiltObjective::IlluminanceUniformity, {}, {}, 0.1f * plateau, 40, 0},
        {"unreachable uniformity", TiltObjective::IlluminanceAverage, 1.5f, {}, {}, 40, 0},
        // Tilts 0..5 leave the node dark: a zero objective is never chosen.
        {"dark", TiltObjective::IlluminanceAverage, {}, {}, {}, 5, 0},
    };
    for (const Case& c : cases) {
        TiltSweepOptions options;
        options.objective = c.objective;
        options.minUniformity = c.minUniformity;
        options.minAverage = c.minAverage;
        options.maxAverage = c.maxAverage;
        options.maxTilt = c.maxTilt;
        int calls = 0;
        options.progress = [&](const TiltEvaluation&, int done, int total) {
            EXPECT_EQ(done, ++calls);
            EXPECT_EQ(total, c.maxTilt + 2);
        };
        const TiltSweepResult r = sweepTilt(job, options);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.bestTilt, c.best) << c.name;
        EXPECT_EQ(calls, c.maxTilt + 2) << c.name; // every tilt, then the best again
        EXPECT_EQ(r.final.tilt, c.best) << c.name;
        EXPECT_EQ(tiltOfPoints(), c.best) << c.name;
        if (c.best == 0) {
            EXPECT_EQ(r.best, 0) << c.name;
        }
    }
}

TEST_F(TiltSearch, CancelStopsWithTheLastEvaluatedTilt)
{
    TiltSweepOptions options;
    int evaluations = 0;
    options.progress = [&](const TiltEvaluation&, int, int) { ++evaluations; };
    options.cancel = [&] { return evaluations == 3; };
    const TiltSweepResult r = sweepTilt(job, options);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.evaluated.size(), 3u);
    EXPECT_EQ(tiltOfPoints(), 2);
}

TEST_F(TiltSearch, RefusedBuildStopsTheSearchWithItsMessage)
{
    const TiltEvaluation e = evaluateTilt(job, "5º");
    EXPECT_FALSE(e.ok);
    EXPECT_NE(e.message.find(TextOf(1008)), std::string::npos) << e.message;
    EXPECT_TRUE(study.puntos.points.empty()); // nothing was built

    job.records[kCarriagewayLower].photometricFile = "MISSING.TAB";
    const TiltSweepResult r = sweepTilt(job, {});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.cancelled);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(r.evaluated.size(), 1u);
}
