// The results windows on the example projects: Calculate opens the right window, its
// figures equal what norvak-calc prints for the same file, the verdict marks, the
// language formats, the clipboard copy and the CSV export.
#include "gui/app/ShellFixture.h"

#include "core/app/AtomicFile.h"
#include "gui/results/Formresultados.h"
#include "gui/results/Formresultadosviario.h"
#include "gui/results/ResultsGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>

namespace norvak::gui::test {
namespace {

using Verdicts = std::vector<std::optional<Verdict>>;

// A figure formatted as the window should show it, independently of the engine's
// formatter: Qt's fixed formatting with the language's separator.
QString shown(const QJsonValue& v, int decimals, const QString& unit, int language)
{
    if (v.isNull()) {
        return "-";
    }
    QString text = QString::number(v.toDouble(), 'f', decimals);
    if (language != kEnglish) {
        text.replace('.', ',');
    }
    return text + unit;
}

// The statistics columns of a grid against the JSON blocks of norvak-calc.
void expectStatistics(const ResultsGrid& grid, const std::vector<std::pair<QJsonObject, bool>>& blocks,
                      int language, const QString& where)
{
    for (size_t c = 0; c < blocks.size(); ++c) {
        const auto& [block, luminance] = blocks[c];
        const int column = static_cast<int>(c) + 1;
        const QString unit = luminance ? " (cd/m²)" : " (lux)";
        const int d = luminance ? 2 : 1;
        EXPECT_EQ(grid.cellText(1, column), shown(block["max"], d, unit, language)) << where.toStdString();
        EXPECT_EQ(grid.cellText(2, column), shown(block["avg"], d, unit, language)) << where.toStdString();
        EXPECT_EQ(grid.cellText(3, column), shown(block["min"], d, unit, language)) << where.toStdString();
        EXPECT_EQ(grid.cellText(4, column), shown(block["u0"], 2, "", language)) << where.toStdString();
        EXPECT_EQ(grid.cellText(5, column), shown(block["ue"], 2, "", language)) << where.toStdString();
    }
}

Verdicts verdictsOf(const ResultsGrid::Row& row)
{
    Verdicts out;
    for (const ResultsGrid::Cell& cell : row.cells) {
        out.push_back(cell.verdict);
    }
    return out;
}

class QualityWindowTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The program's regulation tables: the classes' requirements and the energy
        // rating come from them.
        ASSERT_TRUE(QFile::copy(NORVAK_BIN_DIR "/EFICIENCIA.INI", path("EFICIENCIA.INI")));
        datos().SetLanguage(kSpanish);
        SetInterfaceLanguage(kSpanish);
    }

    void TearDown() override
    {
        SetInterfaceLanguage(kSpanish);
        ShellTest::TearDown();
    }

    void useLanguage(int language)
    {
        datos().SetLanguage(language);
        SetInterfaceLanguage(language);
    }

    // Opens an example and calculates it; the window Calculate opens is inspected by
    // `inspect` while it is open.
    void calculateExample(const QString& name, const std::function<void(QualityWindow&)>& inspect)
    {
        prompts_.files = {examplePath(name)};
        window().OpenItemClick();
        ASSERT_EQ(window().studyWindows().size(), 1);
        bool opened = false;
        prompts_.modal = [&](QDialog& dialog) {
            auto* results = dynamic_cast<QualityWindow*>(&dialog);
            EXPECT_NE(results, nullptr);
            if (results != nullptr) {
                opened = true;
                results->reload(); // what showing it does
                inspect(*results);
            }
            return QDialog::Accepted;
        };
        window().ResultBtnClick();
        EXPECT_TRUE(window().activeStudy()->estudio().resultsValid());
        EXPECT_TRUE(opened) << "Calculate did not open the results window";
        prompts_.modal = nullptr;
    }

    static QString examplePath(const QString& name) { return QStringLiteral(NORVAK_BIN_DIR "/DATA/") + name; }

