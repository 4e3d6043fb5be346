// The energy rating: reference efficiencies from the rows of "EFICIENCIA.INI", the
// index and its band, and what the road and area ratings count.
#include "core/calc/EnergyRating.h"

#include "core/calc/CalcStudies.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

const std::string kIni = std::string(NORVAK_TEST_DATA) + "/calc/EFICIENCIA.INI";

TEST(EnergyRating, ReferenceRowsIndexAndBand)
{
    struct Case
    {
        const char* name;
        const char* section;
        double em;
        double efficiency;
        double minimum;
        double recommended;
        const char* rating;
    };
    const Case cases[] = {
        {"above the first row", "VIAL", 35, 68, 36, 68, "B"},
        {"between rows", "VIAL", 25, 60, 35, 60, "B"},
        {"on a row: the lower row of the bracket", "VIAL", 20, 52, 34, 52, "B"},
        {"below the last row: row 0", "VIAL", 5, 6.8, 36, 68, "G"},
        {"decimal comma in the file", "AMBIENTAL", 10, 10, 13.2, 20, "E"},
        {"index on a band's upper bound", "AMBIENTAL", 20, 36, 18, 40, "C"},
        {"index on the top band's lower bound", "AMBIENTAL", 20, 44, 18, 40, "B"},
        {"index beyond every band", "AMBIENTAL", 20, 50000, 18, 40, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const TParamEficiencia r = rateEfficiency(kIni, k.section, k.em, k.efficiency, 123);
        EXPECT_FLOAT_EQ(r.minimumReference, static_cast<float>(k.minimum));
        EXPECT_FLOAT_EQ(r.recommendedReference, static_cast<float>(k.recommended));
        EXPECT_FLOAT_EQ(r.index, static_cast<float>(k.efficiency / k.recommended));
        EXPECT_EQ(r.rating, k.rating);
        EXPECT_EQ(r.area, 123);
    }
}

TEST(EnergyRating, MissingFileGivesIndexZeroAndNoRating)
{
    const TParamEficiencia r =
        rateEfficiency(std::string(NORVAK_TEST_DATA) + "/calc/NONE.INI", "VIAL", 20, 30, 10);
    EXPECT_EQ(r.recommendedReference, 0);
    EXPECT_EQ(r.index, 0);
    EXPECT_EQ(r.rating, "");
    EXPECT_EQ(r.efficiency, 30);
}

// Zones 1 and 3 (60 x 7) and sidewalk 4 (60 x 3), active, with their arrangements.
TEstudio roadForRating()
{
    TEstudio study;
    test::addIsotropicTable(study, "ISO", 1000);
    const struct
    {
        int index;
        float y0;
        float width;
        const char* code;
        float spacing;
    } zones[] = {{4, 0, 3, "S", 99}, {3, 3, 7, "B", 30}, {1, 10, 7, "B", 40}};
    for (const auto& z : zones) {
        TZona& zone =
            test::addZone(study, z.index, TVector(0, z.y0, 0), TVector(60, z.y0 + z.width, 0), 6, 2);
        zone.arrangement = z.code;
        zone.spacing = z.spacing;
    }
    test::addZone(study, 0, TVector(0, 17, 0), TVector(60, 20, 0), 6, 2).active = false;
    study.zonas.eh.avg = 24.6f; // Em 25
    return study;
}

TEST(EnergyRating, RoadCountsOneSpacingModule)
{
    TEstudio study = roadForRating();
    // S comes from zone 3, the last active zone whose code is not "S": supports at 0
    // (within rounding) and 30 count half, those beyond the module nothing.
    EXPECT_EQ(roadRatingSpacing(study.zonas), 30);
    for (float x : {-30.0f, 0.0004f, 30.0f, 60.0f}) {
        test::addPoint(study, "ISO", {TVector(x, 2, 8)}).power = 150;
    }
    study.zonas.zonas[1].requirements.speedClass = "-";
    study.zonas.zonas[3].requirements.speedClass = "B2";
    const double area = 60 * 7 + 60 * 7 + 60 * 3;
    TParamEficiencia r = rateRoad(study, kIni);
    EXPECT_FLOAT_EQ(r.area, area);
    EXPECT_FLOAT_EQ(r.efficiency, static_cast<float>(25 * area / 150));
    EXPECT_FLOAT_EQ(r.minimumReference, 35); // "VIAL" at 25 lx

    // No usable road type: "C", rated in "AMBIENTAL".
    study.zonas.zonas[3].requirements.speedClass = "";
    r = rateRoad(study, kIni);
    EXPECT_FLOAT_EQ(r.minimumReference, 18);

    // Nothing in the module: the efficiency is Em x A.
    study.puntos.points.clear();
    r = rateRoad(study, kIni);
    EXPECT_FLOAT_EQ(r.efficiency, static_cast<float>(25 * area));
}

TEST(EnergyRating, RoadTypeComesFromTheCarriageways)
{
    // Zone 0 becomes an active sidewalk of type E ahead of the carriageways 1 and 3.
    TEstudio study = roadForRating();
    study.zonas.zonas[0].active = true;
    study.zonas.zonas[0].requirements.speedClass = "E1";
    study.zonas.zonas[4].requirements.speedClass = "E1";
    struct Case
    {
        const char* name;
        const char* upper; // zone 1, two lanes
        const char* lower; // zone 3, two lanes
        float recommended; // at 25 lx: 60 in "VIAL", 40 in "AMBIENTAL"
    };
    const Case cases[] = {
        {"carriageways of type A", "A1", "A1", 60},
        {"first carriageway without a type: the next one's", "-", "B2", 60},
        {"carriageways of type C", "C1", "A1", 40},
        {"no carriageway with a type: the first zone's", "", "-", 40},
    };
    test::addLanes(study, 1, 2);
    test::addLanes(study, 3, 2);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        study.zonas.zonas[1].requirements.speedClass = k.upper;
        study.zonas.zonas[3].requirements.speedClass = k.lower;
        EXPECT_FLOAT_EQ(rateRoad(study, kIni).recommendedReference, k.recommended);
    }
    // Only the last sidewalk has a type: that one.
    study.zonas.zonas[0].requirements.speedClass = "";
    study.zonas.zonas[4].requirements.speedClass = "A1";
    EXPECT_FLOAT_EQ(rateRoad(study, kIni).recommendedReference, 60);
}

