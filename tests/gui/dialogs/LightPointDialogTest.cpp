// The light point dialog as the study view's tools open it through the main window:
// what it shows for a point of the parking example, an edit of height, aiming,
// luminaire and maintenance factor reaching the point, the drawing and the results,
// several points edited together, insertion, and the refusals that keep it open.
#include "gui/app/ShellFixture.h"

#include "gui/dialogs/Formptoluz.h"
#include "gui/photometry/Formbdlum.h"
#include "gui/photometry/Formverimagen.h"
#include "gui/requirements/Formfc.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace norvak::gui::test {
namespace {

using T = PointText;

class LightPointDialogTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The maintenance dialog reads its tables beside the program when first used.
        QFile::copy(NORVAK_BIN_DIR "/EFICIENCIA.INI", path("EFICIENCIA.INI"));
        datos().SetLanguage(kSpanish);
        datos().photosDir = NORVAK_BIN_DIR "/FOTOM/Imagenes/";
        ASSERT_TRUE(QFileInfo::exists(kParking));
        window().AbrirFicheroMenu(kParking);
        ASSERT_NE(window().activeStudy(), nullptr);
        ASSERT_EQ(points().size(), 6u);
        datos().modified = false;
    }

    TfrmVista* view() const { return window().activeStudy(); }
    TEstudio& study() const { return view()->estudio(); }
    std::vector<TPunto>& points() const { return study().puntos.points; }

    static void type(TfrmPtoLuz& dialog, T field, const QString& text)
    {
        QLineEdit* line = dialog.field(field);
        line->selectAll();
        line->insert(text);
    }

    const QString kParking = NORVAK_BIN_DIR "/DATA/Ejemplo aparcamiento.psb";
};

