// The maintenance-factor dialog: what it shows by default, the factor as the lists
// change, "------" when nothing can be computed, and what each caller gets back.
#include "gui/app/ShellFixture.h"

#include "core/app/IniFile.h"
#include "gui/requirements/Formfc.h"

#include <QComboBox>
#include <QLabel>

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
    EXPECT_EQ(dialog.lampTypes()->count(), 7);
    EXPECT_EQ(dialog.factorLabel()->text(), "0,66"); // 0.80 x 0.83

    // Each list recomputes at once: IP2X (row 0) at 3 years is 0.42 -> 0.80 x 0.42.
    dialog.ipClasses()->setCurrentIndex(0);
    EXPECT_EQ(dialog.factorLabel()->text(), "0,34");
    dialog.hours()->setCurrentIndex(0); // 4000 h: 0.96 x 0.42
    EXPECT_EQ(dialog.factorLabel()->text(), "0,40");
    dialog.cleaning()->setCurrentIndex(-1);
    EXPECT_EQ(dialog.factorLabel()->text(), "------");
}

TEST_F(MaintenanceDialogTest, WithoutTablesShowsDashesAndTheCallerKeepsItsValue)
{
    TfrmFCons dialog{MaintenanceTables{}};
    dialog.reload();
    EXPECT_EQ(dialog.lampTypes()->count(), 0);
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
