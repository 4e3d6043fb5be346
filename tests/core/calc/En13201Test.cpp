// The EN 13201-3 method and the EN 13201-5 indicators: the point counts of the field,
// two cases worked by hand (a single carriageway lit from one side, a dual carriageway
// with opposite rows), the engine against the plain evaluation of the standards'
// formulas on realistic arrangements, and the classic figures left as they were.
#include "core/calc/Calculate.h"
#include "core/calc/En13201Field.h"

#include "core/app/Control.h"
#include "core/app/DatPry.h"
#include "core/calc/CalcStudies.h"
#include "core/calc/HandCases.h"
#include "core/model/Estudio.h"
#include "support/TempDir.h"
// after TempDir, which it uses
#include "core/dialogs/ArrangementFixture.h"
#include "core/model/TabFileWriter.h"
#include "support/ReferenceEn13201.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <numbers>
#include <sstream>

using namespace norvak;
using namespace norvak::test;

namespace {

// Relative agreement to 1e-4 (absolute near zero).
void expectClose(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, 1e-4 * std::max(1.0, std::fabs(expected))) << what;
}

constexpr const char* kIsotropic = "ISO.TAB"; // 100 cd/klm everywhere
constexpr const char* kRoad = "ROAD.TAB";     // a road distribution, brighter towards the arm

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class En13201 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetInterfaceLanguage(kEnglish);
        writeBytes(dir.file(kIsotropic),
                   tabFileBytes({0, 90, 180, 270}, {0, 45, 90, 135, 180}, std::vector<float>(20, 100)));
        // Intensities on C every 15 and gamma every 5 degrees from a smooth road-like
        // distribution: brighter towards the arm and the road ahead, none above 90.
        std::vector<float> c;
        std::vector<float> g;
        for (int k = 0; k < 24; ++k) {
            c.push_back(15.0f * static_cast<float>(k));
        }
        for (int k = 0; k <= 36; ++k) {
            g.push_back(5.0f * static_cast<float>(k));
        }
        std::vector<float> values;
        for (float gamma : g) {
            for (float cc : c) {
                const double rad = 3.14159265 / 180;
                const double fall =
                    gamma < 75 ? std::cos(gamma * rad * 0.85) : std::max(0.0, (90 - gamma) / 15 * 0.34);
                values.push_back(static_cast<float>(300 * fall * (1.2 + std::sin(cc * rad)) *
                                                    (1 + 0.3 * std::fabs(std::cos(cc * rad)))));
            }
        }
        writeBytes(dir.file(kRoad), tabFileBytes(c, g, values));

        // Road surfaces: R3 as shipped, and "RC" with r = 0.1 whatever the angles (the
        // luminance of a luminaire is then 0.1 F I / h2 wherever tan gamma <= 12).
        const std::string r3 = fileText(std::string(NORVAK_BIN_DIR) + "/TABLAS/R3.TAB");
        writeBytes(dir.file("R3.TAB"), r3);
        writeBytes(dir.file("RC.TAB"), hand::constantSurfaceText());
        settings = testSettings(dir);
        settings.pavementsDir = dir.file("");
    }

    // A carriageway of 7 m with two lanes in `slot`, with a row `code`.
    static ZoneArrangement carriageway(int slot, const std::string& code, const std::string& direction)
    {
        ZoneArrangement r = rowZone(slot == kCarriagewayUpper ? "Upper" : "Lower", "7", code, "30", "0");
        r.direction = direction;
        return r;
    }

    // The hand-worked luminaire: isotropic 100 cd/klm, 1 klm, 10 m high, no arm or tilt,
    // maintenance 1, on the constant surface.
    static void handLuminaire(ZoneArrangement& r, const std::string& setback)
    {
        r.photometricFile = kIsotropic;
        r.surface = "RC";
        r.height = "10";
        r.arm = "0";
        r.tilt = "0";
        r.maintenance = "1";
        r.flux = "1";
        r.setback = setback;
    }

    // Two 7 m carriageways with opposite rows of the hand-worked luminaire, 0.5 m
    // outside their edges, on either side of a 2 m median; the upper one's traffic
    // runs towards -x.
    void buildDualCarriageway()
    {
        ArrangementRecords records;
        ZoneArrangement& lower = records[kCarriagewayLower] = carriageway(kCarriagewayLower, "B", "1");
        ZoneArrangement& upper = records[kCarriagewayUpper] = carriageway(kCarriagewayUpper, "B", "2");
        handLuminaire(lower, "0.5");
        handLuminaire(upper, "0.5");
        records[2] = plainZone("Median", "2");
        records[2].surface = "RC";
        records[2].laneCount = "0";
        build(records);
    }

    void build(const ArrangementRecords& records)
    {
        float length = 0;
        ASSERT_TRUE(arrangementLength(records, length).ok);
        const ArrangementResult r = ApplyArrangement(study, records, length, 10, settings);
        ASSERT_TRUE(r.ok) << r.message;
    }

    void run(CalcMethod method, int threads = 0)
    {
        study.method = method;
        CalcOptions o;
        o.dataDir = NORVAK_BIN_DIR;
        o.threads = threads;
        const CalcResult r = calculate(study, kStudyRoad, o);
        ASSERT_TRUE(r.ok) << r.message;
    }

    const En13201ZoneFigures& figures(int slot) const
    {
        return study.en13201.zones[static_cast<size_t>(slot)];
    }

    TempDir dir{"en13201"};
    ArrangementSettings settings;
    TEstudio study;
};

