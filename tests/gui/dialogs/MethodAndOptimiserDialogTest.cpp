// The calculation method dialog and the road design optimiser dialog, driven as a user
// would from the main window's menus and from the road arrangement dialog: what they
// show, what they refuse, what OK and Apply write into the study and the flags they leave.
#include "gui/app/ShellFixture.h"

#include "core/project/Inout.h"
#include "gui/dialogs/CalcMethodDialog.h"
#include "gui/dialogs/Formdispreg.h"
#include "gui/dialogs/RoadOptimiserDialog.h"
#include "gui/view/Formvista.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace norvak::gui::test {
namespace {

using MethodDialogTest = ShellTest;

TEST_F(MethodDialogTest, ChoosesTheMethodAndEntersTheProfileOfTheActiveStudy)
{
    datos().SetLanguage(kEnglish);
    window().applyTexts();
    openProject(1);
    window().studyWindows().front()->estudio().markResultsValid();
    window().RefreshCommandState();
    QAction* item = window().command("mnMetodoCalculo");
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), "Calculation &method...");

    QStringList seen;
    prompts_.modal = [&](QDialog& d) {
        auto& dialog = dynamic_cast<CalcMethodDialog&>(d);
        seen << dialog.windowTitle() << (dialog.classic()->isChecked() ? "classic" : "en")
             << dialog.periods()->item(0, 0)->text() << dialog.periods()->item(0, 1)->text()
             << dialog.summary()->text();
        dialog.en13201()->setChecked(true);
        dialog.periods()->item(0, 0)->setText("ten");
        dialog.accept(); // refused: the dialog stays
        seen << QString::number(dialog.result()) << QString::number(dialog.periods()->currentRow());
        dialog.periods()->item(0, 0)->setText("3000");
        dialog.addPeriod();
        dialog.periods()->item(1, 0)->setText("1000");
        dialog.periods()->item(1, 1)->setText("50");
        dialog.constantLightOutput()->setChecked(true);
        seen << dialog.summary()->text();
        dialog.accept();
        return dialog.result();
    };
    item->trigger();
    EXPECT_EQ(seen, (QStringList{"Calculation method", "classic", "4000", "100",
                                 "Hours a year: 4000 h; at full power: 4000 h", "0", "0",
                                 "Hours a year: 4000 h; at full power: 3500 h"}));
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text,
              "Operating profile, period 1: the hours must be a number from 0 to 8760");

    const TEstudio& study = window().studyWindows().front()->estudio();
    EXPECT_EQ(study.method, CalcMethod::En13201);
    EXPECT_EQ(profileText(study.profile), "3000@100;1000@50;clo");
    EXPECT_TRUE(datos().modified);
    EXPECT_FALSE(study.resultsValid());

    // Cancel changes nothing; OK without a change leaves the flags.
    datos().modified = false;
    prompts_.modal = [](QDialog& d) {
        dynamic_cast<CalcMethodDialog&>(d).classic()->setChecked(true);
        return static_cast<int>(QDialog::Rejected);
    };
    item->trigger();
    prompts_.modal = [](QDialog& d) {
        d.accept();
        return d.result();
    };
    item->trigger();
    EXPECT_EQ(study.method, CalcMethod::En13201);
    EXPECT_FALSE(datos().modified);
}

class OptimiserDialogTest : public ShellTest
{
protected:
    // The street example's first study: a carriageway of class ME4b between two
    // sidewalks of class S3, lit from one side.
    void openStreet()
    {
        StudyFileContext context = studyFileContextOf(datos());
        ReadRoadClassification(NORVAK_BIN_DIR "/EFICIENCIA.INI", context.classification);
        std::vector<TEstudio> studies;
        const StudyReadResult r =
            readStudyFile(NORVAK_BIN_DIR "/DATA/Ejemplo alternativas.psb", context, datos().project,
                          [&](TEstudio&& s) { studies.push_back(std::move(s)); });
        ASSERT_TRUE(r.ok) << r.message;
        window().addStudyWindow(std::make_unique<TEstudio>(std::move(studies.at(0))));
        datos().modified = false;
        window().studyWindows().front()->estudio().markResultsValid();
        window().RefreshCommandState();
    }

