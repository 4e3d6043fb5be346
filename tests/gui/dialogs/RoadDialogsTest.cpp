// The road design dialogs as the user drives them: the arrangement dialog's refusals
// and its OK on a study read from a file, the classification dialog's Assign, and the
// tilt search writing its result back (or nothing, when cancelled).
#include "gui/app/ShellFixture.h"

#include "core/app/Numbers.h"
#include "core/requirements/RoadClassification.h"
#include "gui/app/Texts.h"
#include "gui/calc/FormCalculInclinacio.h"
#include "gui/dialogs/Formdispreg.h"
#include "gui/photometry/Formbdlum.h"
#include "gui/photometry/Formverimagen.h"
#include "gui/requirements/Formtipovia.h"
#include "gui/view/Formprogreso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace norvak::gui::test {
namespace {

using T = ArrangementText;

class RoadDialogsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        datos().SetLanguage(kSpanish);
        ASSERT_TRUE(QFileInfo::exists(kRoadExample));
        window().AbrirFicheroMenu(kRoadExample);
        ASSERT_NE(window().activeStudy(), nullptr);
        datos().modified = false;
    }

    TEstudio& study() const { return window().activeStudy()->estudio(); }

    // The study as it would be saved.
    std::string saved() const { return studyFileBytes({&study()}, datos().project); }

    // Types `text` into a field of the dialog as the keyboard does.
    static void type(TfrmDispReg& dialog, T field, const QString& text)
    {
        QLineEdit* line = dialog.field(field);
        line->selectAll();
        line->insert(text);
    }

    const QString kRoadExample = NORVAK_BIN_DIR "/DATA/Ejemplo vial.psb";
};

TEST_F(RoadDialogsTest, RefusalsNameSlotAndFieldAndLeaveTheStudyUnchanged)
{
    const std::string before = saved();
    struct Refusal
    {
        int slot;
        std::function<void(TfrmDispReg&)> edit;
        QString expected;
        QString caption;
    };
    const QString zone4 = "Zona 4 (Calzada inferior) - ";
    const std::vector<Refusal> refusals = {
        {3, [](TfrmDispReg& d) { type(d, T::Width, "abc"); }, zone4 + "Anchura: " + Text(1008), "NORVAK"},
        {3, [](TfrmDispReg& d) { type(d, T::Spacing, "0"); }, zone4 + "Interdistancia: " + Text(1009), "NORVAK"},
        // A row on the sidewalk, without a luminaire chosen.
        {4, [](TfrmDispReg& d) { d.rowButton(RowKind::Unilateral)->click(); },
         "Zona 5 (Acera inferior) - " + Text(206).chopped(1) + ": " + Text(1005), "Error"},
    };
    for (const Refusal& r : refusals) {
        prompts_.asked.clear();
        bool stayedOpen = false;
        prompts_.modal = [&](QDialog& dialog) {
            auto& d = dynamic_cast<TfrmDispReg&>(dialog);
            d.zoneList()->setCurrentRow(r.slot);
            r.edit(d);
            d.AceptarBtnClick();
            stayedOpen = d.result() != QDialog::Accepted;
            EXPECT_EQ(d.state().shownSlot(), r.slot);
            d.CancelarBtnClick();
            return d.result();
        };
        window().mnDefZonaClick();
        EXPECT_TRUE(stayedOpen) << r.expected.toStdString();
        ASSERT_EQ(prompts_.asked.size(), 1u) << r.expected.toStdString();
        EXPECT_EQ(prompts_.asked[0].text, r.expected);
        EXPECT_EQ(prompts_.asked[0].caption, r.caption);
        EXPECT_EQ(saved(), before);
        EXPECT_FALSE(datos().modified);
    }
}

TEST_F(RoadDialogsTest, OkOnAStudyReadFromAFileRebuildsItIdenticallyAndCalculates)
{
    const std::string before = saved();
    QString width;
    prompts_.modal = [&](QDialog& dialog) {
        if (dynamic_cast<TfrmDispReg*>(&dialog) == nullptr) {
            return static_cast<int>(QDialog::Accepted); // the results window Calculate opens
        }
        auto& d = dynamic_cast<TfrmDispReg&>(dialog);
        width = d.field(T::Width)->text();
        d.AceptarBtnClick();
        return d.result();
    };
    window().mnDefZonaClick();
    EXPECT_EQ(width, "3,00"); // the first slot in use, in the pattern of the language
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(datos().modified);
    EXPECT_TRUE(study().resultsValid()); // Define zone calculates after OK
    EXPECT_GT(study().zonas.zonas[3].eh.avg, 0);
}

