// The line editor's rules: adding and attaching elements with the mouse, the element
// dialog, moving the drawing into view, growing the surface, the legend, undo and redo,
// and circuit files.
#include "core/lines/LineEditor.h"

#include "core/app/Control.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace norvak {
namespace {

using Action = SchemePress::Action;

// Adds an element through the editor as the user does: the add command, the element
// dialog with its fields, "Aceptar", then a click on the far end of `parent` (not for
// the first element, which hangs from the cabinet). Returns the new index.
int add(LineEditor& e, Linaux::Kind kind, int parent, int dir = kDirRight, const char* power = "150")
{
    std::string message;
    EXPECT_TRUE(e.beginAdd(kind, &message)) << message;
    const int n = e.circuit().NT();
    TramoDialogState dialog(e.circuit(), n, true);
    dialog.longitud = "25";
    dialog.potencia = kind == Linaux::Kind::Box ? "0" : power;
    dialog.seccion = "6";
    dialog.dir = dir;
    EXPECT_TRUE(e.commitAdd(dialog));
    if (n > 0) {
        const TTramo& p = e.circuit().tramo(parent);
        const SchemePress r = e.press(p.PosCenx, p.PosCeny, false);
        EXPECT_EQ(r.action, Action::Attached) << r.message;
    }
    return n;
}

struct LineEditorTest : ::testing::Test
{
    LineEditorTest()
    {
        SetInterfaceLanguage(kSpanish);
        editor.circuit().Params.CalcSecAut = false;
        editor.show();
    }
    ~LineEditorTest() override { SetInterfaceLanguage(kSpanish); }
    LineEditor editor;
};

TEST_F(LineEditorTest, ElementsAreAddedThenAttachedWithTheMouse)
{
    add(editor, Linaux::Kind::Section, -1);
    const TTramo& root = editor.circuit().tramo(0);
    EXPECT_EQ(root.Posx, 70); // beside the cabinet at (50, 260)
    EXPECT_EQ(root.PosCenx, 120);
    EXPECT_FALSE(editor.circuit().hasPending());

    // The second element waits for its click; nothing else can be added meanwhile.
    ASSERT_TRUE(editor.beginAdd(Linaux::Kind::Box));
    TramoDialogState dialog(editor.circuit(), 1, true);
    dialog.longitud = "30";
    dialog.dir = kDirDown;
    ASSERT_TRUE(editor.commitAdd(dialog));
    EXPECT_TRUE(editor.circuit().hasPending());
    EXPECT_FALSE(IsPlaced(editor.circuit(), 1));
    std::string message;
    EXPECT_FALSE(editor.beginAdd(Linaux::Kind::Section, &message));
    EXPECT_EQ(
        message,
        "Hay un tramo pendiente de asignación.\nDebe asignarle un punto de luz o una Arqueta de derivación");
    SetInterfaceLanguage(kFrench);
    EXPECT_FALSE(editor.beginAdd(Linaux::Kind::Box, &message));
    EXPECT_EQ(message, "There is an element to assign\n Assign it to a lightpoint or derivation");
    SetInterfaceLanguage(kSpanish);

    // A click beside every symbol does nothing; one on the far end of element 0 (its
    // symbol is 20 pixels wide) attaches the box below it.
    EXPECT_EQ(editor.press(131, 260, false).action, Action::None);
    EXPECT_EQ(editor.press(110, 271, false).action, Action::None);
    const SchemePress r = editor.press(130, 250, false);
    EXPECT_EQ(r.action, Action::Attached);
    EXPECT_EQ(r.element, 0);
    const TTramo& box = editor.circuit().tramo(1);
    EXPECT_EQ(box.Padre, 0);
    EXPECT_EQ(box.Posx, 120);
    EXPECT_EQ(box.Posy, 260);
    EXPECT_EQ(box.PosCeny, 310);
    EXPECT_TRUE(editor.beginAdd(Linaux::Kind::Section));
}

TEST_F(LineEditorTest, RightClickOpensADialogWithoutReleasingThePendingElement)
{
    add(editor, Linaux::Kind::Section, -1);
    add(editor, Linaux::Kind::Section, 0);
    ASSERT_TRUE(editor.beginAdd(Linaux::Kind::Section));
    ASSERT_TRUE(editor.commitAdd(TramoDialogState(editor.circuit(), 2, true)));

    const SchemePress r = editor.press(170, 262, true); // element 1's far end
    EXPECT_EQ(r.action, Action::OpenElement);
    EXPECT_EQ(r.element, 1);
    EXPECT_TRUE(editor.circuit().hasPending()); // still to be attached
    EXPECT_FALSE(editor.beginAdd(Linaux::Kind::Box));
    EXPECT_EQ(editor.press(500, 500, true).action, Action::None);
    // The pending element has no place yet: nothing finds it.
    EXPECT_EQ(editor.elementAt(0, 0), -1);
}

TEST_F(LineEditorTest, RefusedAttachmentsKeepTheElementPending)
{
    const int box = add(editor, Linaux::Kind::Box, -1);
    const int p1 = add(editor, Linaux::Kind::Section, box, kDirUp);
    add(editor, Linaux::Kind::Section, p1, kDirUp);
    add(editor, Linaux::Kind::Section, box, kDirDown);
    add(editor, Linaux::Kind::Section, box, kDirRight);
    ASSERT_TRUE(editor.beginAdd(Linaux::Kind::Section));
    ASSERT_TRUE(editor.commitAdd(TramoDialogState(editor.circuit(), 5, true)));
    const bool couldUndo = editor.canUndo();

    struct Case
    {
        int element;
        const char* message;
    };
    const Case cases[] = {
        {box, "Máximo 3 elementos por arqueta."},
        {p1, "El punto de luz debe asignarse al final de línea o a una arqueta."},
    };
    for (const Case& c : cases) {
        const TTramo& t = editor.circuit().tramo(c.element);
        const Linaux before = editor.circuit();
        const SchemePress r = editor.press(t.PosCenx, t.PosCeny, false);
        EXPECT_EQ(r.action, Action::Refused);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(editor.circuit() == before);
    }
    EXPECT_TRUE(editor.circuit().hasPending());
    EXPECT_EQ(editor.canUndo(), couldUndo);
}

TEST_F(LineEditorTest, CapacityRefusalsReachTheUser)
{
    // A line of 100 sections: the longest branch there can be.
    int last = add(editor, Linaux::Kind::Section, -1, kDirRight);
    for (int i = 1; i < TRamal::kMaxPositions; ++i) {
        last = add(editor, Linaux::Kind::Section, last, i % 2 ? kDirDown : kDirRight);
    }
    ASSERT_TRUE(editor.beginAdd(Linaux::Kind::Section));
    ASSERT_TRUE(editor.commitAdd(TramoDialogState(editor.circuit(), 100, true)));
    const TTramo& end = editor.circuit().tramo(last);
    const SchemePress r = editor.press(end.PosCenx, end.PosCeny, false);
    EXPECT_EQ(r.action, Action::Refused);
    EXPECT_EQ(r.message, "Un ramal no puede tener más de 100 tramos.");

    // A box with two lines of 99 light points and one more: 200 elements, the most a
    // circuit holds.
    LineEditor full;
    full.show();
    const int box = add(full, Linaux::Kind::Box, -1);
    for (const int first : {kDirDown, kDirUp}) {
        last = box;
        for (int i = 0; i < 99; ++i) {
            last = add(full, Linaux::Kind::Section, last, i % 2 ? kDirRight : first);
        }
    }
    add(full, Linaux::Kind::Section, box, kDirRight);
    ASSERT_EQ(full.circuit().NT(), Linaux::kMaxTramos);
    std::string message;
    EXPECT_FALSE(full.beginAdd(Linaux::Kind::Section, &message));
    EXPECT_EQ(message, "El circuito ya tiene 200 tramos; no se pueden añadir más.");
}

TEST_F(LineEditorTest, ElementDialogShowsAndStoresTheElement)
{
    add(editor, Linaux::Kind::Section, -1);
    add(editor, Linaux::Kind::Section, 0);
    editor.circuit().updateElement(1, 12.5, 150, 2.5, kDirDown);
    editor.circuit().layOut();

    TramoDialogState first(editor.circuit(), 0, false);
    EXPECT_FALSE(first.showDirection());
    EXPECT_FALSE(first.showDelete()); // element 1 hangs from it
    EXPECT_TRUE(first.showSection());

    TramoDialogState second(editor.circuit(), 1, false);
    EXPECT_EQ(second.longitud, "12,5"); // general form, Spanish separator
    EXPECT_EQ(second.potencia, "150");
    EXPECT_EQ(second.seccion, "2,5");
    EXPECT_EQ(second.dir, kDirDown);
    EXPECT_TRUE(second.showDirection());
    EXPECT_TRUE(second.showDelete());

    ASSERT_TRUE(editor.beginAdd(Linaux::Kind::Section));
    EXPECT_FALSE(TramoDialogState(editor.circuit(), 2, true).showDelete()); // not in the circuit yet

    // Each field must hold a number: the length above 0, the power at least 0, the
    // section above 0 when it is asked; a refusal names the field.
    struct Case
    {
        const char* longitud;
        const char* potencia;
        const char* seccion;
        bool automatic;
        const char* refusal; // empty: accepted
    };
    const Case cases[] = {
        {"40", "150", "6", false, ""},
        {"40,5", "0", "2.5", false, ""},
        {"40", "150", "0", true, ""},
        {"40", "150", "abc", true, ""}, // the section is not asked
        {"0", "150", "6", false, "Longitud [m]: Debe introducir un valor positivo"},
        {"-10", "150", "6", false, "Longitud [m]: Debe introducir un valor positivo"},
        {"", "150", "6", false, "Longitud [m]: Debe introducir un valor numérico"},
        {"abc", "150", "6", false, "Longitud [m]: Debe introducir un valor numérico"},
        {"12m", "150", "6", false, "Longitud [m]: Debe introducir un valor numérico"},
        {"40", "-100", "6", false, "Potencia [W]: Debe introducir un valor positivo"},
        {"40", "watts", "6", false, "Potencia [W]: Debe introducir un valor numérico"},
        {"40", "150", "0", false, "Sección [mm²]: Debe introducir un valor positivo"},
        {"40", "150", "4 mm", false, "Sección [mm²]: Debe introducir un valor numérico"},
    };
    for (const Case& c : cases) {
        editor.circuit().Params.CalcSecAut = c.automatic;
        TramoDialogState d(editor.circuit(), 1, false);
        EXPECT_EQ(d.showSection(), !c.automatic);
        d.longitud = c.longitud;
        d.potencia = c.potencia;
        d.seccion = c.seccion;
        const TramoCheck check = d.check();
        EXPECT_EQ(check.message, c.refusal) << c.longitud << " / " << c.potencia << " / " << c.seccion;
        EXPECT_EQ(check.ok, std::string(c.refusal).empty());
        EXPECT_EQ(d.acceptable(), check.ok);
    }
    // A refused dialog stores nothing.
    editor.circuit().Params.CalcSecAut = false;
    TramoDialogState refused(editor.circuit(), 1, false);
    refused.potencia = "-100";
    const Linaux unchanged = editor.circuit();
    EXPECT_FALSE(editor.updateElement(refused));
    EXPECT_TRUE(editor.circuit() == unchanged);

    second.longitud = "12";
    second.potencia = "0";
    second.seccion = "4,0";
    second.dir = kDirLeft;
    ASSERT_TRUE(editor.updateElement(second));
    const TTramo& t = editor.circuit().tramo(1);
    EXPECT_EQ(t.Longitud, 12);
    EXPECT_EQ(t.Potencia, 0);
    EXPECT_EQ(t.Seccion, 4);
    EXPECT_EQ(t.Dir, kDirLeft);
}

TEST_F(LineEditorTest, ChangingADirectionMovesEverythingDownstream)
{
    add(editor, Linaux::Kind::Section, -1);
    add(editor, Linaux::Kind::Box, 0);
    add(editor, Linaux::Kind::Section, 1);
    add(editor, Linaux::Kind::Section, 1, kDirDown);
    TramoDialogState d(editor.circuit(), 1, false);
    d.dir = kDirDown;
    ASSERT_TRUE(editor.updateElement(d));
    const Linaux& c = editor.circuit();
    EXPECT_EQ(c.tramo(1).PosCenx, 120);
    EXPECT_EQ(c.tramo(1).PosCeny, 310);
    EXPECT_EQ(c.tramo(2).Posx, 120); // the children start at the box's new place
    EXPECT_EQ(c.tramo(2).Posy, 310);
    EXPECT_EQ(c.tramo(2).PosCenx, 170);
    EXPECT_EQ(c.tramo(3).PosCeny, 360);
}

TEST_F(LineEditorTest, DrawingIsMovedDownAndRightUntilEverySymbolIsInside)
{
    // Up from y 260 in steps of 50: the fifth far end is at y 10, too close to the top.
    int last = add(editor, Linaux::Kind::Section, -1);
    for (int i = 0; i < 4; ++i) {
        last = add(editor, Linaux::Kind::Section, last, kDirUp);
    }
    EXPECT_EQ(editor.circuit().tramo(last).PosCeny, 60);
    EXPECT_EQ(editor.circuit().Cuadro.Y, 260);
    last = add(editor, Linaux::Kind::Section, last, kDirUp);
    EXPECT_EQ(editor.circuit().tramo(last).PosCeny, 70);
    EXPECT_EQ(editor.circuit().tramo(0).Posy, 320);
    EXPECT_EQ(editor.circuit().Cuadro.Y, 320);
    // Three more at once (loaded from a file, say) need two moves of 60.
    for (int i = 0; i < 2; ++i) {
        last = add(editor, Linaux::Kind::Section, last, kDirUp);
    }
    EXPECT_GE(editor.circuit().tramo(last).PosCeny, 50);

    // Left of the cabinet: 120 -> 70 -> 20 is moved right by 60.
    LineEditor left;
    left.show();
    int l = add(left, Linaux::Kind::Section, -1);
    l = add(left, Linaux::Kind::Section, l, kDirLeft);
    EXPECT_EQ(left.circuit().Cuadro.X, 50);
    l = add(left, Linaux::Kind::Section, l, kDirDown);
    l = add(left, Linaux::Kind::Section, l, kDirLeft);
    EXPECT_EQ(left.circuit().tramo(l).PosCenx, 80);
    EXPECT_EQ(left.circuit().Cuadro.X, 110);
    EXPECT_EQ(left.circuit().tramo(0).Posx, 130);
}

TEST_F(LineEditorTest, SurfaceGrowsToHoldTheDrawing)
{
    EXPECT_EQ(editor.surfaceWidth(), 980);
    EXPECT_EQ(editor.surfaceHeight(), 527);
    int last = add(editor, Linaux::Kind::Section, -1);
    for (int i = 0; i < 5; ++i) {
        last = add(editor, Linaux::Kind::Section, last, kDirDown); // far ends 310 .. 510
    }
    EXPECT_EQ(editor.surfaceHeight(), 527);
    last = add(editor, Linaux::Kind::Section, last, kDirDown); // 560
    EXPECT_EQ(editor.surfaceHeight(), 610);
    EXPECT_EQ(editor.verticalScroll(), 450);
    for (int i = 0; i < 17; ++i) {
        last = add(editor, Linaux::Kind::Section, last, kDirRight); // x 120 + 50 i
    }
    EXPECT_EQ(editor.surfaceWidth(), 980);
    add(editor, Linaux::Kind::Section, last, kDirRight); // 1020
    EXPECT_EQ(editor.surfaceWidth(), 1070);
    EXPECT_EQ(editor.horizontalScroll(), 450);
    // Shown again: back to the start size, grown at once to hold the drawing.
    editor.show();
    EXPECT_EQ(editor.surfaceWidth(), 1070);
    EXPECT_EQ(editor.surfaceHeight(), 610);
}

TEST_F(LineEditorTest, LegendCountsTheLampPowers)
{
    add(editor, Linaux::Kind::Section, -1, kDirRight, "150");
    add(editor, Linaux::Kind::Section, 0, kDirRight, "100");
    const int box = add(editor, Linaux::Kind::Box, 1);
    add(editor, Linaux::Kind::Section, box, kDirUp, "150.5"); // whole watts: listed as 150, counted nowhere
    add(editor, Linaux::Kind::Section, box, kDirDown, "150");
    add(editor, Linaux::Kind::Section, box, kDirRight, "70");
    EXPECT_EQ(LineLegend(editor.circuit()), (std::vector<LegendEntry>{{150, 2}, {100, 1}, {70, 1}}));

    LineEditor boxFirst;
    add(boxFirst, Linaux::Kind::Box, -1);
    add(boxFirst, Linaux::Kind::Section, 0);
    EXPECT_TRUE(LineLegend(boxFirst.circuit()).empty());
    EXPECT_TRUE(LineLegend(Linaux()).empty());
}

TEST_F(LineEditorTest, EveryCommittedActionCanBeUndoneAndRedone)
{
    EXPECT_FALSE(editor.canUndo());
    std::vector<Linaux> states{editor.circuit()};
    add(editor, Linaux::Kind::Section, -1);
    states.push_back(editor.circuit());
    ASSERT_TRUE(editor.beginAdd(Linaux::Kind::Section));
    ASSERT_TRUE(editor.commitAdd(TramoDialogState(editor.circuit(), 1, true))); // pending
    states.push_back(editor.circuit());
    ASSERT_EQ(editor.press(120, 260, false).action, Action::Attached);
    states.push_back(editor.circuit());
    TramoDialogState d(editor.circuit(), 1, false);
    d.longitud = "80";
    ASSERT_TRUE(editor.updateElement(d));
    states.push_back(editor.circuit());
    ASSERT_TRUE(editor.deleteElement(1));
    states.push_back(editor.circuit());
    editor.newCircuit();
    states.push_back(editor.circuit());

    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(editor.canUndo());
        editor.undo();
        EXPECT_TRUE(editor.circuit() == states[i - 1]) << "undo to step " << i - 1;
    }
    EXPECT_FALSE(editor.canUndo());
    EXPECT_TRUE(editor.circuit().NT() == 0);
    for (size_t i = 1; i < states.size(); ++i) {
        editor.redo();
        EXPECT_TRUE(editor.circuit() == states[i]) << "redo to step " << i;
    }
    EXPECT_FALSE(editor.canRedo());
    editor.undo();
    editor.undo();
    add(editor, Linaux::Kind::Section, 1); // a new action forgets what was undone
    EXPECT_FALSE(editor.canRedo());

