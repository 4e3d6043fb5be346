// The report's global results under the EN 13201-3 method: the zone is judged by its
// EN 13201-2:2015 class on the method's figures, not by its classic class.
#include "core/reports/ReportContent.h"

#include "core/app/Control.h"
#include "core/model/Estudio.h"

#include <gtest/gtest.h>

using namespace norvak;

TEST(ReportContent, GlobalResultsJudgeTheEnClassUnderTheEnMethod)
{
    TEstudio s;
    TZona& road = s.zonas.zonas[1];
    road.outline = {{0, 0, 0}, {30, 0, 0}, {30, 7, 0}, {0, 7, 0}};
    road.active = true;
    road.calculate = true;
    road.name = "Calzada";
    road.requestedNx = 10;
    road.requestedNy = 3;
    buildGrid(road);
    ZoneRequirements& r = road.requirements;
    r.lightingClass = r.meClass = "ME3b";
    r.meLm = 1.0;
    r.meU0 = 0.4;
    r.enClass = "M2"; // EN 13201-2:2015: Lav 1.50, Uo 0.40, Ul 0.70, fTI 10 %, REI 0.35
    r.en = {'M', 1.50, 0.40, 0.70, 10, 0.35, 0, 0};
    road.lum = {3.0f, 1.2f, 0.6f, 0.5f, 0.2f}; // the classic figures: would meet ME3b's Lm
    s.method = CalcMethod::En13201;
    s.en13201.computed = true;
    En13201ZoneFigures& f = s.en13201.zones[1];
    f.computed = true;
    f.lav = 1.46f; // below M2's 1.50
    f.uo = 0.45f;

    const std::vector<ZoneResults> zones = GlobalZoneResults(s, ReportKind::Road, kSpanish);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].classes, "M2");
    ASSERT_GE(zones[0].requirements.size(), 2u);
    EXPECT_EQ(zones[0].requirements[0].obtained, "1,46 cd/m²");
    EXPECT_EQ(zones[0].requirements[0].verdict, Verdict::NotMet);
    EXPECT_EQ(zones[0].requirements[1].required, "0,40");
    EXPECT_EQ(zones[0].requirements[1].verdict, Verdict::Met);

    // A zone with only its classic class has nothing to be judged by under the EN method.
    r.enClass.clear();
    r.en = {};
    EXPECT_TRUE(GlobalZoneResults(s, ReportKind::Road, kSpanish).empty());
}
