// The results windows on the example projects: Calculate opens the right window, its
// figures equal what norvak-calc prints for the same file, the verdict marks, the
// language formats, the clipboard copy and the CSV export.
#include "gui/app/ShellFixture.h"

#include "core/app/AtomicFile.h"
#include "core/dxf/DxfBackground.h"
#include "core/dxf/DxfReader.h"
#include "gui/results/ResultsPicture.h"
#include "gui/view/Canvas.h"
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
#include <QTemporaryDir>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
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
        ASSERT_TRUE(QFile::copy(NORVAK_BIN_DIR "/EN13201-2.INI", path("EN13201-2.INI")));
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
    // `prepare` may change the study before it is calculated.
    void calculateExample(const QString& name, const std::function<void(QualityWindow&)>& inspect,
                          const std::function<void(TEstudio&)>& prepare = {})
    {
        prompts_.files = {examplePath(name)};
        window().OpenItemClick();
        ASSERT_EQ(window().studyWindows().size(), 1);
        if (prepare) {
            prepare(window().activeStudy()->estudio());
        }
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
    static QJsonObject calcJson(const QString& name, const QStringList& options = {})
    {
        QProcess tool;
        tool.start(NORVAK_BIN_DIR "/norvak-calc",
                   QStringList{"--data", NORVAK_BIN_DIR, "--json", "-"} + options +
                       QStringList{name.startsWith('/') ? name : examplePath(name)});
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

// The road example calculated by the EN 13201-3 method: the window names the method,
// shows each carriageway's lane table, edge ratios and glare observer, judges the
// carriageways' EN 13201-2 class M3 on those figures (its REI answered by the EIR) and
// shows the EN 13201-5 indicators, all equal to what norvak-calc --method en13201 prints.
TEST_F(QualityWindowTest, RoadExampleByTheStandardMethod)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tagged = dir.filePath("vial-en.psb");
    {
        QFile in(examplePath("Ejemplo vial.psb"));
        QFile out(tagged);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.readAll() + "<ENC>1 M3\r\n<ENC>3 M3\r\n");
    }
    const QJsonObject study = calcJson(tagged, {"--method", "en13201"});
    calculateExample(
        "Ejemplo vial.psb",
        [&](QualityWindow& w) {
            EXPECT_EQ(w.methodLabel()->text(), "Método de cálculo: EN 13201-3 (2015)");
            EXPECT_EQ(w.globalCaption()->text(), "Parámetros globales (Clásico):");
            const QJsonObject indicators = study["en13201_5"].toObject();
            ASSERT_TRUE(w.pageControl1()->isTabVisible(2));
            EXPECT_EQ(w.pageControl1()->tabText(2), "Indicadores EN 13201-5");
            EXPECT_EQ(w.indicatorsGrid()->cellText(0, 0), "Densidad de potencia DP");
            EXPECT_EQ(w.indicatorsGrid()->cellText(0, 1),
                      shown(indicators["pdi"], 4, " W/(lx·m²)", kSpanish));
            EXPECT_EQ(w.indicatorsGrid()->cellText(1, 1),
                      shown(indicators["aeci"], 3, " kWh/(m²·a)", kSpanish));
            EXPECT_EQ(w.indicatorAreasGrid()->rowCount(), indicators["areas"].toArray().size() + 1);

            int carriageways = 0;
            QTabBar* zones = w.zoneTabs();
            for (int index = 0; index < zones->count(); ++index) {
                w.chooseZonePage(index);
                const QJsonObject zone = zoneJson(study, zones->tabData(index).toInt());
                const QJsonObject en = zone["en13201_3"].toObject();
                const QString where = zone["name"].toString();
                expectStatistics(*w.zoneGrid(), {{en["Eh"].toObject(), false}}, kSpanish, where);
                const QJsonObject field = en["field"].toObject();
                EXPECT_TRUE(w.fieldLabel()->text().startsWith(
                    "Campo de cálculo: x " + shown(field["start"], 2, "", kSpanish) + " – "))
                    << w.fieldLabel()->text().toStdString();
                const QJsonArray lanes = en["lanes"].toArray();
                if (lanes.isEmpty()) {
                    continue;
                }
                ++carriageways;
                EXPECT_FALSE(w.laneTabs()->isVisibleTo(&w));
                ResultsGrid& grid = *w.laneGrid();
                ASSERT_EQ(grid.rowCount(), lanes.size() + 2);
                for (int k = 0; k < lanes.size(); ++k) {
                    const QJsonObject lane = lanes[k].toObject();
                    EXPECT_EQ(grid.cellText(k + 1, 0), "Carril " + QString::number(k + 1));
                    EXPECT_EQ(grid.cellText(k + 1, 1), shown(lane["Lav"], 2, " cd/m²", kSpanish));
                    EXPECT_EQ(grid.cellText(k + 1, 3), shown(lane["Ul"], 2, "", kSpanish));
                    EXPECT_EQ(grid.cellText(k + 1, 5), shown(lane["TI"], 1, " %", kSpanish));
                }
                const int operative = static_cast<int>(lanes.size()) + 1;
                EXPECT_EQ(grid.cellText(operative, 0), "Valores operativos");
                EXPECT_EQ(grid.cellText(operative, 2), shown(en["U0"], 2, "", kSpanish));
                EXPECT_EQ(w.glareCaption(0)->text(), "TI");
                EXPECT_EQ(w.glareLabel(0)->text(), shown(en["TI"], 1, " %", kSpanish));
                EXPECT_EQ(w.glareLabel(2)->text(), shown(en["EIR"], 2, "", kSpanish));
                EXPECT_TRUE(w.fieldLabel()->text().endsWith(
                    "Observador de deslumbramiento: " +
                    shown(en["glare_observer"], 2, " m antes del campo", kSpanish)))
                    << w.fieldLabel()->text().toStdString();

                // M3 judged on the EN figures, as the batch tool's verdicts.
                EXPECT_EQ(w.requirementsGrid()->cellText(0, 5), "REI");
                EXPECT_EQ(w.requirementsGrid()->cellText(1, 0), "M3");
                EXPECT_EQ(w.requirementsGrid()->cellText(1, 5), "0,30");
                EXPECT_EQ(w.requirementsGrid()->cellText(2, 1), shown(en["Lav"], 2, " cd/m²", kSpanish));
                EXPECT_EQ(w.requirementsGrid()->cellText(2, 5), shown(en["EIR"], 2, "", kSpanish));
                Verdicts expected{std::nullopt};
                for (const QJsonValue& q : zone["compliance"].toArray()) {
                    expected.push_back(q.toObject()["met"].toBool() ? Verdict::Met : Verdict::NotMet);
                }
                EXPECT_EQ(zone["compliance"].toArray().at(4).toObject()["figure"].toString(), "EIR");
                EXPECT_EQ(verdictsOf(w.requirementsGrid()->rows()[2]), expected) << where.toStdString();
            }
            EXPECT_EQ(carriageways, 2);
        },
        [](TEstudio& s) {
            s.method = CalcMethod::En13201;
            for (const size_t slot : {1u, 3u}) {
                s.zonas.zonas[slot].requirements.enClass = "M3";
                s.zonas.zonas[slot].requirements.en = {'M', 1.00, 0.40, 0.60, 15, 0.30, 0, 0};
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
        // The energy page shows in English too, saying whose rule the rating is.
        EXPECT_TRUE(w.pageControl1()->isTabVisible(1));
        EXPECT_EQ(w.energyLawLabel()->text().toStdString(),
                  "Energy rating under Spanish law (RD 1890/2008, ITC-EA-01)");
        EXPECT_EQ(w.energyGrid()->cellText(5, 1), study["energy"].toObject()["rating"].toString());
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
        EXPECT_TRUE(copied.startsWith("Método de cálculo: Clásico\n\nParámetros globales:\n"
                                      "\tIluminancias horizontales\tIluminancias verticales\n"));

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

// The main window gives the area results picture the study's site drawing: its lines
// on the chosen layer, in the "DXF" colour, where the picture's camera puts them.
TEST_F(QualityWindowTest, AreaPictureShowsTheSiteDrawing)
{
    window(); // the main window installs the background painter
    ASSERT_TRUE(QualityWindow::backgroundPainter());
    const DxfLoadResult dxf = ReadDxf("0\nSECTION\n2\nENTITIES\n"
                                      "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n20\n21\n0\n"
                                      "0\nLINE\n8\nB\n10\n0\n20\n5\n11\n20\n21\n5\n"
                                      "0\nENDSEC\n0\nEOF\n",
                                      "site.dxf");
    ASSERT_TRUE(dxf.ok) << dxf.message;
    TEstudio study;
    TZona& zone = study.zonas.zonas[0];
    zone.outline = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}};
    zone.active = zone.calculate = true;
    setBackgroundDrawing(study.superficie, dxf.drawing);
    study.superficie.dxfLayers = {"A"};
    const Colour before = datos().colours[kColDXF];
    datos().colours[kColDXF] = 0x00AA00;
    const std::shared_ptr<void> restore(nullptr, [&](void*) { datos().colours[kColDXF] = before; });

    RecordingCanvas canvas;
    TObservador camera;
    ResultsPictureOptions options{kStudyArea, 0, -1, true, [&](Canvas& c, const TObservador& cam) {
                                      camera = cam;
                                      QualityWindow::backgroundPainter()(c, cam, study);
                                  }};
    drawResultsPicture(canvas, 231, 167, datos().colours, study, options);
    std::vector<RecordingCanvas::Op> site;
    for (const RecordingCanvas::Op& op : canvas.of(RecordingCanvas::Kind::Polyline)) {
        if (op.pen.colour == 0x00AA00u) {
            site.push_back(op);
        }
    }
    ASSERT_EQ(site.size(), 1u); // layer B is not chosen
    const ScreenPoint a = camera.toPixel({0, 0, 0});
    const ScreenPoint b = camera.toPixel({20, 0, 0});
    ASSERT_EQ(site[0].points.size(), 2u);
    EXPECT_LE(std::abs(site[0].points[0].x - a.x) + std::abs(site[0].points[0].y - a.y), 2);
    EXPECT_LE(std::abs(site[0].points[1].x - b.x) + std::abs(site[0].points[1].y - b.y), 2);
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

// On a screen smaller than the road window's tables, the window stays on the screen
// with its buttons in view and the tables scroll.
TEST_F(QualityWindowTest, TheRoadWindowKeepsItsButtonsOnASmallScreen)
{
    calculateExample("Ejemplo vial.psb", [](QualityWindow& w) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        auto* scroll = w.findChild<QScrollArea*>("Scroll");
        ASSERT_NE(scroll, nullptr);
        // The tables as tall as a screen and more, as on a 1024 x 700 screen with large
        // fonts.
        scroll->widget()->setMinimumHeight(screen.height() + 200);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(w.geometry())) << w.geometry().height() << " > " << screen.height();
        for (const char* name : {"AceptarBtn", "btAyuda", "btCopiar"}) {
            auto* button = w.findChild<QPushButton*>(name);
            ASSERT_NE(button, nullptr) << name;
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_TRUE(screen.contains(onScreen)) << name;
        }
        EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
        // As wide as the filled tables need, as far as the screen allows (16 pixels are
        // left for the window's frame).
        EXPECT_GE(w.width(), std::min(scroll->widget()->minimumSizeHint().width(), screen.width() - 16));
        // A carriageway's page, with its lanes and glare figures, is wider: the window
        // grows with it as far as the screen allows.
        w.chooseZonePage(1);
        QApplication::processEvents();
        EXPECT_GE(w.width(), std::min(scroll->widget()->minimumSizeHint().width(), screen.width() - 16));
        EXPECT_TRUE(screen.contains(w.geometry()));
        // The captions inside the scrolled part are translated like the rest.
        EXPECT_EQ(w.findChild<QTabWidget*>("PageControl1")->tabText(0), "Lumínicos");
        EXPECT_EQ(w.findChild<QLabel*>("Label44")->text(), "Zonas de estudio:");
        EXPECT_EQ(w.findChild<QGroupBox*>("GroupBox7")->title(), "Deslumbramiento");
        w.hide();
    });
}

} // namespace
} // namespace norvak::gui::test
