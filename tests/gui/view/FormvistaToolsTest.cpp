// The study window's mouse tools offscreen, driven by synthetic mouse events on the
// drawing: what each gesture changes in the study, the dialogs it opens, and undo/redo.
#include "gui/view/Formvista.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/view/ViewEditing.h"
#include "gui/app/PromptService.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <deque>

namespace norvak::gui {
namespace {

// Answers the questions from a script and keeps every message shown.
class Script : public PromptService
{
public:
    std::deque<QString> texts; // answers to text questions (none: cancel)
    QMessageBox::StandardButton button = QMessageBox::Yes;
    std::vector<QString> shown; // texts of the message boxes

protected:
    QMessageBox::StandardButton answer(const QString&, const QString& text, QMessageBox::StandardButtons,
                                       QMessageBox::Icon) override
    {
        shown.push_back(text);
        return button;
    }
    bool answerText(const QString&, const QString&, QString& text) override
    {
        if (texts.empty()) {
            return false;
        }
        text = texts.front();
        texts.pop_front();
        return true;
    }
};

struct DialogCall
{
    char mode = 0; // 'Z' zone dialog
    TVector at;
    int index = -1;
};

class FormvistaToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TDatos& datos = TDatos::Instance();
        datos.project.studyKind = kStudyArea;
        datos.project.code = "Aparcamiento";
        datos.modified = false;
        PromptService::install(&script);
        // Stand-ins for the zone and light point dialogs: they record the call and,
        // when told to confirm, change the study as the real ones would.
        TfrmVista::setDialogs(
            {[this](TfrmVista& view, int slot) {
                 calls.push_back({'Z', {}, slot});
                 if (confirm) {
                     view.estudio().zonas.zonas[static_cast<size_t>(slot)].name = "Edited";
                     view.markStudyChanged();
                 }
                 return confirm;
             },
             [this](TfrmVista& view, char mode, const TVector* at, int index) {
                 calls.push_back({mode, at != nullptr ? *at : TVector(), index});
                 if (!confirm) {
                     return false;
                 }
                 TPuntos& points = view.estudio().puntos;
                 if (mode == 'A') {
                     TPunto p = points.points.back();
                     p.base = TVector(at->x, at->y, p.base.z);
                     points.points.push_back(p);
                 } else {
                     points.points[static_cast<size_t>(index < 0 ? points.selection.front() : index)].flux =
                         20;
                 }
                 view.markStudyChanged();
                 return true;
             }});
        w = std::make_unique<TfrmVista>(study());
        w->resize(900, 600);
        w->show();
        QApplication::processEvents();
        imagen = w->findChild<QWidget*>("Imagen");
        ASSERT_NE(imagen, nullptr);
    }

    void TearDown() override
    {
        w.reset();
        TfrmVista::setDialogs({});
        PromptService::install(nullptr);
        TDatos::Instance().project.code.clear();
        TDatos::Instance().modified = false;
    }

    // A 30 x 12 m car park (slot 0) with a triangular island (slot 3), one light point at
    // (10, 6) 8 m high with a 500 x 200 mm luminaire, on a 30 x 12 m drawing area.
    static std::unique_ptr<TEstudio> study()
    {
        auto s = std::make_unique<TEstudio>();
        resetZones(s->zonas, -1, TDatos::Instance().colours);
        TZona& park = s->zonas.zonas[0];
        park.outline = {{0, 0, 0}, {30, 0, 0}, {30, 12, 0}, {0, 12, 0}};
        park.active = true;
        TZona& island = s->zonas.zonas[3];
        island.outline = {{2, 2, 0}, {6, 2, 0}, {6, 5, 0}};
        island.active = true;
        island.calculate = false;
        computeFrame(park);
        computeFrame(island);
        updateBounds(s->zonas);
        TPunto p;
        resetPoint(p, {10, 6, 8});
        p.dimensions = {500, 200, 100};
        orient(p);
        s->puntos.points.push_back(p);
        updatePointBounds(s->puntos);
        s->superficie.areaMax = {30, 12, 0};
        s->markResultsValid();
        return s;
    }

    QPoint pixel(const TVector& world) const
    {
        const ScreenPoint p = w->estudio().drawingCamera.toPixel(world);
        return {p.x, p.y};
    }