TEST(EnergyRating, SpacingOfTheLastActiveZoneWithSupports)
{
    TEstudio study = roadForRating();
    study.zonas.zonas[3].active = false;
    EXPECT_EQ(roadRatingSpacing(study.zonas), 40);
    study.zonas.zonas[1].arrangement = "S";
    EXPECT_EQ(roadRatingSpacing(study.zonas), 0);
}

TEST(EnergyRating, AreaCountsTheCellsInsideTheOutline)
{
    // An L of 75 m2 in a 10 x 10 box of 1 m2 cells, lit at 20 lx, 200 W in all.
    TEstudio study;
    test::addIsotropicTable(study, "ISO", 1000);
    TZona& zone = test::addZone(study, 0, TVector(0, 0, 0), TVector(10, 10, 0), 10, 10);
    zone.outline = {TVector(0, 0, 0), TVector(10, 0, 0), TVector(10, 5, 0),
                    TVector(5, 5, 0), TVector(5, 10, 0), TVector(0, 10, 0)};
    buildGrid(zone);
    zone.grid.eh.fill(20);
    test::addZone(study, 1, TVector(20, 0, 0), TVector(30, 10, 0), 4, 4).calculate = false;
    for (int k = 0; k < 2; ++k) {
        test::addPoint(study, "ISO", {TVector(2, 2, 6)}).power = 100;
    }
    study.zonas.eh.avg = 20;
    const TParamEficiencia r = rateArea(study, kIni);
    EXPECT_FLOAT_EQ(r.area, 75);
    EXPECT_FLOAT_EQ(r.efficiency, 20 * 75 / 200.0f);
    EXPECT_FLOAT_EQ(r.recommendedReference, 40); // "AMBIENTAL" at 20 lx
}

} // namespace
} // namespace norvak