TEST(En13201Field, PointCountsAlongAndAcross)
{
    struct Case
    {
        double size;
        int along;
        int across;
    };
    // Along: 10 up to 30 m, then the smallest N with size / N <= 3. Across: the
    // smallest count with a spacing of at most 1.5 m, at least 3.
    const Case cases[] = {
        {3, 10, 3},   {4.5, 10, 3},    {4.6, 10, 4}, {7, 10, 5},   {7.5, 10, 5},
        {30, 10, 20}, {30.01, 11, 21}, {33, 11, 22}, {45, 15, 30}, {60, 20, 40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size);
        EXPECT_EQ(enPointsAlong(k.size), k.along);
        EXPECT_EQ(enPointsAcross(k.size), k.across);
    }
}

TEST(En13201Field, AreaZonesTakeTheRuleOrTheFinerRequestedSpacing)
{
    struct Case
    {
        float lx;
        float ly;
        double spacingX;
        double spacingY;
        int nx;
        int ny;
    };
    const Case cases[] = {
        {20, 10, 0, 0, 10, 7},      // the rule alone
        {20, 10, 5, 5, 10, 7},      // a coarser request changes nothing
        {20, 10, 0.5, 0.5, 40, 20}, // a finer one wins
        {90, 6, 2, 0, 45, 4},       // 90 / 3 = 30 by the rule, 45 by the request
        {2000, 600, 0, 0, 240, 240},
    };
    for (const Case& k : cases) {
        TZona z;
        z.outline = {TVector(0, 0, 0), TVector(k.lx, 0, 0), TVector(k.lx, k.ly, 0), TVector(0, k.ly, 0)};
        computeFrame(z);
        z.gridSpacingX = k.spacingX;
        z.gridSpacingY = k.spacingY;
        int nx = 0;
        int ny = 0;
        enAreaGridCounts(z, nx, ny);
        EXPECT_EQ(nx, k.nx) << k.lx << " x " << k.ly;
        EXPECT_EQ(ny, k.ny) << k.lx << " x " << k.ly;
    }
}

