// The line editor window driven as a user drives it: toolbar commands, the element
// dialog, presses of the mouse on the drawing, the calculation windows, files, undo,
// printing; and the main window's command that opens it.
#include "gui/lines/Formlin.h"

#include "gui/app/ShellFixture.h"
#include "gui/lines/Formsec.h"
#include "gui/lines/MainLin.h"
#include "gui/lines/TramoForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <fstream>

namespace norvak::gui::test {
namespace {

struct Element
{
    const char* longitud;
    const char* potencia;
    const char* seccion;
    int dir = kDirRight;
};

class LineEditorWindowTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetInterfaceLanguage(kEnglish);
        form_ = std::make_unique<TLinForm>();
        form_->show();
        prompts_.modal = [this](QDialog& dialog) { return runModal(dialog); };
    }

    void TearDown() override
    {
        form_.reset();
        SetInterfaceLanguage(kSpanish);
        ShellTest::TearDown();
    }

    // What the modal windows do when they open: the element dialog takes the next
    // element's fields and "Aceptar"; the calculation-type dialog chooses `automatic`;
    // the calculation window runs `calculation`.
    int runModal(QDialog& dialog)
    {
        if (auto* tramo = dynamic_cast<TTramoForm*>(&dialog)) {
            opened.push_back(tramo->state().element());
            if (elements.empty()) {
                return QDialog::Rejected;
            }
            const Element e = elements.front();
            elements.pop_front();
            tramo->longitud()->setText(e.longitud);
            tramo->potencia()->setText(e.potencia);
            tramo->seccion()->setEditText(e.seccion);
            tramo->direction(e.dir)->setChecked(true);
            tramo->AceptarBtnClick();
            return tramo->result();
        }
        if (auto* seccion = dynamic_cast<TfrmSeccion*>(&dialog)) {
            (automatic ? seccion->si() : seccion->no())->setChecked(true);
            seccion->BitBtn1Click();
            return seccion->result();
        }
        if (auto* calc = dynamic_cast<TMainLin*>(&dialog)) {
            if (calculation) {
                calculation(*calc);
            }
            calc->SalirBtnClick();
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    }

    // Adds an element with the toolbar and, unless it is the first, attaches it with a
    // click on the far end of `parent`.
    void add(const char* command, Element e, int parent)
    {
        elements.push_back(e);
        form().action(command)->trigger();
        if (parent >= 0) {
            const TTramo& p = form().editor().circuit().tramo(parent);
            click(p.PosCenx, p.PosCeny, Qt::LeftButton);
        }
    }

    void click(int x, int y, Qt::MouseButton button)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y),
                          form().surface()->mapToGlobal(QPointF(x, y)), button, button, Qt::NoModifier);
        QApplication::sendEvent(form().surface(), &press);
    }

    TLinForm& form() { return *form_; }
    const Linaux& circuit() { return form_->editor().circuit(); }

    std::deque<Element> elements;
    std::vector<int> opened;
    bool automatic = false;
    std::function<void(TMainLin&)> calculation;

private:
    std::unique_ptr<TLinForm> form_;
};

TEST_F(LineEditorWindowTest, WorkedSinglePhaseExampleShowsItsDrop)
{
    form().PreVisBtnClick(); // verification of the entered sections
    add("TramoBtn", {"100", "1000", "6"}, -1);
    ASSERT_EQ(circuit().NT(), 1);
    QString current, drop, final;
    calculation = [&](TMainLin& calc) {
        calc.mono()->setChecked(true);
        calc.tension()->setText("230");
        emit calc.tension()->editingFinished();
        calc.calcBtn()->click();
        current = calc.grid()->item(0, Mainlineas::kColIntensidad)->text();
        drop = calc.grid()->item(0, Mainlineas::kColCaida)->text();
        final = calc.labelV()->text();
    };
    form().action("CalculoBtn")->trigger();
    EXPECT_EQ(current, "8.70");
    EXPECT_EQ(drop, "4.66");
    EXPECT_EQ(final, "4.66 V (2.03 %)");
    EXPECT_EQ(circuit().Params.Tension, "230");
    EXPECT_FALSE(circuit().Params.Trifasico);
}