    static void choose(RoadOptimiserDialog& dialog, const QStringList& codes)
    {
        QListWidget* list = dialog.luminaires();
        for (int i = 0; i < list->count(); ++i) {
            const QString code = list->item(i)->text().section(" — ", 0, 0);
            list->item(i)->setCheckState(codes.contains(code) ? Qt::Checked : Qt::Unchecked);
        }
    }

    static void setRanges(RoadOptimiserDialog& dialog, const QStringList& values)
    {
        const OptimiserField fields[] = {OptimiserField::Height, OptimiserField::Spacing, OptimiserField::Arm,
                                         OptimiserField::Setback, OptimiserField::Tilt};
        for (int k = 0; k < 5; ++k) {
            QLineEdit* edit = dialog.range(fields[k]);
            edit->setText(values[k]);
            emit edit->textEdited(values[k]);
        }
    }
};

TEST_F(OptimiserDialogTest, FindsRanksAndAppliesTheBestArrangement)
{
    datos().SetLanguage(kEnglish);
    window().applyTexts();
    openStreet();
    QAction* item = window().command("mnOptimizador");
    ASSERT_TRUE(item->isVisible());
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), "&Optimise arrangement...");

    QStringList seen;
    QString applied;
    prompts_.modal = [&](QDialog& d) {
        auto& dialog = dynamic_cast<RoadOptimiserDialog&>(d);
        seen << dialog.windowTitle() << dialog.zones()->currentText()
             << dialog.range(OptimiserField::Height)->text() << dialog.range(OptimiserField::Spacing)->text();
        seen << QString::number(
            dialog.findChild<QLabel*>("lblClases")->text().contains("ME4b — Lav ≥ 0.75 cd/m²"));
        dialog.findChild<QComboBox*>("cbFamilia")->setCurrentText("Vela LED road");
        EXPECT_EQ(dialog.luminaires()->count(), 8);
        choose(dialog, {"VL-ST-40", "VL-ST-60"});
        setRanges(dialog, {"11;12", "20;29;30", "0", "0.5", "0"});
        seen << dialog.findChild<QLabel*>("lblCuenta")->text();
        dialog.start();
        EXPECT_TRUE(dialog.running());
        EXPECT_FALSE(dialog.startButton()->isEnabled());
        dialog.waitForSearch();
        EXPECT_FALSE(dialog.running());
        const OptimiserResult* r = dialog.searchResult();
        EXPECT_TRUE(r != nullptr && r->ok);
        if (r == nullptr || r->ranked.empty()) {
            ADD_FAILURE() << "nothing meets";
            return static_cast<int>(QDialog::Rejected);
        }
        EXPECT_EQ(dialog.ranking()->rowCount(), static_cast<int>(r->ranked.size()));
        EXPECT_EQ(dialog.ranking()->item(0, 1)->text().toStdString(), r->ranked.front().luminaire);
        EXPECT_EQ(dialog.ranking()->item(0, 10)->text(), "yes");
        EXPECT_TRUE(dialog.status()->text().startsWith("Arrangements: 12, "));
        EXPECT_TRUE(dialog.applyButton()->isEnabled());
        applied = QString::fromStdString(r->ranked.front().luminaire) + " " +
                  QString::number(r->ranked.front().spacing);
        dialog.applySelected();
        return dialog.result();
    };
    item->trigger();
    EXPECT_EQ(seen, (QStringList{"Road arrangement optimiser", "Zone 4: Calzada", "10.00", "35.00", "1",
                                 "Arrangements to try: 12"}));
    const TEstudio& study = window().studyWindows().front()->estudio();
    ASSERT_FALSE(study.puntos.points.empty());
    EXPECT_EQ(QString::fromStdString(study.puntos.points.front().code) + " " +
                  QString::number(study.zonas.zonas[3].spacing),
              applied);
    EXPECT_TRUE(datos().modified);
    EXPECT_FALSE(study.resultsValid());

    // Apply is one step of the study's history: undo gives the street's 35 m back.
    TfrmVista& view = *window().studyWindows().front();
    ASSERT_TRUE(view.canUndo());
    view.undo();
    EXPECT_FLOAT_EQ(view.estudio().zonas.zonas[3].spacing, 35.0f);
    view.redo();
    EXPECT_EQ(QString::number(view.estudio().zonas.zonas[3].spacing), applied.section(' ', 1));
}

