// The report windows: Print opens the window of the study kind, the result sections
// follow the study, the grey-screen box follows the isoline boxes, and the commands
// produce their document (a printer writing a PDF file stands in for the printer).
#include "gui/app/ShellFixture.h"

#include "gui/reports/Formimpr.h"
#include "gui/reports/ReportDocument.h"
#include "gui/view/Formprogreso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>

namespace norvak::gui::test {
namespace {

using S = ReportSection;

class ReportWindowTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(QFile::copy(NORVAK_BIN_DIR "/EFICIENCIA.INI", path("EFICIENCIA.INI")));
        datos().photosDir = NORVAK_BIN_DIR "/FOTOM/Imagenes/";
        datos().descriptionsDir = NORVAK_BIN_DIR "/FOTOM/Descripciones/";
    }

    // Opens an example and presses Print; `inspect` runs while the window is open.
    void print(const QString& example, const std::function<void(ReportWindow&)>& inspect)
    {
        prompts_.files = {QStringLiteral(NORVAK_BIN_DIR "/DATA/") + example};
        window().OpenItemClick();
        ASSERT_FALSE(window().studyWindows().isEmpty());
        bool opened = false;
        prompts_.modal = [&](QDialog& dialog) {
            auto* report = dynamic_cast<ReportWindow*>(&dialog);
            if (report == nullptr) {
                return QDialog::Rejected;
            }
            opened = true;
            report->reload();
            inspect(*report);
            return QDialog::Accepted;
        };
        window().ImpBtnClick();
        EXPECT_TRUE(opened);
        prompts_.modal = nullptr;
    }

    static int pdfPages(const QString& file)
    {
        QProcess info;
        info.start("pdfinfo", {file});
        info.waitForFinished(60000);
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        const int at = out.indexOf("Pages:");
        return at < 0 ? 0 : out.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
    }
};

} // namespace

TEST_F(ReportWindowTest, ChoicesFollowTheStudy)
{
    print("Ejemplo vial.psb", [](ReportWindow& w) {
        EXPECT_NE(dynamic_cast<TfrmImprViario*>(&w), nullptr);
        EXPECT_EQ(w.windowTitle(), "Impresión");
        // The study can be calculated: every section offered and ticked.
        EXPECT_TRUE(w.sectionBox(S::NumericL)->isEnabled());
        EXPECT_TRUE(w.sectionBox(S::NumericL)->isChecked());
        EXPECT_EQ(w.sectionBox(S::IsolinesEv), nullptr); // no vertical illuminance on roads
        EXPECT_EQ(w.sectionBox(S::ProposedSolution)->text(), "Solución propuesta");
        EXPECT_EQ(w.zoneList()->count(), 5);
        EXPECT_EQ(w.zoneList()->currentText(), "Acera superior");
        // Unticking both isoline boxes disables and clears the grey screen.
        EXPECT_TRUE(w.greyScreenBox()->isEnabled());
        w.greyScreenBox()->setChecked(true);
        w.sectionBox(S::IsolinesEh)->setChecked(false);
        EXPECT_TRUE(w.greyScreenBox()->isEnabled());
        w.sectionBox(S::IsolinesL)->setChecked(false);
        EXPECT_FALSE(w.greyScreenBox()->isEnabled());
        EXPECT_FALSE(w.greyScreenBox()->isChecked());
        EXPECT_FALSE(w.options().greyScreen());
    });

    // A study without light points offers no result sections.
    window().activeStudy()->estudio().puntos.points.clear();
    window().ImpBtnClick(); // modal rejected: nothing printed
    ReportWindow& road = window().roadReportWindow();
    road.reload();
    EXPECT_FALSE(road.sectionBox(S::Luminaires)->isEnabled());
    EXPECT_FALSE(road.sectionBox(S::Luminaires)->isChecked());
    EXPECT_TRUE(road.sectionBox(S::GeneralData)->isChecked());
}

