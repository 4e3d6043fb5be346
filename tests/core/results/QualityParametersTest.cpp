// The state of the results windows: which zone and lane pages show, the tables for a
// choice in the interface languages, the requirements with their verdicts and the
// tab-separated copy of what is shown.
#include "core/results/QualityParameters.h"

#include "core/app/Control.h"
#include "core/app/DatPry.h"
#include "core/model/Estudio.h"
#include "core/requirements/EnClasses.h"

#include <gtest/gtest.h>

using namespace norvak;

namespace {

RoadClassification classTables()
{
    RoadClassification t;
    t.me = {{"ME3b", 1.0, 0.4, 0.6, 15, 0.5}};
    t.s = {{"S3", 7.5, 1.5}};
    t.ce = {{"CE2", 20, 0.4}};
    // EN 13201-2:2015 M2 and P3, as the standard's tables give them.
    t.en = {{"M2", {'M', 1.50, 0.40, 0.70, 10, 0.35, 0, 0}}, {"P3", {'P', 0, 0, 0, 0, 0, 7.50, 1.50}}};
    return t;
}

void rectangle(TCarril& c, float x0, float y0, float x1, float y1)
{
    c.outline = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

// A road study: slot 0 a sidewalk (S3, no lanes), slot 1 a carriageway of two lanes
// (ME3b), slot 2 a zone drawn but not calculated, the other slots empty. The figures
// are set by hand, as a calculation would leave them.
class QualityParametersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TZona& walk = zone(0, "Acera", 0, 7, 2);
        walk.requirements.lightingClass = walk.requirements.sClass = "S3";
        walk.requirements.sEmed = 7.5;
        walk.requirements.sEmin = 1.5;
        walk.eh = {30.94f, 21.46f, 16.2f, 0.7548f, 0.5236f};
        walk.lum = {2.26f, 1.42f, 0.95f, 0.67f, 0.42f};

        TZona& road = zone(1, "Calzada", 0, 0, 7);
        road.requirements.lightingClass = road.requirements.meClass = "ME3b";
        road.requirements.meLm = 1.0;
        road.requirements.meU0 = 0.4;
        road.requirements.meUl = 0.6;
        road.requirements.meTI = 15;
        road.requirements.meSR = 0.5;
        road.eh = {64.44f, 36.81f, 22.4f, 0.6085f, 0.3476f};
        road.lum = {3.58f, 2.5235f, 1.79f, 0.7099f, 0.5f};
        road.laneCount = 2;
        rectangle(road.lanes[0], 0, 0, 30, 3.5f);
        rectangle(road.lanes[1], 0, 3.5f, 30, 7);
        road.lanes[0].longitudinalUniformity = 0.62f;
        road.lanes[1].longitudinalUniformity = 0.55f;
        road.lanes[1].eh = {62.3f, 34.1f, 22.4f, 0.66f, 0.36f};
        road.lanes[1].lum = {3.11f, 2.46f, 1.92f, 0.78f, 0.62f};
        road.maxVeilingLuminance = 0.4613f;
        road.ti = 12.64f;
        road.g = -1;
        road.sr = 0.2855f;

        TZona& isle = zone(2, "Isleta", 0, 9, 1);
        isle.calculate = false;

        study.zonas.eh = {64.44f, 32.2f, 16.2f, 0.503f, 0.2514f};
        study.zonas.eficiencia = {82.5f, 18, 36, 2.2917f, 1800, "A"};
    }

    TZona& zone(int slot, const char* name, float x0, float y0, float height)
    {
        TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        rectangle(z, x0, y0, x0 + 30, y0 + height);
        z.name = name;
        z.active = true;
        z.calculate = true;
        z.requestedNx = 10;
        z.requestedNy = 3;
        buildGrid(z);
        return z;
    }

    QualityParameters make(int language, int kind = kStudyRoad) const
    {
        return QualityParameters(study, kind, classTables(), language);
    }

    TEstudio study;
};

using Kind = RequirementLine::Kind;

} // namespace

