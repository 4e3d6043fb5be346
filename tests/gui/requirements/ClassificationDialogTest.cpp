// The classification dialog as the user sees it: readable in every language at its
// natural size, each requirement under its own heading, ranges written out, the
// light-pollution choice kept, Assign saying what it did, OK assigning, and the
// EN 13201-2:2015 classes under the EN 13201-3 method.
#include "gui/app/ShellFixture.h"

#include "core/requirements/RoadClassification.h"
#include "gui/requirements/Formtipovia.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

namespace norvak::gui::test {
namespace {

class ClassificationDialogTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(ReadClassificationTables(NORVAK_BIN_DIR "/", tables));
        datos().SetLanguage(kEnglish);
        ASSERT_TRUE(QFileInfo::exists(kRoadExample));
        window().AbrirFicheroMenu(kRoadExample);
        ASSERT_NE(window().activeStudy(), nullptr);
    }

    TEstudio& study() const { return window().activeStudy()->estudio(); }

    static QStringList items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) {
            out << box->itemText(i);
        }
        return out;
    }

    static QStringList headings(const QTableWidget* grid)
    {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c) {
            out << grid->horizontalHeaderItem(c)->text();
        }
        return out;
    }

    static QStringList row(const QTableWidget* grid, int r)
    {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c) {
            out << (grid->item(r, c) != nullptr ? grid->item(r, c)->text() : QString());
        }
        return out;
    }

    RoadClassification tables;
    const QString kRoadExample = NORVAK_BIN_DIR "/DATA/Ejemplo vial.psb";
};

TEST_F(ClassificationDialogTest, EnglishShowsTheSpanishRegulationTranslatedAndEveryValueUnderItsHeading)
{
    TfrmTVia dialog(tables);
    study().zonas.zonas[3].requirements = ZoneRequirements(); // a zone not yet classified
    dialog.prepare(study(), "Calzada inferior");
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), "Road type");
    EXPECT_EQ(dialog.ways()->tabText(0), "Road type (Spanish regulation)");
    EXPECT_EQ(dialog.ways()->tabText(1), "Class from the tables");
    EXPECT_TRUE(dialog.ways()->isTabVisible(0));
    EXPECT_FALSE(dialog.ways()->isTabVisible(2)); // EN classes: under the EN method only
    EXPECT_EQ(items(dialog.roadTypes()),
              (QStringList{"A - High speed: from 60 km/h", "B - Moderate speed: 30 to 60 km/h", "C - Cycle lanes",
                           "D - Low speed: 5 to 30 km/h", "E - Pedestrian ways: up to 5 km/h", "- - Not defined"}));
    EXPECT_EQ(dialog.valueGroup()->title(), "Average daily traffic (vehicles/day)");
    EXPECT_EQ(items(dialog.values()), (QStringList{"25000 or more", "from 15000 to 25000", "less than 15000"}));
    // "Solution" is filled on opening, from the choices shown.
    EXPECT_EQ(dialog.solution()->text(), "ME1");
    EXPECT_EQ(dialog.situationText()->text(),
              "A1 - Dual carriageways with grade-separated junctions and controlled access (motorways and "
              "expressways)");

    // CE2/S1/S2: the third column is Emin, under the S classes only.
    dialog.chooseRoadType(3);
    dialog.chooseSituation(1);
    EXPECT_EQ(items(dialog.values()), (QStringList{"High", "Normal"}));
    EXPECT_EQ(dialog.solution()->text(), "CE2/S1/S2");
    EXPECT_EQ(headings(dialog.requirements()), (QStringList{"Class", "Eav [Min - Max]", "U0", "Emin"}));
    EXPECT_EQ(row(dialog.requirements(), 0), (QStringList{"CE2", "20.0 lux", "0.40", ""}));
    EXPECT_EQ(row(dialog.requirements(), 1), (QStringList{"S1", "15.0 lux", "", "5.0 lux"}));

    // The ME grid shows whole, SR included, with no scrolling.
    dialog.chooseRoadType(0);
    QTableWidget* grid = dialog.requirements();
    ASSERT_EQ(grid->columnCount(), 6);
    EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), "SR");
    int columns = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        columns += grid->columnWidth(c);
    }
    EXPECT_GE(grid->viewport()->width(), columns);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(dialog.width(), 500);
}

