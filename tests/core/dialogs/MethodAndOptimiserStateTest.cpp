// The states of the calculation method dialog (method and operating profile rows, what
// OK refuses and writes) and of the optimiser dialog (zones, luminaire filter and
// choice, ranges, classes, what Start refuses, the table).
#include "core/dialogs/CalcMethodState.h"
#include "core/dialogs/OptimiserState.h"

#include "core/app/Control.h"
#include "core/model/Estudio.h"
#include "core/photometry/Catalogue.h"
#include "support/TempDir.h"
// after TempDir, which it uses
#include "core/dialogs/ArrangementFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace norvak;
using namespace norvak::test;

namespace {

TEST(CalcMethodState, RowsFromTheStudyAndWhatOkWrites)
{
    SetInterfaceLanguage(kSpanish);
    TEstudio study;
    study.method = CalcMethod::En13201;
    ASSERT_EQ(parseProfile("1500.75@100;2000@40;clo", study.profile), ProfileError::None);
    CalcMethodState s(study, kSpanish);
    EXPECT_EQ(s.method, CalcMethod::En13201);
    EXPECT_TRUE(s.constantLightOutput);
    EXPECT_EQ(s.rows, (std::vector<ProfileRow>{{"1500,75", "100"}, {"2000", "40"}}));
    EXPECT_EQ(s.summary(), "Horas al año: 3501 h; a plena potencia: 2301 h");

    // Nothing changed: apply says so.
    TEstudio same = study.clone();
    EXPECT_FALSE(s.apply(same));

    s.addRow();
    s.rows.back() = {" ", ""}; // a row left empty is ignored
    s.addRow();
    s.rows.back() = {"500", "0"};
    s.method = CalcMethod::Classic;
    s.constantLightOutput = false;
    ASSERT_TRUE(s.check().ok);
    EXPECT_TRUE(s.apply(study));
    EXPECT_EQ(study.method, CalcMethod::Classic);
    EXPECT_EQ(profileText(study.profile), "1500.75@100;2000@40;500@0");
    s.removeRow(0);
    s.removeRow(7); // out of range: nothing
    EXPECT_EQ(s.rows.size(), 3u);
}

TEST(CalcMethodState, RefusalsPointAtTheRowAndField)
{
    SetInterfaceLanguage(kEnglish);
    struct Case
    {
        std::vector<ProfileRow> rows;
        int row;
        int column;
        const char* message;
    };
    const Case cases[] = {
        {{{"4000", "100"}, {"", ""}, {"ten", "50"}},
         2,
         0,
         "Operating profile, period 2: the hours must be a number from 0 to 8760"},
        {{{"4000", "150"}}, 0, 1, "Operating profile, period 1: the level must be a number from 0 to 100 %"},
        {{{"100", ""}}, 0, 1, "Operating profile, period 1: the level must be a number from 0 to 100 %"},
        {{{"", "50"}}, 0, 0, "Operating profile, period 1: the hours must be a number from 0 to 8760"},
        {{{"10@20", "50"}}, 0, 0, "Operating profile, period 1: the hours must be a number from 0 to 8760"},
        {{{"5000", "100"}, {"4000", "50"}},
         -1,
         -1,
         "Operating profile: the periods add up to more than 8760 h a year"},
        {{}, -1, -1, "Operating profile: give at least one period"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        CalcMethodState s(TEstudio(), kEnglish);
        s.rows = k.rows;
        const CalcMethodState::Check c = s.check();
        EXPECT_FALSE(c.ok);
        EXPECT_EQ(c.row, k.row);
        EXPECT_EQ(c.column, k.column);
        EXPECT_EQ(c.message, k.message);
        EXPECT_EQ(s.summary(), "");
        TEstudio study;
        EXPECT_FALSE(s.apply(study));
        EXPECT_EQ(study.profile, OperatingProfile());
    }
}

class OptimiserDialogState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetInterfaceLanguage(kSpanish);
        writeUniformTable(dir);
        CatalogueConfig config;
        config.directory = std::string(NORVAK_BIN_DIR) + "/FOTOM/Matrices/";
        std::string error;
        ASSERT_TRUE(catalogue.open(config, error)) << error;
        records[3] = rowZone("Calzada", "7", "UI", "30", "0");
        records[3].luminaireCode = "VL-ST-60";
        records[4] = plainZone("Acera", "3");
        records[1] = rowZone("Otra", "7", "B", "25", "0");
        ASSERT_TRUE(ApplyArrangement(study, records, 30, 10, testSettings(dir)).ok);
        ZoneRequirements& road = study.zonas.zonas[3].requirements;
        road.meClass = "ME4b";
        road.meLm = 0.75;
        road.meU0 = 0.4;
        road.meUl = 0.5;
        road.meTI = 15;
        road.meSR = 0.5;
        ZoneRequirements& walk = study.zonas.zonas[4].requirements;
        walk.sClass = "S3";
        walk.sEmed = 7.5;
        walk.sEmin = 1.5;
    }

