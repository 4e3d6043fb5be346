// The luminaire database window on the shipped catalogue: filters, search and grid,
// the current luminaire's sheet in each language, OK into the dialog that opened it,
// and the refusals.
#include "gui/app/ShellFixture.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/photometry/LuminaireTarget.h"
#include "gui/photometry/Formbdlum.h"
#include "gui/photometry/Formverimagen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextBlock>
#include <QTextBrowser>

#include <filesystem>

namespace norvak::gui::test {
namespace {

const std::string kFotom = NORVAK_BIN_DIR "/FOTOM/";

// A dialog that records what OK gives it.
class RecordingTarget : public LuminaireTarget
{
public:
    std::string code;
    HeightRule rule = HeightRule::WhenZero;
    std::string height = "0";
    std::optional<ChosenLuminaire> taken;

    std::string luminaireCode() const override { return code; }
    HeightRule heightRule() const override { return rule; }
    std::string heightText() const override { return height; }
    void takeLuminaire(const ChosenLuminaire& luminaire) override { taken = luminaire; }
    void takeHeight(const std::string& h) override { height = h; }
};

class LuminaireWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        TDatos& datos =
            TDatos::Init(dir_.filePath("norvak").toStdString(), dir_.filePath("config/").toStdString());
        datos.luminairesDir = kFotom + "Matrices/";
        datos.photosDir = kFotom + "Imagenes/";
        datos.descriptionsDir = kFotom + "Descripciones/";
        datos.SetLanguage(kSpanish);
        PromptService::install(&prompts_);
    }
    void TearDown() override
    {
        PromptService::install(nullptr);
        TDatos::Instance().SetLanguage(kSpanish);
    }

    QString value(const char* label) const { return window_.findChild<QLabel*>(label)->text(); }
    QString currentCode() const
    {
        const CatalogueRow* row = window_.currentRow();
        return row ? QString::fromStdString(row->codigo) : QString();
    }
    QStringList gridColumn(int column) const
    {
        QStringList out;
        for (int r = 0; r < window_.grid()->model()->rowCount(); ++r) {
            out << window_.grid()->model()->index(r, column).data().toString();
        }
        return out;
    }
    static QStringList items(const QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) {
            out << list->itemText(i);
        }
        return out;
    }

    QTemporaryDir dir_;
    ScriptedPrompts prompts_;
    TfrmBDLum window_;
};

TEST_F(LuminaireWindowTest, FiltersAndSearchNarrowTheShippedCatalogue)
{
    window_.activate();
    EXPECT_EQ(window_.windowTitle(), "Base de datos de luminarias");
    EXPECT_EQ(window_.grid()->model()->rowCount(), 18);
    EXPECT_EQ(items(window_.familyList()),
              (QStringList{"[Todas]", "Ambiental Disco", "Farol Villa", "Proyector Foco", "Vial LED Vela",
                           "Vial Sodio Astur"}));
    EXPECT_EQ(items(window_.lampList()), (QStringList{"[Todas]", "HM", "LED", "VSAP"}));
    EXPECT_EQ(window_.grid()->model()->headerData(3, Qt::Horizontal).toString(), "Potencia (W)");

    window_.chooseFamily(window_.familyList()->findText("Farol Villa"));
    EXPECT_EQ(items(window_.lampList()), (QStringList{"[Todas]", "HM", "LED"}));
    // The luminaires' powers (POTMAX), not their lamps'.
    EXPECT_EQ(items(window_.powerList()), (QStringList{"[Todas]", "43", "83"}));
    EXPECT_EQ(window_.lampList()->currentIndex(), 0);
    EXPECT_EQ(gridColumn(0), (QStringList{"FV-L40", "FV-M70"}));
    EXPECT_EQ(currentCode(), "FV-L40");

    window_.chooseFamily(0);
    window_.chooseLamp(window_.lampList()->findText("LED"));
    EXPECT_EQ(items(window_.powerList()), (QStringList{"[Todas]", "26", "43", "64", "96", "128", "160"}));
    window_.choosePower(window_.powerList()->findText("64"));
    EXPECT_EQ(gridColumn(0), (QStringList{"VL-NR-60", "VL-ST-60", "VL-WD-60"}));

    window_.setSearchText("óptica wd");
    EXPECT_EQ(gridColumn(0), (QStringList{"VL-WD-60"}));
    EXPECT_EQ(window_.searchField()->text(), "óptica wd");
    window_.choosePower(0);
    EXPECT_EQ(gridColumn(0), (QStringList{"VL-WD-40", "VL-WD-60", "VL-WD-90"}));

    // A column title sorts; power as a number.
    window_.setSearchText("");
    window_.grid()->sortByColumn(3, Qt::DescendingOrder);
    EXPECT_EQ(gridColumn(3).mid(0, 3), (QStringList{"160", "128", "96"}));
}