TEST_F(OptimiserDialogTest, RefusesABadRangeAndStopsOnCancel)
{
    datos().SetLanguage(kSpanish);
    openStreet();
    RoadOptimiserDialog& dialog = window().optimiserDialog();
    TEstudio& study = window().studyWindows().front()->estudio();
    ASSERT_TRUE(dialog.load(study, kStudyRoad, 3));
    EXPECT_EQ(dialog.windowTitle(), "Optimizador de la disposición vial");
    setRanges(dialog, {"-8", "30", "0", "0,5", "0"});
    EXPECT_EQ(dialog.findChild<QLabel*>("lblCuenta")->text(), "");
    dialog.start();
    EXPECT_FALSE(dialog.running());
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "Altura: debe ser mayor que 0");

    setRanges(dialog, {"6:12:1", "20:45:1", "0:2:0,5", "0,5", "0:15:5"});
    dialog.start();
    ASSERT_TRUE(dialog.running());
    dialog.cancel();
    dialog.waitForSearch();
    ASSERT_TRUE(dialog.searchResult() != nullptr);
    EXPECT_TRUE(dialog.searchResult()->cancelled);
    EXPECT_TRUE(dialog.status()->text().startsWith("Búsqueda cancelada."));
    EXPECT_TRUE(dialog.startButton()->isEnabled());
}

// From the road arrangement dialog: the optimiser designs the zone shown as the fields
// would build it (a height typed but not applied is its starting height), its Apply puts
// the chosen arrangement in the fields and the study, and OK rebuilds the study with it.
TEST_F(OptimiserDialogTest, FromTheArrangementDialogTheAppliedArrangementFillsTheFieldsAndOkKeepsIt)
{
    using T = ArrangementText;
    datos().SetLanguage(kEnglish);
    window().applyTexts();
    openStreet();
    TfrmVista* view = window().studyWindows().front();

    QStringList seen;
    OptimiserCandidate best;
    bool found = false;
    QString spacingShown;
    QString codeShown;
    QString heightShown;
    std::string studyCode;
    prompts_.modal = [&](QDialog& d) {
        if (auto* optimiser = dynamic_cast<RoadOptimiserDialog*>(&d)) {
            seen << optimiser->zones()->currentText() << optimiser->range(OptimiserField::Height)->text();
            optimiser->findChild<QComboBox*>("cbFamilia")->setCurrentText("Vela LED road");
            choose(*optimiser, {"VL-ST-40", "VL-ST-60"});
            setRanges(*optimiser, {"11;12", "20;29;30", "0", "0.5", "0"});
            optimiser->start();
            optimiser->waitForSearch();
            const OptimiserResult* r = optimiser->searchResult();
            if (r == nullptr || r->ranked.empty()) {
                ADD_FAILURE() << "nothing meets";
                return static_cast<int>(QDialog::Rejected);
            }
            best = r->ranked.front();
            found = true;
            optimiser->applySelected();
            return optimiser->result();
        }
        auto& dialog = dynamic_cast<TfrmDispReg&>(d);
        seen << dialog.optimiseButton()->text() << QString::number(dialog.optimiseButton()->isEnabled());
        dialog.zoneList()->setCurrentRow(0); // the north sidewalk: no row of light points
        seen << QString::number(dialog.optimiseButton()->isEnabled());
        dialog.zoneList()->setCurrentRow(3);
        QLineEdit* height = dialog.field(T::Height);
        height->selectAll();
        height->insert("11");
        dialog.optimiseClick();
        spacingShown = dialog.field(T::Spacing)->text();
        codeShown = dialog.luminaireLabel(T::LuminaireCode)->text();
        heightShown = dialog.field(T::Height)->text();
        studyCode = view->estudio().puntos.points.front().code;
        dialog.AceptarBtnClick();
        return dialog.result();
    };
    EXPECT_TRUE(window().openZoneDialog(view, 3));
    ASSERT_TRUE(found);
    EXPECT_EQ(seen, (QStringList{"Optimise...", "1", "0", "Zone 4: Calzada", "11.00"}));
    // The fields show the applied arrangement, and the study already holds it.
    EXPECT_EQ(codeShown.toStdString(), best.luminaire);
    EXPECT_EQ(spacingShown, QString::number(best.spacing, 'f', 2));
    EXPECT_EQ(heightShown, QString::number(best.height, 'f', 2));
    EXPECT_EQ(studyCode, best.luminaire);

    // OK rebuilt the study with it.
    const TEstudio& study = view->estudio();
    EXPECT_FLOAT_EQ(study.zonas.zonas[3].spacing, best.spacing);
    int points = 0;
    for (const TPunto& p : study.puntos.points) {
        if (p.zone == 3) {
            ++points;
            EXPECT_EQ(p.code, best.luminaire);
            EXPECT_FLOAT_EQ(p.base.z, best.height);
        }
    }
    EXPECT_GT(points, 0);
    EXPECT_TRUE(datos().modified);
    EXPECT_FALSE(study.resultsValid());
}

