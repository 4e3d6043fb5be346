// The exterior zones dialog as the user drives it on the area example: what it shows,
// OK writing the zones and the view continuing with the chosen zone, the refusals that
// keep it open, the "± oo" choices reaching the saved file, removing zones, and Define
// zone and New of an area project leading to it.
#include "gui/app/ShellFixture.h"

#include "core/app/AtomicFile.h"
#include "gui/app/Formopciones.h"
#include "gui/app/Texts.h"
#include "gui/dialogs/Formzonasext.h"
#include "gui/requirements/Formtipovia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace norvak::gui::test {
namespace {

using F = ExteriorField;

class ExteriorZonesDialogTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        datos().SetLanguage(kSpanish);
        ASSERT_TRUE(QFileInfo::exists(kAreaExample));
        window().AbrirFicheroMenu(kAreaExample);
        ASSERT_NE(window().activeStudy(), nullptr);
        datos().modified = false;
    }

    TEstudio& study() const { return window().activeStudy()->estudio(); }
    std::string saved() const { return studyFileBytes({&study()}, datos().project); }

    // Types `text` into a field of the dialog as the keyboard does.
    static void type(TfrmZonasExt& dialog, F field, const QString& text)
    {
        QLineEdit* line = dialog.field(field);
        line->selectAll();
        line->insert(text);
    }

    // Opens the dialog on zone `slot` as the study view's double click does, runs
    // `drive` on it and gives the outcome of openZoneDialog.
    bool openOn(int slot, const std::function<void(TfrmZonasExt&)>& drive)
    {
        prompts_.modal = [&](QDialog& dialog) {
            auto& d = dynamic_cast<TfrmZonasExt&>(dialog);
            drive(d);
            return d.result();
        };
        return window().openZoneDialog(window().activeStudy(), slot);
    }

    const QString kAreaExample = NORVAK_BIN_DIR "/DATA/Ejemplo aparcamiento.psb";
};

TEST_F(ExteriorZonesDialogTest, ShowsTheStudysZonesAndOkWritesTheEditsAndSelectsTheZone)
{
    const std::string before = saved();
    const bool accepted = openOn(2, [&](TfrmZonasExt& d) {
        EXPECT_EQ(d.windowTitle(), "Características de la zona");
        QTabBar* tabs = d.tabs();
        EXPECT_EQ(tabs->currentIndex(), 2);
        for (int slot = 0; slot < kMaxZones; ++slot) {
            EXPECT_EQ(tabs->isTabVisible(slot), slot <= 2) << slot;
        }
        EXPECT_EQ(tabs->tabText(0), "Aparcamiento norte");
        EXPECT_EQ(tabs->tabText(2), "Isleta ajardinada");
        EXPECT_EQ(d.field(F::Name)->text(), "Isleta ajardinada");
        EXPECT_EQ(d.field(F::Name)->maxLength(), 30);
        EXPECT_EQ(d.field(F::XMax)->text(), "60,00");
        EXPECT_FALSE(d.calculateBox()->isChecked());
        EXPECT_FALSE(d.surfaceList()->isEnabled());
        EXPECT_TRUE(d.roadTypeButton()->isVisibleTo(&d));

        // The calculated car park beside it.
        tabs->setCurrentIndex(0);
        EXPECT_EQ(d.field(F::LuminanceX)->text(), "-10,00");
        EXPECT_EQ(d.field(F::LuminanceY)->text(), "30,00");
        EXPECT_EQ(d.gridPoints(true)->text(), "20");
        EXPECT_EQ(d.surfaceList()->currentText(), "R3");
        EXPECT_TRUE(d.surfaceList()->isEnabled());
        // The grid points follow the drawing area.
        type(d, F::GridSpacingX, "0,5");
        EXPECT_EQ(d.gridPoints(true)->text(), "120");

        tabs->setCurrentIndex(2);
        type(d, F::Name, "Jardín");
        EXPECT_EQ(tabs->tabText(2), "Jardín");
        d.colourList()->setCurrentIndex(1);
        emit d.colourList()->activated(1);
        prompts_.colours = {QColor(10, 20, 30)};
        d.changeColourClick();
        d.AceptarBtnClick();
    });
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_NE(saved(), before);
    EXPECT_EQ(study().zonas.zonas[2].name, "Jardín");
    EXPECT_EQ(study().zonas.zonas[2].colBorder, FromQColor(QColor(10, 20, 30)));
    EXPECT_EQ(study().zonas.zonas[0].requestedNx, 120);
    EXPECT_EQ(study().zonas.zonas[0].gridSpacingX, 0.5);
    EXPECT_EQ(study().zonas.zonas[2].outline.size(), 8u);
    EXPECT_TRUE(datos().modified);
    EXPECT_FALSE(study().resultsValid());
    EXPECT_EQ(window().activeStudy()->selectedZone(), 2);
}