TEST_F(RoadDialogsTest, TheClassificationDialogAssignsTheSelectedRowToItsZone)
{
    RoadClassification tables;
    ASSERT_TRUE(ReadRoadClassification(NORVAK_BIN_DIR "/EFICIENCIA.INI", tables));
    TfrmTVia dialog(tables);
    dialog.prepare(study(), "Calzada inferior");
    EXPECT_FALSE(dialog.zones()->isEnabled());
    EXPECT_EQ(dialog.zones()->currentText(), "Calzada inferior");

    dialog.chooseRoadType(1);  // B
    dialog.chooseSituation(1); // B2
    dialog.chooseValue(0);     // from 7000
    EXPECT_EQ(dialog.solution()->text(), "ME2/ME3b");
    ASSERT_EQ(dialog.requirements()->rowCount(), 2);
    EXPECT_EQ(dialog.requirements()->item(1, 0)->text(), "ME3b");
    EXPECT_EQ(dialog.requirements()->item(1, 1)->text(), "1,00 cd/m²");
    dialog.selectRow(1);
    const int e3 = dialog.pollution()->findText("E3", Qt::MatchStartsWith);
    ASSERT_GE(e3, 0);
    dialog.choosePollution(e3);
    dialog.AsignarClick();

    const ZoneRequirements& r = study().zonas.zonas[3].requirements;
    EXPECT_EQ(r.lightingClass, "ME3b");
    EXPECT_EQ(r.meClass, "ME3b");
    EXPECT_DOUBLE_EQ(r.meLm, 1.0);
    EXPECT_DOUBLE_EQ(r.meU0, 0.4);
    EXPECT_DOUBLE_EQ(r.meUl, 0.6);
    EXPECT_DOUBLE_EQ(r.meTI, 15);
    EXPECT_DOUBLE_EQ(r.meSR, 0.5);
    EXPECT_TRUE(r.sClass.empty());
    for (const TZona& z : study().zonas.zonas) {
        EXPECT_DOUBLE_EQ(z.requirements.upwardLightLimit, 15);
    }
}

TEST_F(RoadDialogsTest, TheTiltSearchWritesItsResultBackAndACancelledOneNothing)
{
    const std::string before = saved();
    TaoFormCalculInclinacio* tilt = nullptr;
    QString field;
    float studyTilt = -1;
    bool cancelRun = true;
    bool pressOk = false;
    prompts_.modal = [&](QDialog& dialog) {
        if (auto* search = dynamic_cast<TaoFormCalculInclinacio*>(&dialog)) {
            tilt = search;
            search->maxTiltBox()->setChecked(true);
            search->maxTiltEdit()->setText("2");
            if (cancelRun) {
                TfrmProgreso& progress = window().progressWindow();
                QTimer::singleShot(0, &progress, [&progress] { emit progress.cancelRequested(); });
            }
            search->sweep(TiltObjective::IlluminanceAverage);
            return static_cast<int>(QDialog::Accepted);
        }
        auto* arrangement = dynamic_cast<TfrmDispReg*>(&dialog);
        if (arrangement == nullptr) {
            return static_cast<int>(QDialog::Rejected); // the results window after OK
        }
        auto& d = *arrangement;
        d.zoneList()->setCurrentRow(3);
        d.tiltToolClick();
        field = d.field(T::Tilt)->text();
        for (const TPunto& p : study().puntos.points) {
            if (p.zone == 3) {
                studyTilt = p.tilt();
                break;
            }
        }
        if (pressOk) {
            d.AceptarBtnClick();
        } else {
            d.CancelarBtnClick();
        }
        return d.result();
    };

    window().mnDefZonaClick();
    ASSERT_NE(tilt, nullptr);
    EXPECT_TRUE(tilt->lastResult().cancelled);
    EXPECT_EQ(saved(), before);
    EXPECT_FALSE(datos().modified);

    // A search that ran rebuilds the study at its tilt; the dialog's Cancel puts the
    // study back as it was when the dialog opened.
    cancelRun = false;
    window().mnDefZonaClick();
    ASSERT_TRUE(tilt->lastResult().ok);
    EXPECT_NE(studyTilt, -1);
    EXPECT_EQ(saved(), before);
    EXPECT_FALSE(datos().modified);

    // OK keeps it.
    pressOk = true;
    window().mnDefZonaClick();
    const TiltSweepResult& result = tilt->lastResult();
    ASSERT_TRUE(result.ok) << result.message;
    ASSERT_EQ(result.evaluated.size(), 3u);
    // The best of the three averages, the lowest tilt on a tie.
    int best = 0;
    for (int t = 1; t < 3; ++t) {
        if (result.evaluated[static_cast<size_t>(t)].zoneIlluminance.average >
            result.evaluated[static_cast<size_t>(best)].zoneIlluminance.average) {
            best = t;
        }
    }
    EXPECT_EQ(result.bestTilt, best);
    EXPECT_EQ(field, QString::number(best));
    EXPECT_FLOAT_EQ(studyTilt, static_cast<float>(best));
    // The study was rebuilt at that tilt and keeps it; OK calculated it anew.
    EXPECT_FLOAT_EQ(study().zonas.zonas[3].eh.avg, result.final.zoneIlluminance.average);
    EXPECT_EQ(tilt->figure(0)->text().toStdString(), FormatNumber(result.final.zoneIlluminance.average, 1, kSpanish));
    EXPECT_TRUE(datos().modified);
    EXPECT_TRUE(study().resultsValid());
}

