// New, Open, Close, Save, Save as and Exit with the save-changes prompt.
#include "ShellFixture.h"

#include "gui/project/Formdatpry.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace norvak::gui::test {
namespace {

using LifecycleTest = ShellTest;

TEST_F(LifecycleTest, SaveWithoutChangesWritesNothing)
{
    openProject(1);
    datos().currentFile = path("sin cambios.psb").toStdString();
    window().SaveItemClick();
    EXPECT_FALSE(QFileInfo::exists(path("sin cambios.psb")));
    EXPECT_TRUE(prompts_.fileQuestions.empty());

    datos().modified = true;
    window().SaveItemClick();
    EXPECT_TRUE(QFileInfo::exists(path("sin cambios.psb")));
    EXPECT_FALSE(datos().modified);
}

TEST_F(LifecycleTest, SaveAsProposesTheProjectCodeWithoutQuotes)
{
    openProject(1, "Calle \"Mayor\"");
    datos().modified = true;
    window().SaveItemClick(); // no file name yet: Save as, cancelled
    ASSERT_EQ(prompts_.fileQuestions.size(), 1u);
    EXPECT_EQ(prompts_.fileQuestions[0].fileName, "Calle Mayor.psb");
    EXPECT_EQ(prompts_.fileQuestions[0].defaultSuffix, "psb");
    EXPECT_TRUE(datos().currentFile.empty());
    EXPECT_TRUE(datos().modified);
}

TEST_F(LifecycleTest, SaveAsAsksBeforeReplacingAFile)
{
    openProject(1);
    const QString target = path("existente.psb");
    writeProjectFile(target, "Otro");
    const QByteArray before = [&] {
        QFile f(target);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    prompts_.files = {target};
    prompts_.answers = {QMessageBox::No};
    window().mnPSalvarComoClick();
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].caption, "Error");
    EXPECT_EQ(prompts_.asked[0].text, target + " ya existe.\n¿Desea reemplazarlo?");
    QFile after(target);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_TRUE(datos().currentFile.empty());

    prompts_.files = {target};
    prompts_.answers = {QMessageBox::Yes};
    window().mnPSalvarComoClick();
    EXPECT_EQ(datos().currentFile, target.toStdString());
    EXPECT_EQ(datos().recentFiles.front(), target.toStdString());
    EXPECT_FALSE(datos().modified);
}

TEST_F(LifecycleTest, FailedSaveKeepsThePreviousFileAndTheChanges)
{
    openProject(1);
    const QString previous = path("bueno.psb");
    datos().currentFile = previous.toStdString();
    datos().modified = true;
    window().SaveItemClick();
    ASSERT_TRUE(QFileInfo::exists(previous));

    // Save as under a file taken for a folder: text 103, the old name comes back.
    prompts_.files = {path("bueno.psb/malo.psb")};
    window().mnPSalvarComoClick();
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].caption, "Error");
    EXPECT_TRUE(prompts_.asked[0].text.startsWith(QString::fromStdString(TextOf(103))));
    EXPECT_EQ(datos().currentFile, previous.toStdString());
    EXPECT_TRUE(datos().recentFiles.empty());

    // Save over a file name that cannot be written: the message, still modified.
    datos().currentFile = path("bueno.psb/malo.psb").toStdString();
    datos().modified = true;
    prompts_.asked.clear();
    window().SaveItemClick();
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].caption, "NORVAK");
    EXPECT_TRUE(prompts_.asked[0].text.startsWith(QString::fromStdString(TextOf(103))));
    EXPECT_TRUE(datos().modified);
}

// New, Open and Close each close every study window first.
TEST_F(LifecycleTest, NewOpenAndCloseLeaveNoStudyWindow)
{
    const std::pair<const char*, std::function<void(TfrmPrincipal&)>> commands[] = {
        {"New", [](TfrmPrincipal& w) { w.NuevoBtnClick(); }},
        {"Open", [](TfrmPrincipal& w) { w.OpenItemClick(); }},
        {"Close", [](TfrmPrincipal& w) { w.mnPCerrarClick(); }},
    };
    for (const auto& [name, run] : commands) {
        openProject(3);
        ASSERT_EQ(window().studyWindows().size(), 3);
        run(window()); // the project dialog and the file dialog are cancelled
        EXPECT_TRUE(window().studyWindows().isEmpty()) << name;
        EXPECT_EQ(window().activeStudy(), nullptr) << name;
        EXPECT_TRUE(datos().project.code.empty()) << name;
    }
}