TEST_F(LightPointDialogTest, ChangesThePointTheDrawingAndTheResults)
{
    window().ResultBtnClick();
    ASSERT_TRUE(study().resultsValid());
    const float averageBefore = study().zonas.zonas[0].eh.avg;
    const QImage drawingBefore = view()->sceneImage();
    prompts_.asked.clear();

    std::map<T, QString> shown;
    QString title;
    QString viewerPath;
    bool pictureShown = false;
    prompts_.modal = [&](QDialog& dialog) -> int {
        if (auto* viewer = qobject_cast<TfrmVerImagen*>(&dialog)) {
            viewerPath = viewer->pathLabel()->text();
            return QDialog::Accepted;
        }
        if (auto* lum = qobject_cast<TfrmBDLum*>(&dialog)) {
            lum->activate();
            lum->selectRow(lum->browser().indexOf("PF-M150"));
            lum->AceptarBtnClick();
            return lum->result();
        }
        if (qobject_cast<TfrmFCons*>(&dialog) != nullptr) {
            return QDialog::Accepted; // the default conditions give 0,66
        }
        auto* light = qobject_cast<TfrmPtoLuz*>(&dialog);
        if (light == nullptr) {
            return static_cast<int>(QDialog::Accepted); // the results window Calculate opens
        }
        TfrmPtoLuz& d = *light;
        title = d.windowTitle();
        for (const T t : {T::X, T::Y, T::Height, T::Arm, T::Orientation, T::Tilt, T::Maintenance, T::Flux}) {
            shown[t] = d.field(t)->text();
        }
        shown[T::Code] = d.label(T::Code)->text();
        pictureShown = !d.picture()->pixmap().isNull();
        d.ImagenPtoDblClick();

        type(d, T::Height, "12");
        type(d, T::Tilt, "20");
        type(d, T::Orientation, "45,5");
        d.databaseButton()->click();
        EXPECT_EQ(d.label(T::Code)->text(), "PF-M150");
        EXPECT_EQ(d.field(T::Height)->text(), "12"); // an existing point keeps its height
        d.maintenanceButton()->click();
        EXPECT_EQ(d.field(T::Maintenance)->text(), "0,66");
        d.AceptarBtnClick();
        return d.result();
    };
    ASSERT_TRUE(window().openLightPointDialog(view(), 'M', nullptr, 0));
    EXPECT_TRUE(prompts_.asked.empty());

    EXPECT_EQ(title, "Modificación de puntos de luz");
    const std::map<T, QString> expected = {
        {T::X, "0,00"},    {T::Y, "-1,00"},         {T::Height, "10,00"}, {T::Arm, "0,50"},
        {T::Orientation, "90"}, {T::Tilt, "35"},    {T::Maintenance, "0,67"}, {T::Flux, "23,00"},
        {T::Code, "PF-L150"},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(pictureShown);
    EXPECT_EQ(viewerPath, NORVAK_BIN_DIR "/FOTOM/Imagenes/PF-L150-F.jpg");

    const TPunto& p = points()[0];
    EXPECT_FLOAT_EQ(p.base.z, 12);
    EXPECT_FLOAT_EQ(p.tilt(), 20);
    EXPECT_FLOAT_EQ(p.orientation(), 45.5f);
    EXPECT_EQ(p.code, "PF-M150");
    ASSERT_NE(p.tabla, nullptr);
    EXPECT_EQ(p.tabla->key(), "PF-M150.TAB");
    EXPECT_FLOAT_EQ(p.maintenance, 0.66f);
    EXPECT_DOUBLE_EQ(study().zonas.maintenance.factor, 0.66);
    // The other points are as they were.
    EXPECT_EQ(points()[1].code, "PF-L150");
    EXPECT_FLOAT_EQ(points()[1].base.z, 10);

    EXPECT_FALSE(study().resultsValid());
    EXPECT_TRUE(datos().modified);
    EXPECT_NE(view()->sceneImage(), drawingBefore);
    window().ResultBtnClick();
    ASSERT_TRUE(study().resultsValid());
    EXPECT_NE(study().zonas.zonas[0].eh.avg, averageBefore);
}

TEST_F(LightPointDialogTest, SeveralPointsKeepTheFieldsLeftEmpty)
{
    // Points 0 and 2 stand at x 0 and 25 on the same side.
    study().puntos.selection = {0, 2};
    QString title;
    QString x;
    QString y;
    prompts_.modal = [&](QDialog& dialog) -> int {
        auto& d = dynamic_cast<TfrmPtoLuz&>(dialog);
        title = d.windowTitle();
        x = d.field(T::X)->text();
        y = d.field(T::Y)->text();
        type(d, T::Tilt, "10");
        d.AceptarBtnClick();
        return d.result();
    };
    ASSERT_TRUE(window().openLightPointDialog(view(), 'M'));
    EXPECT_EQ(title, "Modificación de puntos de luz (2)");
    EXPECT_EQ(x, "");
    EXPECT_EQ(y, "-1,00");
    EXPECT_FLOAT_EQ(points()[0].base.x, 0);
    EXPECT_FLOAT_EQ(points()[2].base.x, 25);
    EXPECT_FLOAT_EQ(points()[0].tilt(), 10);
    EXPECT_FLOAT_EQ(points()[2].tilt(), 10);
    EXPECT_FLOAT_EQ(points()[1].tilt(), 35);
    EXPECT_TRUE(datos().modified);
}

TEST_F(LightPointDialogTest, InsertionKeepsThePointOnlyOnOk)
{
    prompts_.modal = [](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmPtoLuz&>(dialog);
        d.CancelarBtnClick();
        return d.result();
    };
    const TVector at(30, 20, 0);
    EXPECT_FALSE(window().openLightPointDialog(view(), 'A', &at));
    EXPECT_EQ(points().size(), 6u);
    EXPECT_FALSE(datos().modified);

    QString x;
    prompts_.modal = [&](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmPtoLuz&>(dialog);
        x = d.field(T::X)->text();
        d.AceptarBtnClick();
        return d.result();
    };
    ASSERT_TRUE(window().openLightPointDialog(view(), 'A', &at));
    EXPECT_EQ(x, "30,00");
    ASSERT_EQ(points().size(), 7u);
    // A copy of the last point at the new place.
    EXPECT_FLOAT_EQ(points()[6].base.x, 30);
    EXPECT_FLOAT_EQ(points()[6].base.y, 20);
    EXPECT_FLOAT_EQ(points()[6].orientation(), 270);
    EXPECT_EQ(points()[6].code, "PF-L150");
    EXPECT_TRUE(datos().modified);

    // Without a place or a point the tools get no dialog.
    prompts_.modal = nullptr;
    EXPECT_FALSE(window().openLightPointDialog(view(), 'A'));
    EXPECT_FALSE(window().openLightPointDialog(view(), 'M', nullptr, 7));
    EXPECT_EQ(points().size(), 7u);
}

TEST_F(LightPointDialogTest, ARefusalNamesTheFieldFocusesItAndKeepsTheDialogOpen)
{
    datos().SetLanguage(kEnglish);
    bool stayedOpen = false;
    QWidget* focused = nullptr;
    QString title;
    prompts_.modal = [&](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmPtoLuz&>(dialog);
        title = d.windowTitle();
        type(d, T::Arm, "abc");
        d.AceptarBtnClick();
        stayedOpen = d.result() != QDialog::Accepted;
        focused = d.focusWidget() == d.field(T::Arm) ? d.field(T::Arm) : nullptr;
        d.CancelarBtnClick();
        return d.result();
    };
    EXPECT_FALSE(window().openLightPointDialog(view(), 'M', nullptr, 3));
    EXPECT_EQ(title, "Light point modification");
    EXPECT_TRUE(stayedOpen);
    EXPECT_NE(focused, nullptr);
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].caption, "NORVAK");
    EXPECT_EQ(prompts_.asked[0].text, "Arm: Enter a numeric value");
    EXPECT_FLOAT_EQ(points()[3].arm, 0.5f);
    EXPECT_FALSE(datos().modified);
}

} // namespace
} // namespace norvak::gui::test