// A 7 m carriageway with two lanes lit from the lower side: isotropic luminaires of
// 100 cd on posts 10 m high, 1 m outside the edge, every 30 m from x = 0. Worked by
// hand from the formulas:
// - field x 0..30, N = 10 (x = 1.5 .. 28.5), 5 illuminance lines across (7 / 5 = 1.4);
// - luminaires within 5 H = 50 m of the field: x = -30, 0, 30, 60;
// - each luminance point gets 4 x 0.1 x 100 / 10^2 = 0.4 cd/m2 from the constant
//   surface, so Lav = 0.4 and Uo = Ul = 1 for every observer;
// - Eh = sum of 100 x 10 / (dx2 + dy2 + 100)^1.5 over those four;
// - glare observers 2.75 x 8.5 = 23.375 m before x = 0 on y = 1.75 and 5.25: the 16
//   luminaires x = 0 .. 450 lie ahead within 500 m below the 20 degree plane (the row
//   the build made reaches only 240 m: the method extends it);
// - EIR on strips of 3.5 m (half the carriageway), 3 lines each;
// - 104 W every 30 m over 30 x 7 m2 lit 4000 h a year.
TEST_F(En13201, HandWorkedSingleCarriagewayLitFromOneSide)
{
    ArrangementRecords records;
    ZoneArrangement& r = records[kCarriagewayLower] = carriageway(kCarriagewayLower, "UI", "1");
    handLuminaire(r, "1");
    build(records);
    run(CalcMethod::En13201);

    const En13201ZoneFigures& f = figures(kCarriagewayLower);
    ASSERT_TRUE(study.en13201.computed);
    ASSERT_TRUE(f.computed);
    EXPECT_EQ(f.referenceRow, kCarriagewayLower);
    EXPECT_FLOAT_EQ(f.fieldStart, 0);
    EXPECT_FLOAT_EQ(f.fieldLength, 30);
    EXPECT_EQ(f.pointsAlong, 10);
    EXPECT_EQ(f.pointsAcross, 5);
    expectClose(f.eh.avg, 0.538976239, "Eav");
    expectClose(f.eh.min, 0.296399527, "Emin");
    expectClose(f.eh.max, 0.996065287, "Emax");
    expectClose(f.eh.minOverAvg, 0.296399527 / 0.538976239, "Uo(E)");

    expectClose(f.lav, 0.4, "Lav");
    expectClose(f.uo, 1, "Uo");
    expectClose(f.ul, 1, "Ul");
    ASSERT_EQ(f.laneCount, 2);
    expectClose(f.lanes[0].centreY, 1.75, "lane 1 centre");
    expectClose(f.lanes[1].centreY, 5.25, "lane 2 centre");

    expectClose(f.glareObserverDistance, 23.375, "glare observer distance");
    expectClose(f.lanes[0].lv, 0.0306659768, "Lv lane 1");
    expectClose(f.lanes[1].lv, 0.0249346688, "Lv lane 2");
    expectClose(f.lanes[0].ti, 4.14879681, "TI lane 1");
    expectClose(f.lanes[1].ti, 3.37340875, "TI lane 2");
    expectClose(f.ti, 4.14879681, "TI: the highest");

    expectClose(f.edgeStripWidth, 3.5, "strip");
    expectClose(f.eirLower, 1.06770818, "EIR lower edge");
    expectClose(f.eirUpper, 0.710287588, "EIR upper edge");
    expectClose(f.eir, 0.710287588, "EIR: the lower");

    const EnergyIndicators& e = study.indicators;
    ASSERT_TRUE(e.computed);
    EXPECT_EQ(e.method, CalcMethod::En13201);
    expectClose(e.power, 104, "P");
    expectClose(e.area, 210, "A");
    expectClose(e.pdi, 0.918849588, "PDI");
    expectClose(e.aeci, 1.98095238, "AECI");
    ASSERT_EQ(e.areas.size(), 1u);
    expectClose(e.areas[0].pdi, 0.918849588, "PDI of the carriageway's own row");
}

