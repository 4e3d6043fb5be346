// Undo and redo of the study windows with the main window: the Edit menu while a study
// is active, and the modified flag following what the file holds across open and save.
#include "ShellFixture.h"

#include <QAction>
#include <QMenuBar>

namespace norvak::gui::test {
namespace {

using UndoTest = ShellTest;

TEST_F(UndoTest, TheModifiedFlagFollowsTheSavedStateAndSavingKeepsTheHistory)
{
    // A file of one study with a light point.
    TDatPry project;
    project.code = "Aparcamiento";
    auto study = makeStudy();
    const QString file = path("parking.psb");
    std::string error;
    ASSERT_TRUE(writeStudyFile(file.toStdString(), project, {study.get()}, &error)) << error;
    prompts_.files = {file};
    window().OpenItemClick();
    TfrmVista* view = window().activeStudy();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(datos().modified);

    // The study's "Edición" menu stands after "Archivo" in the main menu.
    const QList<QAction*> menus = window().menuBar()->actions();
    ASSERT_GE(menus.size(), 2);
    EXPECT_EQ(menus[1], view->editMenu()->menuAction());

    TPuntos& points = view->estudio().puntos;
    points.points[0].base.x = 12;
    view->markStudyChanged();
    points.points[0].base.x = 14;
    view->markStudyChanged();
    EXPECT_TRUE(datos().modified);

    view->undo();
    EXPECT_TRUE(datos().modified);
    view->undo(); // back to what the file holds
    EXPECT_FLOAT_EQ(points.points[0].base.x, 10);
    EXPECT_FALSE(datos().modified);
    view->redo();
    EXPECT_TRUE(datos().modified);

    // Saved with the point at 12: the history stays, and the flag follows the new file.
    window().SaveItemClick();
    EXPECT_FALSE(datos().modified);
    ASSERT_TRUE(view->canUndo());
    view->undo();
    EXPECT_TRUE(datos().modified);
    view->redo();
    EXPECT_FALSE(datos().modified);
    view->redo();
    EXPECT_FLOAT_EQ(points.points[0].base.x, 14);
    EXPECT_TRUE(datos().modified);

    // A rename is a change the history does not hold: undoing back to the saved
    // installation still leaves the project modified.
    view->undo();
    view->setStudyName("Otra");
    view->redo();
    view->undo();
    EXPECT_TRUE(datos().modified);
}

} // namespace
} // namespace norvak::gui::test