TEST_F(LineEditorWindowTest, MousePressesAttachAndOpenElements)
{
    add("TramoBtn", {"25", "150", "6"}, -1);
    add("ArquetaBtn", {"30", "0", "10", kDirDown}, -1); // not attached yet
    EXPECT_TRUE(circuit().hasPending());
    EXPECT_EQ(form().statusLabel()->text(),
              "Click the light point or junction box the element to assign continues from.");

    // Nothing else can be added meanwhile.
    form().action("TramoBtn")->trigger();
    ASSERT_FALSE(prompts_.asked.empty());
    EXPECT_EQ(prompts_.asked.back().text,
              "There is an element to assign.\nAssign it to a light point or a junction box");
    EXPECT_EQ(circuit().NT(), 2);

    // A press beside the far end of element 0 does nothing; one on it attaches.
    click(140, 260, Qt::LeftButton);
    EXPECT_TRUE(circuit().hasPending());
    click(125, 255, Qt::LeftButton);
    EXPECT_FALSE(circuit().hasPending());
    EXPECT_EQ(circuit().tramo(1).Padre, 0);
    EXPECT_EQ(circuit().tramo(1).PosCeny, 310);
    EXPECT_TRUE(form().statusLabel()->text().isEmpty());

    // The right button opens the box's dialog with its values; Aceptar stores them.
    elements.push_back({"42,5", "0", "16", kDirUp});
    click(120, 310, Qt::RightButton);
    ASSERT_EQ(opened.back(), 1);
    EXPECT_EQ(circuit().tramo(1).Longitud, 42.5);
    EXPECT_EQ(circuit().tramo(1).Seccion, 16);
    EXPECT_EQ(circuit().tramo(1).PosCeny, 210);

    // The dialog of element 0 asks no direction; element 1 may be deleted, 0 may not.
    elements.clear();
    click(120, 260, Qt::RightButton);
    EXPECT_TRUE(form().tramoForm().directionGroup()->isHidden());
    EXPECT_TRUE(form().tramoForm().borrarBtn()->isHidden());
    click(120, 210, Qt::RightButton);
    EXPECT_EQ(opened.back(), 1);
    EXPECT_FALSE(form().tramoForm().directionGroup()->isHidden());
    EXPECT_FALSE(form().tramoForm().borrarBtn()->isHidden());
}

TEST_F(LineEditorWindowTest, ElementDialogKeepsASectionWithoutLengthOpen)
{
    form().PreVisBtnClick(); // sections entered by the user
    add("TramoBtn", {"0", "150", "6"}, -1);
    EXPECT_EQ(circuit().NT(), 0); // "Aceptar" did not close the dialog: nothing added
    EXPECT_FALSE(form().tramoForm().seccion()->isHidden());

    automatic = true;
    form().PreVisBtnClick();
    add("TramoBtn", {"20", "150", "0"}, -1);
    EXPECT_EQ(circuit().NT(), 1); // with automatic sections no section is needed
    EXPECT_TRUE(form().tramoForm().seccion()->isHidden());
}