// Two 7 m carriageways (two lanes each) on either side of a 2 m median, each with
// opposite rows 0.5 m outside its edges, the same luminaires as above; the upper
// carriageway carries traffic towards -x. By hand:
// - every luminance point sees 4 x positions x 4 lines = 16 luminaires within 50 m
//   of the field: L = 16 x 0.1 = 1.6 cd/m2;
// - the lower carriageway's glare observers stand 23.375 m before x = 0, the upper
//   one's 23.375 m beyond x = 30 looking back; each sees 16 x 4 luminaires ahead;
// - the two carriageways mirror each other, lanes numbered from the upper edge on
//   the upper one;
// - 4 luminaires every 30 m (416 W) over 480 m2 (both carriageways and the median,
//   whose field is that of the row of slot 1, as near as slot 3's and lower).
TEST_F(En13201, HandWorkedDualCarriagewayWithOppositeRows)
{
    buildDualCarriageway();
    run(CalcMethod::En13201);

    for (int slot : {kCarriagewayLower, kCarriagewayUpper}) {
        SCOPED_TRACE(slot);
        const En13201ZoneFigures& f = figures(slot);
        ASSERT_TRUE(f.computed);
        EXPECT_EQ(f.pointsAlong, 10);
        expectClose(f.eh.avg, 1.87816759, "Eav");
        expectClose(f.eh.min, 1.12424005, "Emin");
        expectClose(f.eh.max, 3.0005842, "Emax");
        expectClose(f.lav, 1.6, "Lav");
        expectClose(f.uo, 1, "Uo");
        expectClose(f.ul, 1, "Ul");
        // Lane 1 is the outer lane on both.
        expectClose(f.lanes[0].centreY, slot == kCarriagewayLower ? 1.75 : 14.25, "lane 1 centre");
        expectClose(f.lanes[0].lv, 0.0935108818, "Lv lane 1");
        expectClose(f.lanes[1].lv, 0.103708687, "Lv lane 2");
        expectClose(f.lanes[0].ti, 4.17329921, "TI lane 1");
        expectClose(f.ti, 4.6284173, "TI");
    }
    expectClose(figures(kCarriagewayLower).eirLower, 0.825803422, "EIR outer edge");
    expectClose(figures(kCarriagewayLower).eirUpper, 1.03158907, "EIR median edge");
    expectClose(figures(kCarriagewayUpper).eirUpper, 0.825803422, "EIR outer edge");
    expectClose(figures(kCarriagewayUpper).eirLower, 1.03158907, "EIR median edge");
    expectClose(figures(kCarriagewayLower).eir, 0.825803422, "EIR");
    const En13201ZoneFigures& median = figures(2);
    EXPECT_EQ(median.referenceRow, kCarriagewayUpper);
    EXPECT_EQ(median.pointsAcross, 3);
    expectClose(median.eh.avg, 2.06510365, "median Eav");
    EXPECT_EQ(median.lav, -1);

    const EnergyIndicators& e = study.indicators;
    EXPECT_FALSE(e.classedAreas); // no class anywhere: every calculated zone
    expectClose(e.power, 416, "P");
    expectClose(e.area, 480, "A");
    expectClose(e.pdi, 416 / (1.87816759 * 210 * 2 + 2.06510365 * 60), "PDI");
    expectClose(e.aeci, 416 * 4000 / 1000.0 / 480, "AECI");
    ASSERT_EQ(e.areas.size(), 3u);
    EXPECT_EQ(e.areas[1].slot, 2);
    EXPECT_EQ(e.areas[1].pdi, -1); // the median has no row of its own
}

