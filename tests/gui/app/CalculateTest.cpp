// Calculate runs the engine on a worker thread behind the progress window.
#include "ShellFixture.h"

#include "gui/view/Formprogreso.h"

#include <QAction>
#include <QEvent>
#include <QLabel>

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
    EXPECT_TRUE(datos().resultsValid);
    EXPECT_FALSE(window().command("ResultBtn")->isEnabled());
    EXPECT_TRUE(window().command("btVerResultados")->isEnabled());
    EXPECT_FALSE(window().progressWindow().isVisible());
    EXPECT_EQ(window().progressWindow().percent(), 100);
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
    EXPECT_FALSE(datos().resultsValid);
    EXPECT_TRUE(window().command("ResultBtn")->isEnabled());
}

TEST_F(CalculateTest, AsksForTheProjectDataFirstAndStopsOnCancel)
{
    openExample();
    datos().project.code.clear();
    window().ResultBtnClick(); // the project dialog is cancelled
    EXPECT_FALSE(datos().resultsValid);
}

} // namespace
} // namespace norvak::gui::test