TEST_F(LineEditorWindowTest, SavingAsksBeforeReplacingAFileAndReadsBackTheSame)
{
    add("TramoBtn", {"25", "150", "6"}, -1);
    add("ArquetaBtn", {"30", "0", "10", kDirDown}, 0);
    add("TramoBtn", {"35", "100", "6"}, 1);
    add("TramoBtn", {"35", "70", "6", kDirDown}, 1);
    const QString file = path("circuit.lin");
    {
        std::ofstream(file.toStdString()) << "kept";
    }
    prompts_.files.push_back(file);
    prompts_.answers.push_back(QMessageBox::Cancel);
    form().action("SalvarBtn")->trigger();
    EXPECT_EQ(prompts_.asked.back().text, "The file already exists. Do you want to overwrite it?");
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    kept.close();

    prompts_.files.push_back(file);
    prompts_.answers.push_back(QMessageBox::Ok);
    form().action("SalvarBtn")->trigger();
    EXPECT_EQ(form().editor().fileName(), file.toStdString());
    // Saved again under its name: no question.
    const size_t questions = prompts_.asked.size();
    form().action("SalvarBtn")->trigger();
    EXPECT_EQ(prompts_.asked.size(), questions);

    const Linaux drawn = circuit();
    form().NuevoBtnClick();
    EXPECT_EQ(circuit().NT(), 0);
    prompts_.files.push_back(file);
    int calculations = 0;
    calculation = [&](TMainLin&) { ++calculations; };
    form().action("AbrirBtn")->trigger();
    EXPECT_EQ(calculations, 1); // Open ends in the calculation window
    ASSERT_EQ(circuit().NT(), 4);
    for (int k = 0; k < 4; ++k) {
        const TTramo& a = drawn.tramo(k);
        const TTramo& b = circuit().tramo(k);
        EXPECT_EQ(std::tie(a.PosCenx, a.PosCeny, a.Padre, a.Tipo, a.Longitud, a.Potencia, a.Seccion),
                  std::tie(b.PosCenx, b.PosCeny, b.Padre, b.Tipo, b.Longitud, b.Potencia, b.Seccion))
            << k;
    }
    // A cancelled open keeps the circuit.
    form().action("AbrirBtn")->trigger();
    EXPECT_EQ(circuit().NT(), 4);
}

TEST_F(LineEditorWindowTest, UndoAndRedoFollowTheToolbar)
{
    EXPECT_FALSE(form().action("DeshacerBtn")->isEnabled());
    add("TramoBtn", {"25", "150", "6"}, -1);
    add("TramoBtn", {"25", "150", "6"}, 0);
    EXPECT_TRUE(form().action("DeshacerBtn")->isEnabled());
    EXPECT_FALSE(form().action("RehacerBtn")->isEnabled());
    form().action("DeshacerBtn")->trigger(); // the attachment
    EXPECT_TRUE(circuit().hasPending());
    form().action("DeshacerBtn")->trigger(); // the add
    EXPECT_EQ(circuit().NT(), 1);
    EXPECT_TRUE(form().action("RehacerBtn")->isEnabled());
    form().action("RehacerBtn")->trigger();
    form().action("RehacerBtn")->trigger();
    EXPECT_EQ(circuit().NT(), 2);
    EXPECT_FALSE(circuit().hasPending());
    EXPECT_EQ(form().action("DeshacerBtn")->shortcut(), QKeySequence(QKeySequence::Undo));
}

TEST_F(LineEditorWindowTest, PrintingGoesThroughThePrintDialog)
{
    add("TramoBtn", {"100", "1000", "6"}, -1);
    const QString pdf = path("report.pdf");
    prompts_.printer = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    form().action("ImprimirBtn")->trigger();
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Count 2")); // the tables and the diagram

    // A cancelled print dialog prints nothing.
    QFile::remove(pdf);
    prompts_.printer = [](QPrinter&) { return false; };
    form().action("ImprimirBtn")->trigger();
    EXPECT_FALSE(QFile::exists(pdf));

    // The same report as a PDF file.
    const QString exported = path("export.pdf");
    prompts_.files.push_back(exported);
    form().action("PdfBtn")->trigger();
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("/Count 2"));
}