    // An element dialog confirmed without a change is no step: the undo after it goes
    // back past the length change of element 1. (The add was two steps: commit and attach.)
    editor.undo();
    editor.undo();
    ASSERT_EQ(editor.circuit().NT(), 2);
    ASSERT_EQ(editor.circuit().tramo(1).Longitud, 80);
    ASSERT_TRUE(editor.updateElement(TramoDialogState(editor.circuit(), 0, false)));
    editor.undo();
    EXPECT_EQ(editor.circuit().tramo(1).Longitud, 25);
}

TEST_F(LineEditorTest, CalculationWindowEditsAreOneStepUnlessTheyOnlyReformat)
{
    add(editor, Linaux::Kind::Section, -1);
    editor.circuit().buildBranches();
    editor.beginOutsideEdit();
    editor.circuit().Params.CosFi = "0,90"; // the window's own format of "0.90"
    editor.circuit().Params.Tension = "400";
    editor.endOutsideEdit();
    editor.undo();
    EXPECT_EQ(editor.circuit().NT(), 0); // the undo went to the add: no step was kept
    editor.redo();

    editor.beginOutsideEdit();
    editor.circuit().Cuadro.name = "CM-3";
    editor.circuit().setCircuito(0, "Calle Mayor");
    editor.endOutsideEdit();
    editor.undo();
    EXPECT_EQ(editor.circuit().Cuadro.name, "");
    EXPECT_EQ(editor.circuit().ramal(0).Circuito, "");
    EXPECT_EQ(editor.circuit().NT(), 1);
}