TEST_F(ExteriorZonesDialogTest, RefusalsKeepTheDialogOpenOnTheFieldAndCancelChangesNothing)
{
    const std::string before = saved();
    struct Case
    {
        int tab;
        F field;
        QString text;
        QString message;
    };
    const std::vector<Case> cases = {
        {0, F::XMax, "abc", "Zona de dibujo - X Máxima: " + Text(1008)},
        {1, F::Q0, "1,5", "Zona 2 (Aparcamiento sur) - Coef. Pavim. (q0): " + Text(5551)},
        {0, F::VerticalY, "", "Zona 1 (Aparcamiento norte) - Iluminancias verticales Y: " + Text(1008)},
    };
    for (const Case& c : cases) {
        prompts_.asked.clear();
        bool stayedOpen = false;
        QWidget* focused = nullptr;
        const bool accepted = openOn(-1, [&](TfrmZonasExt& d) {
            d.tabs()->setCurrentIndex(c.tab);
            type(d, c.field, c.text);
            d.tabs()->setCurrentIndex(2);
            d.AceptarBtnClick();
            stayedOpen = d.result() != QDialog::Accepted;
            focused = d.focusWidget();
            EXPECT_EQ(d.tabs()->currentIndex(), c.field == F::XMax ? 2 : c.tab) << c.message.toStdString();
            EXPECT_EQ(focused, d.field(c.field)) << c.message.toStdString();
            d.CancelarBtnClick();
        });
        EXPECT_FALSE(accepted);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(prompts_.asked.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(prompts_.asked[0].caption, "NORVAK");
        EXPECT_EQ(prompts_.asked[0].text, c.message);
        EXPECT_EQ(saved(), before);
        EXPECT_FALSE(datos().modified);
    }
}

TEST_F(ExteriorZonesDialogTest, TheVerticalObserverChoicesReachTheSavedFile)
{
    ASSERT_TRUE(openOn(1, [&](TfrmZonasExt& d) {
        QRadioButton* xInfinite = d.verticalButton(true, true);
        EXPECT_TRUE(d.verticalButton(true, false)->isChecked());
        xInfinite->click();
        EXPECT_TRUE(xInfinite->isChecked());
        EXPECT_FALSE(d.field(F::VerticalX)->isEnabled());
        EXPECT_FALSE(d.verticalButton(false, true)->isEnabled());
        EXPECT_FALSE(d.verticalButton(false, false)->isEnabled());
        EXPECT_FALSE(d.field(F::VerticalY)->isEnabled());
        d.verticalButton(true, false)->click();
        EXPECT_TRUE(d.field(F::VerticalY)->isEnabled());
        type(d, F::VerticalX, "7,25");
        d.verticalButton(false, true)->click();
        EXPECT_FALSE(d.verticalButton(true, true)->isEnabled());
        d.AceptarBtnClick();
    }));
    const TZona& south = study().zonas.zonas[1];
    EXPECT_TRUE(south.verticalAlongY);
    EXPECT_FALSE(south.verticalAlongX);
    const std::string file = saved();
    EXPECT_NE(file.find("\r\n<OBV>1 7.25 0 0 0 1\r\n"), std::string::npos);

    // And back: reading the file gives the dialog the same choice.
    const QString path = this->path("aparcamiento.psb");
    datos().currentFile = path.toStdString();
    window().SaveItemClick();
    window().AbrirFicheroMenu(path);
    ASSERT_NE(window().activeStudy(), nullptr);
    EXPECT_TRUE(study().zonas.zonas[1].verticalAlongY);
    openOn(1, [&](TfrmZonasExt& d) {
        EXPECT_TRUE(d.verticalButton(false, true)->isChecked());
        EXPECT_FALSE(d.verticalButton(true, true)->isEnabled());
        d.CancelarBtnClick();
    });
}

TEST_F(ExteriorZonesDialogTest, RemovingAZoneAsksFirstAndNoZoneAtAllIsRefused)
{
    const bool accepted = openOn(0, [&](TfrmZonasExt& d) {
        // No: the zone stays.
        prompts_.answers = {QMessageBox::No};
        d.btEliminarClick();
        ASSERT_EQ(prompts_.asked.size(), 1u);
        EXPECT_EQ(prompts_.asked[0].text, Text(1014));
        EXPECT_EQ(prompts_.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_TRUE(d.tabs()->isTabVisible(0));
        // A zone added here has no outline: it goes without a question.
        d.btAgregarClick();
        EXPECT_EQ(d.tabs()->currentIndex(), 3);
        EXPECT_EQ(d.tabs()->tabText(3), "Zona 4");
        d.btEliminarClick();
        EXPECT_EQ(prompts_.asked.size(), 1u);
        EXPECT_FALSE(d.tabs()->isTabVisible(3));
        // Yes to every zone: nothing is left to show, and OK refuses.
        prompts_.answers = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes};
        for (int i = 0; i < 3; ++i) {
            d.btEliminarClick();
        }
        EXPECT_FALSE(d.zonePanel()->isVisibleTo(&d));
        prompts_.asked.clear();
        d.AceptarBtnClick();
        ASSERT_EQ(prompts_.asked.size(), 1u);
        EXPECT_EQ(prompts_.asked[0].caption, "NORVAK");
        EXPECT_EQ(prompts_.asked[0].text, "Debe definir como mínimo una zona");
        d.CancelarBtnClick();
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(activeZoneCount(study().zonas), 3);
}

TEST_F(ExteriorZonesDialogTest, DefineZoneAddsAZoneToDrawWithoutCalculating)
{
    QStringList shown;
    prompts_.modal = [&](QDialog& dialog) {
        shown << dialog.objectName();
        if (auto* d = dynamic_cast<TfrmZonasExt*>(&dialog)) {
            d->btAgregarClick();
            type(*d, F::Name, "Acera");
            d->AceptarBtnClick();
        }
        return dialog.result();
    };
    window().mnDefZonaClick();
    EXPECT_EQ(shown, QStringList{"frmZonasExt"});
    const TZona& added = study().zonas.zonas[3];
    EXPECT_TRUE(added.active);
    EXPECT_EQ(added.name, "Acera");
    EXPECT_FALSE(added.hasOutline());
    EXPECT_EQ(window().activeStudy()->selectedZone(), 3);
    EXPECT_TRUE(datos().modified);
    EXPECT_FALSE(study().resultsValid());
}

TEST_F(ExteriorZonesDialogTest, TheRoadTypeButtonWritesTheZonesFirstAndTheStudyStaysChanged)
{
    const std::string before = saved();
    QStringList shown;
    QString classifiedZone;
    bool zoneFixed = false;
    prompts_.modal = [&](QDialog& dialog) {
        shown << dialog.objectName();
        if (auto* tv = dynamic_cast<TfrmTVia*>(&dialog)) {
            classifiedZone = tv->zones()->currentText();
            zoneFixed = !tv->zones()->isEnabled();
            return static_cast<int>(QDialog::Rejected);
        }
        auto& d = dynamic_cast<TfrmZonasExt&>(dialog);
        // A value that does not pass OK's checks stops the button before the study.
        type(d, F::XMax, "abc");
        d.btTVClick();
        EXPECT_EQ(shown, QStringList{"frmZonasExt"});
        EXPECT_EQ(saved(), before);
        EXPECT_FALSE(datos().modified);
        type(d, F::XMax, "60");
        type(d, F::Name, "Norte");
        d.btTVClick();
        d.CancelarBtnClick();
        return d.result();
    };
    EXPECT_FALSE(window().openZoneDialog(window().activeStudy(), 0));
    EXPECT_EQ(shown, (QStringList{"frmZonasExt", "frmTVia"}));
    EXPECT_EQ(classifiedZone, "Norte");
    EXPECT_TRUE(zoneFixed);
    // Cancel came after the zones were written for the classification: they stay.
    EXPECT_EQ(study().zonas.zonas[0].name, "Norte");
    EXPECT_TRUE(datos().modified);
    EXPECT_FALSE(study().resultsValid());
    // The dialog was one step of the history, undone as one.
    TfrmVista* view = window().activeStudy();
    EXPECT_EQ(view->history().undoSteps(), 1u);

    // From the Zone menu: the classification, then another edit and OK, are one step too.
    prompts_.modal = [&](QDialog& dialog) {
        if (dynamic_cast<TfrmTVia*>(&dialog) != nullptr) {
            return static_cast<int>(QDialog::Rejected);
        }
        auto& d = dynamic_cast<TfrmZonasExt&>(dialog);
        type(d, F::Name, "Sur");
        d.btTVClick();
        type(d, F::Name, "Sur 2");
        d.AceptarBtnClick();
        return d.result();
    };
    window().mnDefZonaClick();
    EXPECT_EQ(study().zonas.zonas[0].name, "Sur 2");
    EXPECT_EQ(view->history().undoSteps(), 2u);
    view->undo();
    EXPECT_EQ(study().zonas.zonas[0].name, "Norte");
}

TEST_F(ExteriorZonesDialogTest, ANewDrawingAreaIsShownWholeAndOtherwiseTheZoomStays)
{
    TfrmVista* view = window().activeStudy();
    view->resize(800, 600);
    view->fitToExtents();
    const float fitted = study().drawingCamera.scale;
    ASSERT_GT(fitted, 0);
    ASSERT_TRUE(openOn(0, [&](TfrmZonasExt& d) {
        type(d, F::XMax, "240");
        type(d, F::YMax, "200");
        d.AceptarBtnClick();
    }));
    const float larger = study().drawingCamera.scale;
    EXPECT_GT(larger, 2 * fitted);
    view->zoomStep(true);
    const float zoomed = study().drawingCamera.scale;
    ASSERT_NE(zoomed, larger);
    ASSERT_TRUE(openOn(0, [&](TfrmZonasExt& d) {
        type(d, F::Name, "Norte");
        d.AceptarBtnClick();
    }));
    EXPECT_EQ(study().drawingCamera.scale, zoomed);
}

TEST_F(ExteriorZonesDialogTest, TextsFollowTheInterfaceLanguage)
{
    datos().SetLanguage(kEnglish);
    openOn(0, [&](TfrmZonasExt& d) {
        EXPECT_EQ(d.windowTitle(), "Zone characteristics");
        EXPECT_EQ(d.calculateBox()->text(), "Calculate zone");
        EXPECT_EQ(d.colourList()->itemText(0), "Zone background");
        EXPECT_EQ(d.addButton()->text(), "Add");
        EXPECT_EQ(d.verticalButton(true, true)->text(), "± oo");
        EXPECT_EQ(d.field(F::XMax)->text(), "60.00");
        // The classification is offered in every language.
        EXPECT_TRUE(d.roadTypeButton()->isVisibleTo(&d));
        EXPECT_EQ(d.roadTypeButton()->text(), "Road type");
        d.CancelarBtnClick();
    });
}

} // namespace
} // namespace norvak::gui::test