TEST_F(LineEditorWindowTest, ElementDialogNamesTheRefusedField)
{
    form().PreVisBtnClick(); // sections entered by the user
    const struct
    {
        Element element;
        const char* message;
    } cases[] = {
        {{"abc", "150", "6"}, "Length [m]: Enter a numeric value"},
        {{"-10", "150", "6"}, "Length [m]: Enter a positive value"},
        {{"20", "-100", "6"}, "Power [W]: Enter a positive value"},
        {{"20", "150", "x"}, "Cross-section [mm²]: Enter a numeric value"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.message);
        const size_t questions = prompts_.asked.size();
        add("TramoBtn", k.element, -1);
        ASSERT_EQ(prompts_.asked.size(), questions + 1);
        EXPECT_EQ(prompts_.asked.back().text, k.message);
        EXPECT_EQ(circuit().NT(), 0);
    }
    // The supply of the calculation window is refused the same way.
    add("TramoBtn", {"20", "150", "6"}, -1);
    QString asked;
    calculation = [&](TMainLin& calc) {
        calc.tension()->setText("-400");
        emit calc.tension()->editingFinished();
        asked = prompts_.asked.back().text;
    };
    form().action("CalculoBtn")->trigger();
    EXPECT_EQ(asked, "Voltage [V]: Enter a positive value");
    EXPECT_EQ(circuit().Params.Tension, "400");
}

TEST_F(LineEditorWindowTest, UnsavedCircuitIsMarkedAndAskedAbout)
{
    automatic = true; // the calculation-type dialog of New keeps the circuit's choice
    const QString question = "The circuit has unsaved changes. Save them?";
    EXPECT_EQ(form().windowTitle(), "Electrical line calculation");
    add("TramoBtn", {"25", "150", "6"}, -1);
    add("TramoBtn", {"25", "100", "6"}, 0);
    EXPECT_EQ(form().windowTitle(), "Electrical line calculation *");

    // Exit: Cancel keeps the editor open with its circuit.
    prompts_.answers.push_back(QMessageBox::Cancel);
    form().action("SalirBtn")->trigger();
    EXPECT_EQ(prompts_.asked.back().text, question);
    EXPECT_TRUE(form().isVisible());
    // Yes saves under a new name, then the editor closes.
    const QString file = path("kept.lin");
    prompts_.answers.push_back(QMessageBox::Yes);
    prompts_.files.push_back(file);
    form().action("SalirBtn")->trigger();
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(form().windowTitle(), "Electrical line calculation - kept.lin");

    // Deleting a light point, then New: No discards the change before the new circuit.
    form().show();
    const size_t questions = prompts_.asked.size();
    form().action("SalvarBtn")->trigger(); // nothing to ask
    EXPECT_EQ(prompts_.asked.size(), questions);
    form().editor().deleteElement(1);
    prompts_.answers.push_back(QMessageBox::Cancel);
    form().NuevoBtnClick();
    EXPECT_EQ(prompts_.asked.back().text, question);
    EXPECT_EQ(circuit().NT(), 1); // nothing happened
    prompts_.answers.push_back(QMessageBox::No);
    form().NuevoBtnClick();
    EXPECT_EQ(circuit().NT(), 0);
    EXPECT_FALSE(form().editor().modified());
    form().DeshacerBtnClick(); // the new circuit
    form().DeshacerBtnClick(); // the discarding
    EXPECT_EQ(circuit().NT(), 1);
    EXPECT_TRUE(form().editor().modified());

    // Open asks too; Cancel asks for no file.
    const size_t files = prompts_.fileQuestions.size();
    prompts_.answers.push_back(QMessageBox::Cancel);
    form().AbrirBtnClick();
    EXPECT_EQ(prompts_.asked.back().text, question);
    EXPECT_EQ(prompts_.fileQuestions.size(), files);
    EXPECT_EQ(circuit().NT(), 1);
}

