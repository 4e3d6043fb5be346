#include "core/requirements/RoadClassSelection.h"
#include "core/requirements/EnClasses.h"

#include "core/app/Control.h"
#include "core/app/IniFile.h"
#include "core/model/Estudio.h"

#include <gtest/gtest.h>

using namespace norvak;

namespace {

RoadClassification readFile(const std::string& path)
{
    RoadClassification c;
    EXPECT_TRUE(ReadRoadClassification(path, c)) << path;
    return c;
}

RoadClassification shipped()
{
    return readFile(NORVAK_SOURCE_DIR "/data/EFICIENCIA.INI");
}

RoadClassification small()
{
    return readFile(NORVAK_TEST_DATA "/requirements/missing-keys.ini");
}

int find(const std::vector<std::string>& items, const std::string& prefix)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].rfind(prefix, 0) == 0) {
            return static_cast<int>(i);
        }
    }
    ADD_FAILURE() << "no item starts with " << prefix;
    return -1;
}

TZona& useZone(TZonas& zones, int slot, const std::string& name)
{
    TZona& z = zones.zonas[static_cast<size_t>(slot)];
    z.active = true;
    z.name = name;
    return z;
}

} // namespace

TEST(RoadClassSelection, RoadTypeItemsShowTheirSpeedRange)
{
    const RoadClassSelection sel(shipped(), kSpanish);
    const std::vector<std::string> expected = {
        "A - Alta velocidad  : de 60 km/h",
        "B - Moderada velocidad  : de 30 km/h hasta 60 km/h",
        "C - Carriles bici ",
        "D - Baja velocidad  : de 5 km/h hasta 30 km/h",
        "E - Vías peatonales  hasta 5 km/h",
        "- - Sin definir ",
    };
    EXPECT_EQ(sel.roadTypeItems(), expected);
    // Creation chooses the first of every list.
    EXPECT_EQ(sel.roadType(), 0);
    EXPECT_EQ(sel.situation(), 0);
    EXPECT_EQ(sel.value(), 0);
    EXPECT_EQ(sel.solution(), "ME1");
    EXPECT_EQ(sel.pollution(), 0);
}

TEST(RoadClassSelection, ChoicesCascadeToTheClassAndItsRows)
{
    RoadClassSelection sel(shipped(), kSpanish);
    sel.chooseRoadType(3);
    ASSERT_EQ(sel.situationItems().size(), 2u);
    EXPECT_EQ(sel.situationItems()[1].rfind("D3-D4 - Calles residenciales", 0), 0u);
    sel.chooseSituation(1);
    EXPECT_EQ(sel.valueCaption(), "Flujo de tráfico de peatones y ciclistas");
    EXPECT_EQ(sel.valueItems(), (std::vector<std::string>{"de Alto hasta Alto", "de Normal hasta Normal"}));
    EXPECT_EQ(sel.solution(), "CE2/S1/S2");
    ASSERT_EQ(sel.rows().size(), 3u);
    EXPECT_EQ(sel.rows()[0].table, ClassTable::CE);
    EXPECT_EQ(sel.rows()[0].cells, (std::vector<std::string>{"CE2", "20,0 lux", "0,40"}));
    EXPECT_EQ(sel.rows()[2].cells, (std::vector<std::string>{"S2", "10,0 lux", "3,0 lux"}));
    EXPECT_EQ(sel.selectedRow(), 0);

    sel.setLanguage(kEnglish);
    sel.chooseRoadType(0);
    sel.chooseSituation(3);
    sel.chooseValue(2);
    ASSERT_EQ(sel.solution(), "ME3b");
    ASSERT_EQ(sel.rows().size(), 1u);
    EXPECT_EQ(sel.rows()[0].cells,
              (std::vector<std::string>{"ME3b", "1.00 cd/m²", "0.40", "0.60", "15.00 %", "0.50"}));

    // A class that no table lists gives an empty row; an empty list no choice.
    RoadClassSelection other(small(), kSpanish);
    other.chooseRoadType(1);
    EXPECT_TRUE(other.situationItems().empty());
    EXPECT_EQ(other.situation(), -1);
    EXPECT_EQ(other.value(), -1);
    EXPECT_EQ(other.solution(), "");
    ASSERT_EQ(other.rows().size(), 1u);
    EXPECT_EQ(other.rows()[0].table, ClassTable::None);
    EXPECT_TRUE(other.rows()[0].cells.empty());
}

