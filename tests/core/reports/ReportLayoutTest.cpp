// What the report pages say and where their blocks go: the pages each section takes
// (which the index announces), tables continued on the next page, the light-point
// groups, and the figures of the global results and the summary.
#include "core/reports/ReportLayout.h"

#include "core/app/Control.h"
#include "core/calc/CalcStudies.h"

#include <gtest/gtest.h>

using namespace norvak;
using namespace norvak::test;
using S = ReportSection;

namespace {

const ReportPage kA4{170, 262};     // A4 less the report margins
const ReportPage kLetter{175.9, 244.4}; // US letter

// A study with `zones` calculated 30 x 7 m zones stacked along y, without points.
TEstudio zonesStudy(int zones)
{
    TEstudio s;
    resetZones(s.zonas, -1, defaultColours());
    for (int i = 0; i < zones; ++i) {
        TZona& z = s.zonas.zonas[static_cast<size_t>(i)];
        z.outline = {{0, 8.0f * i, 0}, {30, 8.0f * i, 0}, {30, 8.0f * i + 7, 0}, {0, 8.0f * i + 7, 0}};
        z.active = true;
        z.calculate = true;
        z.name = "Z" + std::to_string(i);
        z.requestedNx = 10;
        z.requestedNy = 3;
        buildGrid(z);
    }
    return s;
}

std::vector<int> pagesOf(const std::vector<BlockPlacement>& placements)
{
    std::vector<int> pages;
    for (const BlockPlacement& p : placements) {
        pages.push_back(p.page);
    }
    return pages;
}

} // namespace

TEST(ReportLayout, GeneralDataTakesFiveZonesAnA4Page)
{
    const TEstudio seven = zonesStudy(7);
    const auto blocks = GeneralDataBlocks(seven, ReportKind::Road, kSpanish);
    ASSERT_EQ(blocks.size(), 7u);
    EXPECT_EQ(pagesOf(GeneralDataLayout(blocks, kA4)), (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
    // The rule is the distance to the foot, so a shorter sheet holds fewer.
    EXPECT_EQ(pagesOf(GeneralDataLayout(blocks, kLetter)), (std::vector<int>{0, 0, 0, 0, 1, 1, 1}));
    // Every block ends above the footer.
    const auto placed = GeneralDataLayout(blocks, kA4);
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_LE(placed[i].top + GeneralBlockHeight(blocks[i]), kA4.height - ReportMetrics::kFooterSpace);
    }
    // The index reserves the same two pages.
    const auto plan = PlanStudy(seven, ReportKind::Road, {S::Cover, S::Index, S::GeneralData, S::GlobalResults},
                                kA4, kSpanish);
    ASSERT_EQ(plan.size(), 4u);
    EXPECT_EQ(plan[2].firstPage, 3);
    EXPECT_EQ(plan[2].pages, 2);
    EXPECT_EQ(plan[3].firstPage, 5);
}

TEST(ReportLayout, LongTablesContinueWithTheirHeading)
{
    // 100 rows of 4.5 mm from y = 60 on pages whose rows may reach 247 mm.
    const std::vector<TablePart> parts = SplitTable(100, 4.5, 60, 30, 247);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].page, 0);
    EXPECT_DOUBLE_EQ(parts[0].top, 60);
    EXPECT_EQ(parts[0].first, 0u);
    EXPECT_EQ(parts[0].count, 40u); // (247 - 60 - 4.5) / 4.5 rows under the heading
    EXPECT_EQ(parts[1].page, 1);
    EXPECT_DOUBLE_EQ(parts[1].top, 30);
    EXPECT_EQ(parts[1].first, 40u);
    EXPECT_EQ(parts[1].count, 47u);
    EXPECT_EQ(parts[2].first, 87u);
    EXPECT_EQ(parts[2].count, 13u);
    // A table starting too low for one row moves whole to the next page.
    const std::vector<TablePart> low = SplitTable(2, 4.5, 240, 30, 247);
    ASSERT_EQ(low.size(), 1u);
    EXPECT_EQ(low[0].page, 1);
    EXPECT_EQ(low[0].count, 2u);
}

