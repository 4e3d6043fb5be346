// The optimiser on the cross-section of the street example (a 7 m carriageway of class
// ME4b between two sidewalks of class S3, lit from one side) with the catalogue's LED
// road luminaires: its best arrangement, applied and calculated as the Calculate
// command does, meets the classes with the figures it reported; pruning keeps exactly
// what the exhaustive search keeps; the result does not depend on the thread count;
// refusals and cancellation.
#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/calc/RoadOptimiser.h"
#include "core/photometry/Catalogue.h"
#include "core/project/ExampleProjects.h"
#include "core/project/StudyFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace norvak;
using namespace norvak::test;

namespace {

class RoadOptimiserExample : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetInterfaceLanguage(kEnglish);
        read = readBack(exampleBinPath("Ejemplo alternativas.psb"));
        ASSERT_TRUE(read.result.ok) << read.result.message;
        CatalogueConfig config;
        config.directory = binDir() + "FOTOM/Matrices/";
        std::string error;
        ASSERT_TRUE(catalogue.open(config, error)) << error;
        settings.pavementsDir = binDir() + "TABLAS/";
        settings.luminairesDir = config.directory;
        settings.owner = kCompanyShortName;
    }

    OptimiserJob job(const std::vector<std::string>& luminaires, std::vector<double> heights,
                     std::vector<double> spacings) const
    {
        OptimiserJob j;
        j.study = &read.studies.at(0); // one-sided row on the carriageway, slot 3
        j.kind = read.project.studyKind;
        j.slot = 3;
        j.catalogue = &catalogue;
        j.settings = settings;
        j.dataDir = binDir();
        j.space.luminaires = luminaires;
        j.space.heights = std::move(heights);
        j.space.spacings = std::move(spacings);
        j.space.arms = {0};
        j.space.setbacks = {0.5};
        j.space.tilts = {0};
        j.threads = 2;
        return j;
    }

    static std::vector<long long> indices(const std::vector<OptimiserCandidate>& list)
    {
        std::vector<long long> out;
        for (const OptimiserCandidate& c : list) {
            out.push_back(c.index);
        }
        return out;
    }

    ReadBack read;
    Catalogue catalogue;
    ArrangementSettings settings;
};

} // namespace

TEST_F(RoadOptimiserExample, BestArrangementAppliedAndCalculatedNormallyMeetsTheClasses)
{
    const OptimiserJob j = job({"VL-ST-40", "VL-ST-60"}, {11, 12}, {20, 29, 30});
    const OptimiserResult r = optimiseRoad(j);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.total, 12);
    EXPECT_EQ(r.evaluated + r.pruned, r.total);
    ASSERT_FALSE(r.ranked.empty());
    for (const OptimiserCandidate& c : r.ranked) {
        EXPECT_TRUE(c.meets);
    }
    const OptimiserCandidate& best = r.ranked.front();

    TEstudio applied = read.studies.at(0).clone();
    const auto row = catalogue.findByCode(best.luminaire);
    ASSERT_TRUE(row);
    ASSERT_TRUE(applyCandidate(applied, 3, *row, best, settings).ok);
    CalcOptions options;
    options.dataDir = binDir();
    ASSERT_TRUE(calculate(applied, read.project.studyKind, options).ok);

    // The arrangement as built: the luminaire, its height, spacing and tilt.
    const TZona& road = applied.zonas.zonas[3];
    EXPECT_FLOAT_EQ(road.spacing, static_cast<float>(best.spacing));
    ASSERT_FALSE(applied.puntos.points.empty());
    EXPECT_EQ(applied.puntos.points.front().code, best.luminaire);
    EXPECT_FLOAT_EQ(applied.puntos.points.front().base.z, static_cast<float>(best.height));

    const std::vector<RequirementCheck> checks = checkClassRequirements(applied);
    ASSERT_EQ(checks.size(), best.checks.size());
    ASSERT_GE(checks.size(), 7u); // ME4b on the carriageway, S3 on both sidewalks
    for (size_t k = 0; k < checks.size(); ++k) {
        SCOPED_TRACE(checks[k].figure);
        EXPECT_TRUE(checks[k].met);
        EXPECT_EQ(checks[k].value, best.checks[k].value);
    }
    EXPECT_DOUBLE_EQ(static_cast<double>(applied.indicators.power) / applied.indicators.length * 1000,
                     best.powerPerKm);
}