TEST_F(LuminaireWindowTest, ShowsTheCurrentLuminaireInEachLanguage)
{
    struct Case
    {
        int language;
        QString title, throwText, flux;
    };
    const Case cases[] = {
        {kSpanish, "Base de datos de luminarias", "65 - Intermedio", "6,6 Klm"},
        {kEnglish, "Luminaire database", "65 - Intermediate", "6.6 Klm"},
        {kCatalan, QString::fromStdString(TextOf(700, kCatalan)),
         "65 - " + QString::fromStdString(TextOf(736, kCatalan)), "6,6 Klm"},
        {kFrench, QString::fromStdString(TextOf(700, kFrench)),
         "65 - " + QString::fromStdString(TextOf(736, kFrench)), "6,6 Klm"},
    };
    for (const auto& c : cases) {
        TDatos::Instance().SetLanguage(c.language);
        RecordingTarget target;
        target.code = "AS-07";
        window_.setTarget(&target);
        window_.activate();
        SCOPED_TRACE(c.language);
        EXPECT_EQ(window_.windowTitle(), c.title);
        EXPECT_EQ(currentCode(), "AS-070");
        EXPECT_EQ(value("lblAlcance"), c.throwText);
        EXPECT_EQ(value("lblFlujo"), c.flux);
        EXPECT_EQ(value("lblDimensiones"), "300 x 640 x 240");
        EXPECT_EQ(value("lblAltura"), "6 m");
        EXPECT_EQ(value("lblMatriz"), "AS-070.TAB");
        EXPECT_EQ(value("lblPotenciaLamp"), "1x70 W");
        // The description file of the language is headed by the row's description in
        // that language; Catalan reads the Spanish file.
        const QString first = window_.description()->document()->firstBlock().text();
        EXPECT_EQ(first.toStdString(),
                  c.language == kCatalan ? "Luminaria vial Astur, VSAP 70 W" : window_.currentRow()->desc);
        EXPECT_EQ(c.language == kSpanish || c.language == kCatalan, first.startsWith("Luminaria vial Astur"));
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(window_.pictureFrame(i)->isHidden()) << i;
        }
        EXPECT_EQ(window_.pictureFrame(0)->toolTip(),
                  QString::fromStdString(kFotom + "Imagenes/AS-070-F.jpg"));
        EXPECT_EQ(window_.pictureFrame(2)->toolTip(),
                  QString::fromStdString(kFotom + "Imagenes/AS-070.TAB.jpg"));
        window_.setTarget(nullptr);
    }
}

TEST_F(LuminaireWindowTest, OkGivesTheRowToTheTargetWithItsHeightRule)
{
    RecordingTarget target;
    target.code = "VL-ST-6";
    target.height = "0";
    window_.setTarget(&target);
    window_.activate();
    EXPECT_EQ(currentCode(), "VL-ST-60");
    window_.AceptarBtnClick();
    EXPECT_EQ(window_.result(), QDialog::Accepted);
    ASSERT_TRUE(target.taken);
    EXPECT_EQ(target.taken->code, "VL-ST-60");
    EXPECT_EQ(target.taken->flux, "9,6");
    EXPECT_EQ(target.taken->photometricFile, "VL-ST-60.TAB");
    EXPECT_EQ(target.height, "8");
    EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(LuminaireWindowTest, OkRefusesALuminaireWhosePhotometricFileIsMissing)
{
    // A copy of the catalogue without one table.
    const std::string copy = dir_.filePath("Matrices/").toStdString();
    std::filesystem::copy(kFotom + "Matrices", copy);
    std::filesystem::remove(copy + "AS-100.TAB");
    TDatos::Instance().luminairesDir = copy;
    RecordingTarget target;
    target.code = "AS-100";
    window_.setTarget(&target);
    window_.activate();
    window_.AceptarBtnClick();
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].caption, "Error");
    EXPECT_EQ(prompts_.asked[0].text,
              "No se ha podido abrir el archivo :\n\n" + QString::fromStdString(copy + "AS-100.TAB"));
    EXPECT_FALSE(target.taken);
    EXPECT_EQ(window_.result(), 0); // still open

    window_.selectRow(window_.browser().indexOf("AS-150"));
    window_.AceptarBtnClick();
    EXPECT_EQ(target.taken->code, "AS-150");
}

TEST_F(LuminaireWindowTest, ACallerWithoutTheLanguagesTableGetsTheMessageAndNoWindow)
{
    TDatos::Instance().luminairesDir = dir_.filePath("none/").toStdString();
    bool opened = false;
    prompts_.modal = [&opened](QDialog&) {
        opened = true;
        return QDialog::Rejected;
    };
    RecordingTarget target;
    EXPECT_FALSE(TfrmBDLum::chooseFor(target));
    EXPECT_FALSE(opened);
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].caption, "Error");
    EXPECT_EQ(prompts_.asked[0].text, "No se ha podido abrir el archivo  " + dir_.filePath("none/LUMI.DB"));
}

TEST_F(LuminaireWindowTest, ChooseForRunsTheWindowForTheTargetAndDoubleClickShowsAPicture)
{
    QString viewerPath;
    prompts_.modal = [&viewerPath](QDialog& dialog) -> int {
        if (auto* viewer = qobject_cast<TfrmVerImagen*>(&dialog)) {
            viewerPath = viewer->pathLabel()->text();
            EXPECT_FALSE(viewer->picture()->pixmap().isNull());
            return QDialog::Accepted;
        }
        auto& window = dynamic_cast<TfrmBDLum&>(dialog);
        window.activate();
        window.showPicture(1);
        window.AceptarBtnClick();
        return window.result();
    };
    RecordingTarget target;
    target.code = "PF-M";
    target.rule = HeightRule::Keep;
    target.height = "7,5";
    EXPECT_TRUE(TfrmBDLum::chooseFor(target));
    EXPECT_EQ(viewerPath, QString::fromStdString(kFotom + "Imagenes/PF-M150-E.jpg"));
    ASSERT_TRUE(target.taken);
    EXPECT_EQ(target.taken->code, "PF-M150");
    EXPECT_EQ(target.height, "7,5");
    EXPECT_EQ(TfrmBDLum::shared().target(), nullptr);
}

} // namespace
} // namespace norvak::gui::test
