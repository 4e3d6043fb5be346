// Lane luminance, threshold increment, surround ratio and glare mark on small road
// studies, against figures worked out here from the formulas.
#include "core/calc/RoadFigures.h"
#include "core/app/DatPry.h"
#include "core/calc/Calculate.h"
#include "core/calc/RoadLuminance.h"

#include "core/calc/CalcStudies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace norvak {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

TEST(LaneLuminance, CentreLinePointsObserverAndStatistics)
{
    for (int direction : {1, 2}) {
        SCOPED_TRACE(direction);
        // A 100 m carriageway 7 m wide starting at y = 2, Nx = 30, two lanes.
        TEstudio study;
        test::addTable(study, "ROAD", test::angles(15, 345), test::angles(5, 90), test::roadDistribution);
        TZona& zone = test::addZone(study, 1, TVector(0, 2, 0), TVector(100, 9, 0), 30, 4);
        zone.observer = TVector(60, 4, 1.5f);
        zone.direction = direction;
        test::addLanes(study, 1, 2);
        for (float x = -30; x <= 130; x += 32) {
            test::addPoint(study, "ROAD", {TVector(x, 0, 9), 90, 5, 1, 12, 0.9f});
        }
        ASSERT_TRUE(calculate(study, kStudyRoad).ok);

        const CalcContext context(study);
        const TVector observer(direction == 2 ? 160.0f : -60.0f, 4, 1.5f);
        const float dx = zone.grid.dx;
        const float lines[2] = {3.75f, 7.25f};
        for (int k = 0; k < 2; ++k) {
            double dmax = 0;
            double dmin = 1e9;
            float sum = 0;
            int points = 0;
            for (int i = 0; static_cast<float>(i) * dx <= 100.001f; ++i) {
                double li = 0;
                for (const PreparedLuminaire& l : context.lights().luminaires()) {
                    li += luminanceContribution(l, context.surface(1),
                                                TVector(static_cast<float>(i) * dx, lines[k], 0), observer);
                }
                sum += static_cast<float>(li);
                dmax = std::max(dmax, li);
                dmin = std::min(dmin, li);
                ++points;
            }
            EXPECT_EQ(points, 31);
            const TCarril& lane = zone.lanes[static_cast<size_t>(k)];
            EXPECT_NEAR(lane.lum.avg, sum / 31, 1e-6 * sum);
            EXPECT_NEAR(lane.lum.max, dmax, 1e-6 * dmax);
            EXPECT_NEAR(lane.lum.min, dmin, 1e-6 * dmax);
            EXPECT_NEAR(lane.longitudinalUniformity, dmin / dmax, 1e-6);
            EXPECT_NEAR(lane.lum.minOverAvg, dmin / lane.lum.avg, 1e-5);
            EXPECT_GT(lane.longitudinalUniformity, 0.05);
        }
    }
}

// Lengths and cell counts whose single-precision cell size L / Nx rounds up, so that
// L / dx falls just short of Nx: the centre line still ends with its point at x = L.
TEST(LaneLuminance, LastCentreLinePointIsKeptWhenTheCellSizeRoundsUp)
{
    const struct
    {
        float length;
        int nx;
    } cases[] = {{35, 12}, {30, 11}, {30, 23}, {40, 7}, {40, 29}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.length << " m, Nx " << k.nx);
        ASSERT_LT(static_cast<double>(k.length) / static_cast<double>(k.length / static_cast<float>(k.nx)),
                  k.nx); // the case really is one that rounds up
        TEstudio study;
        test::addTable(study, "ROAD", test::angles(15, 345), test::angles(5, 90), test::roadDistribution);
        TZona& zone = test::addZone(study, 1, TVector(0, 0, 0), TVector(k.length, 7, 0), k.nx, 3);
        test::addLanes(study, 1, 1);
        for (float x = -2 * k.length; x <= 3 * k.length; x += k.length / 2) {
            test::addPoint(study, "ROAD", {TVector(x, -1, 9), 90, 5, 1, 12, 0.9f});
        }
        ASSERT_TRUE(calculate(study, kStudyRoad).ok);

        const CalcContext context(study);
        const TVector observer(-60, 0, 1.5f);
        double sum = 0;
        for (int i = 0; i <= k.nx; ++i) {
            const auto x = static_cast<float>(i * static_cast<double>(k.length) / k.nx);
            for (const PreparedLuminaire& l : context.lights().luminaires()) {
                sum += luminanceContribution(l, context.surface(1), TVector(x, 3.5f, 0), observer);
            }
        }
        EXPECT_NEAR(zone.lanes[0].lum.avg, sum / (k.nx + 1), 1e-5 * sum);
    }
}

