// The maintenance-factor dialog: what it shows by default, the factor as the lists
// change, "------" when nothing can be computed, and what each caller gets back.
#include "gui/app/ShellFixture.h"

#include "core/app/IniFile.h"
#include "gui/requirements/Formfc.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace norvak::gui::test {
namespace {

using MaintenanceDialogTest = ShellTest;

MaintenanceTables shippedTables()
{
    MaintenanceTables t;
    EXPECT_TRUE(ReadMaintenanceTables(NORVAK_SOURCE_DIR "/data/EFICIENCIA.INI", t));
    return t;
}

TEST_F(MaintenanceDialogTest, ShowsTheDefaultsAndTheFactorAsListsChange)
{
    datos().SetLanguage(kSpanish);
    TfrmFCons dialog(shippedTables());
    dialog.reload();
    EXPECT_EQ(dialog.windowTitle(), "Factor de conservación");
    EXPECT_EQ(dialog.lampTypes()->currentText(), "Sodio alta presión");
    EXPECT_EQ(dialog.hours()->currentText(), "12000");
    EXPECT_EQ(dialog.cleaning()->currentText(), "3");
    EXPECT_EQ(dialog.ipClasses()->currentText(), "IP6X");
    EXPECT_EQ(dialog.pollution()->currentText(), "Alto");
    EXPECT_EQ(dialog.lampTypes()->count(), 9); // the tables' seven, LED, typed by hand
    EXPECT_EQ(dialog.factorLabel()->text(), "0,66"); // 0.80 x 0.83

    // Each list recomputes at once: IP2X (row 0) at 3 years is 0.42 -> 0.80 x 0.42.
    dialog.ipClasses()->setCurrentIndex(0);
    EXPECT_EQ(dialog.factorLabel()->text(), "0,34");
    dialog.hours()->setCurrentIndex(0); // 4000 h: 0.96 x 0.42
    EXPECT_EQ(dialog.factorLabel()->text(), "0,40");
    dialog.cleaning()->setCurrentIndex(-1);
    EXPECT_EQ(dialog.factorLabel()->text(), "------");
}

// LED and a factor typed by hand: the typed field is offered for them only, with a
// caption saying what to type, and the note names the tables' source.
TEST_F(MaintenanceDialogTest, LedTakesTheMakersLampFactorAndAFactorCanBeTypedByHand)
{
    datos().SetLanguage(kEnglish);
    TfrmFCons dialog(shippedTables());
    dialog.reload();
    ASSERT_EQ(dialog.lampTypes()->count(), 9);
    EXPECT_EQ(dialog.lampTypes()->itemText(7), "LED (maker's lamp factor)");
    EXPECT_EQ(dialog.lampTypes()->itemText(8), "Factor typed by hand");
    EXPECT_FALSE(dialog.typedField()->isEnabled());
    EXPECT_TRUE(dialog.sourceNote()->text().startsWith("Tables: Spanish RD 1890/2008, ITC-EA-06"));

    dialog.lampTypes()->setCurrentIndex(7);
    EXPECT_TRUE(dialog.typedField()->isEnabled());
    EXPECT_EQ(dialog.typedCaption()->text(), "LED lamp factor (maker's FDFL·FSL):");
    EXPECT_EQ(dialog.factorLabel()->text(), "------");
    dialog.typedField()->setText("0.9");
    emit dialog.typedField()->textEdited("0.9");
    EXPECT_EQ(dialog.factorLabel()->text(), "0.75"); // 0.9 x 0.83 (IP6X, high, 3 years)
    EXPECT_TRUE(dialog.ipClasses()->isEnabled());

    dialog.lampTypes()->setCurrentIndex(8);
    EXPECT_EQ(dialog.typedCaption()->text(), "Maintenance factor typed:");
    EXPECT_FALSE(dialog.ipClasses()->isEnabled());
    EXPECT_EQ(dialog.factorLabel()->text(), "0.90");

    prompts_.modal = [&](QDialog&) {
        dialog.typedField()->setText("0.7");
        emit dialog.typedField()->textEdited("0.7");
        return QDialog::Accepted;
    };
    MaintenanceChoices stored;
    stored.lampType = "MANUAL";
    stored.factor = 0.65;
    EXPECT_EQ(dialog.run(MaintenanceCaller::RoadArrangement, stored, "0.65"), "0.70");
    EXPECT_EQ(stored.lampType, "MANUAL");
    EXPECT_DOUBLE_EQ(stored.factor, 0.7);
    datos().SetLanguage(kSpanish);
}

TEST_F(MaintenanceDialogTest, WithoutTablesShowsDashesAndTheCallerKeepsItsValue)
{
    TfrmFCons dialog{MaintenanceTables{}};
    dialog.reload();
    EXPECT_EQ(dialog.lampTypes()->count(), 2); // LED and typed by hand only
    EXPECT_EQ(dialog.lampTypes()->currentIndex(), -1);
    EXPECT_EQ(dialog.factorLabel()->text(), "------");

    QString shown;
    prompts_.modal = [&](QDialog&) {
        shown = dialog.factorLabel()->text();
        return QDialog::Accepted;
    };
    MaintenanceChoices stored;
    stored.factor = 0.75;
    EXPECT_EQ(dialog.run(MaintenanceCaller::RoadArrangement, stored, "0,75"), "0,75");
    EXPECT_EQ(shown, "------");
    EXPECT_DOUBLE_EQ(stored.factor, 0.75);
}

TEST_F(MaintenanceDialogTest, TheRoadArrangementPreselectsTheStudyChoicesAndGetsThemBack)
{
    datos().SetLanguage(kEnglish);
    TfrmFCons dialog(shippedTables());
    MaintenanceChoices study;
    study.lampType = "Vapor de mercurio";
    study.hours = "8000";
    study.cleaning = "Nunca"; // no longer listed: its default, the last interval
    study.pollution = "Medio";
    study.ipClass = "IP5X";

    QStringList shown;
    prompts_.modal = [&](QDialog&) {
        for (QComboBox* combo : {dialog.lampTypes(), dialog.hours(), dialog.cleaning(), dialog.ipClasses(),
                                 dialog.pollution()}) {
            shown << combo->currentText();
        }
        shown << dialog.factorLabel()->text();
        dialog.pollution()->setCurrentIndex(2); // the user picks "Bajo"
        return QDialog::Accepted;
    };
    // Mercury at 8000 h 0.69; IP5X medium 3 years 0.82 (0.5658); then IP5X low 0.88.
    const QString field = dialog.run(MaintenanceCaller::RoadArrangement, study, "1.00");
    EXPECT_EQ(shown, (QStringList{"Vapor de mercurio", "8000", "3", "IP5X", "Medio", "0.57"}));
    EXPECT_EQ(field, "0.61"); // 0.69 x 0.88 = 0.6072
    EXPECT_EQ(study.pollution, "Bajo");
    EXPECT_EQ(study.cleaning, "3");
    EXPECT_DOUBLE_EQ(study.factor, 0.61);

    // The light point dialog opens on the last choices and stores no texts.
    MaintenanceChoices other;
    shown.clear();
    prompts_.modal = [&](QDialog&) {
        shown << dialog.pollution()->currentText();
        return QDialog::Accepted;
    };
    EXPECT_EQ(dialog.run(MaintenanceCaller::LightPoint, other, "1.00"), "0.61");
    EXPECT_EQ(shown, QStringList{"Bajo"});
    EXPECT_TRUE(other.pollution.empty());
    EXPECT_DOUBLE_EQ(other.factor, 0.61);
}

} // namespace
} // namespace norvak::gui::test