    OptimiserState state(int slot = 3) const { return OptimiserState(study, catalogue, slot, kSpanish); }

    TempDir dir{"optimiserstate"};
    Catalogue catalogue;
    ArrangementRecords records;
    TEstudio study;
};

} // namespace

TEST_F(OptimiserDialogState, ZonesRangesAndClassesFromTheStudy)
{
    OptimiserState s = state();
    EXPECT_EQ(s.zones(), (std::vector<int>{1, 3}));
    EXPECT_EQ(s.zoneItems(), (std::vector<std::string>{"Zona 2: Otra", "Zona 4: Calzada"}));
    EXPECT_EQ(s.zone(), 3);
    EXPECT_EQ(s.height, "8,00");
    EXPECT_EQ(s.spacing, "30,00");
    EXPECT_EQ(s.arm, "1,00");
    EXPECT_EQ(s.setback, "0,50");
    EXPECT_EQ(s.tilt, "5");
    EXPECT_EQ(s.checkedCodes(), std::vector<std::string>{"VL-ST-60"});
    EXPECT_EQ(s.classLines(),
              (std::vector<std::string>{
                  "Zona 4 (Calzada): ME4b — Lav ≥ 0,75 cd/m², U0 ≥ 0,40, Ul ≥ 0,50, TI ≤ 15 %, SR ≥ 0,50",
                  "Zona 5 (Acera): S3 — Eav ≥ 7,5 lux, Emin ≥ 1,5 lux"}));
    // Under the EN method the EN 13201-2 classes are met, M4 with its REI 0.30; a zone
    // with only a classic class has none.
    study.method = CalcMethod::En13201;
    study.zonas.zonas[3].requirements.enClass = "M4";
    study.zonas.zonas[3].requirements.en = {'M', 0.75, 0.40, 0.60, 15, 0.30, 0, 0};
    EXPECT_EQ(state().classLines(),
              (std::vector<std::string>{
                  "Zona 4 (Calzada): M4 — Lav ≥ 0,75 cd/m², U0 ≥ 0,40, Ul ≥ 0,60, TI ≤ 15 %, EIR ≥ 0,30"}));

    // A zone without a row falls back to the first with one; choosing resets the ranges.
    OptimiserState other = state(4);
    EXPECT_EQ(other.zone(), 1);
    EXPECT_EQ(other.spacing, "25,00");
    EXPECT_TRUE(other.checkedCodes().empty()); // its luminaire is not in the list
    other.chooseZone(3);
    EXPECT_EQ(other.spacing, "30,00");
}

// The luminaire window's filters, over the product catalogue.
TEST_F(OptimiserDialogState, FilterAndChoiceOfLuminaires)
{
    OptimiserState s = state();
    const auto codes = [&s](const std::vector<int>& indices) {
        std::vector<std::string> out;
        for (int i : indices) {
            out.push_back(s.row(i).codigo);
        }
        return out;
    };
    EXPECT_EQ(static_cast<int>(s.shown().size()), s.rowCount());
    EXPECT_EQ(s.families().front(), "[Todas]");
    CatalogueFilter f = s.filter();
    f.family = "Vial LED Vela";
    s.setFilter(f);
    EXPECT_EQ(codes(s.shown()), (std::vector<std::string>{"VL-NR-120", "VL-NR-60", "VL-ST-40", "VL-ST-60",
                                                          "VL-ST-90", "VL-WD-40", "VL-WD-60", "VL-WD-90"}));
    f.power = s.powers().at(1);
    s.setFilter(f);
    ASSERT_FALSE(s.shown().empty());
    for (int i : s.shown()) {
        EXPECT_EQ(s.row(i).familia, "Vial LED Vela");
    }
    const int st90 = s.shown().back();
    s.setChecked(st90, true);
    f.family = f.power = f.allText;
    f.lampType = "VSAP";
    s.setFilter(f);
    for (int i : s.shown()) {
        EXPECT_EQ(s.row(i).tipo, "VSAP");
    }
    s.setChecked(s.shown().front(), true);
    // Checked rows stay checked while the filter hides them; codes in catalogue order.
    const std::vector<std::string> checked = s.checkedCodes();
    ASSERT_EQ(checked.size(), 3u);
    EXPECT_EQ(checked.front(), s.row(s.shown().front()).codigo);
    EXPECT_TRUE(s.checked(st90));
    s.setChecked(st90, false);
    EXPECT_FALSE(s.checked(st90));
}