// The engine against the plain evaluation on realistic arrangements: an asymmetric
// distribution with tilt and arm, the R3 surface, maintenance 0.8.
TEST_F(En13201, EngineAgreesWithThePlainEvaluation)
{
    struct Case
    {
        const char* name;
        const char* code;
        const char* direction;
        const char* spacing;
        const char* initialDistance;
        bool dual;
    };
    const Case cases[] = {
        {"one side, lower", "UI", "1", "30", "0", false},
        {"one side, upper, traffic towards -x", "US", "2", "28", "5", false},
        {"opposite", "B", "1", "35", "0", false},
        {"staggered: the field spans two spacings", "TS", "1", "24", "0", false},
        {"central", "C", "2", "40", "10", false},
        {"dual carriageway", "B", "1", "33", "0", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ArrangementRecords records;
        ZoneArrangement& r = records[kCarriagewayLower] = carriageway(kCarriagewayLower, k.code, k.direction);
        r.photometricFile = kRoad;
        r.spacing = k.spacing;
        r.initialDistance = k.initialDistance;
        records[4] = plainZone("Sidewalk", "2.5");
        if (k.dual) {
            records[2] = plainZone("Median", "3");
            records[kCarriagewayUpper] = carriageway(kCarriagewayUpper, "UI", "2");
            records[kCarriagewayUpper].photometricFile = kRoad;
            records[kCarriagewayUpper].spacing = k.spacing;
            records[kCarriagewayUpper].laneCount = "3";
        }
        build(records);
        run(CalcMethod::En13201);

        std::vector<double> eav(kMaxZones, 0);
        for (int slot = 0; slot < kMaxZones; ++slot) {
            const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
            if (!z.hasOutline()) {
                continue;
            }
            SCOPED_TRACE(slot);
            const reference::ZoneResult ref = reference::zone(study, slot);
            const En13201ZoneFigures& f = figures(slot);
            ASSERT_TRUE(f.computed);
            expectClose(f.fieldStart, ref.f.start, "field start");
            expectClose(f.fieldLength, ref.f.length, "field length");
            EXPECT_EQ(f.pointsAlong, ref.f.n);
            EXPECT_EQ(f.pointsAcross, ref.across);
            expectClose(f.eh.avg, ref.eav, "Eav");
            expectClose(f.eh.min, ref.emin, "Emin");
            expectClose(f.eh.max, ref.emax, "Emax");
            eav[static_cast<size_t>(slot)] = ref.eav;
            if (z.laneCount == 0) {
                EXPECT_EQ(f.lav, -1);
                continue;
            }
            ASSERT_EQ(static_cast<size_t>(f.laneCount), ref.lanes.size());
            for (size_t k2 = 0; k2 < ref.lanes.size(); ++k2) {
                SCOPED_TRACE(fmt::format("lane {}", k2 + 1));
                expectClose(f.lanes[k2].lav, ref.lanes[k2].lav, "Lav from the lane");
                expectClose(f.lanes[k2].uo, ref.lanes[k2].uo, "Uo from the lane");
                expectClose(f.lanes[k2].ul, ref.lanes[k2].ul, "Ul");
                expectClose(f.lanes[k2].lv, ref.lanes[k2].lv, "Lv");
                expectClose(f.lanes[k2].ti, ref.lanes[k2].ti, "TI");
            }
            expectClose(f.lav, ref.lav, "Lav");
            expectClose(f.uo, ref.uo, "Uo");
            expectClose(f.ul, ref.ul, "Ul");
            expectClose(f.ti, ref.ti, "TI");
            expectClose(f.eirLower, ref.eirLower, "EIR lower");
            expectClose(f.eirUpper, ref.eirUpper, "EIR upper");
        }
        const reference::Indicators ind = reference::indicators(study, eav);
        expectClose(study.indicators.power, ind.power, "P");
        expectClose(study.indicators.area, ind.area, "A");
        expectClose(study.indicators.pdi, ind.pdi, "PDI");
        expectClose(study.indicators.aeci, ind.aeci, "AECI");
    }
}

TEST_F(En13201, OperatingProfileAndConstantLightOutputScaleTheAnnualEnergy)
{
    ArrangementRecords records;
    ZoneArrangement& r = records[kCarriagewayLower] = carriageway(kCarriagewayLower, "UI", "1");
    r.photometricFile = kRoad; // maintenance 0.8, 104 W every 30 m
    build(records);
    struct Case
    {
        const char* profile;
        double fullPowerHours;
        double clo;
    };
    const Case cases[] = {
        {"4000@100", 4000, 1},
        {"1500@100;2600@50", 2800, 1},
        {"4100;clo", 4100, 0.9}, // (1 + 0.8) / 2
        {"0@100", 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.profile);
        ASSERT_EQ(parseProfile(k.profile, study.profile), ProfileError::None);
        run(CalcMethod::Classic);
        const EnergyIndicators& e = study.indicators;
        EXPECT_EQ(e.method, CalcMethod::Classic);
        expectClose(e.cloFactor, k.clo, "CLO factor");
        expectClose(e.energy, 104 * k.fullPowerHours * k.clo / 1000, "kWh a year");
        expectClose(e.aeci, 104 * k.fullPowerHours * k.clo / 1000 / 210, "AECI");
        // The classic method's areas take the zone grid's average.
        expectClose(e.pdi, 104 / (study.zonas.zonas[kCarriagewayLower].eh.avg * 210.0), "PDI");
    }
}

// Computing the EN figures must leave every classic figure of the study exactly as a
// classic run leaves it.
TEST_F(En13201, ClassicFiguresAreUntouched)
{
    ArrangementRecords records;
    records[kCarriagewayLower] = carriageway(kCarriagewayLower, "B", "1");
    records[kCarriagewayLower].photometricFile = kRoad;
    records[kCarriagewayUpper] = carriageway(kCarriagewayUpper, "TI", "2");
    records[kCarriagewayUpper].photometricFile = kRoad;
    records[0] = plainZone("Sidewalk", "3");
    build(records);
    run(CalcMethod::Classic);
    EXPECT_FALSE(study.en13201.computed);
    const TEstudio classic = study.clone();
    run(CalcMethod::En13201, 2);
    EXPECT_TRUE(study.en13201.computed);

    const auto same = [](const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; };
    EXPECT_TRUE(same(&study.zonas.eh, &classic.zonas.eh, sizeof(Statistics)));
    const TParamEficiencia& e1 = study.zonas.eficiencia;
    const TParamEficiencia& e0 = classic.zonas.eficiencia;
    EXPECT_TRUE(e1.efficiency == e0.efficiency && e1.index == e0.index && e1.rating == e0.rating);
    for (int slot = 0; slot < kMaxZones; ++slot) {
        SCOPED_TRACE(slot);
        const TZona& a = study.zonas.zonas[static_cast<size_t>(slot)];
        const TZona& b = classic.zonas.zonas[static_cast<size_t>(slot)];
        EXPECT_TRUE(same(&a.eh, &b.eh, sizeof(Statistics)));
        EXPECT_TRUE(same(&a.lum, &b.lum, sizeof(Statistics)));
        for (const auto& [x, y] : {std::pair(a.ti, b.ti),
                                   {a.maxVeilingLuminance, b.maxVeilingLuminance},
                                   {a.sr, b.sr},
                                   {a.g, b.g}}) {
            EXPECT_TRUE(same(&x, &y, sizeof(float)));
        }
        for (int k = 0; k < a.laneCount; ++k) {
            EXPECT_TRUE(same(&a.lanes[static_cast<size_t>(k)].lum, &b.lanes[static_cast<size_t>(k)].lum,
                             sizeof(Statistics)));
            EXPECT_EQ(a.lanes[static_cast<size_t>(k)].longitudinalUniformity,
                      b.lanes[static_cast<size_t>(k)].longitudinalUniformity);
        }
        ASSERT_EQ(a.grid.eh.rows(), b.grid.eh.rows());
        for (int row = 0; row < a.grid.eh.rows(); ++row) {
            EXPECT_TRUE(
                same(a.grid.eh[row], b.grid.eh[row], sizeof(float) * static_cast<size_t>(a.grid.eh.cols())));
            EXPECT_TRUE(same(a.grid.lum[row], b.grid.lum[row],
                             sizeof(float) * static_cast<size_t>(a.grid.lum.cols())));
        }
    }
}

// Any thread count gives the same figures.
TEST_F(En13201, SameFiguresWhateverTheThreadCount)
{
    ArrangementRecords records;
    records[kCarriagewayLower] = carriageway(kCarriagewayLower, "TS", "1");
    records[kCarriagewayLower].photometricFile = kRoad;
    build(records);
    run(CalcMethod::En13201, 1);
    const En13201ZoneFigures one = figures(kCarriagewayLower);
    run(CalcMethod::En13201, 3);
    const En13201ZoneFigures& three = figures(kCarriagewayLower);
    EXPECT_EQ(one.lav, three.lav);
    EXPECT_EQ(one.ti, three.ti);
    EXPECT_EQ(one.eir, three.eir);
    EXPECT_EQ(one.eh.avg, three.eh.avg);
}

TEST(En13201Area, AreaStudyGridFollowsTheMethodAndKeepsTheRequest)
{
    TEstudio study;
    addIsotropicTable(study, "T", 500);
    TZona& z = addZone(study, 0, TVector(0, 0, 0), TVector(40, 12, 0), 4, 2);
    addPoint(study, "T", {TVector(20, 6, 8)});

    CalcOptions o;
    o.dataDir = NORVAK_BIN_DIR;
    ASSERT_TRUE(calculate(study, kStudyArea, o).ok);
    EXPECT_EQ(z.grid.nx, 4);
    study.method = CalcMethod::En13201;
    ASSERT_TRUE(calculate(study, kStudyArea, o).ok);
    EXPECT_EQ(z.grid.nx, 14); // 40 / 14 <= 3
    EXPECT_EQ(z.grid.ny, 8);  // 12 / 8 = 1.5
    EXPECT_EQ(z.requestedNx, 4);
    EXPECT_EQ(z.requestedNy, 2);
    EXPECT_FALSE(study.en13201.computed); // no road figures in an area study
    EXPECT_FALSE(study.indicators.computed);
}

} // namespace

