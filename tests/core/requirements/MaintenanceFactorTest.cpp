#include "core/requirements/MaintenanceFactor.h"

#include "core/app/Control.h"
#include "core/app/IniFile.h"
#include "core/model/Zona.h"

#include <gtest/gtest.h>

using namespace norvak;

namespace {

MaintenanceTables readFile(const std::string& path)
{
    MaintenanceTables t;
    EXPECT_TRUE(ReadMaintenanceTables(path, t)) << path;
    return t;
}

const std::string kShipped = NORVAK_SOURCE_DIR "/data/EFICIENCIA.INI";
const std::string kUneven = NORVAK_TEST_DATA "/requirements/fc-uneven.ini";

} // namespace

TEST(MaintenanceFactor, RowsAreFourCharacterFields)
{
    using Row = std::vector<std::optional<double>>;
    EXPECT_EQ(ReadFactorRow("0.95 0.93 0.91 0.89 0.87 ", 5), (Row{0.95, 0.93, 0.91, 0.89, 0.87}));
    EXPECT_EQ(ReadFactorRow("0,95;1,00", 2), (Row{0.95, 1.0}));
    // Short rows and unreadable fields leave their cells empty.
    EXPECT_EQ(ReadFactorRow("0.95 0.93", 4), (Row{0.95, 0.93, std::nullopt, std::nullopt}));
    EXPECT_EQ(ReadFactorRow("abcd 0.50 ", 2), (Row{std::nullopt, 0.5}));
    EXPECT_EQ(ReadFactorRow("", 1), (Row{std::nullopt}));
    EXPECT_TRUE(ReadFactorRow("0.95", 0).empty());
}

TEST(MaintenanceFactor, ShippedTablesAndDefaults)
{
    MaintenanceFactorSelection sel(readFile(kShipped));
    const MaintenanceTables& t = sel.tables();
    EXPECT_EQ(t.hours.size(), 5u);
    EXPECT_EQ(t.lampTypes.size(), 7u);
    EXPECT_EQ(t.cleaning.at(1), "1,5");
    EXPECT_EQ(t.luminaireFactors.size(), 9u);
    // Last hours, first lamp type, first pollution degree, last IP class, last
    // cleaning interval.
    EXPECT_EQ(sel.hours, 4);
    EXPECT_EQ(sel.lampType, 0);
    EXPECT_EQ(sel.pollution, 0);
    EXPECT_EQ(sel.ipClass, 2);
    EXPECT_EQ(sel.cleaning, 4);
    // 0.80 (sodium, 12000 h) x 0.83 (IP6X, high pollution, 3 years).
    ASSERT_TRUE(sel.compute().has_value());
    EXPECT_NEAR(*sel.compute(), 0.80 * 0.83, 1e-12);
    EXPECT_EQ(sel.factorText(kEnglish), "0.66");
    EXPECT_EQ(sel.factorText(kSpanish), "0,66");

    // Any list changed gives the new factor at once: IP2X, medium pollution, 1 year.
    sel.ipClass = 0;
    sel.pollution = 1;
    sel.cleaning = 0;
    sel.hours = 0;
    EXPECT_EQ(sel.factorText(kEnglish), "0.60"); // 0.96 x 0.62
}

TEST(MaintenanceFactor, ListsOfDifferentLengthsIndexTheirOwnRows)
{
    MaintenanceFactorSelection sel(readFile(kUneven));
    EXPECT_EQ(sel.tables().pollution.size(), 2u);
    EXPECT_EQ(sel.tables().ipClasses.size(), 3u);
    ASSERT_EQ(sel.tables().luminaireFactors.size(), 6u);
    // IP6X with low pollution is row 2 x 2 + 1; lamp factor 0.80 x luminaire 0.90.
    sel.ipClass = 2;
    sel.pollution = 1;
    sel.lampType = 0;
    sel.hours = 1;
    sel.cleaning = 1;
    EXPECT_EQ(sel.factorText(kEnglish), "0.72");
    sel.pollution = 0;
    EXPECT_EQ(sel.factorText(kEnglish), "0.64");
}

