// The line editor window driven as a user drives it: toolbar commands, the element
// dialog, presses of the mouse on the drawing, the calculation windows, files, undo,
// printing; and the main window's command that opens it.
#include "gui/lines/Formlin.h"

#include "gui/app/ShellFixture.h"
#include "gui/lines/Formsec.h"
#include "gui/lines/MainLin.h"
#include "gui/lines/TramoForm.h"

#include <QAction>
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
