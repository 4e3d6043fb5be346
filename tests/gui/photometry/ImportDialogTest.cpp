// Importing photometric files from the luminaire window into a copy of the shipped
// catalogue: a street-lighting EULUMDAT file becomes a luminaire the grid selects, a
// code already there is replaced only when the user agrees, a malformed file is
// reported with its line.
#include "gui/app/ShellFixture.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/photometry/LuminaireFill.h"
#include "gui/photometry/Formbdlum.h"
#include "gui/photometry/Formimportlum.h"
#include "core/photometry/ImportTestFiles.h"
#include "core/photometry/Tabla.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include <filesystem>
#include <functional>

namespace norvak::gui::test {
namespace {

const std::string kStreetLdt = NORVAK_SOURCE_DIR "/tools/catalogue/photometry/vela-st.ldt";

class ImportDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const std::string fotom = dir_.filePath("FOTOM/").toStdString();
        std::filesystem::copy(NORVAK_BIN_DIR "/FOTOM", fotom, std::filesystem::copy_options::recursive);
        TDatos& datos = TDatos::Init(dir_.filePath("norvak").toStdString(), dir_.filePath("config/").toStdString());
        datos.luminairesDir = fotom + "Matrices/";
        datos.photosDir = fotom + "Imagenes/";
        datos.descriptionsDir = fotom + "Descripciones/";
        datos.SetLanguage(kSpanish);
        PromptService::install(&prompts_);
        window_.activate();
    }
    void TearDown() override { PromptService::install(nullptr); }

    // Runs the import dialog from the window's button with `fill` acting as the user.
    void importWith(const std::function<void(TfrmImportLum&)>& fill)
    {
        prompts_.modal = [fill](QDialog& d) -> int {
            auto& dialog = dynamic_cast<TfrmImportLum&>(d);
            fill(dialog);
            return dialog.result();
        };
        window_.ImportarBtnClick();
    }

    int rows() const { return window_.grid()->model()->rowCount(); }

    QTemporaryDir dir_;
    ScriptedPrompts prompts_;
    TfrmBDLum window_;
};

TEST_F(ImportDialogTest, AStreetLightingFileBecomesALuminaireTheGridSelects)
{
    const int before = rows();
    window_.setSearchText("vela"); // a search and a filter do not hide the new luminaire
    importWith([](TfrmImportLum& dialog) {
        dialog.addFiles({QString::fromStdString(kStreetLdt)});
        ASSERT_EQ(dialog.fileList()->count(), 1);
        // The maker and its catalogue number, from the file's header.
        EXPECT_EQ(dialog.codeField()->text(), "NV-VELA-ST");
        EXPECT_EQ(dialog.familyField()->currentText(), "NORVAK Lighting / photometric laboratory");
        EXPECT_EQ(dialog.descriptionField()->text(), "vela-st");
        EXPECT_EQ(dialog.lampList()->currentIndex(), dialog.lampList()->count() - 1); // a new lamp
        EXPECT_EQ(dialog.lampTypeField()->text(), "LED module 4000 K");
        EXPECT_EQ(dialog.lampFluxField()->text(), "9,6");
        EXPECT_EQ(dialog.totalPowerField()->text(), "64");
        dialog.codeField()->setText("NV-ST-60");
        dialog.codeField()->textEdited("NV-ST-60");
        dialog.descriptionField()->setText("Vela ST importada");
        dialog.descriptionField()->textEdited("Vela ST importada");
        // The file holds no recommended height: it may stay empty.
        EXPECT_EQ(dialog.heightField()->text(), "");
        dialog.ImportarBtnClick();
    });
    EXPECT_TRUE(prompts_.asked.empty()) << prompts_.asked.front().text.toStdString();
    EXPECT_EQ(rows(), before + 1);
    ASSERT_TRUE(window_.currentRow());
    EXPECT_EQ(window_.currentRow()->codigo, "NV-ST-60");
    EXPECT_EQ(window_.currentRow()->desc, "Vela ST importada");
    EXPECT_TRUE(window_.searchField()->text().isEmpty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(window_.pictureFrame(i)->isHidden()) << i; // rendered pictures
    }
    // No picture of the product exists: its photograph is its polar diagram, not an
    // illustration of another luminaire.
    const auto bytes = [](const std::string& path) {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const std::string photos = TDatos::Instance().photosDir;
    const QByteArray photo = bytes(photos + window_.currentRow()->foto);
    EXPECT_FALSE(photo.isEmpty());
    EXPECT_EQ(photo, bytes(photos + window_.currentRow()->matriz + ".jpg"));
    // A study can use it at once.
    TPuntos points;
    TPunto point;
    std::string error;
    EXPECT_TRUE(fillLightPoint(points, point, *window_.currentRow(), LuminaireFillVariant::Dialogs,
                               TDatos::Instance().luminairesDir, TDatos::Instance().company.shortName, &error))
        << error;
}

// A street luminaire whose maker puts its one lobe along the road (C0): the dialog
// shows its light on a road, warns, and a turn of 90° stored with the luminaire puts
// the lobe across the road in its table.
TEST_F(ImportDialogTest, ALuminaireThrowingAlongTheRoadIsWarnedAndCanBeTurned)
{
    TDatos::Instance().SetLanguage(kEnglish);
    const auto lobe = [](double c, double g) {
        const double dc = std::min(std::fabs(c), 360 - std::fabs(c));
        return 10 + 500 * std::exp(-std::pow((g - 60) / 6, 2) - std::pow(dc / 15, 2));
    };
    const std::string file = norvak::testing::writeText(
        std::filesystem::path(dir_.path().toStdString()) / "lobe.ldt", norvak::testing::ldtText(0, 72, 5, 91, 1, lobe));
    importWith([&file](TfrmImportLum& dialog) {
        dialog.addFiles({QString::fromStdString(file)});
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.streetSideLabel()->text(), "Carriageway (street side)");
        EXPECT_EQ(dialog.houseSideLabel()->text(), "House side (behind the support)");
        EXPECT_EQ(dialog.mirrorBox()->text(), "Mirror (about C0-C180)");
        // The street side above the plan, the house side below it.
        const QWidget* view = dialog.footprintView();
        EXPECT_LE(dialog.streetSideLabel()->mapTo(&dialog, QPoint(0, dialog.streetSideLabel()->height())).y(),
                  view->mapTo(&dialog, QPoint(0, 0)).y());
        EXPECT_GE(dialog.houseSideLabel()->mapTo(&dialog, QPoint(0, 0)).y(),
                  view->mapTo(&dialog, QPoint(0, view->height())).y());
        EXPECT_EQ(dialog.warningLabel()->text(),
                  "This luminaire's main light goes along the road, not across the carriageway: for a street "
                  "luminaire, turn it by 90° or 270°.");
        dialog.turnList()->setCurrentIndex(3); // 270°: behind the support
        EXPECT_EQ(dialog.warningLabel()->text(), QString::fromStdString(TextOf(6710, kEnglish)));
        dialog.turnList()->setCurrentIndex(1); // 90°: towards the road
        EXPECT_EQ(dialog.warningLabel()->text(), "");
        EXPECT_EQ(dialog.items().front().turn, 90);
        dialog.codeField()->setText("LOBE-90");
        dialog.codeField()->textEdited("LOBE-90");
        dialog.ImportarBtnClick();
    });
    EXPECT_TRUE(prompts_.asked.empty()) << prompts_.asked.front().text.toStdString();
    TablaCache cache;
    std::string error;
    const TablaPolar* table = acquireTable(cache, TDatos::Instance().luminairesDir + "LOBE-90.TAB",
                                           TDatos::Instance().company.shortName, &error);
    ASSERT_NE(table, nullptr) << error;
    EXPECT_GT(intensity(*table, 90, 60), 20 * intensity(*table, 0, 60));
    releaseTable(cache, "LOBE-90.TAB");
    TDatos::Instance().SetLanguage(kSpanish);
}

