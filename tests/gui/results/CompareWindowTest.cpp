// The "Compare" window from the Results menu: one column per study of the project,
// each zone's judged figures with the results window's verdicts, in the interface
// language, copied as tab-separated text.
#include "gui/app/ShellFixture.h"

#include "core/reports/StudyComparison.h"
#include "gui/results/CompareWindow.h"
#include "gui/results/ResultsGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

namespace norvak::gui::test {
namespace {

class CompareWindowTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(QFile::copy(NORVAK_BIN_DIR "/EFICIENCIA.INI", path("EFICIENCIA.INI")));
    }

    void TearDown() override
    {
        SetInterfaceLanguage(kSpanish);
        ShellTest::TearDown();
    }

    void checkIn(int language);
};

void CompareWindowTest::checkIn(int language)
{
    {
        datos().SetLanguage(language);
        SetInterfaceLanguage(language);
        prompts_.files = {QStringLiteral(NORVAK_BIN_DIR "/DATA/Ejemplo alternativas.psb")};
        window().OpenItemClick();
        ASSERT_EQ(window().studyWindows().size(), 2);
        window().CalculateAllClick();
        std::vector<const TEstudio*> studies;
        for (TfrmVista* view : window().studyWindows()) {
            ASSERT_TRUE(view->estudio().resultsValid());
            studies.push_back(&view->estudio());
        }
        bool opened = false;
        prompts_.modal = [&](QDialog& dialog) {
            auto* compare = dynamic_cast<CompareWindow*>(&dialog);
            EXPECT_NE(compare, nullptr);
            if (compare == nullptr) {
                return QDialog::Rejected;
            }
            opened = true;
            EXPECT_EQ(compare->windowTitle(), language == kEnglish ? "Compare studies" : "Comparar estudios");
            EXPECT_FALSE(compare->note()->isVisible());
            const ResultsGrid& grid = *compare->grid();
            // The heading row: the two study names.
            EXPECT_EQ(grid.cellText(0, 1).toStdString(), studies[0]->name);
            EXPECT_EQ(grid.cellText(0, 2).toStdString(), studies[1]->name);
            // Each carriageway's judged figures carry the verdicts the results window
            // gives (the zone's compliance).
            int judged = 0;
            for (size_t k = 0; k < studies.size(); ++k) {
                for (int slot = 0; slot < kMaxZones; ++slot) {
                    const TZona& z = studies[k]->zonas.zonas[static_cast<size_t>(slot)];
                    for (const Requirement& q : StudyZoneCompliance(*studies[k], slot)) {
                        // The zone's heading row, then the figure's row below it.
                        int row = -1;
                        for (int r = 0; r < grid.rowCount() && row < 0; ++r) {
                            if (grid.rows()[r].heading && grid.cellText(r, 0).toStdString() == z.name) {
                                for (int f = r + 1; f < grid.rowCount() && !grid.rows()[f].heading; ++f) {
                                    if (grid.cellText(f, 0).startsWith(FigureKey(q.figure))) {
                                        row = f;
                                        break;
                                    }
                                }
                            }
                        }
                        EXPECT_GE(row, 0) << z.name << " " << FigureKey(q.figure);
                        if (row < 0) {
                            continue;
                        }
                        const ResultsGrid::Cell& cell = grid.rows()[row].cells[static_cast<int>(k) + 1];
                        EXPECT_EQ(cell.verdict, q.verdict) << z.name << " " << FigureKey(q.figure);
                        ++judged;
                    }
                }
            }
            EXPECT_GT(judged, 4);
            compare->copyButton()->click();
            EXPECT_EQ(QApplication::clipboard()->text().toStdString(), ComparisonTsv(compare->comparison()));
            EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
                QString::fromStdString("\t" + studies[0]->name + "\t" + studies[1]->name + "\n")));

            // Printed as report pages: the title, the study names heading their columns
            // and the rows, as a PDF reader extracts them.
            const QString pdf = path("compare.pdf");
            prompts_.printer = [&](QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf);
                return true;
            };
            compare->printButton()->click();
            prompts_.printer = nullptr;
            QProcess extract;
            extract.start("pdftotext", {"-layout", pdf, "-"});
            EXPECT_TRUE(extract.waitForFinished(60000));
            const QString text = QString::fromUtf8(extract.readAllStandardOutput());
            EXPECT_TRUE(text.contains(language == kEnglish ? "COMPARE STUDIES" : "COMPARAR ESTUDIOS")) << text.toStdString();
            EXPECT_TRUE(text.contains("SR")) << text.toStdString();
            EXPECT_TRUE(text.contains(language == kEnglish ? "Not met" : "No cumple")) << text.toStdString();
            return QDialog::Accepted;
        };
        window().mnCompararClick();
        EXPECT_TRUE(opened);
        prompts_.modal = nullptr;
    }
}

TEST_F(CompareWindowTest, OneColumnPerStudyWithItsVerdictsInEnglish)
{
    checkIn(kEnglish);
}

TEST_F(CompareWindowTest, OneColumnPerStudyWithItsVerdictsInSpanish)
{
    checkIn(kSpanish);
}

} // namespace
} // namespace norvak::gui::test