TEST(ReportLayout, LightPointsGroupedByLuminaire)
{
    TEstudio s = zonesStudy(1);
    for (int i = 0; i < 12; ++i) {
        TPunto p;
        resetPoint(p, {3.0f * i, -1, 8});
        p.code = i % 3 == 2 ? "AS-100" : "VL-ST-60";
        p.description = p.code == "AS-100" ? "Asimétrica" : "Vial LED";
        p.flux = 12.5f;
        p.maintenance = 0.8f;
        s.puntos.points.push_back(p);
    }
    const std::vector<PointGroup> groups = LightPointGroups(s, kEnglish);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].code, "VL-ST-60");
    EXPECT_EQ(groups[0].rows.size(), 8u);
    EXPECT_EQ(groups[1].rows.size(), 4u);
    EXPECT_EQ(groups[1].rows[0], (std::vector<std::string>{"3", "6.0", "-1.0", "8.0", "0.0", "0.0", "0.0"}));
    EXPECT_EQ(groups[0].header[2].value, "12.5 Klm");
    EXPECT_EQ(DistinctLuminaires(s), (std::vector<std::pair<std::string, size_t>>{{"VL-ST-60", 0}, {"AS-100", 2}}));

    const auto layout = LightPointListLayout(groups, kA4);
    ASSERT_EQ(layout.size(), 2u);
    EXPECT_EQ(PagesOf(layout), 1);
    const TablePart& first = layout[0].parts.back();
    EXPECT_GT(layout[1].header.top, first.top + 4.5 * 9); // below the first group's 8 rows

    // A group that would start less than 60 mm above the foot starts a new page.
    std::vector<PointGroup> many(2, groups[0]);
    many[0].rows.resize(40);
    const auto pushed = LightPointListLayout(many, kA4);
    EXPECT_EQ(pushed[1].header.page, 1);
    EXPECT_DOUBLE_EQ(pushed[1].header.top, ReportMetrics::kBlocksTop);
}

TEST(ReportLayout, ProposedSolutionFourZonesAPage)
{
    TEstudio s = zonesStudy(6);
    for (int i = 0; i < 6; ++i) {
        TPunto p;
        resetPoint(p, {0, 8.0f * i, 9});
        p.zone = i;
        s.puntos.points.push_back(p);
    }
    s.zonas.zonas[5].arrangement = "S"; // "Sin puntos": no block
    // The lamp type is the luminaire's, from its catalogue row, not the maintenance
    // table's choice.
    s.zonas.maintenance.lampType = "Sodio alta presión";
    s.puntos.points[0].lamp = "LED";
    const auto blocks = ProposedSolutionBlocks(s, kSpanish);
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].left[1].value, "Unilateral");
    EXPECT_EQ(blocks[0].right[4].label, "Tipo de Lámpara:");
    EXPECT_EQ(blocks[0].right[4].value, "LED");
    EXPECT_EQ(pagesOf(SolutionLayout(blocks, kA4)), (std::vector<int>{0, 0, 0, 0, 1}));
}