TEST(LaneLuminance, LuminairesTooLowForTheTableGiveAnEmptyBlock)
{
    TEstudio study;
    test::addIsotropicTable(study, "ISO", 1000);
    test::addZone(study, 1, TVector(0, 0, 0), TVector(50, 7, 0), 10, 3);
    test::addLanes(study, 1, 1);
    test::addPoint(study, "ISO", {TVector(25, -60, 1)}); // tan(gamma) beyond R3's last row everywhere
    ASSERT_TRUE(calculate(study, kStudyRoad).ok);
    const TCarril& lane = study.zonas.zonas[1].lanes[0];
    EXPECT_EQ(lane.lum.avg, 0);
    EXPECT_EQ(lane.lum.minOverAvg, 0);
    EXPECT_EQ(lane.lum.minOverMax, 0);
    EXPECT_EQ(lane.longitudinalUniformity, 0);
}

TEST(VeilingLuminance, ScreeningAndTheLineOfSight)
{
    TEstudio study;
    test::addIsotropicTable(study, "ISO", 500);
    const TVector eye(0, 0, 1.5f);
    const TVector sight(1, 0, 0);
    struct Case
    {
        const char* name;
        TVector centre;
        double expected; // cd/m2
    };
    const double r = 30 / std::cos(10 * kDeg);
    const Case cases[] = {
        // 10 degrees to the side, level with the eye: theta = 10 degrees.
        {"in view", TVector(30, static_cast<float>(30 * std::tan(10 * kDeg)), 1.5f),
         0.003 * 500 * 2 * std::cos(10 * kDeg) / (r * r * std::pow(10 * kDeg, 2))},
        {"25 degrees to the side", TVector(30, static_cast<float>(30 * std::tan(25 * kDeg)), 1.5f), 0},
        {"on the line of sight", TVector(30, 0, 1.5f), 0},
        {"straight above", TVector(0, 0, 8), 0},
        {"behind", TVector(-30, 0, 8), 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        study.puntos.points.clear();
        test::addPoint(study, "ISO", {k.centre, 0, 0, 0, 2, 0.5f});
        const CalcContext context(study);
        const double lv = veilingLuminance(context.lights().luminaires()[0], eye, sight);
        EXPECT_TRUE(std::isfinite(lv));
        EXPECT_NEAR(lv, k.expected, 1e-5 * std::max(k.expected, 1e-3));
    }
}

// One carriageway 0..60 x 0..8 with two lanes and three luminaires along its lower
// edge; the veiling luminance is summed here straight from the formulas.
struct TiStudy
{
    TEstudio study;
    TiStudy()
    {
        test::addTable(study, "ROAD", test::angles(15, 345), test::angles(5, 90), test::roadDistribution);
        TZona& zone = test::addZone(study, 1, TVector(0, 0, 0), TVector(60, 8, 0), 12, 4);
        zone.observer = TVector(60, 2, 1.5f);
        test::addLanes(study, 1, 2);
        for (float x : {0.0f, 30.0f, 60.0f}) {
            test::addPoint(study, "ROAD", {TVector(x, -1, 8), 90, 10, 1, 10, 0.9f});
        }
        updateBounds(study.zonas);
    }

    // Lv max over the observer positions for traffic direction 1.
    double expectedVeil() const
    {
        const TZona& zone = study.zonas.zonas[1];
        const auto& points = study.puntos.points;
        const double sight[3] = {std::cos(kDeg), 0, -std::sin(kDeg)};
        const float maxX = study.zonas.bboxMax.x;
        float ox = -zone.observer.x;
        for (const TPunto& p : points) {
            const float d = static_cast<float>((p.centre.z - 1.5) / std::tan(18 * kDeg));
            ox = std::min(ox, p.centre.x - d + maxX);
        }
        const double oy = zone.bboxMin.y + 0.25 * (zone.bboxMax.y - zone.bboxMin.y);
        double best = 0;
        for (int s = 0; s < static_cast<int>(2 * maxX / 0.25f); ++s) {
            ox -= 0.25f;
            double lv = 0;
            for (const TPunto& p : points) {
                const TVector e = TVector(ox, static_cast<float>(oy), 1.5f) - p.centre;
                const double r = length(e);
                const double cosTheta = -(e.x * sight[0] + e.z * sight[2]) / r;
                const double theta = std::acos(cosTheta);
                const double plan = std::hypot(e.x, e.y);
                if (std::acos(-e.x * sight[0] / plan) / kDeg > 20) {
                    continue;
                }
                const TVector local = transform(p.inverseOrientation, e);
                const double i = intensity(*p.tabla, azimuth(local), nadirAngle(local));
                lv += 0.003 * i * p.flux * cosTheta / (r * r * theta * theta);
            }
            best = std::max(best, lv);
        }
        return best;
    }
};

TEST(ThresholdIncrement, FormulaBranchesOnTheAverageLuminance)
{
    TiStudy fixture;
    const double lv = fixture.expectedVeil();
    ASSERT_GT(lv, 0);
    struct Case
    {
        float lav;
        double ti; // expected, -1 when not computed
    };
    const Case cases[] = {
        {4.99f, 65 * lv / std::pow(4.99 / 0.9, 0.8)},
        {5.0f, 95 * lv / std::pow(5.0 / 0.9, 1.05)},
        {0.5f, 65 * lv / std::pow(0.5 / 0.9, 0.8)},
        {0.04f, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lav);
        TZona& zone = fixture.study.zonas.zonas[1];
        zone.lum.avg = k.lav;
        thresholdIncrement(fixture.study, CalcContext(fixture.study, 3));
        EXPECT_NEAR(zone.ti, k.ti, 1e-5 * std::fabs(k.ti));
        EXPECT_NEAR(zone.maxVeilingLuminance, k.ti < 0 ? -1 : lv, 1e-5 * lv);
        EXPECT_EQ(fixture.study.zonas.zonas[3].ti, -1); // no outline
    }
}

// Horizontal illuminance of isotropic 1000 cd/klm luminaires of flux f at p.
double isotropicEh(const TEstudio& study, double x, double y)
{
    double e = 0;
    for (const TPunto& p : study.puntos.points) {
        const double h = p.centre.z;
        const double r = std::hypot(x - p.centre.x, y - p.centre.y, h);
        e += p.flux * 1000 * h / (r * r * r);
    }
    return e;
}

double expectedSurroundRatio(const TEstudio& study, double y0, double y1, double dx, double maxX)
{
    const double w = y1 - y0;
    const double s = w > 10 ? 5 : w / 2;
    const double lines[4] = {y0 - s, y0 + s, y1 - s, y1 + s};
    double sums[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= static_cast<int>(maxX / dx + 1e-6); ++i) {
            sums[k] += isotropicEh(study, i * dx, lines[k]);
        }
    }
    return (sums[0] + sums[3]) / (sums[1] + sums[2]);
}