// The optimiser's Apply rebuilds the study at once; the arrangement's Cancel afterwards
// puts the study back as it was when the dialog opened.
TEST_F(OptimiserDialogTest, FromTheArrangementDialogCancelAfterApplyRestoresTheStudy)
{
    datos().SetLanguage(kEnglish);
    window().applyTexts();
    openStreet();
    TfrmVista* view = window().studyWindows().front();
    const std::string before = studyFileBytes({&view->estudio()}, datos().project);
    bool applied = false;
    prompts_.modal = [&](QDialog& d) {
        if (auto* optimiser = dynamic_cast<RoadOptimiserDialog*>(&d)) {
            optimiser->findChild<QComboBox*>("cbFamilia")->setCurrentText("Vela LED road");
            choose(*optimiser, {"VL-ST-60"});
            setRanges(*optimiser, {"11;12", "20;29;30", "0", "0.5", "0"});
            optimiser->start();
            optimiser->waitForSearch();
            optimiser->applySelected();
            return optimiser->result();
        }
        auto& dialog = dynamic_cast<TfrmDispReg&>(d);
        dialog.zoneList()->setCurrentRow(3);
        dialog.optimiseClick();
        applied = studyFileBytes({&view->estudio()}, datos().project) != before;
        dialog.CancelarBtnClick();
        return dialog.result();
    };
    EXPECT_FALSE(window().openZoneDialog(view, 3));
    EXPECT_TRUE(applied);
    EXPECT_EQ(studyFileBytes({&view->estudio()}, datos().project), before);
    EXPECT_FALSE(datos().modified);
}

// Closing the optimiser without applying leaves the study and the typed fields alone, and
// the arrangement's Cancel then leaves the study as it was read.
TEST_F(OptimiserDialogTest, FromTheArrangementDialogClosingTheOptimiserChangesNothing)
{
    using T = ArrangementText;
    datos().SetLanguage(kSpanish);
    window().applyTexts();
    openStreet();
    TfrmVista* view = window().studyWindows().front();
    const std::string before = studyFileBytes({&view->estudio()}, datos().project);
    QString heightShown;
    int optimiserRuns = 0;
    prompts_.modal = [&](QDialog& d) {
        if (auto* optimiser = dynamic_cast<RoadOptimiserDialog*>(&d)) {
            ++optimiserRuns;
            optimiser->findChild<QPushButton*>("btCerrar")->click();
            return static_cast<int>(QDialog::Rejected);
        }
        auto& dialog = dynamic_cast<TfrmDispReg&>(d);
        EXPECT_EQ(dialog.optimiseButton()->text(), "Optimizar...");
        QLineEdit* height = dialog.field(T::Height);
        height->selectAll();
        height->insert("11,5");
        dialog.optimiseClick();
        heightShown = dialog.field(T::Height)->text();
        EXPECT_EQ(studyFileBytes({&view->estudio()}, datos().project), before);
        dialog.CancelarBtnClick();
        return dialog.result();
    };
    EXPECT_FALSE(window().openZoneDialog(view, 3));
    EXPECT_EQ(optimiserRuns, 1);
    EXPECT_EQ(heightShown, "11,5");
    EXPECT_EQ(studyFileBytes({&view->estudio()}, datos().project), before);
    EXPECT_FALSE(datos().modified);
    EXPECT_TRUE(view->estudio().resultsValid());
}

} // namespace
} // namespace norvak::gui::test