TEST_F(OptimiserDialogState, StartMakesTheJobOrNamesTheFieldRefused)
{
    OptimiserState s = state();
    s.height = "8:12:1";
    s.spacing = "25;30";
    s.tilt = "0:10:5";
    s.top = 5;
    EXPECT_EQ(s.candidateCount(), 1 * 5 * 2 * 1 * 1 * 3);
    OptimiserJob job;
    std::string message;
    OptimiserField field = OptimiserField::Luminaires;
    ASSERT_TRUE(s.makeJob(job, message, field)) << message;
    EXPECT_EQ(job.slot, 3);
    EXPECT_EQ(job.study, &study);
    EXPECT_EQ(job.space.heights, (std::vector<double>{8, 9, 10, 11, 12}));
    EXPECT_EQ(job.space.arms, std::vector<double>{1});
    EXPECT_EQ(job.space.setbacks, std::vector<double>{0.5});
    EXPECT_EQ(job.top, 5);

    struct Case
    {
        std::function<void(OptimiserState&)> edit;
        OptimiserField field;
        std::string message;
    };
    const Case cases[] = {
        {[](OptimiserState& t) {
             for (int i = 0; i < t.rowCount(); ++i) {
                 t.setChecked(i, false);
             }
         },
         OptimiserField::Luminaires, "Luminarias candidatas: elija al menos una luminaria"},
        {[](OptimiserState& t) { t.arm = ""; }, OptimiserField::Arm,
         "Brazo: no es un número, un intervalo MÍN:MÁX:PASO ni una lista A;B;C"},
        {[](OptimiserState& t) { t.spacing = "45:25:1"; }, OptimiserField::Spacing,
         "Interdistancia: el mínimo es mayor que el máximo"},
        {[](OptimiserState& t) { t.height = "-8"; }, OptimiserField::Height, "Altura: debe ser mayor que 0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        OptimiserState t = state();
        k.edit(t);
        EXPECT_FALSE(t.makeJob(job, message, field));
        EXPECT_EQ(field, k.field);
        EXPECT_EQ(message, k.message);
        EXPECT_EQ(t.candidateCount(), 0);
    }
}

TEST(OptimiserTable, CellsOfACandidate)
{
    SetInterfaceLanguage(kSpanish);
    OptimiserCandidate c;
    c.luminaire = "VL-60";
    c.height = 10;
    c.spacing = 28.5;
    c.arm = 1.5;
    c.setback = 0.5;
    c.tilt = 5;
    c.meets = true;
    c.powerPerKm = 2286.4;
    c.pdi = 0.01849;
    c.aeci = -1;
    RequirementCheck r;
    r.slot = 3;
    r.figure = "SR";
    r.margin = 0.0321;
    c.checks = {r};
    c.tightest = 0;
    EXPECT_EQ(optimiserCells(c, kSpanish),
              (std::vector<std::string>{"VL-60", "10,00", "28,50", "1,50", "0,50", "5,0", "2286", "0,0185",
                                        "-", "sí", "Zona 4: SR 3,2 %"}));
    RequirementCheck ti;
    ti.slot = 3;
    ti.figure = "TI";
    ti.value = 16.4;
    ti.limit = 15;
    ti.maximum = true;
    ti.margin = -1.4 / 15;
    RequirementCheck emin;
    emin.slot = 4;
    emin.figure = "Emin";
    emin.value = -1;
    emin.limit = 1.5;
    emin.margin = -1;
    c.checks = {r, ti, emin};
    c.checks[0].value = 0.516;
    c.checks[0].limit = 0.5;
    EXPECT_EQ(
        optimiserChecksText(c, kSpanish),
        "Zona 4: SR 0,52 ≥ 0,50 (+3,2 %)\nZona 4: TI 16 ≤ 15 (-9,3 %)\nZona 5: Emin - ≥ 1,5 (-100,0 %)");
    EXPECT_EQ(optimiserHeadings().size(), 11u);
    EXPECT_EQ(optimiserHeadings()[1], "Altura");
}