TEST_F(ReportWindowTest, PrintsExportsAndKeepsTheStudies)
{
    print("Ejemplo aparcamiento.psb", [&](ReportWindow& w) {
        ASSERT_NE(dynamic_cast<TfrmImprExterior*>(&w), nullptr);
        EXPECT_TRUE(w.sectionBox(S::IsolinesEv)->isChecked());

        // The print dialog cancelled: nothing happens.
        w.ImprimirBtnClick();
        EXPECT_FALSE(w.lastOutcome().ok);
        EXPECT_TRUE(prompts_.asked.empty());

        // A printer that writes a PDF file.
        const QString printed = path("printed.pdf");
        prompts_.printer = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        };
        w.ImprimirBtnClick();
        ASSERT_TRUE(w.lastOutcome().ok) << w.lastOutcome().message;
        EXPECT_EQ(pdfPages(printed), w.lastOutcome().sheets);

        // Export PDF: the same pages into the file chosen.
        const QString exported = path("exported.pdf");
        prompts_.files = {exported};
        w.exportPdfClick();
        ASSERT_TRUE(w.lastOutcome().ok) << w.lastOutcome().message;
        EXPECT_EQ(pdfPages(exported), pdfPages(printed));
        EXPECT_EQ(prompts_.fileQuestions.back().defaultSuffix, "pdf");

        // Nothing ticked: nothing asked, nothing made.
        for (const SectionInfo& info : ReportSections(ReportKind::Area)) {
            if (QCheckBox* box = w.sectionBox(info.section)) {
                box->setChecked(false);
            }
        }
        prompts_.files = {path("none.pdf")};
        w.exportPdfClick();
        EXPECT_FALSE(QFile::exists(path("none.pdf")));
    });
    // The report worked on copies: the open study was not calculated by it.
    EXPECT_FALSE(window().activeStudy()->estudio().resultsValid());
    EXPECT_TRUE(window().activeStudy()->estudio().zonas.zonas[0].grid.empty() ||
                window().activeStudy()->estudio().zonas.zonas[0].eh.avg == 0);
}

// A report that cannot be made (a luminaire whose photometry is missing) is never
// shown in a preview: the reason is given and the window stays usable; once it can be
// made, the preview draws its pages.
TEST_F(ReportWindowTest, APreviewOfAReportThatFailsIsNeverOpened)
{
    prompts_.files = {QStringLiteral(NORVAK_BIN_DIR "/DATA/Ejemplo vial.psb")};
    window().OpenItemClick();
    ASSERT_FALSE(window().studyWindows().isEmpty());
    TEstudio& study = window().activeStudy()->estudio();
    const std::string code = study.puntos.points.front().code;
    TPuntos withTables = study.puntos.clone();
    releasePointTable(study.puntos, study.puntos.points.front());

    int previews = 0;
    int pages = -1;
    bool opened = false;
    prompts_.modal = [&](QDialog& dialog) {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
            ++previews;
            auto* widget = preview->findChild<QPrintPreviewWidget*>();
            EXPECT_NE(widget, nullptr);
            if (widget != nullptr) {
                widget->updatePreview();
                pages = widget->pageCount();
            }
            return QDialog::Rejected; // Cancel
        }
        auto* w = dynamic_cast<ReportWindow*>(&dialog);
        if (w == nullptr) {
            return QDialog::Rejected;
        }
        opened = true;
        w->reload();
        w->previewClick();
        EXPECT_EQ(previews, 0);
        EXPECT_FALSE(w->lastOutcome().ok);
        EXPECT_EQ(prompts_.asked.size(), 1u);
        if (!prompts_.asked.empty()) {
            EXPECT_EQ(prompts_.asked[0].text.toStdString(),
                      TextOf(5704) + "\n" + study.name + ": " + TextOf(717) + " " + TextOf(1016) + " (" + code +
                          ")");
        }

        // The photometry back: the preview opens and shows the report's pages.
        study.puntos = std::move(withTables);
        w->previewClick();
        EXPECT_EQ(previews, 1);
        EXPECT_TRUE(w->lastOutcome().ok) << w->lastOutcome().message;
        EXPECT_EQ(pages, w->lastOutcome().sheets);
        EXPECT_TRUE(w->isEnabled());
        return QDialog::Rejected;
    };
    window().ImpBtnClick();
    EXPECT_TRUE(opened);
    prompts_.modal = nullptr;
}

// Each study's job entry follows its own window: a study whose results are current is
// not calculated again (whether or not it is the active one), and the drawing
// background goes with its view's "Dibuix capes" box.
TEST_F(ReportWindowTest, TheJobTakesEachStudysValidityAndLayers)
{
    prompts_.files = {QStringLiteral(NORVAK_BIN_DIR "/DATA/Ejemplo alternativas.psb")};
    window().OpenItemClick();
    const QList<TfrmVista*> views = window().studyWindows();
    ASSERT_EQ(views.size(), 2);
    const int other = views[0] == window().activeStudy() ? 1 : 0;
    views[other]->estudio().markResultsValid();
    views[1 - other]->findChild<QCheckBox*>("aoCheckBoxDibuixarCapes")->setChecked(false);
    std::unique_ptr<ReportJob> job;
    prompts_.modal = [&](QDialog& dialog) {
        auto* report = dynamic_cast<ReportWindow*>(&dialog);
        if (report == nullptr) {
            return QDialog::Rejected;
        }
        report->reload();
        job = report->makeJob();
        return QDialog::Accepted;
    };
    window().ImpBtnClick();
    prompts_.modal = nullptr;
    ASSERT_NE(job, nullptr);
    std::vector<bool> current(2, false);
    current[static_cast<size_t>(other)] = true;
    EXPECT_EQ(job->current, current);
    std::vector<bool> layers(2, false);
    layers[static_cast<size_t>(other)] = true;
    EXPECT_EQ(job->layers, layers);
}

} // namespace norvak::gui::test