TEST_F(LineEditorTest, FilesAreWrittenAndReadBackIntoTheSameDrawing)
{
    test::TempDir dir("line-editor");
    add(editor, Linaux::Kind::Section, -1);
    const int box = add(editor, Linaux::Kind::Box, 0);
    add(editor, Linaux::Kind::Section, box, kDirUp);
    add(editor, Linaux::Kind::Section, box, kDirDown, "70");
    editor.circuit().Cuadro.name = "CM Norte";
    const std::string path = dir.file("norte.lin");
    std::string message;
    ASSERT_TRUE(editor.save(path, &message)) << message;
    EXPECT_EQ(editor.fileName(), path);

    LineEditor other;
    other.show();
    ASSERT_TRUE(other.open(path, &message)) << message;
    ASSERT_EQ(other.circuit().NT(), 4);
    for (int k = 0; k < 4; ++k) {
        const TTramo& a = editor.circuit().tramo(k);
        const TTramo& b = other.circuit().tramo(k);
        EXPECT_EQ(std::tie(a.Posx, a.Posy, a.PosCenx, a.PosCeny, a.Padre, a.Tipo, a.Dir, a.Potencia),
                  std::tie(b.Posx, b.Posy, b.PosCenx, b.PosCeny, b.Padre, b.Tipo, b.Dir, b.Potencia))
            << k;
    }
    EXPECT_EQ(other.circuit().Cuadro.name, "CM Norte");
    EXPECT_EQ(other.circuit().Cuadro.Y, 260);

    // A file that is not a circuit changes nothing.
    const std::string bad = dir.file("bad.lin");
    std::ofstream(bad) << "[General]\nNT=3\nNRamales=1\n[Ramal0]\nNTramos=5\nT0=7\n";
    const Linaux before = other.circuit();
    message.clear();
    EXPECT_FALSE(other.open(bad, &message));
    EXPECT_NE(message.find("bad.lin"), std::string::npos) << message;
    EXPECT_TRUE(other.circuit() == before);
    EXPECT_EQ(other.fileName(), path);
}