TEST_F(RoadDialogsTest, TheStudyViewOpensTheArrangementOnTheZoneItWasAskedFor)
{
    int shown = -1;
    prompts_.modal = [&](QDialog& dialog) {
        if (dynamic_cast<TfrmDispReg*>(&dialog) == nullptr) {
            return static_cast<int>(QDialog::Accepted); // the results window Calculate opens
        }
        auto& d = dynamic_cast<TfrmDispReg&>(dialog);
        shown = d.state().shownSlot();
        d.AceptarBtnClick();
        return d.result();
    };
    EXPECT_TRUE(window().openZoneDialog(window().activeStudy(), 3));
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(datos().modified);
    EXPECT_FALSE(study().resultsValid()); // marked changed, not calculated

    // The next activation without a zone asked for shows the first zone in use again.
    window().mnDefZonaClick();
    EXPECT_EQ(shown, 0);
}

TEST_F(RoadDialogsTest, TheLuminaireWindowFillsTheShownSlotAndTakesItsHeightOnlyAtZero)
{
    datos().photosDir = NORVAK_BIN_DIR "/FOTOM/Imagenes/";
    QString before;
    for (const TPunto& p : study().puntos.points) {
        if (p.zone == 3 && before.isEmpty()) {
            before = QString::fromStdString(p.code);
        }
    }
    ASSERT_FALSE(before.isEmpty());
    struct Step
    {
        QString height; // typed before "Base de Datos"
        QString expectedHeight;
    };
    const Step steps[] = {{"0", "10,00"}, {"8", "8"}};
    QStringList located;  // the code the window selected when it opened
    QStringList heights;  // the height field after each choice
    QString flux, code, power, viewed;
    prompts_.modal = [&](QDialog& dialog) {
        if (auto* window = dynamic_cast<TfrmBDLum*>(&dialog)) {
            window->activate();
            located << (window->currentRow() ? QString::fromStdString(window->currentRow()->codigo) : QString());
            window->selectRow(window->browser().indexOf("VL-ST-90")); // LED, recommended 10 m
            window->AceptarBtnClick();
            return window->result();
        }
        if (auto* viewer = dynamic_cast<TfrmVerImagen*>(&dialog)) {
            viewed = viewer->windowTitle() + " " + viewer->findChild<QLabel*>("lblFichero")->text();
            return static_cast<int>(QDialog::Accepted);
        }
        if (dynamic_cast<TfrmDispReg*>(&dialog) == nullptr) {
            return static_cast<int>(QDialog::Accepted); // the results window Calculate opens
        }
        auto& d = dynamic_cast<TfrmDispReg&>(dialog);
        d.zoneList()->setCurrentRow(3);
        for (const Step& step : steps) {
            type(d, T::Height, step.height);
            d.btBDClick();
            heights << d.field(T::Height)->text();
        }
        code = d.luminaireLabel(T::LuminaireCode)->text();
        power = d.luminaireLabel(T::PowerText)->text();
        flux = d.field(T::Flux)->text();
        // A double click on the luminaire's picture shows it in the viewer.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(d.picture(), &click);
        d.AceptarBtnClick();
        return d.result();
    };
    window().mnDefZonaClick();
    EXPECT_TRUE(prompts_.asked.empty()) << prompts_.asked.front().text.toStdString();
    // The window opened on the slot's luminaire, then on the one chosen.
    EXPECT_EQ(located, (QStringList{before, "VL-ST-90"}));
    EXPECT_EQ(heights, (QStringList{steps[0].expectedHeight, steps[1].expectedHeight}));
    EXPECT_EQ(code, "VL-ST-90");
    EXPECT_EQ(power, "1x90 W");
    EXPECT_EQ(flux, "14,00");
    EXPECT_EQ(viewed, Text(350) + " " + NORVAK_BIN_DIR "/FOTOM/Imagenes/VL-ST-90-F.jpg");
    // OK built the lower carriageway's row with it, at the height typed last.
    int inZone = 0;
    for (const TPunto& p : study().puntos.points) {
        if (p.zone == 3) {
            ++inZone;
            EXPECT_EQ(p.code, "VL-ST-90");
            EXPECT_FLOAT_EQ(p.base.z, 8);
            EXPECT_FLOAT_EQ(p.flux, 14);
            EXPECT_FLOAT_EQ(p.power, 96);
            ASSERT_NE(p.tabla, nullptr);
        }
    }
    EXPECT_GT(inZone, 0);
}

} // namespace
} // namespace norvak::gui::test