    // What norvak-calc prints as JSON for the first study of an example.
    static QJsonObject calcJson(const QString& name)
    {
        QProcess tool;
        tool.start(NORVAK_BIN_DIR "/norvak-calc",
                   {"--data", NORVAK_BIN_DIR, "--json", "-", examplePath(name)});
        EXPECT_TRUE(tool.waitForFinished(120000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        const QJsonDocument doc = QJsonDocument::fromJson(tool.readAllStandardOutput());
        return doc.object()["studies"].toArray().at(0).toObject();
    }

    static QJsonObject zoneJson(const QJsonObject& study, int slot)
    {
        for (const QJsonValue& z : study["zones"].toArray()) {
            if (z.toObject()["slot"].toInt() == slot) {
                return z.toObject();
            }
        }
        ADD_FAILURE() << "no zone " << slot;
        return {};
    }
};

TEST_F(QualityWindowTest, RoadExampleShowsTheFiguresOfTheBatchTool)
{
    const QJsonObject study = calcJson("Ejemplo vial.psb");
    calculateExample("Ejemplo vial.psb", [&](QualityWindow& w) {
        ASSERT_NE(dynamic_cast<TfrmResultadosViario*>(&w), nullptr);
        EXPECT_EQ(w.windowTitle(), "Parámetros de calidad");
        EXPECT_TRUE(w.pageControl1()->isTabVisible(1)); // energy page in Spanish
        expectStatistics(*w.globalGrid(), {{study["illuminance"].toObject(), false}}, kSpanish, "global");
        const QJsonObject energy = study["energy"].toObject();
        EXPECT_EQ(w.energyGrid()->cellText(1, 1), shown(energy["efficiency"], 2, " (m²·lux/W)", kSpanish));
        EXPECT_EQ(w.energyGrid()->cellText(4, 1), shown(energy["index"], 2, "", kSpanish));
        EXPECT_EQ(w.energyGrid()->cellText(5, 1), energy["rating"].toString());

        // Five zones; the carriageways miss ME3b (surround ratio), the sidewalks meet S3,
        // the median has no class.
        QTabBar* zones = w.zoneTabs();
        ASSERT_EQ(zones->count(), 5);
        for (int index = 0; index < zones->count(); ++index) {
            w.chooseZonePage(index);
            const int slot = zones->tabData(index).toInt();
            const QJsonObject zone = zoneJson(study, slot);
            const QString where = "zone " + QString::number(slot);
            EXPECT_TRUE(zones->tabText(index).startsWith(zone["name"].toString()));
            expectStatistics(*w.zoneGrid(), {{zone["Eh"].toObject(), false}, {zone["L"].toObject(), true}},
                             kSpanish, where);
            const QJsonArray lanes = zone["lanes"].toArray();
            EXPECT_EQ(w.glareBox()->isVisibleTo(&w), !lanes.isEmpty()) << where.toStdString();
            EXPECT_EQ(w.laneTabs()->isVisibleTo(&w), !lanes.isEmpty());
            const QString cls = zone["class"].toString();
            if (cls.isEmpty()) { // the median
                EXPECT_EQ(zones->tabText(index), zone["name"].toString());
                EXPECT_EQ(w.verdictLabel()->text(), "Zona sin clase de alumbrado asignada");
                EXPECT_EQ(w.requirementsGrid()->rowCount(), 0);
                continue;
            }
            if (lanes.isEmpty()) {
                EXPECT_TRUE(zones->tabText(index).endsWith("✔")) << zones->tabText(index).toStdString();
                EXPECT_EQ(w.verdictLabel()->text(), "✔ " + cls + ": Cumple");
                continue;
            }
            EXPECT_TRUE(zones->tabText(index).endsWith("✘")) << zones->tabText(index).toStdString();
            EXPECT_EQ(w.verdictLabel()->text(), "✘ " + cls + ": No cumple");
            EXPECT_EQ(w.glareLabel(0)->text(), shown(zone["Lv"], 2, " cd/m²", kSpanish));
            EXPECT_EQ(w.glareLabel(1)->text(), shown(zone["TI"], 1, " %", kSpanish));
            EXPECT_EQ(w.glareLabel(2)->text(), shown(zone["G"], 2, "", kSpanish));
            EXPECT_EQ(w.glareLabel(3)->text(), shown(zone["SR"], 2, "", kSpanish));
            ASSERT_EQ(w.laneTabs()->count(), lanes.size());
            for (int k = 0; k < lanes.size(); ++k) {
                w.chooseLanePage(k);
                EXPECT_EQ(w.laneTabs()->tabText(k), "Carril: " + QString::number(k + 1));
                EXPECT_EQ(w.state()->lane(), k);
                const QJsonObject lane = lanes[k].toObject();
                expectStatistics(*w.laneGrid(), {{lane["Eh"].toObject(), false}, {lane["L"].toObject(), true}},
                                 kSpanish, where + " lane " + QString::number(k));
            }

            // The requirements of ME3b with the computed line and its marks.
            const QVector<ResultsGrid::Row>& rows = w.requirementsGrid()->rows();
            ASSERT_EQ(rows.size(), 3);
            EXPECT_TRUE(rows[0].heading);
            EXPECT_EQ(w.requirementsGrid()->cellText(0, 1), "Lmed [Min - Max]");
            EXPECT_EQ(w.requirementsGrid()->cellText(1, 0), "ME3b");
            EXPECT_EQ(w.requirementsGrid()->cellText(1, 1), "1,00 cd/m²");
            EXPECT_EQ(w.requirementsGrid()->cellText(2, 0), "Calculado");
            EXPECT_EQ(w.requirementsGrid()->cellText(2, 1), shown(zone["L"].toObject()["avg"], 2, " cd/m²", kSpanish));
            EXPECT_EQ(w.requirementsGrid()->cellText(2, 5), shown(zone["SR"], 2, "", kSpanish));
            EXPECT_EQ(verdictsOf(rows[2]), (Verdicts{std::nullopt, Verdict::Met, Verdict::Met, Verdict::Met,
                                                     Verdict::Met, Verdict::NotMet}));
        }
    });
}

TEST_F(QualityWindowTest, AreaExampleMarksItsUniformityFailure)
{
    const QJsonObject study = calcJson("Ejemplo aparcamiento.psb");
    useLanguage(kEnglish);
    calculateExample("Ejemplo aparcamiento.psb", [&](QualityWindow& w) {
        ASSERT_NE(dynamic_cast<TfrmResultados*>(&w), nullptr);
        EXPECT_EQ(w.windowTitle(), "Quality parameters");
        EXPECT_EQ(w.glareBox(), nullptr);
        EXPECT_EQ(w.laneTabs(), nullptr);
        EXPECT_FALSE(w.pageControl1()->isTabVisible(1)); // no energy page in English
        expectStatistics(*w.globalGrid(),
                         {{study["illuminance"].toObject(), false}, {study["vertical"].toObject(), false}},
                         kEnglish, "global");
        // The island is not calculated: two zone pages.
        ASSERT_EQ(w.zoneTabs()->count(), 2);
        w.chooseZonePage(1);
        const QJsonObject zone = zoneJson(study, 1);
        expectStatistics(*w.zoneGrid(),
                         {{zone["Eh"].toObject(), false}, {zone["Ev"].toObject(), false}, {zone["L"].toObject(), true}},
                         kEnglish, "zone 1");
        EXPECT_EQ(w.zoneGrid()->cellText(0, 2), "Vertical illuminances");
        // CE3 asks for 15 lux and a uniformity of 0.40: the uniformity fails.
        const QVector<ResultsGrid::Row>& rows = w.requirementsGrid()->rows();
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(w.requirementsGrid()->cellText(1, 0), "CE3");
        EXPECT_EQ(w.requirementsGrid()->cellText(2, 2), shown(zone["Eh"].toObject()["u0"], 2, "", kEnglish));
        EXPECT_EQ(verdictsOf(rows[2]), (Verdicts{std::nullopt, Verdict::Met, Verdict::NotMet}));
        EXPECT_EQ(w.verdictLabel()->text(), "✘ CE3: Not met");
        EXPECT_TRUE(w.zoneTabs()->tabText(1).endsWith("✘"));
    });
}

TEST_F(QualityWindowTest, CopiesTheTablesAndExportsTheGrids)
{
    calculateExample("Ejemplo aparcamiento.psb", [&](QualityWindow& w) {
        w.copyTables();
        const QString copied = QApplication::clipboard()->text();
        EXPECT_EQ(copied.toStdString(), w.state()->tsv());
        EXPECT_TRUE(copied.startsWith("Parámetros globales:\n\tIluminancias horizontales\tIluminancias verticales\n"));

        // Export into a new folder: the batch tool's files of the calculated zones.
        const QString folder = path("csv");
        prompts_.files = {folder};
        w.exportCsv();
        ASSERT_EQ(prompts_.asked.size(), 1u);
        EXPECT_EQ(prompts_.asked.back().text,
                  "Archivos CSV escritos: " + folder + "\nstudy1-zone0.csv\nstudy1-zone1.csv");
        std::string text;
        ASSERT_TRUE(readWholeFile((folder + "/study1-zone1.csv").toStdString(), text));
        EXPECT_TRUE(text.starts_with("x,y,Eh,Ev,L,counts\n"));
        EXPECT_FALSE(QFile::exists(folder + "/study1-zone2.csv"));

        // A folder that cannot be made (a file is in the way) says why.
        QFile blocker(path("blocked"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        prompts_.files = {path("blocked")};
        w.exportCsv();
        ASSERT_EQ(prompts_.asked.size(), 2u);
        EXPECT_TRUE(prompts_.asked.back().text.startsWith("No se han podido escribir los archivos CSV.\n"));
        EXPECT_TRUE(prompts_.asked.back().text.contains("blocked"));

        // Cancelling the folder question writes nothing and says nothing.
        w.exportCsv();
        EXPECT_EQ(prompts_.asked.size(), 2u);
    });
}

TEST_F(QualityWindowTest, QualityParametersReopensOnDemand)
{
    calculateExample("Ejemplo vial.psb", [](QualityWindow&) {});
    int shown = 0;
    prompts_.modal = [&](QDialog& dialog) {
        shown += dynamic_cast<TfrmResultadosViario*>(&dialog) != nullptr ? 1 : 0;
        return QDialog::Accepted;
    };
    window().btVerResultadosClick();
    EXPECT_EQ(shown, 1);
    // With results no longer valid the command does nothing.
    window().activeStudy()->estudio().invalidateResults();
    window().btVerResultadosClick();
    EXPECT_EQ(shown, 1);
}

} // namespace
} // namespace norvak::gui::test
