// New, Open, Close, Save, Save as and Exit with the save-changes prompt.
#include "ShellFixture.h"

#include "gui/project/Formdatpry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QRadioButton>

#include <algorithm>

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

// New and Close each close every study window first; Open does when a file was chosen.
TEST_F(LifecycleTest, NewOpenAndCloseLeaveNoStudyWindow)
{
    const QString other = path("otro.psb");
    writeProjectFile(other, "Otro");
    const std::pair<const char*, std::function<void(TfrmPrincipal&)>> commands[] = {
        {"New", [](TfrmPrincipal& w) { w.NuevoBtnClick(); }},
        {"Close", [](TfrmPrincipal& w) { w.mnPCerrarClick(); }},
    };
    for (const auto& [name, run] : commands) {
        openProject(3);
        ASSERT_EQ(window().studyWindows().size(), 3);
        run(window()); // the project dialog is cancelled
        EXPECT_TRUE(window().studyWindows().isEmpty()) << name;
        EXPECT_EQ(window().activeStudy(), nullptr) << name;
        EXPECT_TRUE(datos().project.code.empty()) << name;
    }

    openProject(3);
    prompts_.files = {other};
    window().OpenItemClick();
    ASSERT_EQ(window().studyWindows().size(), 1);
    EXPECT_EQ(datos().project.code, "Otro");
}

TEST_F(LifecycleTest, CancellingTheOpenDialogKeepsTheProjectOpen)
{
    openProject(2);
    datos().modified = true;
    datos().currentFile = path("actual.psb").toStdString();
    prompts_.answers = {QMessageBox::No}; // do not save, then cancel the file dialog
    window().OpenItemClick();
    EXPECT_EQ(prompts_.fileQuestions.size(), 1u);
    EXPECT_EQ(window().studyWindows().size(), 2);
    EXPECT_NE(window().activeStudy(), nullptr);
    EXPECT_EQ(datos().project.code, "Calle Mayor");
    EXPECT_EQ(datos().currentFile, path("actual.psb").toStdString());
    EXPECT_TRUE(datos().modified);

    // Cancel at the save question asks for no file at all.
    prompts_.answers = {QMessageBox::Cancel};
    window().OpenItemClick();
    EXPECT_EQ(prompts_.fileQuestions.size(), 1u);
    EXPECT_EQ(window().studyWindows().size(), 2);
}