TEST(ReportContent, GlobalResultsFigures)
{
    TEstudio s = zonesStudy(3);
    TZona& road = s.zonas.zonas[1];
    road.requirements.lightingClass = road.requirements.meClass = "ME2";
    road.requirements.meLm = 1.5;
    road.requirements.meU0 = 0.4;
    road.requirements.meTI = 10;
    road.requirements.meSR = 0.5;
    road.lum = {3.0f, 1.62f, 0.6f, 0.37f, 0.2f};
    road.laneCount = 2;
    road.ti = 8.04f;
    road.sr = 0.46f;
    TZona& walk = s.zonas.zonas[2];
    walk.requirements.lightingClass = walk.requirements.sClass = "S2";
    walk.requirements.sEmed = 10;
    walk.requirements.sEmin = 3;
    walk.eh = {20, 12.5f, 3.5f, 0.28f, 0.17f};

    // Zone 0 has no class: no block.
    const std::vector<ZoneResults> zones = GlobalZoneResults(s, ReportKind::Road, kSpanish);
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].name, "Z1");
    // Every requirement of the class the results window judges, with its mark: a
    // design failing the surround ratio reads as failing it.
    struct Row
    {
        const char* label;
        const char* required;
        const char* obtained;
        Verdict verdict;
    };
    const Row expected[] = {{"Lmed [Min - Max]", "1,50 - 1,80 cd/m²", "1,62 cd/m²", Verdict::Met},
                            {"U0", "0,40", "0,37", Verdict::NotMet},
                            {"TI (%)", "≤ 10,0 %", "8,0 %", Verdict::Met},
                            {"SR", "0,50", "0,46", Verdict::NotMet}};
    ASSERT_EQ(zones[0].requirements.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const RequirementResult& q = zones[0].requirements[i];
        EXPECT_EQ(q.label, expected[i].label) << i;
        EXPECT_EQ(q.required, expected[i].required) << i;
        EXPECT_EQ(q.obtained, expected[i].obtained) << i;
        EXPECT_EQ(q.verdict, expected[i].verdict) << i;
    }
    EXPECT_EQ(zones[1].requirements[0].required, "10,0 - 12,0 lux");
    EXPECT_EQ(zones[1].requirements[1].obtained, "3,5 lux");

    // The energy rating is labelled as Spanish law, in English too.
    s.zonas.eficiencia.rating = "B";
    EXPECT_EQ(EfficiencyRows(s.zonas.eficiencia, kEnglish)[2],
              (std::pair<std::string, std::string>{"Energy rating: B", "Spanish law: RD 1890/2008"}));

    // I 85: the largest intensity at 85 degrees over the C angles (20 cd/klm at C 90)
    // times 10 klm and 0.8.
    addTable(s, "T", angles(15, 345), angles(5, 180),
             [](float c, float g) { return g == 85 ? (c == 90 ? 20.0f : 12.0f) : 100.0f; });
    PointSpec point;
    point.base = {0, -1, 8};
    point.flux = 10;
    point.maintenance = 0.8f;
    TPunto& p = addPoint(s, "T", point);
    p.code = "VL";
    p.description = "Vial";
    EXPECT_NEAR(MaxIntensityAt85(p), 160.0, 1e-4);
    CatalogueRow row;
    row.rendimiento = "78.5";
    row.fhs = "0";
    const auto table = LuminaireCharacteristics(
        s, "65", [&](const std::string&) { return std::optional<CatalogueRow>(row); }, kSpanish);
    // The designation whole on its own row, then the code and the figures.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1], (std::vector<std::string>{"Vial"}));
    EXPECT_EQ(table[2], (std::vector<std::string>{"VL", "65 %", "78,5 %", "-", "0,0 %", "160,0"}));
}

TEST(ReportContent, StatisticsBoxAndSummary)
{
    TEstudio s = zonesStudy(3);
    s.zonas.zonas[2].grid.clear(); // drawn, not yet with results
    s.zonas.zonas[0].eh = {30.94f, 21.46f, 16.2f, 0.7548f, 0.5236f};
    const auto box = StatisticsBox(s, ResultKind::Eh, false, kEnglish);
    ASSERT_EQ(box.size(), 6u);
    EXPECT_EQ(box[0], (std::vector<std::string>{"", "Z0", "Z1"}));
    EXPECT_EQ(box[1][0], TextOf(950, kEnglish));
    EXPECT_EQ(box[2][1], "21.5 lux");
    EXPECT_EQ(box[4][1], "0.75");
    // Road studies have no vertical illuminance.
    EXPECT_EQ(StatisticsBox(s, ResultKind::Ev, false, kEnglish)[0].size(), 1u);

    EXPECT_EQ(SummaryLabels(kSpanish).size(), 11u);
    // Spanish spellings in the Spanish report.
    EXPECT_EQ(SummaryLabels(kSpanish)[9], "Eficiencia Energética");
    EXPECT_EQ(TextOf(1060, kSpanish), "Superficie Iluminada");
    const auto missing = SummaryColumn(s, "Nowhere", ReportKind::Road, kSpanish);
    EXPECT_EQ(missing, std::vector<std::string>(11, "-"));
    const auto column = SummaryColumn(s, "Z0", ReportKind::Road, kSpanish);
    EXPECT_EQ(column[5], "21,5 (lux)");
    EXPECT_EQ(column[6], "0,75");
}