TEST_F(QualityParametersTest, PagesAndChoices)
{
    QualityParameters q = make(kSpanish);
    EXPECT_EQ(q.zonePages(), (std::vector<int>{0, 1})); // the isle is not calculated
    EXPECT_EQ(q.zone(), 0);
    EXPECT_EQ(q.zoneCaption(1), "Calzada");
    // The sidewalk has no lanes: no glare box, no lane pages.
    EXPECT_FALSE(q.showsLanes());
    EXPECT_TRUE(q.lanePages().empty());
    EXPECT_EQ(q.lane(), -1);
    EXPECT_TRUE(q.laneTable().empty());

    q.chooseZone(2); // no page: ignored
    EXPECT_EQ(q.zone(), 0);
    q.chooseZone(1);
    EXPECT_TRUE(q.showsLanes());
    EXPECT_EQ(q.lanePages(), (std::vector<int>{0, 1}));
    EXPECT_EQ(q.lane(), 0);
    q.chooseLane(2); // lane 3 is not in use
    EXPECT_EQ(q.lane(), 0);
    q.chooseLane(1);
    EXPECT_EQ(q.lane(), 1);
    EXPECT_EQ(q.laneCaption(1), "Carril: 2");
    EXPECT_EQ(q.laneTable()[2], (std::vector<std::string>{"Media", "34,1 (lux)", "2,46 (cd/m²)"}));
    // Back to the sidewalk: the lane choice goes.
    q.chooseZone(0);
    EXPECT_EQ(q.lane(), -1);

    // An area study shows neither lanes nor glare, whatever its zones hold.
    QualityParameters area = make(kSpanish, kStudyArea);
    area.chooseZone(1);
    EXPECT_FALSE(area.showsLanes());
    EXPECT_EQ(area.lane(), -1);
}

TEST_F(QualityParametersTest, TablesInTheInterfaceLanguage)
{
    QualityParameters es = make(kSpanish);
    es.chooseZone(1);
    const TextTable zoneEs = {
        {"", "Iluminancias horizontales", "Luminancias"},
        {"Máxima", "64,4 (lux)", "3,58 (cd/m²)"},
        {"Media", "36,8 (lux)", "2,52 (cd/m²)"},
        {"Mínima", "22,4 (lux)", "1,79 (cd/m²)"},
        {"Uniformidad media", "0,61", "0,71"},
        {"Uniformidad extrema", "0,35", "0,50"},
    };
    EXPECT_EQ(es.zoneTable(), zoneEs);
    const GlareTexts glare = es.glare();
    EXPECT_EQ(glare.lv, "0,46 cd/m²");
    EXPECT_EQ(glare.ti, "12,6 %");
    EXPECT_EQ(glare.g, "-"); // not computed
    EXPECT_EQ(glare.sr, "0,29");

    QualityParameters en = make(kEnglish);
    en.chooseZone(1);
    EXPECT_EQ(en.zoneTable()[1], (std::vector<std::string>{"Maximum", "64.4 (lux)", "3.58 (cd/m²)"}));
    EXPECT_EQ(en.globalTable()[0], (std::vector<std::string>{"", "Horizontal illuminances"}));
    EXPECT_EQ(en.glare().ti, "12.6 %");
    const TextTable energyEn = {
        {"", "GLOBAL RESULTS"},
        {"Energy effic.", "82.50 (m²·lux/W)"},
        {"Min. energy effic.", "18.00 (m²·lux/W)"},
        {"Recomm. energy effic.", "36.00 (m²·lux/W)"},
        {"E. E. index", "2.29"},
        {"Energy rating", "A"},
    };
    EXPECT_EQ(en.energyTable(), energyEn);

    // Area studies add the vertical illuminance, in the study and in each zone.
    const QualityParameters area = make(kFrench, kStudyArea);
    EXPECT_EQ(area.globalTable()[0].size(), 3u);
    EXPECT_EQ(area.zoneTable()[0],
              (std::vector<std::string>{"", TextOf(551, kFrench), TextOf(892, kFrench), TextOf(552, kFrench)}));
    EXPECT_EQ(area.zoneTable()[2][1], "21,5 (lux)");

    // The energy page shows in every language (the report prints it in every one).
    for (const int language : {kSpanish, kEnglish, kCatalan, kFrench}) {
        EXPECT_TRUE(make(language).showsEnergy()) << language;
    }
}

