// Calculate runs the engine on a worker thread behind the progress window.
#include "ShellFixture.h"

#include "gui/view/Formprogreso.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>

namespace norvak::gui::test {
namespace {

class CalculateTest : public ShellTest
{
protected:
    void openExample()
    {
        prompts_.files = {NORVAK_BIN_DIR "/DATA/Ejemplo vial.psb"};
        window().OpenItemClick();
        ASSERT_EQ(window().studyWindows().size(), 1);
        ASSERT_TRUE(window().command("ResultBtn")->isEnabled());
    }
};

// Presses Cancel as soon as the progress window shows, before the worker starts.
class CancelOnShow : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            emit static_cast<TfrmProgreso*>(watched)->cancelRequested();
        }
        return false;
    }
};

TEST_F(CalculateTest, MakesTheResultsValidAndRefreshesTheCommands)
{
    openExample();
    window().ResultBtnClick();
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_TRUE(window().activeStudy()->estudio().resultsValid());
    EXPECT_TRUE(window().command("ResultBtn")->isEnabled()); // it can run again
    EXPECT_TRUE(window().command("btVerResultados")->isEnabled());
    EXPECT_FALSE(window().progressWindow().isVisible());
    EXPECT_EQ(window().progressWindow().percent(), 100);
}

// F5 (the study's merged Results > Calculate) recalculates current results, as the
// toolbar button does.
TEST_F(CalculateTest, F5RecalculatesCurrentResults)
{
    openExample();
    window().ResultBtnClick();
    ASSERT_TRUE(window().activeStudy()->estudio().resultsValid());
    QAction* f5 = window().activeStudy()->findChild<QAction*>("mnCalcular");
    ASSERT_NE(f5, nullptr);
    EXPECT_EQ(f5->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(f5->isEnabled());
    EXPECT_TRUE(window().command("ResultBtn")->isEnabled());
    int shown = 0;
    struct Counter : QObject
    {
        int* shown;
        explicit Counter(int* s) : shown(s) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            *shown += e->type() == QEvent::Show ? 1 : 0;
            return false;
        }
    } counter(&shown);
    window().progressWindow().installEventFilter(&counter);
    f5->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(window().activeStudy()->estudio().resultsValid());
}

TEST_F(CalculateTest, StatusPanelOneNamesTheKindOnScreen)
{
    openExample();
    EXPECT_EQ(window().statusPanel(1)->text(), ""); // no results yet
    window().ResultBtnClick();
    // Horizontal illuminance is down after a calculation.
    EXPECT_EQ(window().statusPanel(1)->text(), QString::fromStdString(TextOf(551)));
    TfrmVista* view = window().activeStudy();
    EXPECT_EQ(view->shownResult(), 0);
    view->findChild<QAction*>("btCandelas")->trigger();
    EXPECT_EQ(window().statusPanel(1)->text(), QString::fromStdString(TextOf(552)));
}

TEST_F(CalculateTest, CancelLeavesTheResultsInvalid)
{
    openExample();
    CancelOnShow cancel;
    window().progressWindow().installEventFilter(&cancel);
    window().ResultBtnClick();
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_FALSE(window().activeStudy()->estudio().resultsValid());
    EXPECT_TRUE(window().command("ResultBtn")->isEnabled());
}

TEST_F(CalculateTest, AsksForTheProjectDataFirstAndStopsOnCancel)
{
    openExample();
    datos().project.code.clear();
    window().ResultBtnClick(); // the project dialog is cancelled
    EXPECT_FALSE(window().activeStudy()->estudio().resultsValid());
}

// Counts how often the progress window is shown.
class ShowCounter : public QObject
{
public:
    int shown = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            ++shown;
        }
        return false;
    }
};

TEST_F(CalculateTest, ResultsAreValidStudyByStudy)
{
    openExample();
    TfrmVista* first = window().activeStudy();
    window().ResultBtnClick();
    ASSERT_TRUE(first->estudio().resultsValid());

    // A copy of the study has no results of its own yet.
    window().mnNuevaVentanaClick();
    TfrmVista* second = window().activeStudy();
    ASSERT_NE(second, first);
    EXPECT_FALSE(second->estudio().resultsValid());
    EXPECT_TRUE(window().command("ResultBtn")->isEnabled());
    EXPECT_FALSE(window().command("btVerResultados")->isEnabled());
    EXPECT_EQ(window().statusPanel(1)->text(), "");
    EXPECT_FALSE(second->findChild<QAction*>("btLux")->isEnabled());

    // Back on the first: its results are still there.
    window().findChild<QMdiArea*>()->setActiveSubWindow(window().subWindowOf(first));
    EXPECT_TRUE(window().command("ResultBtn")->isEnabled());
    EXPECT_TRUE(window().command("btVerResultados")->isEnabled());
    EXPECT_EQ(window().statusPanel(1)->text(), QString::fromStdString(TextOf(551)));

    // An edit of the first study ends its results only.
    first->markStudyChanged();
    EXPECT_FALSE(first->estudio().resultsValid());
    EXPECT_TRUE(datos().modified);
    EXPECT_TRUE(window().command("ResultBtn")->isEnabled());
}

TEST_F(CalculateTest, CalculateAllRunsEveryStudyThatNeedsItBehindOneProgressWindow)
{
    openExample();
    window().mnNuevaVentanaClick();
    window().mnNuevaVentanaClick();
    const QList<TfrmVista*> views = window().studyWindows();
    ASSERT_EQ(views.size(), 3);
    // The middle one is current already: it is not calculated again.
    window().findChild<QMdiArea*>()->setActiveSubWindow(window().subWindowOf(views[1]));
    window().ResultBtnClick();
    ASSERT_TRUE(views[1]->estudio().resultsValid());
    const float before = views[1]->estudio().zonas.zonas[1].eh.avg;

    QAction* all = window().command("mnCalcularTodo");
    EXPECT_TRUE(all->isEnabled());
    // Ctrl+F5 belongs to the merged menu of the active study while one is active.
    EXPECT_EQ(views[1]->findChild<QAction*>("mnCalcularTodo")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_F5));
    EXPECT_TRUE(all->shortcut().isEmpty());
    ShowCounter counter;
    window().progressWindow().installEventFilter(&counter);
    window().CalculateAllClick();
    EXPECT_EQ(counter.shown, 1);
    EXPECT_TRUE(prompts_.asked.empty());
    for (TfrmVista* view : views) {
        EXPECT_TRUE(view->estudio().resultsValid());
    }
    // Every copy of the same study gives the same figures.
    EXPECT_EQ(views[0]->estudio().zonas.zonas[1].eh.avg, before);
    EXPECT_EQ(views[2]->estudio().zonas.zonas[1].eh.avg, before);
    EXPECT_FALSE(all->isEnabled());
}

} // namespace
} // namespace norvak::gui::test