TEST_F(LifecycleTest, NewLeadsToTheZoneDialogOfTheStudyKind)
{
    for (const bool road : {true, false}) {
        openProject(2);
        prompts_.asked.clear();
        QStringList shown;
        int studiesDuringArrangement = 0;
        prompts_.modal = [&](QDialog& dialog) {
            shown << dialog.objectName();
            if (auto* datPry = dynamic_cast<TfrmDatPry*>(&dialog)) {
                datPry->reload();
                datPry->codigo()->setText("Avenida");
                (road ? datPry->rbViario() : datPry->rbExterior())->setChecked(true);
                datPry->AceptarBtnClick();
                return dialog.result();
            }
            studiesDuringArrangement = static_cast<int>(window().studyWindows().size());
            return static_cast<int>(QDialog::Rejected);
        };
        window().NuevoBtnClick();
        EXPECT_EQ(datos().project.code, "Avenida");
        EXPECT_TRUE(datos().modified);
        // The zone dialog of the kind works on the new study; cancelling its first
        // definition leaves no empty study window behind.
        EXPECT_EQ(shown, (QStringList{"frmDatPry", road ? "frmDispReg" : "frmZonasExt"}));
        EXPECT_EQ(studiesDuringArrangement, 1);
        EXPECT_TRUE(window().studyWindows().isEmpty());
        EXPECT_EQ(window().activeStudy(), nullptr);
        EXPECT_TRUE(prompts_.asked.empty());
        datos().modified = false;
        window().mnPCerrarClick();
    }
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

TEST_F(LifecycleTest, ClosingOneOfSeveralStudiesAsksFirst)
{
    openProject(2);
    TfrmVista* second = window().activeStudy();
    second->setStudyName("Solución B"); // an edit: the project is modified
    QMdiSubWindow* sub = window().subWindowOf(second);
    const QString question = QString::fromStdString(TextOf(5050)).arg("Solución B");

    prompts_.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(sub->close());
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, question);
    EXPECT_EQ(prompts_.asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(window().studyWindows().size(), 2);

    // Yes saves the project with this study in it, then the window goes.
    const QString file = path("dos estudios.psb");
    datos().currentFile = file.toStdString();
    prompts_.answers = {QMessageBox::Yes};
    EXPECT_TRUE(sub->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window().studyWindows().size(), 1);
    TDatPry project;
    std::vector<std::string> names;
    readStudyFile(file.toStdString(), studyFileContextOf(datos()), project,
                  [&](TEstudio&& s) { names.push_back(s.name); });
    EXPECT_EQ(names.size(), 2u);
    EXPECT_NE(std::find(names.begin(), names.end(), "Solución B"), names.end());
    // The project in memory lost a study: it differs from the file.
    EXPECT_TRUE(datos().modified);

    // No drops the study without saving.
    window().addStudyWindow(makeStudy());
    QMdiSubWindow* third = window().subWindowOf(window().activeStudy());
    const QFileInfo before(file);
    prompts_.asked.clear();
    prompts_.answers = {QMessageBox::No};
    EXPECT_TRUE(third->close());
    QApplication::processEvents();
    EXPECT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(window().studyWindows().size(), 1);
    EXPECT_EQ(QFileInfo(file).lastModified(), before.lastModified());
}

TEST_F(LifecycleTest, StudiesOfAFileCascadeAndTheLastReadIsActive)
{
    // A file of three studies, written in the order A, B, C.
    TDatPry project;
    project.code = "Alternativas";
    std::vector<TEstudio> studies(3);
    std::vector<const TEstudio*> order;
    for (size_t i = 0; i < studies.size(); ++i) {
        resetZones(studies[i].zonas, -1, datos().colours);
        studies[i].name = std::string(1, static_cast<char>('A' + i));
        order.push_back(&studies[i]);
    }
    const QString file = path("tres.psb");
    std::string error;
    ASSERT_TRUE(writeStudyFile(file.toStdString(), project, order, &error)) << error;

    // Every window is made while the wait cursor shows.
    std::vector<bool> waiting;
    QObject scope;
    QObject::connect(window().findChild<QMdiArea*>(), &QMdiArea::subWindowActivated, &scope, [&] {
        const QCursor* cursor = QApplication::overrideCursor();
        waiting.push_back(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
    });
    prompts_.files = {file};
    window().OpenItemClick();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_FALSE(waiting.empty());
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), false), 0);

    const QList<TfrmVista*> views = window().studyWindows();
    ASSERT_EQ(views.size(), 3);
    EXPECT_EQ(views[0]->estudio().name, "A");
    EXPECT_EQ(views[2]->estudio().name, "C");
    EXPECT_EQ(window().activeStudy(), views[2]);
    const QPoint origin = window().subWindowOf(views[0])->pos();
    EXPECT_EQ(window().subWindowOf(views[1])->pos(), origin + QPoint(50, 50));
    EXPECT_EQ(window().subWindowOf(views[2])->pos(), origin + QPoint(100, 100));

    // Saved: the active study first, then from the last window to the first.
    datos().modified = true;
    window().SaveItemClick();
    std::vector<std::string> names;
    readStudyFile(file.toStdString(), studyFileContextOf(datos()), project,
                  [&](TEstudio&& s) { names.push_back(s.name); });
    EXPECT_EQ(names, (std::vector<std::string>{"C", "B", "A"}));

    // With B active: B, then C and A.
    window().findChild<QMdiArea*>()->setActiveSubWindow(window().subWindowOf(views[1]));
    ASSERT_EQ(window().activeStudy(), views[1]);
    datos().modified = true;
    window().SaveItemClick();
    names.clear();
    readStudyFile(file.toStdString(), studyFileContextOf(datos()), project,
                  [&](TEstudio&& s) { names.push_back(s.name); });
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "A"}));
}

TEST_F(LifecycleTest, NewWindowCopiesTheActiveStudy)
{
    openProject(1);
    TfrmVista* first = window().activeStudy();
    first->setStudyName("Solución A");
    first->setCreation(QDateTime(QDate(2003, 2, 1), QTime(4, 5, 6)));
    window().mnNuevaVentanaClick();
    ASSERT_EQ(window().studyWindows().size(), 2);
    TfrmVista* copy = window().activeStudy();
    ASSERT_NE(copy, first);
    // A new alternative: named apart from its source, in the title too, and the
    // project has changed.
    EXPECT_EQ(copy->estudio().name, "Estudio 2");
    EXPECT_EQ(copy->windowTitle(), "Estudio 2");
    EXPECT_EQ(first->estudio().name, "Solución A");
    EXPECT_TRUE(datos().modified);
    EXPECT_TRUE(window().command("SaveBtn")->isEnabled());
    EXPECT_EQ(copy->estudio().puntos.points.size(), 1u);
    EXPECT_TRUE(copy->estudio().zonas.zonas[0].active);
    EXPECT_NE(window().subWindowOf(copy)->pos(), window().subWindowOf(first)->pos());
    // The copy was created now, in the pickers and in what will be saved.
    EXPECT_NE(copy->creation().date(), QDate(2003, 2, 1));
    EXPECT_EQ(copy->estudio().created, copy->creation().toString("dd/MM/yyyy HH:mm:ss").toStdString());
    EXPECT_EQ(first->estudio().created, "01/02/2003 04:05:06");

    // The Window menu lists them by name.
    QMenu* menu = window().command("mnVentana")->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    QStringList items;
    for (const QAction* a : menu->actions()) {
        if (a->text().size() > 2 && a->text()[0] == '&' && a->text()[1].isDigit()) {
            items << a->text();
        }
    }
    EXPECT_EQ(items, (QStringList{"&1 Solución A", "&2 Estudio 2"}));

    // A third copy, of the copy, takes the next free number; English names it so.
    SetInterfaceLanguage(kEnglish);
    window().mnNuevaVentanaClick();
    EXPECT_EQ(window().activeStudy()->windowTitle(), "Study 3");
    SetInterfaceLanguage(kSpanish);
}

} // namespace
} // namespace norvak::gui::test
