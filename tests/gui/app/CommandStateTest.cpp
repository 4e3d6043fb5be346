// The enabled and visible state of the main window's commands in each project state.
#include "ShellFixture.h"

#include <QAction>
#include <QLabel>

#include <algorithm>

namespace norvak::gui::test {
namespace {

struct StateCase
{
    const char* what;
    // The state.
    const char* code;
    bool modified;
    bool valid;
    int kind;
    bool zoneInUse;
    bool withPoint;
    // What the commands show.
    bool save;      // SaveBtn, SaveItem
    bool project;   // mnPSalvarComo, mnPCerrar, DatosBtn, ImpBtn, Imprimir1, btDefZona, menus visible
    bool dxfShown;  // btDXF, ImportarDXF1 visible
    bool calculate; // ResultBtn, Calcular1
    bool results;   // btVerResultados, mnRParametros
};

const StateCase kCases[] = {
    {"no project", "", false, false, 2, true, true, false, false, false, false, false},
    {"road project", "Via", false, false, 2, true, true, false, true, false, true, false},
    {"modified", "Via", true, false, 2, true, true, true, true, false, true, false},
    // Calculate runs again on current results (F5 recalculates).
    {"results valid", "Via", false, true, 2, true, true, false, true, false, true, true},
    {"area project", "Plaza", false, false, 1, true, true, false, true, true, true, false},
    {"no zone in use", "Via", false, false, 2, false, true, false, true, false, false, false},
    {"no light point", "Via", false, false, 2, true, false, false, true, false, false, false},
};

class CommandStateTest : public ShellTest, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(CommandStateTest, FollowsTheProjectState)
{
    const StateCase& c = GetParam();
    auto study = makeStudy(c.zoneInUse, c.withPoint);
    if (c.valid) {
        study->markResultsValid();
    }
    window().addStudyWindow(std::move(study));
    datos().project.code = c.code;
    datos().project.studyKind = c.kind;
    datos().modified = c.modified;
    window().RefreshCommandState();

    const auto enabled = [&](const char* name) { return window().command(name)->isEnabled(); };
    const auto visible = [&](const char* name) { return window().command(name)->isVisible(); };
    for (const char* name : {"NuevoBtn", "OpenBtn", "Nuevo1", "OpenItem"}) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    for (const char* name : {"SaveBtn", "SaveItem"}) {
        EXPECT_EQ(enabled(name), c.save) << name;
    }
    for (const char* name : {"mnPSalvarComo", "mnPCerrar", "DatosBtn", "ImpBtn", "Imprimir1", "btDefZona"}) {
        EXPECT_EQ(enabled(name), c.project) << name;
    }
    for (const char* name : {"DatosdelProyecto1", "N20", "Zona1", "mnVentana"}) {
        EXPECT_EQ(visible(name), c.project) << name;
    }
    for (const char* name : {"btDXF", "ImportarDXF1"}) {
        EXPECT_EQ(visible(name), c.dxfShown) << name;
        // A hidden action reports itself disabled.
        EXPECT_EQ(enabled(name), c.project && c.dxfShown) << name;
    }
    for (const char* name : {"ResultBtn", "Calcular1"}) {
        EXPECT_EQ(enabled(name), c.calculate) << name;
    }
    // The study's own Results menu, merged into the menu bar, agrees with the toolbar.
    EXPECT_EQ(window().activeStudy()->findChild<QAction*>("mnCalcular")->isEnabled(), c.calculate);
    EXPECT_EQ(window().activeStudy()->findChild<QAction*>("mnCalcularTodo")->isEnabled(),
              c.code[0] != 0 && c.calculate && !c.valid);
    for (const char* name : {"btVerResultados", "mnRParametros"}) {
        EXPECT_EQ(enabled(name), c.results) << name;
    }
    // Panel 2 names the file, or the project code while there is none.
    EXPECT_EQ(window().statusPanel(2)->text(), QString(c.code));
    EXPECT_EQ(window().statusPanel(1)->text().isEmpty(), !c.valid);
}

INSTANTIATE_TEST_SUITE_P(States, CommandStateTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.what;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

TEST_F(ShellTest, CalculateNeedsAnActiveStudy)
{
    datos().project.code = "Via";
    window().RefreshCommandState();
    EXPECT_FALSE(window().command("ResultBtn")->isEnabled());
}

} // namespace
} // namespace norvak::gui::test
