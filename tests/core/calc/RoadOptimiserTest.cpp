// The optimiser's rules that need no calculation: what its ranges read and refuse,
// which requirements of a class it checks against which figures, and its ranking.
#include "core/calc/RoadOptimiser.h"

#include "core/app/Control.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

TEST(OptimiserRanges, ReadValuesRangesAndLists)
{
    struct Case
    {
        const char* text;
        OptimiserField field;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"", OptimiserField::Height, {9.5}}, // the study's own value
        {" 8 ", OptimiserField::Height, {8}},
        {"8:12:1", OptimiserField::Height, {8, 9, 10, 11, 12}},
        {"0:2:0.5", OptimiserField::Arm, {0, 0.5, 1, 1.5, 2}},
        {"0,5:1,5:0,5", OptimiserField::Arm, {0.5, 1, 1.5}},
        {"0.1:0.3:0.1", OptimiserField::Setback, {0.1, 0.2, 0.30000000000000004}}, // the last within a hair
        {"25:32:3", OptimiserField::Spacing, {25, 28, 31}},
        {"12;8;10;8", OptimiserField::Height, {8, 10, 12}},
        {"-1;0", OptimiserField::Setback, {-1, 0}},
        {"0:90:45", OptimiserField::Tilt, {0, 45, 90}},
        // Steps far below the numbers' precision, or below the hair allowed at MAX:
        // MIN once, at once.
        {"1e300:1e300:1", OptimiserField::Height, {1e300}},
        {"0:0:1e-300", OptimiserField::Arm, {0}},
        {"1e9:1e9:1e-6", OptimiserField::Height, {1e9}},
        {"1e17:1e17:1", OptimiserField::Height, {1e17}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        std::vector<double> values;
        std::string message;
        ASSERT_TRUE(parseOptimiserValues(k.text, 9.5, k.field, values, message)) << message;
        EXPECT_EQ(values, k.values);
    }
    // 999 steps: 1000 values, the most a range may have.
    std::vector<double> values;
    std::string message;
    ASSERT_TRUE(parseOptimiserValues("313:5308:5", 1, OptimiserField::Spacing, values, message)) << message;
    ASSERT_EQ(values.size(), 1000u);
    EXPECT_EQ(values.back(), 5308);
}

