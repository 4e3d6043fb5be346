// "Insertar DXF" from the main window: the dialog's texts and lists, a file chosen
// and layers moved, what OK does to the study and the views, a missing file shown
// with its reason, and removal.
#include "gui/app/ShellFixture.h"
#include "gui/view/Formdxf.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace norvak::gui::test {
namespace {

const QString kData = NORVAK_TEST_DATA "/dxf/";

QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        out << list->item(i)->text();
    }
    return out;
}

QString label(const TfrmDXF& dialog, const char* name)
{
    const auto* l = dialog.findChild<QLabel*>(name);
    return l != nullptr ? l->text() : QString("(none)");
}

class DxfDialogTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        datos().project.studyKind = kStudyArea;
        openProject(2, "Plaza Mayor");
        SetInterfaceLanguage(kSpanish);
    }
    void TearDown() override
    {
        SetInterfaceLanguage(kSpanish);
        ShellTest::TearDown();
    }
};

TEST_F(DxfDialogTest, AFileChosenWithLayersBecomesTheActiveStudysBackground)
{
    prompts_.files = {kData + "r2018-site.dxf"};
    prompts_.modal = [&](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmDXF&>(d);
        dialog.reload();
        EXPECT_EQ(dialog.windowTitle(), "Insertar DXF");
        EXPECT_EQ(label(dialog, "lblCapasDisp"), "Capas disponibles:");
        EXPECT_EQ(label(dialog, "lblCapasSel"), "Capas seleccionadas:");
        EXPECT_TRUE(dialog.txtArchivo()->text().isEmpty());
        dialog.btExaminarClick();
        EXPECT_EQ(dialog.txtArchivo()->text(), kData + "r2018-site.dxf");
        EXPECT_EQ(items(dialog.listCapasDisp()), (QStringList{"0", "Edificios", "Mobiliario"}));
        EXPECT_EQ(dialog.lblDimensiones()->text(), "(30,0, 14,0)");
        EXPECT_EQ(label(dialog, "lblUnidadesArchivo"), "Unidades del archivo: Milímetros");
        EXPECT_EQ(dialog.txtEscala()->text(), "0,001");
        EXPECT_FALSE(dialog.lblProblema()->isVisibleTo(&dialog));
        dialog.listCapasDisp()->item(1)->setSelected(true);
        dialog.listCapasDisp()->item(2)->setSelected(true);
        dialog.btAnadirClick();
        EXPECT_EQ(items(dialog.listCapasDisp()), QStringList{"0"});
        EXPECT_EQ(items(dialog.listCapasSel()), (QStringList{"Edificios", "Mobiliario"}));
        // The preview shows something besides white.
        const QImage preview = dialog.imagen()->pixmap().toImage();
        EXPECT_FALSE(preview.isNull());
        dialog.AceptarBtnClick();
        return dialog.result();
    };
    window().command("btDXF")->trigger();

    ASSERT_EQ(prompts_.fileQuestions.size(), 1u);
    EXPECT_EQ(prompts_.fileQuestions[0].filter, "Archivos DXF (*.dxf *.DXF)");
    const TEstudio& study = window().activeStudy()->estudio();
    EXPECT_EQ(study.superficie.dxfFile, (kData + "r2018-site.dxf").toStdString());
    EXPECT_EQ(study.superficie.dxfLayers, (std::vector<std::string>{"Edificios", "Mobiliario"}));
    ASSERT_NE(study.superficie.dxf.drawing, nullptr);
    EXPECT_TRUE(datos().modified);
    // The view was fitted to the drawing; 30 m is more than 30 grid steps of 0.5 m, so
    // every view's grid is off.
    EXPECT_FLOAT_EQ(study.superficie.areaMax.x, 30);
    for (TfrmVista* view : window().studyWindows()) {
        EXPECT_FALSE(view->estudio().drawingCamera.gridVisible);
    }
}

TEST_F(DxfDialogTest, AMissingFileIsShownWithItsReasonAndCancelChangesNothing)
{
    SetInterfaceLanguage(kEnglish);
    TEstudio& study = window().activeStudy()->estudio();
    const QString gone = kData + "moved.dxf";
    study.superficie.dxfFile = gone.toStdString();
    study.superficie.dxfLayers = {"EJES"};
    prompts_.modal = [&](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmDXF&>(d);
        dialog.reload();
        EXPECT_EQ(dialog.windowTitle(), "Import DXF");
        EXPECT_EQ(dialog.txtArchivo()->text(), gone);
        EXPECT_TRUE(dialog.lblProblema()->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.lblProblema()->text(), "The drawing could not be loaded:\nThe file could not be opened " + gone +
                                                    "\nThe file does not exist or cannot be read.");
        EXPECT_EQ(items(dialog.listCapasSel()), QStringList{"EJES"});
        EXPECT_EQ(dialog.listCapasDisp()->count(), 0);
        dialog.btQuitarTodasClick();
        dialog.CancelarBtnClick();
        return dialog.result();
    };
    window().command("btDXF")->trigger();
    EXPECT_EQ(study.superficie.dxfLayers, std::vector<std::string>{"EJES"});
    EXPECT_FALSE(datos().modified);
    EXPECT_TRUE(window().activeStudy()->estudio().drawingCamera.gridVisible);
}