    void mouse(QEvent::Type type, const TVector& at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF p(pixel(at));
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, p, imagen->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, modifiers);
        QApplication::sendEvent(imagen, &event);
    }
    void click(const TVector& at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, at, button, modifiers);
        mouse(QEvent::MouseButtonRelease, at, button, modifiers);
    }
    void drag(const TVector& from, const TVector& to)
    {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, (from + to) / 2);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }

    // The study changed by one step: results gone, project modified, one more undo.
    void expectOneStep(size_t stepsBefore)
    {
        EXPECT_FALSE(w->estudio().resultsValid());
        EXPECT_TRUE(TDatos::Instance().modified);
        EXPECT_EQ(w->history().undoSteps(), stepsBefore + 1);
    }

    TPunto& point(size_t i) { return w->estudio().puntos.points[i]; }
    std::vector<TVector>& outline(int slot)
    {
        return w->estudio().zonas.zonas[static_cast<size_t>(slot)].outline;
    }

    Script script;
    std::vector<DialogCall> calls;
    bool confirm = true;
    std::unique_ptr<TfrmVista> w;
    QWidget* imagen = nullptr;
};

TEST_F(FormvistaToolsTest, SelectDragsLightPointsAndNodesSnappedToTheGrid)
{
    ASSERT_EQ(w->currentTool(), ViewTool::Select);
    // Grabbed 0.2 m beside its centre, the point keeps that offset and lands on the grid.
    drag({10.2f, 6, 0}, {14.2f, 3.1f, 0});
    EXPECT_FLOAT_EQ(point(0).base.x, 14);
    EXPECT_FLOAT_EQ(point(0).base.y, 3);
    EXPECT_FLOAT_EQ(point(0).base.z, 8);
    expectOneStep(0);
    EXPECT_EQ(w->currentTool(), ViewTool::Select);

    // A node of the selected zone (the island), dragged beyond the drawing area: clamped.
    w->selectZoneItem(1);
    ASSERT_EQ(w->selectedZone(), 3);
    drag({6, 5, 0}, {33, 7.2f, 0});
    EXPECT_FLOAT_EQ(outline(3)[2].x, 30);
    EXPECT_FLOAT_EQ(outline(3)[2].y, 7);
    EXPECT_EQ(w->history().undoSteps(), 2u);

    // A click that moves nothing is no step.
    click({20, 10, 0});
    click({10, 6, 0});
    EXPECT_EQ(w->history().undoSteps(), 2u);
}

TEST_F(FormvistaToolsTest, HitTestsLookAtTheMouseItselfAndReachAFewPixelsWhenZoomedOut)
{
    // A luminaire 0.2 m wide off the 0.5 m snapping grid: a click on it is a hit, though
    // the snapped mouse (6.0 or 6.5) lies 0.25 m away.
    movePointBase(w->estudio().puntos, w->estudio().superficie, 0, {10, 6.25f, 8});
    ASSERT_TRUE(w->estudio().drawingCamera.snap);
    drag({10, 6.25f, 0}, {12, 6.25f, 0});
    EXPECT_FLOAT_EQ(point(0).base.x, 12);
    expectOneStep(0);

    // Zoomed out to 0.3 m a pixel the 0.5 x 0.2 m luminaire is a pixel or two: a press
    // 1 m beside it, about three pixels, still grabs it.
    TObservador& camera = w->estudio().drawingCamera;
    camera.zoomAt(camera.width / 2, camera.height / 2, 0.3f / camera.scale);
    const float scale = camera.scale;
    ASSERT_NEAR(scale, 0.3f, 1e-4f);
    drag({12, 7.25f, 0}, {20, 7.25f, 0});
    // Where it lands: the drop's pixel, snapped to the 0.5 m grid.
    EXPECT_NEAR(point(0).base.x, 20, 0.5f + scale);
    EXPECT_EQ(w->history().undoSteps(), 2u);
    // Farther than the reach: the press misses and nothing moves.
    const TVector before = point(0).base;
    drag({before.x, before.y + 3, 0}, {25, 3, 0});
    EXPECT_EQ(point(0).base.x, before.x);
    EXPECT_EQ(point(0).base.y, before.y);
    EXPECT_EQ(w->history().undoSteps(), 2u);
}