TEST_F(LineEditorWindowTest, QuittingAsksAboutTheEditorsUnsavedCircuit)
{
    prompts_.modal = [&](QDialog& dialog) {
        if (auto* lines = dynamic_cast<TLinForm*>(&dialog)) {
            // A light point drawn, then the editor left by a way that asks nothing.
            lines->editor().beginAdd(Linaux::Kind::Section);
            TramoDialogState state(lines->editor().circuit(), 0, true);
            state.longitud = "30";
            lines->editor().commitAdd(state);
        }
        return QDialog::Accepted;
    };
    window().btLineasClick();
    prompts_.answers.push_back(QMessageBox::Cancel);
    QCloseEvent refused;
    QApplication::sendEvent(&window(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    ASSERT_FALSE(prompts_.asked.empty());
    EXPECT_EQ(prompts_.asked.back().text, "The circuit has unsaved changes. Save them?");
    prompts_.answers.push_back(QMessageBox::No);
    QCloseEvent accepted;
    QApplication::sendEvent(&window(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
}

TEST_F(LineEditorWindowTest, CalculationWindowNamesAndDrawsTheBranchShown)
{
    automatic = true;
    form().PreVisBtnClick();
    add("TramoBtn", {"100", "0", "6"}, -1);
    add("ArquetaBtn", {"30", "0", "10", kDirDown}, 0);
    add("TramoBtn", {"35", "1000", "6"}, 1);
    add("TramoBtn", {"35", "1000", "6", kDirDown}, 1);
    add("TramoBtn", {"3000", "5000", "6", kDirUp}, 1);
    std::vector<QString> seen;
    calculation = [&](TMainLin& calc) {
        seen.push_back(calc.prevBtn()->text() + " | " + calc.nextBtn()->text());
        for (int b = 0; b < 3; ++b) {
            seen.push_back(calc.branchLabel()->text() + " | " + calc.verdictLabel()->text() + " | " +
                           (calc.prevBtn()->isEnabled() ? "<" : "-") + (calc.nextBtn()->isEnabled() ? ">" : "-"));
            calc.nextBtn()->click();
        }
    };
    form().action("CalculoBtn")->trigger();
    EXPECT_EQ(seen, (std::vector<QString>{
                        "Previous branch | Next branch",
                        "Branch 1 of 3 | Meets the allowed drop (3.00 %) | ->",
                        "Branch 2 of 3 | Meets the allowed drop (3.00 %) | <>",
                        "Branch 3 of 3 | Exceeds the allowed drop (3.00 %) | <-",
                    }));
}

TEST_F(LineEditorWindowTest, CalculationTypeChoosesHowSectionsAreSized)
{
    LineParams params;
    TfrmSeccion& dialog = form().seccionForm();
    dialog.load(params);
    EXPECT_TRUE(dialog.leastCopper()->isChecked()); // a new circuit's choice
    dialog.equalShare()->setChecked(true);
    dialog.editV()->setText("2,5");
    dialog.BitBtn1Click();
    EXPECT_EQ(params.Sizing, LineSizing::EqualShare);
    EXPECT_DOUBLE_EQ(params.MaxcaidaV, 0.025);
    // Without automatic sections the sizing is not asked, the allowed drop still is.
    dialog.load(params);
    dialog.show();
    dialog.no()->setChecked(true);
    EXPECT_TRUE(dialog.leastCopper()->isHidden());
    EXPECT_FALSE(dialog.editV()->isHidden());
    dialog.editV()->setText("x");
    dialog.BitBtn1Click();
    EXPECT_EQ(prompts_.asked.back().text, "Allowed voltage drop: Enter a numeric value");
    EXPECT_TRUE(params.CalcSecAut); // refused: nothing stored
}

TEST_F(LineEditorWindowTest, RedoAnswersTheStudyWindowsKeys)
{
    const QList<QKeySequence> keys = form().action("RehacerBtn")->shortcuts();
    EXPECT_TRUE(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    EXPECT_TRUE(keys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
}

TEST_F(LineEditorWindowTest, MainWindowOpensTheEditor)
{
    QString title;
    prompts_.modal = [&](QDialog& dialog) {
        if (auto* lines = dynamic_cast<TLinForm*>(&dialog)) {
            lines->show();
            title = lines->windowTitle();
        }
        return QDialog::Accepted;
    };
    window().btLineasClick();
    EXPECT_EQ(title, "Electrical line calculation");
}

} // namespace
} // namespace norvak::gui::test