TEST_F(QualityParametersTest, AZoneWithoutNodesCountedShowsNoExtremes)
{
    study.zonas.zonas[0].eh = {-kBoundsStart, 0, kBoundsStart, 0, 0};
    const TextTable t = make(kEnglish).zoneTable();
    EXPECT_EQ(t[1][1], "-");
    EXPECT_EQ(t[2][1], "0.0 (lux)");
    EXPECT_EQ(t[3][1], "-");
}

TEST_F(QualityParametersTest, RequirementsWithVerdicts)
{
    QualityParameters q = make(kSpanish);
    q.chooseZone(1);
    const std::vector<RequirementLine> lines = q.requirementLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].kind, Kind::Heading);
    EXPECT_EQ(lines[0].cells,
              (std::vector<std::string>{"Clase", "Lmed [Min - Max]", "U0", "Ul", "TI (%)", "SR"}));
    EXPECT_EQ(lines[1].kind, Kind::Class);
    EXPECT_EQ(lines[1].cells,
              (std::vector<std::string>{"ME3b", "1,00 cd/m²", "0,40", "0,60", "15,00 %", "0,50"}));
    EXPECT_EQ(lines[2].kind, Kind::Computed);
    EXPECT_EQ(lines[2].cells,
              (std::vector<std::string>{"Calculado", "2,52 cd/m²", "0,71", "0,55", "12,6 %", "0,29"}));
    EXPECT_EQ(lines[2].judged, (std::vector<bool>{false, true, true, true, true, true}));
    using V = Verdict;
    EXPECT_EQ(lines[2].verdicts,
              (std::vector<V>{V::NotComputed, V::Met, V::Met, V::NotMet, V::Met, V::NotMet}));
    EXPECT_EQ(q.verdictLine(), "✘ ME3b: No cumple");
    EXPECT_EQ(q.verdict(1), Verdict::NotMet);
    EXPECT_EQ(q.verdict(0), Verdict::Met);
    EXPECT_TRUE(q.judged(0));
    EXPECT_FALSE(q.judged(2));

    // A class text of several classes: a heading wherever the table changes; the
    // computed line follows the class the zone is judged against.
    study.zonas.zonas[0].requirements.lightingClass = "CE2/S3";
    q.chooseZone(0);
    const std::vector<RequirementLine> mixed = q.requirementLines();
    ASSERT_EQ(mixed.size(), 5u);
    EXPECT_EQ(mixed[0].cells, (std::vector<std::string>{"Clase", "Emed [Min - Max]", "U0"}));
    EXPECT_EQ(mixed[1].cells, (std::vector<std::string>{"CE2", "20,0 lux", "0,40"}));
    EXPECT_EQ(mixed[2].cells, (std::vector<std::string>{"Clase", "Emed [Min - Max]", "Emin"}));
    EXPECT_EQ(mixed[3].cells, (std::vector<std::string>{"S3", "7,5 lux", "1,5 lux"}));
    EXPECT_EQ(mixed[4].cells, (std::vector<std::string>{"Calculado", "21,5 lux", "16,2 lux"}));
    EXPECT_EQ(q.verdictLine(), "✔ S3: Cumple");

    // A zone without class says so and has no table.
    study.zonas.zonas[0].requirements = {};
    EXPECT_TRUE(q.requirementLines().empty());
    EXPECT_EQ(q.verdictLine(), TextOf(5609, kSpanish));

    // Results that are not current judge nothing.
    QualityParameters stale(study, kStudyRoad, classTables(), kEnglish, false);
    stale.chooseZone(1);
    EXPECT_EQ(stale.verdictLine(), "? ME3b: Not computed");
    EXPECT_EQ(stale.requirementLines()[2].cells[1], "-");
}