TEST(SurroundRatio, SingleAndDualCarriageways)
{
    struct Case
    {
        const char* name;
        float median; // 0: a single carriageway (zone 1)
    };
    for (const Case& k : {Case{"single 7 m", 0}, Case{"3 m median", 3}, Case{"12 m median", 12}}) {
        SCOPED_TRACE(k.name);
        TEstudio study;
        test::addIsotropicTable(study, "ISO", 1000);
        if (k.median > 0) {
            test::addZone(study, 3, TVector(0, 0, 0), TVector(40, 7, 0), 8, 3);
            test::addZone(study, 2, TVector(0, 7, 0), TVector(40, 7 + k.median, 0), 8, 2);
        }
        const float y1 = k.median > 0 ? 7 + k.median : 0;
        test::addZone(study, 1, TVector(0, y1, 0), TVector(40, y1 + 7, 0), 8, 3);
        for (float x : {0.0f, 20.0f, 40.0f}) {
            test::addPoint(study, "ISO", {TVector(x, -1, 9), 90, 0, 0, 5});
            test::addPoint(study, "ISO", {TVector(x + 10, y1 + 8, 9), 270, 0, 0, 5});
        }
        ASSERT_TRUE(calculate(study, kStudyRoad).ok);
        const TZona& upper = study.zonas.zonas[1];
        const TZona& lower = study.zonas.zonas[3];
        if (k.median == 0) {
            EXPECT_NEAR(upper.sr, expectedSurroundRatio(study, 0, 7, 5, 40), 1e-5);
            EXPECT_EQ(lower.sr, -1);
        } else if (k.median <= 10) {
            const double sr = expectedSurroundRatio(study, 0, y1 + 7, 5, 40);
            EXPECT_NEAR(upper.sr, sr, 1e-5);
            EXPECT_EQ(lower.sr, upper.sr);
        } else {
            EXPECT_NEAR(upper.sr, expectedSurroundRatio(study, y1, y1 + 7, 5, 40), 1e-5);
            EXPECT_NEAR(lower.sr, expectedSurroundRatio(study, 0, 7, 5, 40), 1e-5);
            EXPECT_NE(upper.sr, lower.sr);
        }
        EXPECT_EQ(study.zonas.zonas[2].sr, -1);
    }
}

