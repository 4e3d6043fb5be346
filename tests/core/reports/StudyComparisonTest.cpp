// The studies of a project side by side: the rows that set them apart, each zone's
// judged figures with the results window's verdicts, the energy rows, the headings of
// unnamed studies, and the copy as tab-separated text.
#include "core/reports/StudyComparison.h"

#include "core/app/Control.h"
#include "core/app/DatPry.h"

#include <gtest/gtest.h>

using namespace norvak;

namespace {

// A calculated road study: a 7 m carriageway 35 m long (class ME3b: Lm 1.0, U0 0.4,
// Ul 0.6, TI 15, SR 0.5) with two lanes, and a sidewalk without class; two 100 W
// points 10 m high every 35 m.
TEstudio roadStudy(const std::string& name, float lm, float sr)
{
    TEstudio s;
    s.name = name;
    resetZones(s.zonas, -1, defaultColours());
    TZona& road = s.zonas.zonas[0];
    road.outline = {{0, 0, 0}, {35, 0, 0}, {35, 7, 0}, {0, 7, 0}};
    road.active = road.calculate = true;
    road.name = "Calzada";
    buildGrid(road);
    road.spacing = 35;
    road.laneCount = 2;
    for (int k = 0; k < 2; ++k) {
        road.lanes[static_cast<size_t>(k)].outline = {{0, 3.5f * k, 0}, {35, 3.5f * k, 0}};
        road.lanes[static_cast<size_t>(k)].longitudinalUniformity = 0.7f;
    }
    ZoneRequirements& r = road.requirements;
    r.lightingClass = r.meClass = "ME3b";
    r.meLm = 1.0;
    r.meU0 = 0.4;
    r.meUl = 0.6;
    r.meTI = 15;
    r.meSR = 0.5;
    road.lum = {2.0f, lm, 0.5f, 0.45f, 0.25f};
    road.ti = 9.2f;
    road.sr = sr;
    TZona& walk = s.zonas.zonas[1];
    walk.outline = {{0, 7, 0}, {35, 7, 0}, {35, 9, 0}, {0, 9, 0}};
    walk.active = walk.calculate = true;
    walk.name = "Acera";
    buildGrid(walk);
    for (int i = 0; i < 2; ++i) {
        TPunto p;
        resetPoint(p, {35.0f * static_cast<float>(i), -1, 10});
        p.zone = 0;
        p.power = 100;
        p.code = "VL";
        p.description = "Luminaria vial LED 60";
        s.puntos.points.push_back(p);
    }
    s.zonas.eficiencia.efficiency = 21.5f;
    s.zonas.eficiencia.rating = "B";
    return s;
}

const ComparisonRow* rowNamed(const StudyComparison& c, const std::string& label, size_t after = 0)
{
    for (size_t i = after; i < c.rows.size(); ++i) {
        if (c.rows[i].label == label) {
            return &c.rows[i];
        }
    }
    return nullptr;
}

} // namespace

TEST(StudyComparison, ColumnsPerStudyWithTheirVerdicts)
{
    const TEstudio a = roadStudy("Alt A", 1.12f, 0.62f);
    const TEstudio b = roadStudy("", 0.93f, 0.46f); // fails Lm and SR
    const StudyComparison c = CompareStudies({{&a, true}, {&b, true}}, kStudyRoad, kSpanish);
    EXPECT_EQ(c.studies, (std::vector<std::string>{"Alt A", "Estudio 2"}));

    const ComparisonRow* luminaire = rowNamed(c, "Luminaria");
    ASSERT_NE(luminaire, nullptr);
    EXPECT_EQ(luminaire->cells[0].text, "Luminaria vial LED 60");
    EXPECT_EQ(rowNamed(c, "Altura (m)")->cells[0].text, "10,0");
    EXPECT_EQ(rowNamed(c, "Interdistancia (m)")->cells[1].text, "35,0");
    EXPECT_EQ(rowNamed(c, "Potencia instalada (W)")->cells[0].text, "200");
    // 200 W over 35 m: 5.71 kW/km.
    EXPECT_EQ(rowNamed(c, "Potencia por km (kW/km)")->cells[0].text, "5,71");

    // The carriageway is the one zone with a class: its heading, class, verdict and
    // every figure ME3b judges.
    EXPECT_EQ(rowNamed(c, "Acera"), nullptr);
    const ComparisonRow* zone = rowNamed(c, "Calzada");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->heading);
    const size_t at = static_cast<size_t>(zone - c.rows.data());
    EXPECT_EQ(rowNamed(c, "Clase", at)->cells[1].text, "ME3b");
    const ComparisonRow* verdict = rowNamed(c, "Veredicto", at);
    EXPECT_EQ(verdict->cells[0].verdict, Verdict::Met);
    EXPECT_EQ(verdict->cells[1].verdict, Verdict::NotMet);
    EXPECT_EQ(verdict->cells[1].text, VerdictText(Verdict::NotMet, kSpanish));
    struct Figure
    {
        const char* label;
        const char* a;
        Verdict va;
        const char* b;
        Verdict vb;
    };
    const Figure figures[] = {{"Lm (cd/m²)", "1,12", Verdict::Met, "0,93", Verdict::NotMet},
                              {"U0", "0,45", Verdict::Met, "0,45", Verdict::Met},
                              {"Ul", "0,70", Verdict::Met, "0,70", Verdict::Met},
                              {"TI (%)", "9,2", Verdict::Met, "9,2", Verdict::Met},
                              {"SR", "0,62", Verdict::Met, "0,46", Verdict::NotMet}};
    for (const Figure& f : figures) {
        const ComparisonRow* row = rowNamed(c, f.label, at);
        ASSERT_NE(row, nullptr) << f.label;
        EXPECT_EQ(row->cells[0].text, f.a) << f.label;
        EXPECT_EQ(row->cells[0].verdict, f.va) << f.label;
        EXPECT_EQ(row->cells[1].text, f.b) << f.label;
        EXPECT_EQ(row->cells[1].verdict, f.vb) << f.label;
    }
    EXPECT_EQ(rowNamed(c, "Calificación Energética")->cells[0].text, "B");

    // A study whose results are not current keeps its figures without verdicts.
    const StudyComparison stale = CompareStudies({{&a, true}, {&b, false}}, kStudyRoad, kEnglish);
    const ComparisonRow* lm = rowNamed(stale, "Lm (cd/m²)");
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(lm->cells[1].verdict, Verdict::NotComputed);

    // Copied as tab-separated text, a judged figure with its mark.
    const std::string tsv = ComparisonTsv(c);
    EXPECT_EQ(tsv.substr(0, tsv.find('\n')), "\tAlt A\tEstudio 2");
    EXPECT_NE(tsv.find("SR\t0,62 ✔\t0,46 ✘\n"), std::string::npos) << tsv;
}

// Area studies have no arrangement, spacing or power per kilometre.
TEST(StudyComparison, AreaStudiesLeaveOutTheRoadRows)
{
    const TEstudio a = roadStudy("Parking", 1.12f, 0.62f);
    const StudyComparison c = CompareStudies({{&a, true}}, kStudyArea, kEnglish);
    EXPECT_EQ(rowNamed(c, "Spacing (m)"), nullptr);
    EXPECT_EQ(rowNamed(c, "Power per km (kW/km)"), nullptr);
    EXPECT_NE(rowNamed(c, "Installed power (W)"), nullptr);
}