TEST_F(QualityParametersTest, CopiesTheShownTablesAsTabSeparatedText)
{
    QualityParameters q = make(kSpanish);
    q.chooseZone(1);
    q.chooseLane(1);
    const std::string expected = "Método de cálculo: Clásico\n"
                                 "\n"
                                 "Parámetros globales:\n"
                                 "\tIluminancias horizontales\n"
                                 "Máxima\t64,4 (lux)\n"
                                 "Media\t32,2 (lux)\n"
                                 "Mínima\t16,2 (lux)\n"
                                 "Uniformidad media\t0,50\n"
                                 "Uniformidad extrema\t0,25\n"
                                 "\n"
                                 "Energéticos\n"
                                 "\tRESULTADOS GLOBALES\n"
                                 "Efic. Energética\t82,50 (m²·lux/W)\n"
                                 "Efic. E. Mínima\t18,00 (m²·lux/W)\n"
                                 "Efic. E. Recom.\t36,00 (m²·lux/W)\n"
                                 "Indice E. E.\t2,29\n"
                                 "Calif. Energ\tA\n"
                                 "\n"
                                 "Zonas de estudio:\tCalzada\n"
                                 "\tIluminancias horizontales\tLuminancias\n"
                                 "Máxima\t64,4 (lux)\t3,58 (cd/m²)\n"
                                 "Media\t36,8 (lux)\t2,52 (cd/m²)\n"
                                 "Mínima\t22,4 (lux)\t1,79 (cd/m²)\n"
                                 "Uniformidad media\t0,61\t0,71\n"
                                 "Uniformidad extrema\t0,35\t0,50\n"
                                 "\n"
                                 "Carril: 2\n"
                                 "\tIluminancias horizontales\tLuminancias\n"
                                 "Máxima\t62,3 (lux)\t3,11 (cd/m²)\n"
                                 "Media\t34,1 (lux)\t2,46 (cd/m²)\n"
                                 "Mínima\t22,4 (lux)\t1,92 (cd/m²)\n"
                                 "Uniformidad media\t0,66\t0,78\n"
                                 "Uniformidad extrema\t0,36\t0,62\n"
                                 "\n"
                                 "Deslumbramiento\n"
                                 "L velo\t0,46 cd/m²\n"
                                 "TI\t12,6 %\n"
                                 "G\t-\n"
                                 "SR\t0,29\n"
                                 "\n"
                                 "Parámetros luminotécnicos\n"
                                 "Clase\tLmed [Min - Max]\tU0\tUl\tTI (%)\tSR\n"
                                 "ME3b\t1,00 cd/m²\t0,40\t0,60\t15,00 %\t0,50\n"
                                 "Calculado\t2,52 cd/m² ✔\t0,71 ✔\t0,55 ✘\t12,6 % ✔\t0,29 ✘\n"
                                 "✘ ME3b: No cumple\n";
    EXPECT_EQ(q.tsv(), expected);

    // English: the energy page too, the point as separator.
    const std::string en = make(kEnglish).tsv();
    EXPECT_NE(en.find("Energy\n\tGLOBAL RESULTS\n"), std::string::npos);
    EXPECT_NE(en.find("Average\t21.5 (lux)\t1.42 (cd/m²)\n"), std::string::npos);
    EXPECT_NE(en.find("Calculated\t21.5 lux ✔\t16.2 lux ✔\n"), std::string::npos);
}