TEST(RoadClassSelection, PollutionItemsAreSortedAndGiveTheirLimit)
{
    const RoadClassSelection sel(small(), kSpanish);
    const std::string fhs = TextOf(1048, kSpanish);
    EXPECT_EQ(sel.pollutionItems(),
              (std::vector<std::string>{"E2 - Baja: " + fhs + " <= 5 %", "E3 - Media: " + fhs + " <= 15 %"}));

    const struct
    {
        const char* text;
        double limit;
    } cases[] = {
        {"E1 - Áreas oscuras: FHS <= 1 %", 1},
        {"E4: FHS <= 25 %", 25},
        {"E0: FHS <= 2,5%", 2.5},
        {"50% de E: FHS <= 15 %", 15},
        {"sin límite", 0},
        {"", 0},
        {"%", 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(UpwardLightLimit(c.text), c.limit) << c.text;
    }
}

TEST(RoadClassSelection, AssignStoresTheSelectedRowAndPollutionInEverySlot)
{
    // Class text "CE2/S3": two rows; with the S3 row selected only the S group is set.
    RoadClassSelection sel(small(), kSpanish);
    ASSERT_EQ(sel.solution(), "CE2/S3");
    ASSERT_EQ(sel.rows().size(), 2u);
    sel.selectRow(1);
    sel.choosePollution(find(sel.pollutionItems(), "E3"));

    TZonas zones;
    TZona& z = useZone(zones, 1, "Calzada superior");
    z.requirements.meClass = "ME1";
    z.requirements.ceClass = "CE0";
    ASSERT_TRUE(sel.assign(zones, "Calzada superior"));
    const ZoneRequirements& r = z.requirements;
    EXPECT_EQ(r.speedClass, "B -   hasta 50 km/h");
    EXPECT_EQ(r.situation, "A1 - ");
    EXPECT_EQ(r.value, "de  hasta ");
    EXPECT_EQ(r.lightingClass, "S3");
    EXPECT_EQ(r.sClass, "S3");
    EXPECT_DOUBLE_EQ(r.sEmed, 7.5);
    EXPECT_DOUBLE_EQ(r.sEmin, 1.5);
    EXPECT_EQ(r.meClass, "");
    EXPECT_EQ(r.ceClass, "");
    for (const TZona& slot : zones.zonas) {
        EXPECT_EQ(slot.requirements.lightPollution,
                  sel.pollutionItems()[static_cast<size_t>(sel.pollution())]);
        EXPECT_DOUBLE_EQ(slot.requirements.upwardLightLimit, 15);
    }
    EXPECT_EQ(zones.zonas[0].requirements.lightingClass, ""); // other zones keep their class

    sel.choosePollution(find(sel.pollutionItems(), "E2"));
    sel.selectRow(0);
    ASSERT_TRUE(sel.assign(zones, "Calzada superior"));
    EXPECT_EQ(r.ceClass, "CE2");
    EXPECT_DOUBLE_EQ(r.ceEm, 20);
    EXPECT_DOUBLE_EQ(r.ceU0, 0.4);
    EXPECT_EQ(r.sClass, "");
    EXPECT_DOUBLE_EQ(zones.zonas[9].requirements.upwardLightLimit, 5);

    // No zone in use by that name: nothing changes.
    zones.zonas[5].name = "Acera";
    EXPECT_FALSE(sel.assign(zones, "Acera"));
    EXPECT_DOUBLE_EQ(zones.zonas[9].requirements.upwardLightLimit, 5);
}

TEST(RoadClassSelection, AssignReadsTheShownValuesOfEveryClassKind)
{
    RoadClassSelection sel(shipped(), kSpanish);
    sel.chooseRoadType(5);
    const struct
    {
        const char* cls;
        double a, b;
    } cases[] = {{"CE5", 7.5, 0.4}, {"CE1A", 25, 0.4}, {"S3", 7.5, 1.5}, {"ME3b", 1.0, 0.4}};
    for (const auto& c : cases) {
        sel.chooseValue(find(sel.valueItems(), std::string("de ") + c.cls + " "));
        TZonas zones;
        const ZoneRequirements& r = useZone(zones, 0, "Z").requirements;
        ASSERT_TRUE(sel.assign(zones, "Z"));
        EXPECT_EQ(r.lightingClass, c.cls);
        if (r.lightingClass.rfind("CE", 0) == 0) {
            EXPECT_DOUBLE_EQ(r.ceEm, c.a) << c.cls;
            EXPECT_DOUBLE_EQ(r.ceU0, c.b) << c.cls;
        } else if (r.lightingClass[0] == 'S') {
            EXPECT_DOUBLE_EQ(r.sEmed, c.a) << c.cls;
            EXPECT_DOUBLE_EQ(r.sEmin, c.b) << c.cls;
        } else {
            EXPECT_DOUBLE_EQ(r.meLm, c.a) << c.cls;
            EXPECT_DOUBLE_EQ(r.meU0, c.b) << c.cls;
            EXPECT_DOUBLE_EQ(r.meUl, 0.6);
            EXPECT_DOUBLE_EQ(r.meTI, 15);
            EXPECT_DOUBLE_EQ(r.meSR, 0.5);
        }
    }
}

TEST(RoadClassSelection, ZoneSelectionShowsTheZoneChoices)
{
    RoadClassSelection sel(shipped(), kSpanish);
    sel.chooseRoadType(0);
    sel.chooseSituation(2);
    sel.chooseValue(1);
    sel.selectRow(1);
    sel.choosePollution(3);
    TZonas zones;
    TZona& z = useZone(zones, 0, "Z");
    ASSERT_TRUE(sel.assign(zones, "Z"));
    ASSERT_EQ(z.requirements.lightingClass, "ME4a");

    RoadClassSelection fresh(shipped(), kSpanish);
    fresh.selectZone(z);
    EXPECT_EQ(fresh.roadType(), 0);
    EXPECT_EQ(fresh.situation(), 2);
    EXPECT_EQ(fresh.value(), 1);
    EXPECT_EQ(fresh.pollution(), 3);
    EXPECT_EQ(fresh.solution(), "ME4a");
    EXPECT_EQ(fresh.selectedRow(), 1);

    // Texts no longer listed fall back to the first item of each list.
    TZona old;
    old.requirements.speedClass = "Z - Retirada";
    old.requirements.lightingClass = "ME9";
    fresh.selectZone(old);
    EXPECT_EQ(fresh.roadType(), 0);
    EXPECT_EQ(fresh.situation(), 0);
    EXPECT_EQ(fresh.value(), 0);
    EXPECT_EQ(fresh.pollution(), 0);
    EXPECT_EQ(fresh.solution(), "ME9");
    EXPECT_EQ(fresh.selectedRow(), 0);
}

TEST(RoadClassSelection, RecomputeRequirementsRestoresTheValuesOfEveryZoneInUse)
{
    TEstudio study;
    // What a study file gives back: the texts only.
    const auto texts = [&](TZona& z, int road, int situation, int value, int row) {
        RoadClassSelection s(shipped(), kSpanish);
        s.chooseRoadType(road);
        s.chooseSituation(situation);
        s.chooseValue(value);
        s.selectRow(row);
        s.choosePollution(2);
        TZonas scratch;
        useZone(scratch, 0, z.name);
        s.assign(scratch, z.name);
        const ZoneRequirements& r = scratch.zonas[0].requirements;
        z.requirements = ZoneRequirements{};
        z.requirements.speedClass = r.speedClass;
        z.requirements.situation = r.situation;
        z.requirements.value = r.value;
        z.requirements.lightingClass = r.lightingClass;
        z.requirements.lightPollution = r.lightPollution;
    };
    TZona& road = useZone(study.zonas, 1, "Calzada");
    texts(road, 0, 3, 2, 0); // ME3b
    TZona& walk = useZone(study.zonas, 0, "Acera");
    texts(walk, 3, 1, 0, 2); // S2 of CE2/S1/S2
    TZona& gone = useZone(study.zonas, 2, "Mediana");
    texts(gone, 0, 3, 2, 0);
    gone.requirements.lightingClass = "ME9"; // a class the tables no longer list
    gone.requirements.meLm = 3;
    // A class still listed keeps its values even when its road type and situation are gone.
    TZona& plaza = useZone(study.zonas, 4, "Plaza");
    plaza.requirements.speedClass = "Q - Retirada";
    plaza.requirements.lightingClass = "CE1A";
    TZona& unused = study.zonas.zonas[3];
    unused.requirements.lightingClass = "ME1";

    RecomputeRequirements(study, shipped());
    EXPECT_EQ(road.requirements.meClass, "ME3b");
    EXPECT_DOUBLE_EQ(road.requirements.meLm, 1);
    EXPECT_DOUBLE_EQ(road.requirements.meUl, 0.6);
    EXPECT_DOUBLE_EQ(road.requirements.meTI, 15);
    EXPECT_DOUBLE_EQ(road.requirements.upwardLightLimit, 15);
    EXPECT_EQ(walk.requirements.sClass, "S2");
    EXPECT_EQ(walk.requirements.ceClass, "");
    EXPECT_DOUBLE_EQ(walk.requirements.sEmed, 10);
    EXPECT_DOUBLE_EQ(walk.requirements.sEmin, 3);
    EXPECT_EQ(gone.requirements.meClass, "ME9");
    EXPECT_DOUBLE_EQ(gone.requirements.meLm, 0);
    EXPECT_EQ(plaza.requirements.ceClass, "CE1A");
    EXPECT_DOUBLE_EQ(plaza.requirements.ceEm, 25);
    EXPECT_DOUBLE_EQ(plaza.requirements.ceU0, 0.4);
    EXPECT_EQ(unused.requirements.meClass, "");
}

TEST(RoadClassSelection, HeadingsFollowTheClassTable)
{
    EXPECT_EQ(RequirementHeadings(ClassTable::ME, kSpanish),
              (std::vector<std::string>{"Clase", "Lmed [Min - Max]", "U0", "Ul", "TI (%)", "SR"}));
    EXPECT_EQ(RequirementHeadings(ClassTable::S, kSpanish),
              (std::vector<std::string>{"Clase", "Emed [Min - Max]", "Emin"}));
    EXPECT_EQ(RequirementHeadings(ClassTable::CE, kSpanish),
              (std::vector<std::string>{"Clase", "Emed [Min - Max]", "U0"}));
    EXPECT_TRUE(RequirementHeadings(ClassTable::None, kSpanish).empty());
}

TEST(RoadClassSelection, ShippedEnClassesAreThoseOfTheStandardsTables)
{
    // EN 13201-2:2015 as the reference tables give it (secondary source).
    RoadClassification t;
    ASSERT_TRUE(ReadClassificationTables(NORVAK_SOURCE_DIR "/data/", t));
    EXPECT_NE(t.enSource.find("secondary"), std::string::npos);
    const struct
    {
        const char* name;
        EnClassValues v;
    } expected[] = {
        {"M1", {'M', 2.00, 0.40, 0.70, 10, 0.35, 0, 0}}, {"M2", {'M', 1.50, 0.40, 0.70, 10, 0.35, 0, 0}},
        {"M3", {'M', 1.00, 0.40, 0.60, 15, 0.30, 0, 0}}, {"M4", {'M', 0.75, 0.40, 0.60, 15, 0.30, 0, 0}},
        {"M5", {'M', 0.50, 0.35, 0.40, 15, 0.30, 0, 0}}, {"M6", {'M', 0.30, 0.35, 0.40, 20, 0.30, 0, 0}},
        {"C0", {'C', 0, 0.40, 0, 0, 0, 50, 0}},          {"C1", {'C', 0, 0.40, 0, 0, 0, 30, 0}},
        {"C2", {'C', 0, 0.40, 0, 0, 0, 20, 0}},          {"C3", {'C', 0, 0.40, 0, 0, 0, 15, 0}},
        {"C4", {'C', 0, 0.40, 0, 0, 0, 10, 0}},          {"C5", {'C', 0, 0.40, 0, 0, 0, 7.5, 0}},
        {"P1", {'P', 0, 0, 0, 0, 0, 15, 3}},             {"P2", {'P', 0, 0, 0, 0, 0, 10, 2}},
        {"P3", {'P', 0, 0, 0, 0, 0, 7.5, 1.5}},          {"P4", {'P', 0, 0, 0, 0, 0, 5, 1}},
        {"P5", {'P', 0, 0, 0, 0, 0, 3, 0.6}},            {"P6", {'P', 0, 0, 0, 0, 0, 2, 0.4}},
        {"P7", {'P', 0, 0, 0, 0, 0, 0, 0}},
    };
    ASSERT_EQ(t.en.size(), std::size(expected));
    for (size_t i = 0; i < t.en.size(); ++i) {
        const EnClassValues& a = t.en[i].values;
        const EnClassValues& e = expected[i].v;
        EXPECT_EQ(t.en[i].name, expected[i].name);
        EXPECT_EQ(a.family, e.family) << expected[i].name;
        for (const auto& [x, y] : {std::pair{a.lav, e.lav}, {a.uo, e.uo}, {a.ul, e.ul}, {a.fti, e.fti},
                                   {a.rei, e.rei}, {a.eav, e.eav}, {a.emin, e.emin}}) {
            EXPECT_DOUBLE_EQ(x, y) << expected[i].name;
        }
    }
    // The classic tables come from their own file, as before.
    EXPECT_FALSE(t.me.empty());
    // Rows of EN classes: "-" where the class sets no value.
    EXPECT_EQ(RequirementRowFor(t, "M3", kEnglish).cells,
              (std::vector<std::string>{"M3", "1.00 cd/m²", "0.40", "0.60", "15 %", "0.30"}));
    EXPECT_EQ(RequirementRowFor(t, "P5", kSpanish).cells, (std::vector<std::string>{"P5", "3,0 lux", "0,60 lux"}));
    EXPECT_EQ(RequirementRowFor(t, "P7", kSpanish).cells, (std::vector<std::string>{"P7", "-", "-"}));
    EXPECT_EQ(RequirementHeadings(ClassTable::M, kEnglish),
              (std::vector<std::string>{"Class", "Lav", "Uo", "Ul", "fTI (%)", "REI"}));
}

TEST(RoadClassSelection, EnWayAssignsTheEnClassAndKeepsTheClassicOne)
{
    RoadClassification t;
    ASSERT_TRUE(ReadClassificationTables(NORVAK_SOURCE_DIR "/data/", t));
    TZonas zones;
    TZona& z = useZone(zones, 1, "Calzada");

    RoadClassSelection sel(t, kEnglish);
    sel.chooseRoadType(0);
    sel.chooseSituation(3);
    sel.chooseValue(2); // ME3b
    ASSERT_TRUE(sel.assign(zones, "Calzada"));
    ASSERT_EQ(z.requirements.lightingClass, "ME3b");

    sel.setMethod(CalcMethod::En13201);
    EXPECT_EQ(sel.way(), ClassWay::En);
    sel.chooseEnClass(find(sel.enItems(), "M4"));
    EXPECT_EQ(sel.solution(), "M4");
    ASSERT_TRUE(sel.assign(zones, "Calzada"));
    EXPECT_EQ(z.requirements.enClass, "M4");
    EXPECT_DOUBLE_EQ(z.requirements.en.lav, 0.75);
    EXPECT_DOUBLE_EQ(z.requirements.en.rei, 0.30);
    EXPECT_EQ(z.requirements.lightingClass, "ME3b"); // the classic choice stays
    EXPECT_DOUBLE_EQ(z.requirements.meSR, 0.5);
    EXPECT_EQ(sel.assignmentText("Calzada"),
              "Class M4 assigned to zone \"Calzada\". Light-pollution zone E1 in every zone.");

    // Reopened on the zone: each method shows its own choice.
    RoadClassSelection again(t, kEnglish);
    again.setMethod(CalcMethod::En13201);
    again.selectZone(z);
    EXPECT_EQ(again.solution(), "M4");
    again.setMethod(CalcMethod::Classic);
    again.selectZone(z);
    EXPECT_EQ(again.way(), ClassWay::RoadType);
    EXPECT_EQ(again.solution(), "ME3b");

    // A zone without EN class: its EN class is cleared by an empty assign only.
    EXPECT_TRUE(AssignEnClass(zones, "Calzada", t, ""));
    EXPECT_EQ(z.requirements.enClass, "");
    EXPECT_FALSE(AssignEnClass(zones, "Calzada", t, "M9"));
    EXPECT_FALSE(AssignEnClass(zones, "Acera", t, "M1"));
}

TEST(RoadClassSelection, TableWayGivesAPlainClassWithoutRoadType)
{
    TZonas zones;
    TZona& z = useZone(zones, 0, "Sidewalk");
    z.requirements.speedClass = "A - Alta velocidad  : de 60 km/h";
    RoadClassSelection sel(shipped(), kFrench);
    sel.chooseTableClass(find(sel.classItems(), "S4"));
    EXPECT_EQ(sel.way(), ClassWay::Table);
    EXPECT_EQ(sel.solution(), "S4");
    ASSERT_TRUE(sel.assign(zones, "Sidewalk"));
    EXPECT_EQ(z.requirements.lightingClass, "S4");
    EXPECT_EQ(z.requirements.sClass, "S4");
    EXPECT_DOUBLE_EQ(z.requirements.sEmed, 5);
    EXPECT_DOUBLE_EQ(z.requirements.sEmin, 1);
    EXPECT_EQ(z.requirements.speedClass, "");
    EXPECT_EQ(z.requirements.situation, "");

    // Reopened: the tables' way with that class.
    RoadClassSelection again(shipped(), kFrench);
    again.selectZone(z);
    EXPECT_EQ(again.way(), ClassWay::Table);
    EXPECT_EQ(again.classItems()[static_cast<size_t>(again.tableClass())], "S4");
}

TEST(RoadClassSelection, ALightPollutionChoiceSurvivesEveryRefill)
{
    // Choosing E3 and then classifying another zone (a new road type, situation and
    // value) keeps E3: Assign writes E3, not the first item.
    RoadClassSelection sel(shipped(), kSpanish);
    const int e3 = find(sel.pollutionItems(), "E3");
    sel.choosePollution(e3);
    sel.chooseRoadType(4);
    sel.chooseSituation(1);
    sel.chooseValue(1);
    sel.chooseTableClass(0);
    EXPECT_EQ(sel.pollution(), e3);
    TZonas zones;
    useZone(zones, 0, "Acera");
    ASSERT_TRUE(sel.assign(zones, "Acera"));
    for (const TZona& z : zones.zonas) {
        EXPECT_EQ(z.requirements.lightPollution.substr(0, 2), "E3");
    }

    // A language change rebuilds the texts and keeps the zone; a text stored in
    // another language is found by its zone.
    sel.setLanguage(kEnglish);
    EXPECT_EQ(sel.pollutionItems()[static_cast<size_t>(sel.pollution())].substr(0, 2), "E3");
    TZona stored;
    stored.requirements.lightPollution = zones.zonas[0].requirements.lightPollution; // Spanish text
    RoadClassSelection english(shipped(), kEnglish);
    english.selectZone(stored);
    EXPECT_EQ(english.pollutionItems()[static_cast<size_t>(english.pollution())].substr(0, 2), "E3");
}

TEST(RoadClassSelection, ShownTextsAreTranslatedAndRangesWrittenOut)
{
    RoadClassSelection sel(shipped(), kEnglish);
    const std::vector<std::string> roads = {
        "A - High speed: from 60 km/h", "B - Moderate speed: 30 to 60 km/h", "C - Cycle lanes",
        "D - Low speed: 5 to 30 km/h",  "E - Pedestrian ways: up to 5 km/h",  "- - Not defined",
    };
    EXPECT_EQ(sel.roadTypeLabels(), roads);
    sel.chooseSituation(3);
    EXPECT_EQ(sel.valueCaptionLabel(), "Average daily traffic (vehicles/day)");
    EXPECT_EQ(sel.valueLabels(), (std::vector<std::string>{"25000 or more", "from 15000 to 25000",
                                                           "from 7000 to 15000", "less than 7000"}));
    EXPECT_EQ(sel.situationLabels()[3].rfind("A3 - Collector roads and ring roads;", 0), 0u);
    sel.chooseRoadType(3);
    sel.chooseSituation(1);
    EXPECT_EQ(sel.valueLabels(), (std::vector<std::string>{"High", "Normal"}));
    // The stored texts stay those of the file, whatever the language.
    EXPECT_EQ(sel.valueItems(), (std::vector<std::string>{"de Alto hasta Alto", "de Normal hasta Normal"}));

    // CE2/S1/S2 in one grid: the shared average column, U0 under CE2 only, Emin under
    // the S classes only.
    ASSERT_EQ(sel.solution(), "CE2/S1/S2");
    const RequirementGrid g = sel.grid();
    EXPECT_EQ(g.headings, (std::vector<std::string>{"Class", "Eav [Min - Max]", "U0", "Emin"}));
    ASSERT_EQ(g.rows.size(), 3u);
    EXPECT_EQ(g.rows[0], (std::vector<std::string>{"CE2", "20.0 lux", "0.40", ""}));
    EXPECT_EQ(g.rows[1], (std::vector<std::string>{"S1", "15.0 lux", "", "5.0 lux"}));

    // Spanish shows the same ranges in Spanish, unknown texts as they stand.
    RoadClassSelection es(shipped(), kSpanish);
    EXPECT_EQ(es.valueLabels()[0], "25000 o más");
    EXPECT_EQ(RegulationText("Vía inventada", kFrench), "Vía inventada");
}

TEST(RoadClassSelection, AZoneWithoutClassShowsTheSolutionItsChoicesGive)
{
    TZona fresh;
    RoadClassSelection sel(shipped(), kSpanish);
    sel.chooseRoadType(2);
    sel.selectZone(fresh);
    EXPECT_EQ(sel.solution(), "ME1");
    EXPECT_EQ(sel.selectedRow(), 0);
}