TEST(MaintenanceFactor, WhatCannotBeComputedShowsDashes)
{
    MaintenanceFactorSelection uneven(readFile(kUneven));
    uneven.lampType = 1; // its row has one number for two hours columns
    uneven.hours = 1;
    EXPECT_FALSE(uneven.compute().has_value());
    EXPECT_EQ(uneven.factorText(kEnglish), "------");
    uneven.hours = 0;
    EXPECT_TRUE(uneven.compute().has_value());
    uneven.cleaning = -1;
    EXPECT_EQ(uneven.factorText(kEnglish), "------");

    IniFile empty;
    MaintenanceFactorSelection none(ReadMaintenanceTables(empty));
    EXPECT_EQ(none.lampType, -1);
    EXPECT_EQ(none.hours, -1);
    EXPECT_EQ(none.factorText(kSpanish), "------");
}

TEST(MaintenanceFactor, StudyChoicesPreselectAndUnknownOnesFallBackToDefaults)
{
    MaintenanceFactorSelection sel(readFile(kShipped));
    MaintenanceChoices stored;
    stored.lampType = "Vapor de mercurio";
    stored.hours = "6000";
    stored.cleaning = "1,5";
    stored.pollution = "Bajo";
    stored.ipClass = "IP5X";
    sel.preselect(stored);
    EXPECT_EQ(sel.lampType, 3);
    EXPECT_EQ(sel.hours, 1);
    EXPECT_EQ(sel.cleaning, 1);
    EXPECT_EQ(sel.pollution, 2);
    EXPECT_EQ(sel.ipClass, 1);

    stored.lampType = "Lámpara retirada";
    stored.ipClass = "";
    sel.preselect(stored);
    EXPECT_EQ(sel.lampType, -1);
    sel.chooseDefaults();
    EXPECT_EQ(sel.lampType, 0);
    EXPECT_EQ(sel.ipClass, 2);
    EXPECT_EQ(sel.hours, 1); // kept

    MaintenanceChoices back;
    back.factor = 0.5;
    sel.storeChoices(back);
    EXPECT_EQ(back.lampType, "Sodio alta presión");
    EXPECT_EQ(back.hours, "6000");
    EXPECT_EQ(back.cleaning, "1,5");
    EXPECT_EQ(back.pollution, "Bajo");
    EXPECT_EQ(back.ipClass, "IP6X");
    EXPECT_DOUBLE_EQ(back.factor, 0.5);
}

TEST(MaintenanceFactor, EachCallerPreselectsAndStoresItsOwnWay)
{
    MaintenanceChoices study;
    study.lampType = "Vapor de mercurio"; // 0.57 at 12000 h
    study.hours = "12000";
    study.cleaning = "1";
    study.pollution = "Bajo";
    study.ipClass = "IP5X"; // row 3 x 1 + 2: 0.92 at 1 year
    study.factor = 0.3;

    // The road arrangement dialog starts from the study's choices and stores them back
    // with the factor as shown (0.57 x 0.92 = 0.5244 -> 0.52).
    MaintenanceFactorSelection sel(readFile(kShipped));
    prepareMaintenanceDialog(sel, MaintenanceCaller::RoadArrangement, study);
    EXPECT_EQ(sel.lampType, 3);
    EXPECT_EQ(sel.ipClass, 1);
    sel.cleaning = 2; // the user picks 2 years: 0.57 x 0.90 = 0.513 -> 0.51
    MaintenanceChoices stored = study;
    EXPECT_EQ(finishMaintenanceDialog(sel, MaintenanceCaller::RoadArrangement, stored, "0,80", kSpanish), "0,51");
    EXPECT_EQ(stored.cleaning, "2");
    EXPECT_EQ(stored.lampType, "Vapor de mercurio");
    EXPECT_DOUBLE_EQ(stored.factor, 0.51);

    // The light point dialog keeps the dialog's last choices and writes only the factor.
    MaintenanceChoices other;
    other.lampType = "Sodio baja presión";
    other.cleaning = "3";
    prepareMaintenanceDialog(sel, MaintenanceCaller::LightPoint, other);
    EXPECT_EQ(sel.lampType, 3);
    EXPECT_EQ(sel.cleaning, 2);
    const MaintenanceChoices before = other;
    EXPECT_EQ(finishMaintenanceDialog(sel, MaintenanceCaller::LightPoint, other, "0.80", kEnglish), "0.51");
    EXPECT_EQ(other.lampType, before.lampType);
    EXPECT_EQ(other.cleaning, before.cleaning);
    EXPECT_DOUBLE_EQ(other.factor, 0.51);
}