TEST_F(LifecycleTest, NewCreatesOneStudyWindowAfterTheProjectDialog)
{
    openProject(2);
    prompts_.modal = [](QDialog& dialog) {
        auto& datPry = dynamic_cast<TfrmDatPry&>(dialog);
        datPry.reload();
        datPry.codigo()->setText("Avenida");
        datPry.AceptarBtnClick();
        return dialog.result();
    };
    window().NuevoBtnClick();
    EXPECT_EQ(window().studyWindows().size(), 1);
    EXPECT_EQ(datos().project.code, "Avenida");
    EXPECT_TRUE(datos().modified);
    // Define zone follows; its window is not part of the program yet.
    ASSERT_FALSE(prompts_.asked.empty());
    EXPECT_EQ(prompts_.asked.back().text, QString::fromStdString(TextOf(1016)));
}

TEST_F(LifecycleTest, CancelAtTheSavePromptKeepsEverything)
{
    openProject(2);
    datos().modified = true;
    window().show();
    for (const auto& command :
         {+[](TfrmPrincipal& w) { w.ExitItemClick(); }, +[](TfrmPrincipal& w) { w.NuevoBtnClick(); },
          +[](TfrmPrincipal& w) { w.mnPCerrarClick(); }}) {
        prompts_.asked.clear();
        prompts_.answers = {QMessageBox::Cancel};
        command(window());
        ASSERT_EQ(prompts_.asked.size(), 1u);
        EXPECT_EQ(prompts_.asked[0].text, QString::fromStdString(TextOf(1007)));
        EXPECT_EQ(prompts_.asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(window().studyWindows().size(), 2);
        EXPECT_TRUE(datos().modified);
        EXPECT_EQ(datos().project.code, "Calle Mayor");
    }
}

TEST_F(LifecycleTest, TheCloseBoxAsksAboutUnsavedChanges)
{
    openProject(1);
    datos().modified = true;
    window().show();
    prompts_.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(window().close());
    EXPECT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(window().studyWindows().size(), 1);

    prompts_.answers = {QMessageBox::No};
    EXPECT_TRUE(window().close());
    EXPECT_TRUE(window().studyWindows().isEmpty());
    EXPECT_FALSE(datos().modified);
    // The settings were written on the way out.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(datos().SettingsPath())));
}

TEST_F(LifecycleTest, YesAtThePromptSavesFirstAndStopsWhenTheSaveFails)
{
    openProject(1);
    datos().modified = true;
    datos().currentFile = path("guardado.psb").toStdString();
    prompts_.answers = {QMessageBox::Yes};
    EXPECT_TRUE(window().mnPCerrarClick());
    EXPECT_TRUE(QFileInfo::exists(path("guardado.psb")));

    openProject(1);
    datos().modified = true;
    prompts_.answers = {QMessageBox::Yes}; // Save as is cancelled: nothing closes
    EXPECT_FALSE(window().mnPCerrarClick());
    EXPECT_EQ(window().studyWindows().size(), 1);
}

TEST_F(LifecycleTest, NewWindowCopiesTheActiveStudy)
{
    openProject(1);
    TfrmVista* first = window().activeStudy();
    first->estudio().name = "Solución A";
    window().mnNuevaVentanaClick();
    ASSERT_EQ(window().studyWindows().size(), 2);
    TfrmVista* copy = window().activeStudy();
    ASSERT_NE(copy, first);
    EXPECT_EQ(copy->estudio().name, "Solución A");
    EXPECT_EQ(copy->estudio().puntos.points.size(), 1u);
    EXPECT_TRUE(copy->estudio().zonas.zonas[0].active);
    EXPECT_NE(window().subWindowOf(copy)->pos(), window().subWindowOf(first)->pos());
}

} // namespace
} // namespace norvak::gui::test