TEST_F(RoadOptimiserExample, PruningKeepsWhatTheExhaustiveSearchKeeps)
{
    // Low mounting heights and long spacings leave the averages far below ME4b and S3.
    OptimiserJob j = job({"VL-ST-40", "VL-ST-60"}, {6, 12}, {20, 25, 30, 35, 40, 45, 50, 55});
    const OptimiserResult pruned = optimiseRoad(j);
    j.prune = false;
    const OptimiserResult exhaustive = optimiseRoad(j);
    ASSERT_TRUE(pruned.ok && exhaustive.ok);
    EXPECT_GT(pruned.pruned, 0);
    EXPECT_EQ(pruned.evaluated + pruned.pruned, 32);
    EXPECT_EQ(exhaustive.evaluated, 32);
    EXPECT_EQ(pruned.meeting, exhaustive.meeting);
    ASSERT_FALSE(exhaustive.ranked.empty());
    EXPECT_EQ(indices(pruned.ranked), indices(exhaustive.ranked));
}

TEST_F(RoadOptimiserExample, SameResultWhateverTheThreadCount)
{
    OptimiserJob j = job({"VL-ST-60", "VL-WD-60"}, {10, 12}, {25, 30});
    j.threads = 1;
    const OptimiserResult one = optimiseRoad(j);
    j.threads = 3;
    const OptimiserResult three = optimiseRoad(j);
    ASSERT_TRUE(one.ok && three.ok);
    EXPECT_EQ(indices(one.ranked), indices(three.ranked));
    EXPECT_EQ(indices(one.nearest), indices(three.nearest));
    ASSERT_FALSE(one.nearest.empty());
    EXPECT_EQ(one.nearest.front().checks.front().value, three.nearest.front().checks.front().value);
}

TEST_F(RoadOptimiserExample, RefusalsAndCancellation)
{
    struct Case
    {
        const char* what;
        std::function<void(OptimiserJob&, TEstudio&)> edit;
        std::string message;
    };
    const Case cases[] = {
        {"a zone without a row", [](OptimiserJob& j, TEstudio&) { j.slot = 0; }, "Zone 1: " + TextOf(1017)},
        {"an unknown luminaire",
         [](OptimiserJob& j, TEstudio&) {
             j.space.luminaires = {"VL-ST-60", "NOPE"};
         },
         TextOf(1005) + ": \"NOPE\""},
        {"no luminaire", [](OptimiserJob& j, TEstudio&) { j.space.luminaires.clear(); },
         "Candidate luminaires: choose at least one luminaire"},
        {"an area study", [](OptimiserJob& j, TEstudio&) { j.kind = kStudyArea; },
         "The optimiser works on road studies."},
        {"no class",
         [](OptimiserJob&, TEstudio& s) {
             for (TZona& z : s.zonas.zonas) {
                 z.requirements = {};
             }
         },
         "No calculated zone has a lighting class: assign one first."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TEstudio study = read.studies.at(0).clone();
        OptimiserJob j = job({"VL-ST-60"}, {10}, {30});
        j.study = &study;
        k.edit(j, study);
        const OptimiserResult r = optimiseRoad(j);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, k.message);
    }

    // Cancelled after the first group: the search stops with what it has.
    std::atomic<bool> cancel{false};
    OptimiserJob j = job({"VL-ST-40", "VL-ST-60"}, {10, 11, 12}, {25, 30});
    j.threads = 1;
    j.cancel = &cancel;
    long long reported = 0;
    j.progress = [&](long long done, long long total) {
        EXPECT_EQ(total, 12);
        reported = done;
        cancel = true;
    };
    const OptimiserResult r = optimiseRoad(j);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(r.evaluated + r.pruned, 2);
}