// LED has no row in the regulation's tables: its lamp factor (the maker's lumen
// maintenance and survival at the operating hours) is typed and multiplied by the
// table's luminaire factor; a factor typed by hand is taken as it is. The study keeps
// both under language-free texts, and reopening shows the typed figure again.
TEST(MaintenanceFactor, LedAndAFactorTypedByHand)
{
    SetInterfaceLanguage(kSpanish);
    MaintenanceFactorSelection sel(readFile(kShipped));
    const std::vector<std::string> items = sel.lampItems(kEnglish);
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[7], TextOf(6701, kEnglish));
    EXPECT_EQ(items[8], TextOf(6702, kEnglish));

    sel.lampType = sel.ledItem();
    EXPECT_TRUE(sel.needsTypedFactor());
    EXPECT_EQ(sel.factorText(kSpanish), "------"); // nothing typed yet
    sel.typedFactor = "0,9";
    // IP6X, high pollution, 3 years: 0.83 -> 0.9 x 0.83 = 0.747.
    ASSERT_TRUE(sel.compute().has_value());
    EXPECT_NEAR(*sel.compute(), 0.9 * 0.83, 1e-12);
    for (const char* bad : {"0", "1,2", "x", "-0.5"}) {
        sel.typedFactor = bad;
        EXPECT_FALSE(sel.compute().has_value()) << bad;
    }
    sel.typedFactor = "0.9";
    MaintenanceChoices stored;
    EXPECT_EQ(finishMaintenanceDialog(sel, MaintenanceCaller::RoadArrangement, stored, "0,80", kSpanish), "0,75");
    EXPECT_EQ(stored.lampType, "LED");
    EXPECT_DOUBLE_EQ(stored.factor, 0.75);
    MaintenanceFactorSelection again(readFile(kShipped));
    prepareMaintenanceDialog(again, MaintenanceCaller::RoadArrangement, stored);
    EXPECT_EQ(again.lampType, again.ledItem());
    EXPECT_EQ(again.typedFactor, "0,90"); // 0.75 / 0.83

    // By hand: the factor alone, whatever the other lists say.
    sel.lampType = sel.typedItem();
    sel.typedFactor = "0,72";
    sel.ipClass = -1;
    EXPECT_EQ(sel.factorText(kEnglish), "0.72");
    EXPECT_EQ(finishMaintenanceDialog(sel, MaintenanceCaller::RoadArrangement, stored, "0,80", kSpanish), "0,72");
    EXPECT_EQ(stored.lampType, "MANUAL");
    prepareMaintenanceDialog(again, MaintenanceCaller::RoadArrangement, stored);
    EXPECT_EQ(again.lampType, again.typedItem());
    EXPECT_EQ(again.typedFactor, "0,72");
    // A table lamp type afterwards needs nothing typed.
    again.lampType = 0;
    EXPECT_FALSE(again.needsTypedFactor());
    EXPECT_EQ(again.factorText(kEnglish), "0.66");
}

TEST(MaintenanceFactor, AFactorThatCannotBeComputedLeavesFieldAndStudyFactor)
{
    IniFile empty;
    for (const MaintenanceCaller caller : {MaintenanceCaller::RoadArrangement, MaintenanceCaller::LightPoint}) {
        MaintenanceFactorSelection sel(ReadMaintenanceTables(empty));
        MaintenanceChoices stored;
        stored.factor = 0.7;
        prepareMaintenanceDialog(sel, caller, stored);
        EXPECT_EQ(sel.factorText(kSpanish), "------");
        EXPECT_EQ(finishMaintenanceDialog(sel, caller, stored, "0,70", kSpanish), "0,70");
        EXPECT_DOUBLE_EQ(stored.factor, 0.7);
    }
}