TEST_F(LineEditorTest, ModifiedUntilSavedAndDiscardBringsBackTheSavedCircuit)
{
    test::TempDir dir("line-editor-modified");
    EXPECT_FALSE(editor.modified()); // a fresh editor holds nothing to lose
    add(editor, Linaux::Kind::Section, -1);
    add(editor, Linaux::Kind::Section, 0);
    EXPECT_TRUE(editor.modified());
    const std::string path = dir.file("two.lin");
    ASSERT_TRUE(editor.save(path));
    EXPECT_FALSE(editor.modified());
    const Linaux saved = editor.circuit();

    // Deleting a light point is a change; undoing it is none.
    ASSERT_TRUE(editor.deleteElement(1));
    EXPECT_TRUE(editor.modified());
    editor.undo();
    EXPECT_FALSE(editor.modified());
    editor.redo();
    EXPECT_TRUE(editor.modified());
    EXPECT_EQ(editor.circuit().NT(), 1);

    // A calculation window that only reformats its fields changes nothing; a new
    // allowed drop does.
    editor.beginOutsideEdit();
    editor.circuit().Params.Tension = "400,0";
    editor.endOutsideEdit();
    EXPECT_TRUE(editor.modified()); // still the deletion
    editor.discardChanges();
    EXPECT_FALSE(editor.modified());
    EXPECT_TRUE(editor.circuit() == saved);
    // The discarded circuit is one undo away.
    editor.undo();
    EXPECT_TRUE(editor.modified());
    EXPECT_EQ(editor.circuit().NT(), 1);

    // Reading a file and starting a new circuit leave nothing unsaved.
    LineEditor other;
    other.show();
    ASSERT_TRUE(other.open(path));
    EXPECT_FALSE(other.modified());
    other.beginOutsideEdit();
    other.circuit().Params.MaxcaidaV = 0.05;
    other.endOutsideEdit();
    EXPECT_TRUE(other.modified());
    other.newCircuit();
    EXPECT_FALSE(other.modified());
    EXPECT_EQ(other.circuit().NT(), 0);
    // Settings of a circuit with nothing drawn lose nothing worth a question.
    other.beginOutsideEdit();
    other.circuit().Params.MaxcaidaV = 0.04;
    other.endOutsideEdit();
    EXPECT_FALSE(other.modified());
    other.undo();
    other.undo();
    EXPECT_TRUE(other.modified());
    EXPECT_GT(other.circuit().NT(), 0);
}

} // namespace
} // namespace norvak