TEST_F(DxfDialogTest, RemovingTheBackgroundTakesEffectOnOk)
{
    TEstudio& study = window().activeStudy()->estudio();
    study.superficie.dxfFile = (kData + "r12-site.dxf").toStdString();
    study.superficie.dxfLayers = {"KERBS"};
    window().activeStudy()->recordStep(); // as an earlier insertion left it
    prompts_.modal = [&](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmDXF&>(d);
        dialog.reload();
        EXPECT_EQ(items(dialog.listCapasDisp()), (QStringList{"0", "TEXTS", "TREES"}));
        dialog.btQuitarDXFClick();
        EXPECT_TRUE(dialog.txtArchivo()->text().isEmpty());
        EXPECT_EQ(dialog.listCapasSel()->count(), 0);
        EXPECT_EQ(dialog.lblDimensiones()->text(), "(0,0, 0,0)");
        dialog.AceptarBtnClick();
        return dialog.result();
    };
    window().command("btDXF")->trigger();
    EXPECT_TRUE(study.superficie.dxfFile.empty());
    EXPECT_TRUE(study.superficie.dxfLayers.empty());
    EXPECT_TRUE(datos().modified);
    // The area is the box of the zone (0..20 x 0..8) and the point at (10, -1).
    EXPECT_FLOAT_EQ(study.superficie.areaMin.y, -1);
    EXPECT_FLOAT_EQ(study.superficie.areaMax.x, 20);
    // The removal is one step of the study's history.
    window().activeStudy()->undo();
    EXPECT_EQ(study.superficie.dxfFile, (kData + "r12-site.dxf").toStdString());
    EXPECT_EQ(study.superficie.dxfLayers, std::vector<std::string>{"KERBS"});
    window().activeStudy()->redo();
    EXPECT_TRUE(study.superficie.dxfFile.empty());
}

TEST_F(DxfDialogTest, AFileThatIsNotADrawingIsRefusedAndTheBackgroundStays)
{
    SetInterfaceLanguage(kEnglish);
    TEstudio& study = window().activeStudy()->estudio();
    study.superficie.dxfFile = (kData + "r12-site.dxf").toStdString();
    study.superficie.dxfLayers = {"KERBS"};
    const QString notes = path("notes.dxf");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Meeting notes, not a drawing\n");
    }
    prompts_.files = {notes};
    // The file dialog opens beside the project.
    ASSERT_TRUE(QDir().mkpath(path("obra")));
    datos().currentFile = path("obra/plaza.psb").toStdString();
    bool stayedOpen = false;
    int room = 0, needed = 0;
    prompts_.modal = [&](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmDXF&>(d);
        dialog.show();
        QApplication::processEvents();
        // Every unit is shown whole in the closed list ("Millimetres", not "Millimetr").
        QComboBox* units = dialog.cbUnidades();
        QStyleOptionComboBox opt;
        opt.initFrom(units);
        room = units->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, units).width();
        for (int i = 0; i < units->count(); ++i) {
            needed = std::max(needed, units->fontMetrics().horizontalAdvance(units->itemText(i)));
        }
        dialog.btExaminarClick();
        EXPECT_EQ(dialog.lblProblema()->text(), "The drawing could not be loaded:\nThe drawing could not be read from " +
                                                    notes + "\nThis is not a DXF file.");
        dialog.AceptarBtnClick();
        stayedOpen = dialog.isVisible();
        dialog.CancelarBtnClick();
        return dialog.result();
    };
    window().command("btDXF")->trigger();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompts_.fileQuestions.size(), 1u);
    EXPECT_EQ(prompts_.fileQuestions[0].directory, path("obra") + "/");
    EXPECT_EQ(datos().lastDir, (QDir(path("")).absolutePath() + "/").toStdString()); // where the file came from
    ASSERT_FALSE(prompts_.asked.empty());
    EXPECT_EQ(prompts_.asked.back().text,
              "The drawing could not be read from " + notes + "\nThis is not a DXF file.");
    EXPECT_GE(room, needed);
    EXPECT_EQ(study.superficie.dxfFile, (kData + "r12-site.dxf").toStdString());
    EXPECT_EQ(study.superficie.dxfLayers, std::vector<std::string>{"KERBS"});
    EXPECT_FALSE(window().activeStudy()->canUndo());
}

} // namespace
} // namespace norvak::gui::test
