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

#include <QComboBox>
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
        EXPECT_EQ(dialog.codeField()->text(), "VELA-ST");
        EXPECT_EQ(dialog.descriptionField()->text(), "vela-st");
        EXPECT_EQ(dialog.lampList()->currentIndex(), dialog.lampList()->count() - 1); // a new lamp
        EXPECT_EQ(dialog.lampTypeField()->text(), "LED module 4000 K");
        EXPECT_EQ(dialog.lampFluxField()->text(), "9,6");
        EXPECT_EQ(dialog.totalPowerField()->text(), "64");
        dialog.codeField()->setText("NV-ST-60");
        dialog.codeField()->textEdited("NV-ST-60");
        dialog.descriptionField()->setText("Vela ST importada");
        dialog.descriptionField()->textEdited("Vela ST importada");
        dialog.heightField()->setText("8");
        dialog.heightField()->textEdited("8");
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
    // A study can use it at once.
    TPuntos points;
    TPunto point;
    std::string error;
    EXPECT_TRUE(fillLightPoint(points, point, *window_.currentRow(), LuminaireFillVariant::Dialogs,
                               TDatos::Instance().luminairesDir, TDatos::Instance().company.shortName, &error))
        << error;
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
