/*
 * Tests for luminaire points. They cover the reset defaults, and how orientation, tilt and arm
 * place the centre, axes and aiming point. They cover how aiming at a target derives orientation
 * and tilt back, selection toggling, and bounds taken over shown points only. A fixture writes
 * table files into a temporary directory. Its tests check that points loading the same file share
 * one table counted by reference, that the table is freed on last use, and that clones load their
 * own tables.
 */
#include "core/model/Punto.h"

#include "core/model/TabFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace norvak {
namespace {

// Compares component by component within the tolerance.
void expectNear(const TVector& a, const TVector& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The angles hold tilt in y and orientation in z; orient then derives the axes, centre and aim
// from them.
TPunto pointAt(TVector base, float orientation, float tilt, float arm)
{
    TPunto p;
    resetPoint(p, base);
    p.angles = TVector(0, tilt, orientation);
    p.arm = arm;
    orient(p);
    return p;
}

TEST(Punto, ResetGivesTheDefaults)
{
    TPunto p;
    p.flux = 12;
    p.code = "X";
    p.zone = 3;
    p.shown = false;
    p.selected = true;
    resetPoint(p, TVector(1, 2, 9));
    EXPECT_EQ(p.flux, 0);
    EXPECT_EQ(p.maintenance, 1);
    EXPECT_EQ(p.code, "");
    EXPECT_EQ(p.zone, -1);
    EXPECT_TRUE(p.shown);
    EXPECT_FALSE(p.selected);
    EXPECT_EQ(p.tabla, nullptr);
    expectNear(p.e1, TVector(0, -1, 0));
    expectNear(p.e2, TVector(1, 0, 0));
    expectNear(p.e3, TVector(0, 0, 1));
    expectNear(p.centre, TVector(1, 2, 9));
    // With no arm the centre sits on the base, and the aim is the ground point straight below it.
    expectNear(p.aim, TVector(1, 2, 0));
}

TEST(Punto, OrientationTurnsTheArm)
{
    // Orientation 90 swings the arm of 2 towards +y, so the centre and the aim below it move to y
    // = 2.
    const TPunto p = pointAt(TVector(10, 0, 8), 90, 0, 2);
    expectNear(p.centre, TVector(10, 2, 8));
    expectNear(p.e1, TVector(1, 0, 0));
    expectNear(p.e2, TVector(0, 1, 0));
    expectNear(p.aim, TVector(10, 2, 0));
    // The inverse orientation expresses a study direction in the luminaire frame: the
    // arm direction is C = 90, straight down is gamma = 0.
    const TVector local = transform(p.inverseOrientation, TVector(0, 1, -0.0001f));
    // A direction along the arm, +y, comes out as C = 90 in the luminaire frame.
    EXPECT_NEAR(azimuth(local), 90, 0.01);
    EXPECT_NEAR(nadirAngle(transform(p.inverseOrientation, TVector(0, 0, -1))), 0, 1e-4);
}

TEST(Punto, TiltRaisesTheArmAndAimsForward)
{
    // With tilt 15 and arm 1 the centre rises to 10 + sin 15 = 10.259 and reaches out to x = cos
    // 15 = 0.966. The aim then lies 10.259 × tan 15 = 2.749 further out on the ground.
    const TPunto p = pointAt(TVector(0, 0, 10), 0, 15, 1);
    const float s = std::sin(15 * 3.14159265f / 180);
    const float t = std::tan(15 * 3.14159265f / 180);
    EXPECT_NEAR(p.centre.z, 10 + s, 1e-5);
    EXPECT_NEAR(p.centre.z, 10.259f, 1e-3);
    EXPECT_NEAR(p.aim.x, p.centre.x + p.centre.z * t, 1e-4);
    EXPECT_NEAR(p.aim.x, 0.966f + 2.749f, 1e-3);
    EXPECT_NEAR(p.aim.y, 0, 1e-6);
    EXPECT_EQ(p.aim.z, 0);
    // Towards the aiming point is gamma = 0 in the luminaire frame.
    EXPECT_NEAR(nadirAngle(transform(p.inverseOrientation, p.aim - p.centre)), 0, 0.01);
}

TEST(Punto, HorizontalLuminaireKeepsItsAimingPoint)
{
    TPunto p = pointAt(TVector(0, 0, 10), 0, 30, 1);
    const TVector aim = p.aim;
    // At 90 the downward axis is horizontal and never meets the ground, so the aim from before is
    // kept.
    p.angles.y = 90;
    orient(p);
    EXPECT_EQ(p.e3.z, 0);
    expectNear(p.aim, aim);
    // Beyond the horizontal the downward axis points up; the aim uses the height.
    p.angles.y = 120;
    orient(p);
    EXPECT_LT(p.e3.z, 0);
    expectNear(p.aim, p.centre - p.e3 * p.centre.z);
}

TEST(Punto, AimingDerivesOrientationAndTilt)
{
    // Straight below the base with no arm: orientation kept, tilt 0.
    TPunto below = pointAt(TVector(3, 4, 8), 200, 0, 0);
    // With no arm and the target right below, the orientation of 200 is kept and the tilt is 0.
    aimAt(below, TVector(3, 4, 0));
    EXPECT_FLOAT_EQ(below.orientation(), 200);
    EXPECT_NEAR(below.tilt(), 0, 1e-4);

    // Straight below the base with an arm: the tilt is the angle of the line from the
    // aiming point to the centre.
    TPunto arm = pointAt(TVector(0, 0, 10), 0, 0, 2);
    // An arm of 2 at height 10 aimed at the foot of the base gives a tilt of atan(2 / 10), about
    // 11.31 degrees.
    aimAt(arm, TVector(0, 0, 0));
    EXPECT_FLOAT_EQ(arm.orientation(), 0);
    EXPECT_NEAR(arm.tilt(), std::atan2(2.0, 10.0) * 180 / 3.14159265358979, 1e-3);
    expectNear(arm.aim, TVector(0, 0, 0));

    // A target towards -y gives orientation 270; orienting then reaches the target.
    TPunto p = pointAt(TVector(5, 5, 10), 0, 0, 0);
    // A target 10 m towards -y from height 10 gives orientation 270 and tilt atan(10 / 10) = 45.
    aimAt(p, TVector(5, -5, 0));
    EXPECT_NEAR(p.orientation(), 270, 1e-4);
    EXPECT_NEAR(p.tilt(), 45, 1e-3);
    orient(p);
    expectNear(p.aim, TVector(5, -5, 0), 1e-3f);
}

TEST(Punto, SelectionToggles)
{
    TPuntos pts;
    // Toggling adds an absent index at the end and removes a present one. A negative index clears
    // the whole selection.
    toggleSelection(pts, 3);
    toggleSelection(pts, 1);
    toggleSelection(pts, 3);
    EXPECT_EQ(pts.selection, std::vector<int>{1});
    toggleSelection(pts, 3);
    toggleSelection(pts, 3);
    EXPECT_EQ(pts.selection, std::vector<int>{1});
    toggleSelection(pts, 0);
    EXPECT_EQ(pts.selection, (std::vector<int>{1, 0}));
    toggleSelection(pts, -1);
    EXPECT_TRUE(pts.selection.empty());
}

TEST(Punto, BoundsCoverShownPointsOnly)
{
    TPuntos pts;
    pts.points.push_back(pointAt(TVector(10, 0, 8), 90, 0, 2));
    pts.points.push_back(pointAt(TVector(-50, -50, 30), 0, 0, 0));
    pts.points.back().shown = false;
    // The hidden point at -50 is left out. The bounds span the base (10, 0, 8), the centre (10, 2,
    // 8) and the aim (10, 2, 0).
    updatePointBounds(pts);
    expectNear(pts.bboxMin, TVector(10, 0, 0));
    expectNear(pts.bboxMax, TVector(10, 2, 8));
    pts.points[0].shown = false;
    updatePointBounds(pts);
    // With no shown points the bounds go back to the empty sentinel, with the minimum above the
    // maximum.
    EXPECT_EQ(pts.bboxMin.x, 10000);
    EXPECT_EQ(pts.bboxMax.x, -10000);
}

class PuntoTables : public testing::Test
{
protected:
    void SetUp() override
    {
        test::writeBytes(dir.file("A.TAB"), test::simpleTabBytes(1));
        test::writeBytes(dir.file("B.TAB"), test::simpleTabBytes(2));
        // This file is written under the name OTHER, so loading it against the company name is
        // refused.
        test::writeBytes(dir.file("FOREIGN.TAB"), test::tabFileBytes({0}, {0}, {5}, "OTHER"));
    }

    TPunto& add(const char* table)
    {
        TPunto p;
        // Each point's base x is its index, which keeps the points apart.
        resetPoint(p, TVector(static_cast<float>(pts.points.size()), 0, 8));
        pts.points.push_back(p);
        if (table) {
            // A null name adds the point with no table.
            EXPECT_TRUE(setPointTable(pts, pts.points.back(), dir.file(table), kCompanyShortName));
        }
        return pts.points.back();
    }

    test::TempDir dir{"punto"};
    TPuntos pts;
};

TEST_F(PuntoTables, PointsShareTablesAndFreeThemWhenLastUsed)
{
    add("A.TAB");
    add("A.TAB");
    add("B.TAB");
    // Two points loading A.TAB share one table, so the store holds two tables for three points.
    EXPECT_EQ(pts.points[0].tabla, pts.points[1].tabla);
    EXPECT_EQ(pts.tablas.count(), 2);
    EXPECT_EQ(pts.tablas.references("A.TAB"), 2);

    // The remaining points shift down one place.
    deletePoint(pts, 0); // another point still uses A: only the count drops
    EXPECT_EQ(pts.tablas.references("A.TAB"), 1);
    ASSERT_EQ(pts.points.size(), 2u);
    EXPECT_EQ(pts.points[0].tabla->key(), "A.TAB");

    deletePoint(pts, 1); // the only user of B
    EXPECT_EQ(pts.tablas.find("B.TAB"), nullptr);
    deletePoint(pts, 7); // out of range: nothing
    EXPECT_EQ(pts.points.size(), 1u);

    pts.points[0].base.x = 77;
    updatePointBounds(pts);
    // Clearing releases every table and resets the bounds, even after the base was moved to 77.
    clearPoints(pts);
    EXPECT_TRUE(pts.points.empty());
    EXPECT_EQ(pts.tablas.count(), 0);
    EXPECT_EQ(pts.bboxMin.x, 10000);
}

TEST_F(PuntoTables, CopyingAPointTakesItsOwnReference)
{
    add("A.TAB");
    TPunto& copy = add("B.TAB");
    copy.arm = 99;
    pts.points[0].arm = 2;
    // The copy takes the source's fields and a reference to A, and releases B. B had no other
    // user, so it is freed.
    copyPoint(pts, copy, pts.points[0]);
    EXPECT_EQ(pts.points[1].tabla, pts.points[0].tabla);
    EXPECT_EQ(pts.points[1].arm, 2);
    EXPECT_EQ(pts.tablas.references("A.TAB"), 2);
    EXPECT_EQ(pts.tablas.find("B.TAB"), nullptr); // the copy gave B back

    // Deleting the original must leave the copy a live table.
    deletePoint(pts, 0);
    ASSERT_NE(pts.points[0].tabla, nullptr);
    EXPECT_EQ(pts.tablas.references("A.TAB"), 1);
    // The copy's table still reads intensities after the point it was copied from is gone.
    EXPECT_FLOAT_EQ(intensity(*pts.points[0].tabla, 10, 10), 101);

    // Copying a point onto itself leaves the reference count at 1.
    copyPoint(pts, pts.points[0], pts.points[0]); // onto itself: nothing changes
    EXPECT_EQ(pts.tablas.references("A.TAB"), 1);
}

TEST_F(PuntoTables, ARefusedTableLeavesThePointWithout)
{
    TPunto& p = add("A.TAB");
    std::string error;
    // The refused load also releases A, the point's previous table, and the store drops it. The
    // error names the foreign name.
    EXPECT_FALSE(setPointTable(pts, p, dir.file("FOREIGN.TAB"), kCompanyShortName, &error));
    EXPECT_EQ(p.tabla, nullptr);
    EXPECT_NE(error.find("OTHER"), std::string::npos);
    EXPECT_EQ(pts.tablas.count(), 0);
    // A missing file fails with an error that names the file.
    EXPECT_FALSE(setPointTable(pts, p, dir.file("MISSING.TAB"), kCompanyShortName, &error));
    EXPECT_NE(error.find("MISSING.TAB"), std::string::npos);
}

TEST_F(PuntoTables, CloneHasItsOwnTables)
{
    add("A.TAB");
    add("B.TAB");
    toggleSelection(pts, 1);
    // The clone copies the selection and loads its own tables. Each of its points refers into the
    // clone's store, so clearing the original leaves them readable.
    TPuntos copy = pts.clone();
    EXPECT_EQ(copy.selection, pts.selection);
    ASSERT_EQ(copy.points.size(), 2u);
    EXPECT_NE(copy.points[0].tabla, pts.points[0].tabla);
    EXPECT_EQ(copy.points[0].tabla, copy.tablas.find("A.TAB"));
    clearPoints(pts);
    EXPECT_FLOAT_EQ(intensity(*copy.points[1].tabla, 0, 0), 102);
    EXPECT_EQ(copy.tablas.references("B.TAB"), 1);
}

} // namespace
} // namespace norvak