TEST(SurroundRatio, LastPointIsKeptWhenTheCellSizeRoundsUp)
{
    for (int nx : {12, 14}) {
        SCOPED_TRACE(nx); // 35 / 12 rounds up in single precision, 35 / 14 does not
        TEstudio study;
        test::addIsotropicTable(study, "ISO", 1000);
        test::addZone(study, 1, TVector(0, 0, 0), TVector(35, 7, 0), nx, 3);
        for (float x : {0.0f, 17.5f, 35.0f}) {
            test::addPoint(study, "ISO", {TVector(x, -1, 9), 90, 0, 0, 5});
        }
        ASSERT_TRUE(calculate(study, kStudyRoad).ok);
        EXPECT_NEAR(study.zonas.zonas[1].sr, expectedSurroundRatio(study, 0, 7, 35.0 / nx, 35), 1e-5);
    }
}

TEST(GlareMark, FormulaAndValidityRanges)
{
    struct Case
    {
        const char* name;
        float lav = 1.2f;
        float area = 0.05f;
        float height = 10; // luminaire centre; eye at 1.5
        const char* code = "UI";
        float spacing = 30;
        float i80 = 200; // cd/klm, flux 1 klm
        float i88 = 50;
        bool ownPoint = true;
        bool valid = true;
    };
    const Case cases[] = {
        {"valid"},
        {.name = "no fall-off beyond 80", .i88 = 200},
        {.name = "bilateral 40 m: p = 50", .code = "B", .spacing = 40},
        {.name = "I80 / I88 below 1", .i88 = 223, .valid = false},
        {.name = "dark road", .lav = 0.2f, .valid = false},
        {.name = "bright road", .lav = 7.5f, .valid = false},
        {.name = "large flashed area", .area = 0.5f, .valid = false},
        {.name = "high mounting", .height = 22, .valid = false},
        {.name = "bilateral 15 m: p = 133", .code = "B", .spacing = 15, .valid = false},
        {.name = "I80 above 7000", .i80 = 8000, .i88 = 4000, .valid = false},
        {.name = "no point of this zone", .ownPoint = false, .valid = false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TEstudio study;
        test::addTable(study, "G", test::angles(90, 270), {0, 40, 80, 88, 90, 180}, [&](float, float g) {
            return g == 80 ? k.i80 : g == 88 ? k.i88 : g < 80 ? 300.0f : 0.0f;
        });
        TZona& zone = test::addZone(study, 1, TVector(0, 0, 0), TVector(60, 7, 0), 6, 2);
        zone.arrangement = k.code;
        zone.spacing = k.spacing;
        TPunto& other = test::addPoint(study, "G", {TVector(0, -1, 8)});
        other.zone = 4; // an earlier point of another zone is not taken
        TPunto& p = test::addPoint(study, "G", {TVector(0, -1, k.height)});
        p.zone = k.ownPoint ? 1 : 3;
        p.flashedArea = k.area;
        zone.lum.avg = k.lav;
        glareMark(study);
        if (!k.valid) {
            EXPECT_EQ(zone.g, -1);
            continue;
        }
        const double perKm = (k.code[0] == 'U' ? 1000.0 : 2000.0) / k.spacing;
        const double ratio = static_cast<double>(k.i80) / k.i88;
        const double g = 13.84 - 3.31 * std::log10(k.i80) + 1.3 * std::sqrt(std::log10(ratio)) -
                         0.08 * std::log10(ratio) + 1.29 * std::log10(k.area) + 0.97 * std::log10(k.lav) +
                         4.41 * std::log10(k.height - 1.5) - 1.46 * std::log10(perKm);
        EXPECT_NEAR(zone.g, g, 1e-4);
    }
}

} // namespace
} // namespace norvak