TEST_F(ImportDialogTest, ACodeAlreadyThereIsReplacedOnlyWhenTheUserAgrees)
{
    const auto typeCode = [](TfrmImportLum& dialog) {
        dialog.addFiles({QString::fromStdString(kStreetLdt)});
        dialog.codeField()->setText("AS-070");
        dialog.codeField()->textEdited("AS-070");
        dialog.heightField()->setText("8");
        dialog.heightField()->textEdited("8");
    };
    prompts_.answers = {QMessageBox::No};
    importWith([&typeCode](TfrmImportLum& dialog) {
        typeCode(dialog);
        dialog.ImportarBtnClick();
        EXPECT_EQ(dialog.result(), 0); // still open
    });
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "Estas luminarias ya existen en el catálogo:\nAS-070\n\n¿Desea reemplazarlas?");
    window_.selectRow(window_.browser().indexOf("AS-070"));
    EXPECT_EQ(window_.currentRow()->tipo, "VSAP");

    prompts_.answers = {QMessageBox::Yes};
    importWith([&typeCode](TfrmImportLum& dialog) {
        typeCode(dialog);
        dialog.ImportarBtnClick();
    });
    ASSERT_TRUE(window_.currentRow());
    EXPECT_EQ(window_.currentRow()->codigo, "AS-070");
    EXPECT_EQ(window_.currentRow()->tipo, "LED module 4000 K");
}

TEST_F(ImportDialogTest, AMalformedFileIsReportedWithItsLineAndNotAdded)
{
    const std::string bad = NORVAK_TEST_DATA "/photometry/catalogue/fx-bad.ldt";
    importWith([&bad](TfrmImportLum& dialog) {
        dialog.addFiles({QString::fromStdString(bad)});
        EXPECT_EQ(dialog.fileList()->count(), 0);
        dialog.ImportarBtnClick(); // nothing to import
        dialog.reject();
    });
    ASSERT_EQ(prompts_.asked.size(), 2u);
    EXPECT_TRUE(prompts_.asked[0].text.startsWith("Este archivo no se puede importar:\n\n" +
                                                 QString::fromStdString(bad) + ":"))
        << prompts_.asked[0].text.toStdString();
    EXPECT_EQ(prompts_.asked[1].text, "Debe elegir al menos un archivo.");
}

} // namespace
} // namespace norvak::gui::test
