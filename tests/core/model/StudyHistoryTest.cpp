/*
 * Checks that StudyHistory snapshots a study's installation, meaning its zones and points, and
 * restores it on undo and redo. reset must come first, because it sets the baseline that each
 * commit records a step against. Undo is expected to clear the point selection and mark results
 * invalid. It must leave the name and drawing camera alone. The tests also check the history's
 * step limit, and that undoing a point deletion puts the point's photometric table back into the
 * study's own reference-counted table set.
 */
#include "core/model/StudyHistory.h"

#include "core/model/TabFileWriter.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

// One active triangular zone in slot 0, so a step can change a vertex and later be told apart by
// it.
TEstudio studyWithZone()
{
    TEstudio s;
    s.name = "Aparcamiento";
    s.zonas.zonas[0].outline = {{0, 0, 0}, {10, 0, 0}, {10, 8, 0}};
    s.zonas.zonas[0].active = true;
    return s;
}

// The x coordinate is the only thing that differs between points added by different calls.
void addPoint(TEstudio& s, float x)
{
    TPunto p;
    resetPoint(p, TVector(x, 1, 8));
    s.puntos.points.push_back(p);
}

TEST(StudyHistory, UndoAndRedoWalkTheCommittedStepsAndRestoreTheInstallation)
{
    TEstudio s = studyWithZone();
    StudyHistory history;
    // With only a baseline and no commits, there is nothing to undo.
    history.reset(s);
    EXPECT_FALSE(history.canUndo());

    // Three committed steps follow: a point is added, vertex 1 moves from x 10 to 12, and a second
    // point is added.
    addPoint(s, 2);
    history.commit(s);
    s.zonas.zonas[0].outline[1].x = 12;
    history.commit(s);
    addPoint(s, 4);
    history.commit(s);

    // Things that are not the installation stay as they are.
    s.name = "Renamed";
    s.drawingCamera.scale = 0.5f;
    s.puntos.selection = {0, 1};
    s.markResultsValid();

    // Undoing step 3 leaves one point and the vertex at 12. The renamed title and camera scale
    // survive, while the selection and the results flag do not.
    ASSERT_TRUE(history.undo(s));
    EXPECT_EQ(s.puntos.points.size(), 1u);
    EXPECT_FLOAT_EQ(s.zonas.zonas[0].outline[1].x, 12);
    EXPECT_TRUE(s.puntos.selection.empty());
    EXPECT_FALSE(s.resultsValid());
    EXPECT_EQ(s.name, "Renamed");
    EXPECT_FLOAT_EQ(s.drawingCamera.scale, 0.5f);

    ASSERT_TRUE(history.undo(s));
    EXPECT_FLOAT_EQ(s.zonas.zonas[0].outline[1].x, 10);
    ASSERT_TRUE(history.undo(s));
    EXPECT_TRUE(s.puntos.points.empty());
    // Undo past the baseline fails and leaves the study as it is.
    EXPECT_FALSE(history.undo(s));

    // Two redos bring back steps 1 and 2, so only step 3 remains to redo.
    ASSERT_TRUE(history.redo(s));
    ASSERT_TRUE(history.redo(s));
    EXPECT_EQ(s.puntos.points.size(), 1u);
    EXPECT_FLOAT_EQ(s.zonas.zonas[0].outline[1].x, 12);
    EXPECT_EQ(history.redoSteps(), 1u);

    // A new edit drops what could be redone.
    s.zonas.zonas[0].outline.push_back({0, 8, 0});
    // Committing after an undo discards step 3. Undoing this new commit returns to the state after
    // step 2: three outline vertices and one point.
    history.commit(s);
    EXPECT_FALSE(history.canRedo());
    ASSERT_TRUE(history.undo(s));
    EXPECT_EQ(s.zonas.zonas[0].outline.size(), 3u);
    EXPECT_EQ(s.puntos.points.size(), 1u);
}

TEST(StudyHistory, KeepsTheLastHundredSteps)
{
    TEstudio s = studyWithZone();
    StudyHistory history;
    history.reset(s);
    // 105 commits set x to 11 through 115. Only the last 100 are kept, so undoing everything stops
    // at the state after commit 5, where x is 15.
    for (int i = 1; i <= 105; ++i) {
        s.zonas.zonas[0].outline[1].x = static_cast<float>(10 + i);
        history.commit(s);
    }
    EXPECT_EQ(history.undoSteps(), 100u);
    while (history.undo(s)) {
    }
    EXPECT_FLOAT_EQ(s.zonas.zonas[0].outline[1].x, 15); // the state after the fifth step
}

class StudyHistoryTables : public testing::Test
{
protected:
    // The table written here has every intensity at 103, from simpleTabBytes' 100 + k.
    void SetUp() override { test::writeBytes(dir.file("A.TAB"), test::simpleTabBytes(3)); }
    test::TempDir dir{"history"};
};

TEST_F(StudyHistoryTables, ADeletedPointComesBackWithItsTableInTheStudy)
{
    TEstudio s = studyWithZone();
    addPoint(s, 2);
    // The table's owner is kCompanyShortName, the default owner that tabFileWriter stamps into the
    // file.
    ASSERT_TRUE(setPointTable(s.puntos, s.puntos.points[0], dir.file("A.TAB"), kCompanyShortName));
    StudyHistory history;
    history.reset(s);
    deletePoint(s.puntos, 0);
    // Deleting the only point that uses the table also removes it from the study's table set.
    EXPECT_EQ(s.puntos.tablas.count(), 0);
    history.commit(s);

    ASSERT_TRUE(history.undo(s));
    ASSERT_EQ(s.puntos.points.size(), 1u);
    const TablaPolar* table = s.puntos.points[0].tabla;
    ASSERT_NE(table, nullptr);
    // The point holds the study's own table, with one reference, not the history's.
    EXPECT_EQ(table, s.puntos.tablas.find(table->key()));
    EXPECT_EQ(s.puntos.tablas.references(table->key()), 1);
    // The history's reported memory exceeds one table's size, which shows it holds table data of
    // its own for the snapshot.
    EXPECT_GT(history.memoryBytes(), sizeof(TablaPolar));
}

} // namespace
} // namespace norvak