TEST(ReportContent, TextsOfObserversAndArrangements)
{
    TZona z;
    z.verticalObserver = {12.5f, -3, 1.5f};
    EXPECT_EQ(VerticalObserverText(z, kSpanish), "( 12,5; -3,0)");
    EXPECT_EQ(VerticalObserverText(z, kEnglish), "( 12.5, -3.0)");
    z.verticalAlongX = true;
    EXPECT_EQ(VerticalObserverText(z, kSpanish), "( oo , -)");
    z.verticalAlongX = false;
    z.verticalAlongY = true;
    EXPECT_EQ(VerticalObserverText(z, kSpanish), "( - , oo)");

    const std::pair<const char*, int> codes[] = {{"S", 840}, {"US", 841}, {"UI", 841}, {"B", 842},
                                                 {"TS", 843}, {"TI", 843}, {"C", 844}, {"", 844}};
    for (const auto& [code, id] : codes) {
        EXPECT_EQ(ArrangementName(code, kSpanish), TextOf(id, kSpanish)) << code;
    }

    // A catalogue field left empty prints no value, not a lone unit.
    CatalogueRow row;
    row.potencia = "150";
    row.flujo = "17.5";
    const LampBlock lamp = LampRows(row, kSpanish);
    EXPECT_EQ(lamp.left[1].value, "150 W");
    EXPECT_EQ(lamp.left[2].value, "");
    EXPECT_EQ(lamp.right[0].value, "17,5 Klm");
    row.tc = "4000";
    EXPECT_EQ(LampRows(row, kSpanish).left[2].value, "4000 K");

    // The sheet's title names the luminaire once.
    const std::pair<const char*, const char*> titles[] = {{"Luminaria vial LED 60", "Luminaria vial LED 60"},
                                                          {"LUMINARIA Vela", "LUMINARIA Vela"},
                                                          {"Vela WD", "Luminaria Vela WD"},
                                                          {"Luminarias X", "Luminaria Luminarias X"},
                                                          {"", "Luminaria"}};
    for (const auto& [designation, title] : titles) {
        EXPECT_EQ(LuminaireSheetTitle(designation, kSpanish), title) << designation;
    }
}

// The numeric results of a 34 x 7 m road with a 1 m grid: the values are written so
// that no two touch (at the measures of the report's fonts), with fewer decimals where
// the magnitude allows, a smaller font, or the zone split into parts.
TEST(ReportLayout, NumericValuesFitTheirPitch)
{
    struct Case
    {
        float length;
        float value; // every node
        ResultKind kind;
        ValueStyle expected;
    };
    const Case cases[] = {
        // 10 m: room for "12,5" at 6 pt as it stands.
        {10, 12.5f, ResultKind::Eh, {1, 6, 1}},
        // 34 m: "23,4" does not fit the 4 mm pitch, "23" does.
        {34, 23.4f, ResultKind::Eh, {0, 6, 1}},
        // "0,92" keeps its two decimals (one would leave one figure): the columns are
        // split in two plans.
        {34, 0.92f, ResultKind::L, {2, 6, 2}},
        // "1,34": one decimal keeps two figures.
        {34, 1.34f, ResultKind::L, {1, 6, 1}},
        // "346" needs the 5-point font.
        {34, 345.6f, ResultKind::Eh, {0, 5, 1}},
    };
    for (const Case& c : cases) {
        TEstudio s = zonesStudy(1);
        TZona& z = s.zonas.zonas[0];
        z.outline = {{0, 0, 0}, {c.length, 0, 0}, {c.length, 7, 0}, {0, 7, 0}};
        z.requestedNx = static_cast<int>(c.length);
        z.requestedNy = 7;
        buildGrid(z);
        ASSERT_EQ(z.grid.nx, static_cast<int>(c.length));
        Grid<float>& values = c.kind == ResultKind::L ? z.grid.lum : z.grid.eh;
        for (int r = 1; r <= z.grid.ny; ++r) {
            for (int col = 1; col <= z.grid.nx; ++col) {
                values[r][col] = c.value;
            }
        }
        const ValueStyle style = NumericValueStyle(z, c.kind, kA4);
        EXPECT_EQ(style.decimals, c.expected.decimals) << c.length << " " << c.value;
        EXPECT_EQ(style.points, c.expected.points) << c.length << " " << c.value;
        EXPECT_EQ(style.parts, c.expected.parts) << c.length << " " << c.value;

        // The layout prints a plan per part, covering every column once.
        const NumericLayout layout = NumericResultsLayout(s, c.kind, false, kA4);
        ASSERT_EQ(layout.columns.size(), static_cast<size_t>(c.expected.parts));
        int next = 1;
        for (const auto& [first, last] : layout.columns) {
            EXPECT_EQ(first, next);
            next = last + 1;
        }
        EXPECT_EQ(next, z.grid.nx + 1);
    }
}