// The glare observer is moved through the field: one isotropic luminaire (100 cd/klm,
// 1 klm, 10 m high) on the lane's centre line at x = 10, no row, a 30 m field (N = 10,
// 3 m steps); the observer starts 2.75 (10 - 1.5) = 23.375 m before the field. At each
// position, d ahead of the eye: the luminaire counts while (10 - 1.5) / d <= tan 20
// (d >= 23.35 m), E = I cos(theta) / r2 at the eye and Lv = 9.86 (1 + (23 / 66.4)^4)
// E / theta2 (theta in degrees, from the line of sight 1 degree down). Positions 0..3
// see it (d = 33.375, 30.375, 27.375, 24.375), the rest do not; the highest counts.
TEST(En13201Conventions, GlareObserverMovesThroughTheField)
{
    TEstudio study;
    addIsotropicTable(study, "ISO", 100);
    TZona& zone = addZone(study, 1, TVector(0, 0, 0), TVector(30, 7, 0), 10, 5);
    addLanes(study, 1, 1);
    addPoint(study, "ISO", {TVector(10, 3.5f, 10)});
    study.method = CalcMethod::En13201;
    ASSERT_TRUE(calculate(study, kStudyRoad).ok);
    const En13201ZoneFigures& f = study.en13201.zones[1];
    ASSERT_EQ(zone.laneCount, 1);

    std::vector<double> lv;
    for (int k = 0; k < 10; ++k) {
        lv.push_back(hand::veilingLuminance(10 - (-23.375 + 3 * k), 0, 8.5, 100));
    }
    const double highest = *std::max_element(lv.begin(), lv.end());
    EXPECT_EQ(std::count(lv.begin(), lv.end(), 0.0), 6);
    EXPECT_GT(highest, lv[0] * 1.0002); // the first position alone would be lower
    EXPECT_EQ(f.glarePositions, 10);
    EXPECT_FLOAT_EQ(f.glareStep, 3);
    EXPECT_FLOAT_EQ(f.glareObserverDistance, 23.375f);
    EXPECT_NEAR(f.lanes[0].lv, highest, 2e-5 * highest);
}

