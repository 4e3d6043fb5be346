// The example projects of data/DATA: current with what the code builds, complete after
// a save and reopen, and holding what they are meant to show.
#include "core/project/ExampleProjects.h"

#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/calc/Calculate.h"
#include "core/project/StudyFixture.h"

#include <gtest/gtest.h>

using namespace norvak;
using namespace norvak::test;

namespace {

std::vector<const TEstudio*> pointers(const std::vector<TEstudio>& studies)
{
    std::vector<const TEstudio*> out;
    for (const TEstudio& s : studies) {
        out.push_back(&s);
    }
    return out;
}

} // namespace

// Writes the example projects into the sources again: run this test program with
// --gtest_also_run_disabled_tests --gtest_filter='*Regenerate' after changing them.
TEST(ExampleProjects, DISABLED_Regenerate)
{
    for (ExampleProject& e : buildExampleProjects()) {
        std::string message;
        ASSERT_TRUE(writeStudyFile(exampleSourcePath(e.fileName), e.project, pointers(e.studies), &message))
            << message;
    }
}

TEST(ExampleProjects, CommittedFilesAreWhatTheCodeBuilds)
{
    for (const ExampleProject& e : buildExampleProjects()) {
        SCOPED_TRACE(e.fileName);
        std::string committed;
        ASSERT_TRUE(readWholeFile(exampleSourcePath(e.fileName), committed));
        EXPECT_TRUE(committed == studyFileBytes(pointers(e.studies), e.project))
            << "stale example: regenerate it with --gtest_also_run_disabled_tests "
               "--gtest_filter='*Regenerate'";

        // The copy beside the programs reads back as built, to the written precision.
        const ReadBack read = readBack(exampleBinPath(e.fileName));
        ASSERT_TRUE(read.result.ok) << read.result.message;
        EXPECT_TRUE(read.result.warnings.empty());
        expectSameProject(e.project, read.project);
        ASSERT_EQ(read.studies.size(), e.studies.size());
        for (size_t i = 0; i < e.studies.size(); ++i) {
            expectSameStudy(e.studies[i], read.studies[i], 0.0005f, false);
        }
    }
}

TEST(ExampleProjects, SaveAndReopenGiveEqualModels)
{
    const TempDir dir("examples");
    for (const ExampleProject& e : buildExampleProjects()) {
        SCOPED_TRACE(e.fileName);
        const ReadBack first = readBack(exampleBinPath(e.fileName));
        ASSERT_TRUE(first.result.ok) << first.result.message;
        const ReadBack second = roundTrip(pointers(first.studies), first.project, dir.file(e.fileName));
        ASSERT_TRUE(second.result.ok) << second.result.message;
        expectSameProject(first.project, second.project);
        ASSERT_EQ(first.studies.size(), second.studies.size());
        for (size_t i = 0; i < first.studies.size(); ++i) {
            expectSameStudy(first.studies[i], second.studies[i]);
        }
    }
}

TEST(ExampleProjects, ShowWhatTheyAreFor)
{
    SetInterfaceLanguage(kSpanish);
    ReadBack road = readBack(exampleBinPath("Ejemplo vial.psb"));
    ASSERT_EQ(road.studies.size(), 1u);
    const TZonas& rz = road.studies[0].zonas;
    EXPECT_EQ(road.project.studyKind, kStudyRoad);
    EXPECT_EQ(activeZoneCount(rz), 5);
    for (int slot : {1, 3}) {
        EXPECT_EQ(rz.zonas[static_cast<size_t>(slot)].laneCount, 2);
        EXPECT_EQ(rz.zonas[static_cast<size_t>(slot)].arrangement, "B");
        EXPECT_EQ(rz.zonas[static_cast<size_t>(slot)].requirements.lightingClass, "ME3b");
        EXPECT_GT(rz.zonas[static_cast<size_t>(slot)].requirements.meLm, 0);
    }
    EXPECT_EQ(rz.zonas[2].name, "Mediana");
    ASSERT_FALSE(road.studies[0].puntos.points.empty());
    EXPECT_EQ(road.studies[0].puntos.points[0].lamp, "LED");

    ReadBack area = readBack(exampleBinPath("Ejemplo aparcamiento.psb"));
    ASSERT_EQ(area.studies.size(), 1u);
    EXPECT_EQ(area.project.studyKind, kStudyArea);
    const TZonas& az = area.studies[0].zonas;
    EXPECT_TRUE(az.zonas[0].calculate && az.zonas[1].calculate);
    EXPECT_FALSE(az.zonas[2].calculate);
    EXPECT_EQ(area.studies[0].puntos.points.size(), 6u);
    EXPECT_EQ(area.studies[0].puntos.points[0].family, "Proyector Foco");

    const ReadBack alternatives = readBack(exampleBinPath("Ejemplo alternativas.psb"));
    ASSERT_EQ(alternatives.studies.size(), 2u);
    EXPECT_NE(alternatives.studies[0].name, alternatives.studies[1].name);
    EXPECT_EQ(alternatives.studies[0].zonas.zonas[3].name, alternatives.studies[1].zonas.zonas[3].name);

    // Each one calculates.
    CalcOptions options;
    options.dataDir = binDir();
    for (ReadBack* r : {&road, &area}) {
        for (TEstudio& s : r->studies) {
            const CalcResult c = calculate(s, r->project.studyKind, options);
            ASSERT_TRUE(c.ok) << c.message;
            EXPECT_GT(s.zonas.eh.avg, 1);
        }
    }
    // The road is rated by its carriageways (type A, "VIAL"), not by the sidewalk of the
    // first zone (type E).
    const TParamEficiencia& rating = road.studies[0].zonas.eficiencia;
    EXPECT_EQ(FormatFixed(rating.index, 2), "1.21");
    EXPECT_FLOAT_EQ(rating.recommendedReference, 68);
}
