/*
 * Checks that a study's surface resets and widens to its background drawing. It checks that
 * cloning a study gives the copy its own tables, so emptying the original leaves the copy usable,
 * and that moving a study keeps table addresses. It also checks that the results-valid flag
 * carries over to a clone, while invalidating clears it and empties the zone mesh.
 */
#include "core/model/Estudio.h"

#include "core/model/TabFileWriter.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

TEST(Superficie, ResetAndFitToTheBackground)
{
    TSuperficie s;
    s.gridStep = 2;
    s.dxfFile = "plano.dxf";
    s.dxfLayers = {"0", "EJES"};
    s.dxf.size = TVector(35, 12, 0);
    // The drawing is 35 by 12 against an area of 20: x widens to 35 while y stays 20, because 12
    // is smaller.
    s.fitSurfaceToDxf();
    EXPECT_EQ(s.areaMax.x, 35);
    EXPECT_EQ(s.areaMax.y, 20); // widened only where the drawing is larger
    // Reset drops the background file, its layers and its size, and returns the area to 20, but
    // keeps the grid step of 2.
    s.resetSurface();
    EXPECT_TRUE(s.dxfFile.empty());
    EXPECT_TRUE(s.dxfLayers.empty());
    EXPECT_EQ(s.dxf.size.x, 0);
    EXPECT_EQ(s.areaMax.x, 20);
    EXPECT_EQ(s.areaMin.x, 0);
    EXPECT_EQ(s.gridStep, 2);
}

TEST(Estudio, CloneSharesNoTable)
{
    test::TempDir dir("estudio");
    test::writeBytes(dir.file("L.TAB"), test::simpleTabBytes(5));

    TEstudio study;
    study.name = "Alternativa 1";
    study.description = "uno\r\ndos";
    study.superficie.gridStep = 1;
    study.drawingCamera.setAngles(240, 30);
    ASSERT_TRUE(setZoneSurface(study.zonas, 0, std::string(NORVAK_SOURCE_DIR) + "/data/TABLAS/R1"));
    TPunto p;
    resetPoint(p, TVector(1, 2, 8));
    study.puntos.points.push_back(p);
    // The point takes its table through the study's point table store, keyed by the file name.
    ASSERT_TRUE(setPointTable(study.puntos, study.puntos.points[0], dir.file("L.TAB"), kCompanyShortName));

    TEstudio copy = study.clone();
    EXPECT_EQ(copy.name, study.name);
    EXPECT_EQ(copy.description, study.description);
    EXPECT_EQ(copy.superficie.gridStep, 1);
    EXPECT_EQ(copy.drawingCamera.azimuth, 240);
    ASSERT_NE(copy.puntos.points[0].tabla, nullptr);
    // Different addresses show the clone loaded its own table instead of pointing at the
    // original's.
    EXPECT_NE(copy.puntos.points[0].tabla, study.puntos.points[0].tabla);

    // Emptying the original leaves the copy whole.
    clearPoints(study.puntos);
    resetZones(study.zonas, -1, defaultColours());
    // Both reads go through the copy after the original's points were cleared and its zones reset,
    // so a shared table would no longer be there.
    EXPECT_FLOAT_EQ(intensity(*copy.puntos.points[0].tabla, 45, 30), 105);
    ASSERT_NE(copy.zonas.zonas[0].pav, nullptr);
    EXPECT_FLOAT_EQ(copy.zonas.zonas[0].pav->q0, 0.1f);

    // Moving a study keeps its tables where they are.
    const TablaPolar* before = copy.puntos.points[0].tabla;
    TEstudio moved = std::move(copy);
    EXPECT_EQ(moved.puntos.points[0].tabla, before);
    // The store moved with the study, so the key still finds the same table the point holds.
    EXPECT_EQ(moved.puntos.tablas.find("L.TAB"), before);
}

TEST(Estudio, ResultsValidityTravelsWithCopiesAndEndsWithAnEdit)
{
    TEstudio study;
    EXPECT_FALSE(study.resultsValid());
    study.markResultsValid();
    study.zonas.malla.push_back({});
    // The mesh was filled after marking, yet the clone still reports valid results.
    EXPECT_TRUE(study.clone().resultsValid()); // a copy holds the same results
    study.invalidateResults();
    EXPECT_FALSE(study.resultsValid());
    // Invalidating clears the flag and also empties the zone mesh.
    EXPECT_TRUE(study.zonas.malla.empty());
}

} // namespace
} // namespace norvak