TEST_F(FormvistaToolsTest, DeleteAndAimingTools)
{
    w->chooseTool(ViewTool::DeletePoint);
    click({20, 10, 0}); // nothing there
    EXPECT_EQ(w->estudio().puntos.points.size(), 1u);
    EXPECT_TRUE(w->estudio().resultsValid());

    w->chooseTool(ViewTool::MoveAiming);
    // The luminaire aims straight down at its base: drag the aiming point to (14, 9).
    drag({10, 6, 0}, {14, 9, 0});
    EXPECT_NEAR(point(0).aim.x, 14, 0.01);
    EXPECT_NEAR(point(0).aim.y, 9, 0.01);
    EXPECT_NEAR(point(0).orientation(), 36.87, 0.01); // atan(3 / 4)
    EXPECT_GT(point(0).tilt(), 0);
    EXPECT_EQ(w->currentTool(), ViewTool::MoveAiming); // the aiming tool stays
    expectOneStep(0);

    w->chooseTool(ViewTool::DeletePoint);
    click({10, 6, 0});
    EXPECT_TRUE(w->estudio().puntos.points.empty());
    EXPECT_EQ(w->history().undoSteps(), 2u);
}

TEST_F(FormvistaToolsTest, RectangleAndEllipseAskBeforeReplacingAnOutline)
{
    w->selectZoneItem(1); // the island, which has nodes
    script.button = QMessageBox::No;
    w->chooseTool(ViewTool::Rectangle);
    EXPECT_EQ(w->currentTool(), ViewTool::Select);
    ASSERT_EQ(script.shown.size(), 1u);
    EXPECT_EQ(script.shown[0], QString::fromUtf8("La zona actual tiene ya puntos definidos, ¿Continuar?"));

    script.button = QMessageBox::Yes;
    w->chooseTool(ViewTool::Rectangle);
    ASSERT_EQ(w->currentTool(), ViewTool::Rectangle);
    const QImage before = w->sceneImage();
    mouse(QEvent::MouseButtonPress, {2, 8, 0});
    mouse(QEvent::MouseMove, {9, 3, 0});
    // The rubber rectangle is drawn over the scene, which is not painted again.
    EXPECT_EQ(w->sceneImage().cacheKey(), before.cacheKey());
    ASSERT_EQ(w->rubberFigure().size(), 4);
    EXPECT_EQ(w->rubberFigure()[0], pixel({2, 8, 0}));
    EXPECT_EQ(w->rubberFigure()[2], pixel({9, 3, 0}));
    mouse(QEvent::MouseMove, {40, 20, 0}); // outside the area: the last corner inside counts
    mouse(QEvent::MouseButtonRelease, {40, 20, 0});
    const std::vector<TVector> rectangle = {{2, 8, 0}, {9, 8, 0}, {9, 3, 0}, {2, 3, 0}};
    ASSERT_EQ(outline(3).size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(outline(3)[i].x, rectangle[i].x) << i;
        EXPECT_FLOAT_EQ(outline(3)[i].y, rectangle[i].y) << i;
    }
    EXPECT_TRUE(w->rubberFigure().isEmpty());
    EXPECT_EQ(w->currentTool(), ViewTool::Select);
    expectOneStep(0);

    // The ellipse asks for its nodes until the answer is a whole number from 3 to 50.
    script.shown.clear();
    script.texts = {"abc", "2", "51", "6"};
    w->chooseTool(ViewTool::Ellipse);
    drag({10, 2, 0}, {18, 10, 0});
    EXPECT_EQ(script.shown.size(), 4u); // the replace question and three refusals
    EXPECT_EQ(script.shown.back(), QString::fromUtf8("Debe introducir un número entero entre 3 y 50."));
    ASSERT_EQ(outline(3).size(), 6u);
    EXPECT_NEAR(outline(3)[0].x, 18, 1e-4); // from angle 0: centre (14, 6) + half width 4
    EXPECT_NEAR(outline(3)[0].y, 6, 1e-4);
    EXPECT_NEAR(outline(3)[3].x, 10, 1e-4);
    EXPECT_EQ(w->history().undoSteps(), 2u);

    // Cancelling the question leaves the zone as it was.
    script.texts.clear();
    w->chooseTool(ViewTool::Ellipse);
    drag({1, 1, 0}, {5, 5, 0});
    EXPECT_EQ(outline(3).size(), 6u);
    EXPECT_EQ(w->history().undoSteps(), 2u);
}