// A road study calculated by the EN 13201-3 method: the zone shows the method's field,
// its lane table and edge ratios, the class is judged on them with EIR in the SR
// column, and the EN 13201-5 indicators show (figures set by hand).
TEST_F(QualityParametersTest, StandardMethodFiguresAndIndicators)
{
    study.method = CalcMethod::En13201;
    study.en13201.computed = true;
    En13201ZoneFigures& walk = study.en13201.zones[0];
    walk.computed = true;
    walk.referenceRow = 1;
    walk.fieldStart = 0;
    walk.fieldLength = 30;
    walk.pointsAlong = 10;
    walk.pointsAcross = 3;
    walk.eh = {28.14f, 19.05f, 1.2f, 0.063f, 0.0426f}; // Emin fails S3 here, not in the grid
    En13201ZoneFigures& road = study.en13201.zones[1];
    road.computed = true;
    road.referenceRow = 1;
    road.fieldStart = 12.5f;
    road.fieldLength = 30;
    road.pointsAlong = 10;
    road.pointsAcross = 6;
    road.eh = {60.2f, 35.26f, 21.0f, 0.5956f, 0.3488f};
    road.laneCount = 2;
    road.lanes[0] = {1.75f, 2.514f, 0.702f, 0.61f, 0.2913f, 14.47f};
    road.lanes[1] = {5.25f, 2.531f, 0.698f, 0.594f, 0.2741f, 13.9f};
    road.lav = 2.514f;
    road.uo = 0.698f;
    road.ul = 0.594f;
    road.ti = 14.47f;
    road.lv = 0.2913f;
    road.glareObserverDistance = 23.375f;
    road.eir = 0.612f;
    road.eirLower = 0.612f;
    road.eirUpper = 0.853f;
    EnergyIndicators& e = study.indicators;
    e.computed = true;
    e.method = CalcMethod::En13201;
    e.length = 30;
    e.power = 141.5f;
    e.area = 270;
    e.pdi = 0.011923f;
    e.aeci = 1.5521f;
    e.energy = 419.06f;
    e.profile.periods = {{1500, 100}, {2500, 50}};
    e.areas = {{0, 60, 19.05f, 0, -1}, {1, 210, 35.26f, 141.5f, 0.019113f}};

    // Only classic classes: under the EN method there is none to judge by.
    EXPECT_EQ(make(kSpanish).verdictLine(),
              "Zona sin clase EN 13201-2:2015 asignada (su clase clásica se juzga con el método clásico)");
    const RoadClassification tables = classTables();
    ASSERT_TRUE(AssignEnClass(study.zonas, "Acera", tables, "P3"));
    ASSERT_TRUE(AssignEnClass(study.zonas, "Calzada", tables, "M2"));

    QualityParameters q = make(kSpanish);
    EXPECT_TRUE(q.standardFigures());
    EXPECT_EQ(q.methodLine(), "Método de cálculo: EN 13201-3 (2015)");
    EXPECT_EQ(q.globalCaption(), "Parámetros globales (Clásico):");
    EXPECT_EQ(q.fieldLine(), "Campo de cálculo: x 0,00 – 30,00 m, 10 x 3 puntos\nFila de referencia: zona 1");
    EXPECT_EQ(q.zoneTable()[2], (std::vector<std::string>{"Media", "19,0 (lux)"}));
    EXPECT_FALSE(q.showsLanes()); // the sidewalk
    EXPECT_EQ(q.verdictLine(), "✘ P3: No cumple");
    q.chooseZone(1);
    EXPECT_TRUE(q.showsLanes());
    EXPECT_TRUE(q.lanePages().empty()); // one table holds every lane
    const TextTable lanes = {
        {"", "Lav", "U0", "Ul", "Lv", "TI"},
        {"Carril 1", "2,51 cd/m²", "0,70", "0,61", "0,291 cd/m²", "14,5 %"},
        {"Carril 2", "2,53 cd/m²", "0,70", "0,59", "0,274 cd/m²", "13,9 %"},
        {"Valores operativos", "2,51 cd/m²", "0,70", "0,59", "0,291 cd/m²", "14,5 %"},
    };
    EXPECT_EQ(q.laneTable(), lanes);
    const TextTable glare = {
        {"TI", "14,5 %"},
        {"L velo", "0,291 cd/m²"},
        {"EIR", "0,61"},
        {"Borde inferior", "0,61"},
        {"Borde superior", "0,85"},
    };
    EXPECT_EQ(q.glareTable(), glare);
    EXPECT_EQ(q.fieldLine(), "Campo de cálculo: x 12,50 – 42,50 m, 10 x 6 puntos\nFila de referencia: zona 1\n"
                             "Observador de deslumbramiento: 23,38 m antes del campo");

    const std::vector<RequirementLine> lines = q.requirementLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].cells, (std::vector<std::string>{"Clase", "Lmed", "Uo", "Ul", "fTI (%)", "REI"}));
    EXPECT_EQ(lines[1].cells, (std::vector<std::string>{"M2", "1,50 cd/m²", "0,40", "0,70", "10 %", "0,35"}));
    EXPECT_EQ(lines[2].cells,
              (std::vector<std::string>{"Calculado", "2,51 cd/m²", "0,70", "0,59", "14,5 %", "0,61"}));
    using V = Verdict;
    EXPECT_EQ(lines[2].verdicts,
              (std::vector<V>{V::NotComputed, V::Met, V::Met, V::NotMet, V::NotMet, V::Met}));
    EXPECT_EQ(q.verdictLine(), "✘ M2: No cumple");

    ASSERT_TRUE(q.showsIndicators());
    EXPECT_EQ(q.indicatorsCaption(), "Indicadores energéticos EN 13201-5 (2015) (EN 13201-3 (2015))");
    const TextTable indicators = {
        {"Densidad de potencia DP", "0,0119 W/(lx·m²)"},
        {"Consumo energético anual DE", "1,552 kWh/(m²·a)"},
        {"Potencia instalada", "141,5 W"},
        {"Superficie iluminada", "270,0 m²"},
        {"Energía anual", "419,1 kWh"},
        {"Perfil de funcionamiento", "1500@100;2500@50"},
        {"Horas a plena potencia", "2750 h"},
        {"Flujo luminoso constante", "no"},
        // The conventions the EN figures were calculated with.
        {"Observador de deslumbramiento", "en cada carril, desplazado por el campo; el TI mayor"},
        {"Luminarias consideradas", "hasta 5 H antes y después del campo"},
        {"Áreas EN 13201-5", "todas las zonas calculadas"},
    };
    EXPECT_EQ(q.indicatorsTable(), indicators);
    const TextTable areas = {
        {"", "Superficie iluminada", "Eav", "Potencia instalada", "PDI"},
        {"Zona 1: Acera", "60,0 m²", "19,05 lux", "0,0 W", "-"},
        {"Zona 2: Calzada", "210,0 m²", "35,26 lux", "141,5 W", "0,0191"},
    };
    EXPECT_EQ(q.indicatorAreasTable(), areas);

    const std::string tsv = q.tsv();
    EXPECT_EQ(tsv.rfind("Método de cálculo: EN 13201-3 (2015)\n", 0), 0u);
    EXPECT_NE(tsv.find("Carril\n\tLav\tU0\tUl\tLv\tTI\nCarril 1\t"), std::string::npos);
    EXPECT_NE(tsv.find("Densidad de potencia DP\t0,0119 W/(lx·m²)\n"), std::string::npos);

    // The classic method: the same study shows its grids, SR, and still the indicators.
    const En13201ZoneFigures carriageway = road;
    study.en13201 = {};
    study.method = CalcMethod::Classic;
    study.indicators.method = CalcMethod::Classic;
    QualityParameters classic = make(kEnglish);
    classic.chooseZone(1);
    EXPECT_EQ(classic.methodLine(), "Calculation method: Classic");
    EXPECT_EQ(classic.globalCaption(), "Global parameters:");
    EXPECT_TRUE(classic.fieldLine().empty());
    EXPECT_EQ(classic.lanePages(), (std::vector<int>{0, 1}));
    EXPECT_EQ(classic.requirementLines()[0].cells.back(), "SR");
    EXPECT_EQ(classic.glareTable()[3], (std::vector<std::string>{"SR", "0.29"}));
    EXPECT_EQ(classic.indicatorsCaption(), "EN 13201-5 (2015) energy indicators (Classic)");
    // French puts a blank before the colon.
    study.en13201.computed = true;
    study.en13201.zones[1] = carriageway;
    QualityParameters fr = make(kFrench);
    fr.chooseZone(1);
    EXPECT_EQ(fr.fieldLine(), "Champ de calcul : x 12,50 – 42,50 m, 10 x 6 points\nRangée de référence : zone 1\n"
                              "Observateur d'éblouissement : 23,38 m avant le champ");
    // Area studies have no indicators.
    EXPECT_FALSE(make(kEnglish, kStudyArea).showsIndicators());
}