TEST_F(ClassificationDialogTest, AssignKeepsThePollutionChoiceAndSaysWhatItAssigned)
{
    TfrmTVia dialog(tables);
    dialog.prepare(study(), "Acera inferior");
    const int e3 = dialog.pollution()->findText("E3", Qt::MatchStartsWith);
    ASSERT_GE(e3, 0);
    dialog.pollution()->setCurrentIndex(e3);
    dialog.choosePollution(e3);
    // Refills of every list keep E3.
    dialog.chooseRoadType(4);
    dialog.chooseSituation(0);
    dialog.chooseValue(1);
    EXPECT_EQ(dialog.pollution()->currentText().left(2), "E3");
    dialog.selectRow(2);
    dialog.AsignarClick();
    EXPECT_EQ(dialog.assigned()->text(),
              "Class S4 assigned to zone \"Acera inferior\". Light-pollution zone E3 in every zone.");
    for (const TZona& z : study().zonas.zonas) {
        EXPECT_EQ(z.requirements.lightPollution.substr(0, 2), "E3");
        EXPECT_DOUBLE_EQ(z.requirements.upwardLightLimit, 15);
    }
    EXPECT_EQ(study().zonas.zonas[4].requirements.lightingClass, "S4");

    // OK assigns too: a class straight from the tables.
    dialog.ways()->setCurrentIndex(1);
    dialog.chooseTableClass(dialog.tableClasses()->findText("S2"));
    EXPECT_EQ(dialog.solution()->text(), "S2");
    dialog.AceptarClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(study().zonas.zonas[4].requirements.lightingClass, "S2");
    EXPECT_DOUBLE_EQ(study().zonas.zonas[4].requirements.sEmed, 10);
}

TEST_F(ClassificationDialogTest, UnderTheEnMethodOffersTheEn13201Classes)
{
    datos().SetLanguage(kSpanish);
    study().method = CalcMethod::En13201;
    TfrmTVia dialog(tables);
    dialog.prepare(study(), "Calzada inferior");
    EXPECT_FALSE(dialog.ways()->isTabVisible(0));
    EXPECT_FALSE(dialog.ways()->isTabVisible(1));
    EXPECT_TRUE(dialog.ways()->isTabVisible(2));
    EXPECT_EQ(dialog.ways()->tabText(2), "Clase EN 13201-2:2015");
    EXPECT_EQ(items(dialog.enClasses()).join(" "), "M1 M2 M3 M4 M5 M6 C0 C1 C2 C3 C4 C5 P1 P2 P3 P4 P5 P6 P7");
    dialog.chooseEnClass(dialog.enClasses()->findText("M2"));
    EXPECT_EQ(headings(dialog.requirements()), (QStringList{"Clase", "Lmed", "Uo", "Ul", "fTI (%)", "REI"}));
    EXPECT_EQ(row(dialog.requirements(), 0), (QStringList{"M2", "1,50 cd/m²", "0,40", "0,70", "10 %", "0,35"}));
    dialog.AceptarClick();
    const ZoneRequirements& r = study().zonas.zonas[3].requirements;
    EXPECT_EQ(r.enClass, "M2");
    EXPECT_EQ(r.lightingClass, "ME3b"); // the classic class is kept for the classic method

    // Back under the classic method, the classic way shows the classic class.
    study().method = CalcMethod::Classic;
    dialog.prepare(study(), "Calzada inferior");
    EXPECT_TRUE(dialog.ways()->isTabVisible(0));
    EXPECT_EQ(dialog.solution()->text(), "ME3b");
    EXPECT_EQ(dialog.ways()->tabText(0), "Tipo de vía (reglamento español)");
    EXPECT_EQ(dialog.roadTypes()->itemText(0), "A - Alta velocidad: desde 60 km/h");
}

} // namespace
} // namespace norvak::gui::test