TEST_F(FormvistaToolsTest, PolygonsEndWithTheRightButton)
{
    w->selectZoneItem(1);
    w->chooseTool(ViewTool::Polygon); // the scripted answer is Yes
    click({1, 1, 0});
    click({8, 1, 0});
    EXPECT_TRUE(w->polygonInProgress());
    mouse(QEvent::MouseMove, {5, 6, 0});
    ASSERT_EQ(w->rubberFigure().size(), 2); // from the last node to the mouse
    EXPECT_EQ(w->rubberFigure()[0], pixel({8, 1, 0}));
    click({45, 6, 0}); // outside the area: ignored
    click({5, 6, 0});
    click({5, 6, 0}, Qt::RightButton);
    EXPECT_FALSE(w->polygonInProgress());
    ASSERT_EQ(outline(3).size(), 3u);
    EXPECT_FLOAT_EQ(outline(3)[2].y, 6);
    EXPECT_TRUE(w->estudio().zonas.zonas[3].active);
    expectOneStep(0);

    // Two nodes make no zone.
    w->chooseTool(ViewTool::Polygon);
    click({1, 1, 0});
    click({8, 1, 0});
    click({8, 1, 0}, Qt::RightButton);
    EXPECT_TRUE(outline(3).empty());
    EXPECT_FALSE(w->estudio().zonas.zonas[3].active);
}

TEST_F(FormvistaToolsTest, NodesAreAddedOnTheOutlineAndRemoved)
{
    w->selectZoneItem(0); // the car park
    w->chooseTool(ViewTool::AddNode);
    click({15, 6, 0}); // inside, on no edge
    EXPECT_EQ(outline(0).size(), 4u);
    EXPECT_TRUE(w->estudio().resultsValid());
    click({15, 12, 0});
    ASSERT_EQ(outline(0).size(), 5u);
    EXPECT_FLOAT_EQ(outline(0)[3].x, 15);
    EXPECT_FLOAT_EQ(outline(0)[3].y, 12);
    expectOneStep(0);

    w->chooseTool(ViewTool::RemoveNode);
    click({30, 12, 0});
    ASSERT_EQ(outline(0).size(), 4u);
    EXPECT_FLOAT_EQ(outline(0)[2].x, 15);
    EXPECT_EQ(w->history().undoSteps(), 2u);
}

TEST_F(FormvistaToolsTest, MoveZoneIsRefusedBeyondTheArea)
{
    w->selectZoneItem(1);
    w->chooseTool(ViewTool::MoveZone);
    drag({4, 3, 0}, {10, 5, 0});
    EXPECT_FLOAT_EQ(outline(3)[0].x, 8);
    EXPECT_FLOAT_EQ(outline(3)[0].y, 4);
    EXPECT_EQ(w->currentTool(), ViewTool::Select);
    expectOneStep(0);
    w->chooseTool(ViewTool::MoveZone);
    mouse(QEvent::MouseButtonPress, {4, 3, 0});
    mouse(QEvent::MouseMove, {4, -3, 0}); // the island would leave the area at the bottom
    mouse(QEvent::MouseButtonRelease, {4, -3, 0});
    EXPECT_FLOAT_EQ(outline(3)[0].y, 4);
    EXPECT_EQ(w->history().undoSteps(), 1u);
}