// EN 13201-5 sums the areas to be lit, those of a lighting class: the dual carriageway
// above with its carriageways classed and the median not counts 2 x 210 m2, and PDI =
// 416 W / (2 x 1.87816759 lx x 210 m2), AECI = 416 W x 4000 h / 420 m2; with no class
// anywhere it keeps every calculated zone (480 m2, the case above). A class of either
// method counts: the classic class, or only the EN 13201-2 class kept beside it.
TEST_F(En13201, EnergyAreasAreTheZonesWithALightingClass)
{
    for (const bool enOnly : {false, true}) {
        SCOPED_TRACE(enOnly ? "EN 13201-2 class only" : "classic class");
        buildDualCarriageway();
        for (const int slot : {kCarriagewayLower, kCarriagewayUpper}) {
            ZoneRequirements& r = study.zonas.zonas[slot].requirements;
            r.lightingClass = enOnly ? "" : "M3";
            r.enClass = enOnly ? "M3" : "";
        }
        run(CalcMethod::En13201);

        const EnergyIndicators& e = study.indicators;
        EXPECT_TRUE(e.classedAreas);
        expectClose(e.power, 416, "P");
        expectClose(e.area, 420, "A");
        expectClose(e.pdi, 416 / (1.87816759 * 210 * 2), "PDI");
        expectClose(e.aeci, 416 * 4000 / 1000.0 / 420, "AECI");
        ASSERT_EQ(e.areas.size(), 3u);
        EXPECT_TRUE(e.areas[0].counted);
        EXPECT_FALSE(e.areas[1].counted); // the median
        EXPECT_TRUE(e.areas[2].counted);
    }
}