TEST(OptimiserRanges, RefusalsNameTheField)
{
    SetInterfaceLanguage(kEnglish);
    struct Case
    {
        const char* text;
        OptimiserField field;
        const char* message;
    };
    const Case cases[] = {
        {"25:45:0", OptimiserField::Spacing, "Spacing: the step must be greater than 0"},
        {"25:45:-1", OptimiserField::Spacing, "Spacing: the step must be greater than 0"},
        {"12:8:1", OptimiserField::Height, "Height: the minimum is greater than the maximum"},
        {"-8:12:1", OptimiserField::Height, "Height: must be greater than 0"},
        {"0", OptimiserField::Spacing, "Spacing: must be greater than 0"},
        {"-0.5;1", OptimiserField::Arm, "Arm: cannot be negative"},
        {"0:95:5", OptimiserField::Tilt, "Luminaire tilt: must lie between 0 and 90°"},
        {"ten", OptimiserField::Height, "Height: is not a number, a range MIN:MAX:STEP or a list A;B;C"},
        {"8:12", OptimiserField::Height, "Height: is not a number, a range MIN:MAX:STEP or a list A;B;C"},
        {"0:2000:1", OptimiserField::Setback, "Distance to carriageway: too many values (at most 1000)"},
        // 1000 steps are 1001 values.
        {"313:5313:5", OptimiserField::Spacing, "Spacing: too many values (at most 1000)"},
        {"0:1e300:1", OptimiserField::Height, "Height: too many values (at most 1000)"},
        {"-1e308:1e308:1", OptimiserField::Setback, "Distance to carriageway: too many values (at most 1000)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        std::vector<double> values = {7};
        std::string message;
        EXPECT_FALSE(parseOptimiserValues(k.text, 1, k.field, values, message));
        EXPECT_EQ(message, k.message);
        EXPECT_EQ(values, std::vector<double>{7});
    }

    std::vector<std::string> codes;
    std::string message;
    ASSERT_TRUE(parseOptimiserLuminaires(" VL-ST-60, VL-WD-90;VL-ST-60 ", codes, message));
    EXPECT_EQ(codes, (std::vector<std::string>{"VL-ST-60", "VL-WD-90"}));
    EXPECT_FALSE(parseOptimiserLuminaires(" , ;", codes, message));
    // Long lists are read in time in proportion to their length, each code once.
    std::string many;
    for (int i = 0; i < 30000; ++i) {
        many += "L" + std::to_string(i % 20000) + ",";
    }
    ASSERT_TRUE(parseOptimiserLuminaires(many, codes, message));
    ASSERT_EQ(codes.size(), 20000u);
    EXPECT_EQ(codes[19999], "L19999");
    EXPECT_EQ(message, "Candidate luminaires: choose at least one luminaire");
}

// A study whose figures are set by hand: a carriageway of class ME3b (slot 3) and a
// sidewalk of class S3 (slot 4), and a zone without a class.
TEstudio studyWithFigures()
{
    TEstudio s;
    for (int slot : {2, 3, 4}) {
        TZona& z = s.zonas.zonas[static_cast<size_t>(slot)];
        z.outline = {TVector(0, 0, 0), TVector(30, 0, 0), TVector(30, 7, 0), TVector(0, 7, 0)};
        z.calculate = true;
    }
    TZona& road = s.zonas.zonas[3];
    road.requirements.meClass = "ME3b";
    road.requirements.meLm = 1;
    road.requirements.meU0 = 0.4;
    road.requirements.meUl = 0.6;
    road.requirements.meTI = 15;
    road.requirements.meSR = 0.5;
    road.lum.avg = 1.2f;
    road.lum.minOverAvg = 0.38f;
    road.laneCount = 2;
    road.lanes[0].longitudinalUniformity = 0.7f;
    road.lanes[1].longitudinalUniformity = 0.65f;
    road.ti = 15;
    road.sr = -1; // not computed
    TZona& walk = s.zonas.zonas[4];
    walk.requirements.sClass = "S3";
    walk.requirements.sEmed = 7.5;
    walk.requirements.sEmin = 1.5;
    walk.requirements.meClass.clear();
    walk.eh.avg = 9;
    walk.eh.min = 1.2f;
    return s;
}

void expectChecks(const std::vector<RequirementCheck>& checks,
                  const std::vector<std::tuple<int, std::string, double, bool, double>>& expected)
{
    ASSERT_EQ(checks.size(), expected.size());
    for (size_t k = 0; k < checks.size(); ++k) {
        const auto& [slot, figure, value, met, margin] = expected[k];
        SCOPED_TRACE(figure);
        EXPECT_EQ(checks[k].slot, slot);
        EXPECT_EQ(checks[k].figure, figure);
        EXPECT_NEAR(checks[k].value, value, 1e-6);
        EXPECT_EQ(checks[k].met, met);
        EXPECT_NEAR(checks[k].margin, margin, 1e-6);
    }
}

TEST(OptimiserRequirements, ClassicFiguresAgainstTheClasses)
{
    const TEstudio s = studyWithFigures();
    // Lav 1.2 of 1 (+20 %), U0 0.38 of 0.4 (-5 %), Ul the lower lane 0.65 of 0.6, TI
    // 15 of at most 15 (met, margin 0), SR not computed (not met); Eav 9 of 7.5, Emin
    // 1.2 of 1.5 (-20 %).
    expectChecks(checkClassRequirements(s), {{3, "Lav", 1.2, true, 0.2},
                                             {3, "U0", 0.38, false, -0.05},
                                             {3, "Ul", 0.65, true, 0.65 / 0.6 - 1},
                                             {3, "TI", 15, true, 0},
                                             {3, "SR", -1, false, -1},
                                             {4, "Eav", 9, true, 0.2},
                                             {4, "Emin", 1.2, false, -0.2}});
}

TEST(OptimiserRequirements, EnFiguresAgainstTheEnClassesWithReiInPlaceOfSr)
{
    TEstudio s = studyWithFigures();
    s.en13201.computed = true;
    En13201ZoneFigures& road = s.en13201.zones[3];
    road.lav = 0.9f;
    road.uo = 0.5f;
    road.ul = 0.6f;
    road.ti = 10;
    road.eir = 0.75f;
    s.en13201.zones[4].eh.avg = 6;
    s.en13201.zones[4].eh.min = 1.6f;
    // Under the EN method the classic ME3b and S3 are not what is met: no EN class, no check.
    EXPECT_TRUE(checkClassRequirements(s).empty());

    // EN 13201-2:2015 M3 (Lav 1.00, Uo 0.40, Ul 0.60, fTI 15 %, REI 0.30) and P3 (Eav 7.5,
    // Emin 1.5).
    s.zonas.zonas[3].requirements.enClass = "M3";
    s.zonas.zonas[3].requirements.en = {'M', 1.00, 0.40, 0.60, 15, 0.30, 0, 0};
    s.zonas.zonas[4].requirements.enClass = "P3";
    s.zonas.zonas[4].requirements.en = {'P', 0, 0, 0, 0, 0, 7.5, 1.5};
    expectChecks(checkClassRequirements(s), {{3, "Lav", 0.9, false, -0.1},
                                             {3, "U0", 0.5, true, 0.25},
                                             {3, "Ul", 0.6, true, 0},
                                             {3, "TI", 10, true, 5.0 / 15},
                                             {3, "EIR", 0.75, true, 0.75 / 0.30 - 1},
                                             {4, "Eav", 6, false, -0.2},
                                             {4, "Emin", 1.6, true, 1.6 / 1.5 - 1}});
}

TEST(OptimiserRanking, MeetingFirstThenCheapestThenLargerSpacingThenLowerHeight)
{
    const auto candidate = [](long long index, bool meets, double power, double spacing, double height,
                              double margin) {
        OptimiserCandidate c;
        c.index = index;
        c.meets = meets;
        c.powerPerKm = power;
        c.pdi = power / 1000;
        c.spacing = spacing;
        c.height = height;
        RequirementCheck r;
        r.margin = margin;
        c.checks = {r};
        c.tightest = 0;
        return c;
    };
    // In the expected order.
    const std::vector<OptimiserCandidate> order = {
        candidate(9, true, 2000, 30, 10, 0.01), candidate(8, true, 2100, 35, 10, 0.3),
        candidate(7, true, 2100, 30, 8, 0.3),   candidate(5, true, 2100, 30, 10, 0.1),
        candidate(6, true, 2100, 30, 10, 0.3),  // a tie but for its margin: the earlier in the grid first
        candidate(1, false, 900, 40, 6, -0.05), // misses: the nearest first, then the cheapest
        candidate(2, false, 700, 40, 6, -0.2),  candidate(0, false, 800, 40, 6, -0.2),
    };
    for (OptimiserRank rank : {OptimiserRank::PowerPerKm, OptimiserRank::PowerDensity}) {
        for (size_t a = 0; a < order.size(); ++a) {
            for (size_t b = 0; b < order.size(); ++b) {
                EXPECT_EQ(ranksBefore(order[a], order[b], rank), a < b) << a << " before " << b;
            }
        }
    }
    // By PDI a cheaper installation can rank after one that lights more per watt.
    OptimiserCandidate cheap = candidate(0, true, 2000, 30, 10, 0.1);
    OptimiserCandidate efficient = candidate(1, true, 2100, 30, 10, 0.1);
    efficient.pdi = 1;
    EXPECT_TRUE(ranksBefore(cheap, efficient, OptimiserRank::PowerPerKm));
    EXPECT_TRUE(ranksBefore(efficient, cheap, OptimiserRank::PowerDensity));
}

} // namespace
} // namespace norvak