TEST_F(FormvistaToolsTest, InfoToolSelectsAndOpensTheLightPointDialog)
{
    // A second point on the same spot and a third elsewhere.
    TPuntos& points = w->estudio().puntos;
    points.points.push_back(points.points[0]);
    points.points.push_back(points.points[0]);
    movePointBase(points, w->estudio().superficie, 2, {20, 6, 0});
    w->refreshAll();

    w->chooseTool(ViewTool::Info);
    click({10, 6, 0}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(points.selection, (std::vector<int>{0, 1}));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(w->estudio().resultsValid()); // a selection is no edit

    // The right button modifies the selection together.
    click({25, 10, 0}, Qt::RightButton);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mode, 'M');
    EXPECT_EQ(calls[0].index, -1);
    EXPECT_FLOAT_EQ(points.points[0].flux, 20);
    expectOneStep(0);

    // A plain click opens the dialog on the point, with the selection cleared.
    click({20, 6, 0});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].index, 2);
    EXPECT_TRUE(points.selection.empty());

    // A box takes the points whose luminaires lie wholly inside it.
    drag({18, 3, 0}, {22, 9, 0});
    EXPECT_EQ(points.selection, (std::vector<int>{2}));
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(FormvistaToolsTest, InsertingAPointIsOneStepAndCancellingLeavesNone)
{
    w->selectZoneItem(0);
    w->chooseTool(ViewTool::InsertPoint);
    click({20, 4, 0});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mode, 'A');
    EXPECT_FLOAT_EQ(calls[0].at.x, 20);
    EXPECT_FLOAT_EQ(calls[0].at.y, 4);
    EXPECT_EQ(w->estudio().puntos.points.size(), 2u);
    // The dialog marked the study changed itself: still one step.
    expectOneStep(0);

    confirm = false;
    click({25, 4, 0});
    EXPECT_EQ(w->estudio().puntos.points.size(), 2u);
    EXPECT_EQ(w->history().undoSteps(), 1u);
}

TEST_F(FormvistaToolsTest, DoubleClickOpensTheZoneDialogOfTheHighestSlot)
{
    mouse(QEvent::MouseButtonDblClick, {3, 2.5f, 0}); // inside the island and the car park
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mode, 'Z');
    EXPECT_EQ(calls[0].index, 3);
    EXPECT_EQ(w->estudio().zonas.zonas[3].name, "Edited");
    expectOneStep(0);

    confirm = false;
    mouse(QEvent::MouseButtonDblClick, {20, 10, 0});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].index, 0);
    EXPECT_EQ(w->history().undoSteps(), 1u);
}

TEST_F(FormvistaToolsTest, UndoAndRedoRestoreTheInstallation)
{
    w->selectZoneItem(1);
    drag({6, 5, 0}, {7, 6, 0});   // a node of the island
    drag({10, 6, 0}, {12, 8, 0}); // the light point
    ASSERT_FLOAT_EQ(outline(3)[2].x, 7);
    ASSERT_FLOAT_EQ(point(0).base.x, 12);
    w->estudio().puntos.selection = {0};

    QAction* undo = w->editMenu()->findChild<QAction*>("mnDeshacer", Qt::FindDirectChildrenOnly);
    QAction* redo = w->editMenu()->findChild<QAction*>("mnRehacer");
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    EXPECT_FALSE(redo->isEnabled());

    undo->trigger();
    undo->trigger();
    EXPECT_FLOAT_EQ(point(0).base.x, 10);
    EXPECT_FLOAT_EQ(outline(3)[2].x, 6);
    EXPECT_TRUE(w->estudio().puntos.selection.empty());
    EXPECT_FALSE(undo->isEnabled());
    redo->trigger();
    EXPECT_FLOAT_EQ(outline(3)[2].x, 7);
    EXPECT_FLOAT_EQ(point(0).base.x, 10);
    EXPECT_TRUE(redo->isEnabled());

    // Back to a study without zones in use: the selector is empty and nothing can be
    // drawn until zones are defined again.
    QAction* rectangle = w->findChild<QAction*>("btRectangulo");
    ASSERT_NE(rectangle, nullptr);
    EXPECT_TRUE(rectangle->isEnabled());
    w->estudio().zonas.zonas[0].active = false;
    w->estudio().zonas.zonas[3].active = false;
    w->markStudyChanged();
    undo->trigger();
    redo->trigger();
    EXPECT_EQ(w->selectedZone(), -1);
    EXPECT_FALSE(rectangle->isEnabled());
    undo->trigger();
    EXPECT_EQ(w->selectedZone(), 0);
    EXPECT_TRUE(rectangle->isEnabled());
}

} // namespace
} // namespace norvak::gui
