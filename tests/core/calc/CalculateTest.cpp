// The run as a whole: statistics over the nodes that count, refusal, cancellation and
// progress, the same numbers for any thread count, and agreement with the plain
// reference calculation on every node.
#include "core/calc/Calculate.h"
#include "core/app/Control.h"
#include "core/app/DatPry.h"

#include "core/calc/CalcStudies.h"
#include "support/ReferenceCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace norvak {
namespace {

// An area study: two calculated zones of different sizes, a non-calculated island over
// the first, eight luminaires on two tables with vertical illuminance towards an
// observer in one zone and along y in the other.
TEstudio areaStudy()
{
    TEstudio study;
    test::addTable(study, "ROAD", test::angles(15, 345), test::angles(5, 90), test::roadDistribution);
    test::addTable(study, "FLOOD", test::angles(10, 350), test::angles(2.5f, 120),
                   [](float c, float g) { return 800 * std::exp(-std::pow((g - 35) / 20, 2)) + c / 10; });
    TZona& a = test::addZone(study, 0, TVector(0, 0, 0), TVector(40, 30, 0), 16, 12);
    a.verticalObserver = TVector(20, -10, 1.5f);
    a.observer = TVector(-20, 15, 1.5f);
    TZona& b = test::addZone(study, 1, TVector(45, 5, 0), TVector(70, 25, 0), 9, 7, "R1");
    b.verticalAlongY = true;
    TZona& island = test::addZone(study, 2, TVector(10, 10, 0), TVector(18, 16, 0), 3, 3);
    island.calculate = false;
    for (int k = 0; k < 4; ++k) {
        const float x = 5 + 15.0f * static_cast<float>(k);
        test::addPoint(study, "ROAD", {TVector(x, -2, 10), 90, 10, 1.5f, 15, 0.85f});
        test::addPoint(study, "FLOOD",
                       {TVector(x + 3, 33, 12), 250 + 10.0f * static_cast<float>(k), 35, 0.5f, 20});
    }
    return study;
}

// A dual carriageway with a 3 m median, two lanes each, bilateral rows on both
// carriageways extended well beyond the 60 m study length.
TEstudio roadStudy()
{
    TEstudio study;
    test::addTable(study, "ROAD", test::angles(15, 345), test::angles(5, 90), test::roadDistribution);
    const float widths[5] = {3, 7, 3, 7, 3}; // zones 0..4 from the top
    float y = 0;
    for (int z = 4; z >= 0; --z) {
        TZona& zone =
            test::addZone(study, z, TVector(0, y, 0), TVector(60, y + widths[z], 0), 20, z % 2 ? 6 : 2);
        zone.observer = TVector(60, y + widths[z] / 4, 1.5f);
        zone.arrangement = z % 2 ? "B" : "S";
        zone.spacing = 30;
        zone.direction = z == 1 ? 2 : 1;
        zone.requirements.speedClass = "B1";
        if (z % 2) {
            test::addLanes(study, z, 2);
            for (float x = -90; x <= 180; x += 30) {
                test::addPoint(study, "ROAD", {TVector(x, y - 1, 10), 90, 5, 1.5f, 20, 0.8f});
                test::addPoint(study, "ROAD", {TVector(x, y + widths[z] + 1, 10), 270, 5, 1.5f, 20, 0.8f});
                study.puntos.points.back().zone = z;
                study.puntos.points.back().power = 150;
                study.puntos.points.back().flashedArea = 0.05f;
            }
        }
        y += widths[z];
    }
    updateBounds(study.zonas);
    return study;
}

double relativeGap(float a, float b)
{
    const double scale = std::max(std::fabs(a), std::fabs(b));
    return scale == 0 ? 0 : std::fabs(a - b) / scale;
}

TEST(Calculate, EngineAgreesWithTheReferenceOnEveryNode)
{
    for (int kind : {kStudyArea, kStudyRoad}) {
        SCOPED_TRACE(kind);
        TEstudio engine = kind == kStudyArea ? areaStudy() : roadStudy();
        TEstudio plain = engine.clone();
        ASSERT_TRUE(calculate(engine, kind, {}).ok);
        reference::allZoneValues(plain, kind);
        int nodes = 0;
        for (int z = 0; z < kMaxZones; ++z) {
            const CalcGrid& e = engine.zonas.zonas[static_cast<size_t>(z)].grid;
            const CalcGrid& p = plain.zonas.zonas[static_cast<size_t>(z)].grid;
            for (int r = 0; r < e.nodes.rows(); ++r) {
                for (int j = 0; j < e.nodes.cols(); ++j) {
                    ASSERT_LE(relativeGap(e.eh[r][j], p.eh[r][j]), 1e-5) << z << ":" << r << "," << j;
                    ASSERT_LE(relativeGap(e.ev[r][j], p.ev[r][j]), 1e-5) << z << ":" << r << "," << j;
                    ASSERT_LE(relativeGap(e.lum[r][j], p.lum[r][j]), 1e-5) << z << ":" << r << "," << j;
                    ++nodes;
                }
            }
        }
        EXPECT_GT(nodes, 200);
    }
}

bool sameStatistics(const Statistics& a, const Statistics& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Calculate, OneAndManyThreadsGiveIdenticalResults)
{
    for (int kind : {kStudyArea, kStudyRoad}) {
        SCOPED_TRACE(kind);
        TEstudio one = kind == kStudyArea ? areaStudy() : roadStudy();
        TEstudio many = one.clone();
        CalcOptions options;
        options.dataDir = NORVAK_BIN_DIR;
        options.threads = 1;
        ASSERT_TRUE(calculate(one, kind, options).ok);
        options.threads = 7;
        ASSERT_TRUE(calculate(many, kind, options).ok);
        for (int z = 0; z < kMaxZones; ++z) {
            const TZona& a = one.zonas.zonas[static_cast<size_t>(z)];
            const TZona& b = many.zonas.zonas[static_cast<size_t>(z)];
            EXPECT_EQ(a.grid.eh, b.grid.eh);
            EXPECT_EQ(a.grid.ev, b.grid.ev);
            EXPECT_EQ(a.grid.lum, b.grid.lum);
            EXPECT_TRUE(sameStatistics(a.eh, b.eh) && sameStatistics(a.ev, b.ev) &&
                        sameStatistics(a.lum, b.lum));
            for (int k = 0; k < kMaxLanes; ++k) {
                const TCarril& la = a.lanes[static_cast<size_t>(k)];
                const TCarril& lb = b.lanes[static_cast<size_t>(k)];
                EXPECT_TRUE(sameStatistics(la.eh, lb.eh) && sameStatistics(la.lum, lb.lum));
                EXPECT_EQ(la.longitudinalUniformity, lb.longitudinalUniformity);
            }
            EXPECT_EQ(a.maxVeilingLuminance, b.maxVeilingLuminance);
            EXPECT_EQ(a.ti, b.ti);
            EXPECT_EQ(a.sr, b.sr);
            EXPECT_EQ(a.g, b.g);
        }
        EXPECT_TRUE(sameStatistics(one.zonas.eh, many.zonas.eh) &&
                    sameStatistics(one.zonas.ev, many.zonas.ev));
        EXPECT_EQ(one.zonas.eficiencia.efficiency, many.zonas.eficiencia.efficiency);
        EXPECT_EQ(one.zonas.eficiencia.rating, many.zonas.eficiencia.rating);
    }
}

TEST(Calculate, NodeStageAloneGivesTheNodesOfTheFullRun)
{
    TEstudio full = roadStudy();
    TEstudio nodes = full.clone();
    ASSERT_TRUE(calculate(full, kStudyRoad).ok);
    ASSERT_TRUE(calculateNodes(nodes, kStudyRoad).ok);
    for (int z = 0; z < kMaxZones; ++z) {
        const TZona& a = full.zonas.zonas[static_cast<size_t>(z)];
        const TZona& b = nodes.zonas.zonas[static_cast<size_t>(z)];
        EXPECT_EQ(a.grid.eh, b.grid.eh);
        EXPECT_EQ(a.grid.lum, b.grid.lum);
        EXPECT_EQ(b.lum.avg, 0); // no statistics
    }
}

TEST(Calculate, RoadRunFillsEveryFigureWithFiniteValues)
{
    TEstudio study = roadStudy();
    CalcOptions options;
    options.dataDir = NORVAK_BIN_DIR;
    ASSERT_TRUE(calculate(study, kStudyRoad, options).ok);
    for (int z : {1, 3}) {
        const TZona& zone = study.zonas.zonas[static_cast<size_t>(z)];
        EXPECT_GT(zone.lum.avg, 0.3);
        EXPECT_GT(zone.ti, 0);
        EXPECT_GT(zone.sr, 0);
        EXPECT_GT(zone.g, 0);
        EXPECT_EQ(zone.sr, study.zonas.zonas[1].sr); // 3 m median: one road
        for (int k = 0; k < 2; ++k) {
            EXPECT_GT(zone.lanes[static_cast<size_t>(k)].longitudinalUniformity, 0);
        }
    }
    EXPECT_EQ(study.zonas.zonas[2].ti, -1); // no lanes
    EXPECT_EQ(study.zonas.zonas[0].sr, -1);
    EXPECT_FALSE(study.zonas.eficiencia.rating.empty());
    for (const TZona& zone : study.zonas.zonas) {
        for (float v : {zone.eh.avg, zone.lum.avg, zone.ti, zone.g, zone.sr, zone.maxVeilingLuminance}) {
            EXPECT_TRUE(std::isfinite(v));
        }
        EXPECT_EQ(zone.ev.max, 0); // no vertical illuminance in road studies
    }
}

TEST(Calculate, StatisticsCountInteriorNodesInsideTheZones)
{
    TEstudio study = areaStudy();
    ASSERT_TRUE(calculate(study, kStudyArea).ok);
    const TZonas& zones = study.zonas;
    double sum = 0;
    long long count = 0;
    float max = -kBoundsStart;
    for (int z : {0, 1}) {
        const TZona& zone = zones.zonas[static_cast<size_t>(z)];
        const CalcGrid& g = zone.grid;
        double zoneSum = 0;
        long long zoneCount = 0;
        float zoneMin = kBoundsStart;
        for (int r = 1; r <= g.ny; ++r) {
            for (int j = 1; j <= g.nx; ++j) {
                // Nodes under the non-calculated island do not count.
                const TVector p = g.nodes[r][j];
                if (z == 0 && p.x > 10 && p.x < 18 && p.y > 10 && p.y < 16) {
                    EXPECT_EQ(g.inside[r][j], -1);
                    EXPECT_GT(g.eh[r][j], 0); // values all the same
                    continue;
                }
                zoneSum += g.eh[r][j];
                ++zoneCount;
                zoneMin = std::min(zoneMin, g.eh[r][j]);
                max = std::max(max, g.eh[r][j]);
            }
        }
        EXPECT_EQ(zoneCount, z == 0 ? 16 * 12 - 6 : 9 * 7);
        EXPECT_NEAR(zone.eh.avg, zoneSum / zoneCount, 1e-5 * zone.eh.avg);
        EXPECT_EQ(zone.eh.min, zoneMin);
        EXPECT_NEAR(zone.eh.minOverAvg, zoneMin / zone.eh.avg, 1e-6);
        EXPECT_GT(zone.ev.avg, 0);
        sum += zoneSum;
        count += zoneCount;
    }
    // The study average weighs every node, not every zone.
    EXPECT_NEAR(zones.eh.avg, sum / count, 1e-5 * zones.eh.avg);
    EXPECT_EQ(zones.eh.max, max);
    EXPECT_EQ(zones.zonas[2].eh.avg, 0); // the island keeps what it had
}

TEST(Calculate, RoadStudiesCountCoveredNodesToo)
{
    TEstudio study = roadStudy();
    TZona& island = test::addZone(study, 6, TVector(10, 4, 0), TVector(20, 8, 0), 2, 2);
    island.calculate = false;
    ASSERT_TRUE(calculate(study, kStudyRoad).ok);
    const TZona& zone = study.zonas.zonas[3];
    double sum = 0;
    for (int r = 1; r <= zone.grid.ny; ++r) {
        for (int j = 1; j <= zone.grid.nx; ++j) {
            sum += zone.grid.eh[r][j];
        }
    }
    EXPECT_NEAR(zone.eh.avg, sum / (zone.grid.nx * zone.grid.ny), 1e-5 * zone.eh.avg);
}

TEST(Calculate, MaintenanceCoefficientScalesEveryValue)
{
    TEstudio full = areaStudy();
    TEstudio kept = full.clone();
    for (TPunto& p : full.puntos.points) {
        p.maintenance = 1;
    }
    for (TPunto& p : kept.puntos.points) {
        p.maintenance = 0.8f;
    }
    ASSERT_TRUE(calculate(full, kStudyArea).ok);
    ASSERT_TRUE(calculate(kept, kStudyArea).ok);
    for (int z : {0, 1}) {
        const CalcGrid& a = full.zonas.zonas[static_cast<size_t>(z)].grid;
        const CalcGrid& b = kept.zonas.zonas[static_cast<size_t>(z)].grid;
        for (int r = 0; r < a.nodes.rows(); ++r) {
            for (int j = 0; j < a.nodes.cols(); ++j) {
                EXPECT_NEAR(b.eh[r][j], 0.8f * a.eh[r][j], 1e-5f * a.eh[r][j]);
                EXPECT_NEAR(b.ev[r][j], 0.8f * a.ev[r][j], 1e-5f * a.ev[r][j]);
                EXPECT_NEAR(b.lum[r][j], 0.8f * a.lum[r][j], 1e-5f * a.lum[r][j]);
            }
        }
    }
}

TEST(Calculate, RefusesStudiesItCannotCalculate)
{
    SetInterfaceLanguage(kEnglish);
    struct Case
    {
        const char* name;
        std::function<void(TEstudio&)> damage;
        int kind;
        const char* message;
    };
    const Case cases[] = {
        {"point without table",
         [](TEstudio& s) {
             s.puntos.points[3].tabla = nullptr;
             s.puntos.points[3].code = "LX-40";
         },
         kStudyArea, "Photometric table: Not available (LX-40)"},
        {"calculated zone without surface", [](TEstudio& s) { s.zonas.zonas[1].pav = nullptr; }, kStudyArea,
         "2: Road surface type: Not available"},
        {"surface with Q0 0",
         [](TEstudio& s) {
             TPav* pav = s.zonas.pavimentos.find("R3");
             pav->q0 = 0;
             s.zonas.zonas[0].name = "Parking";
         },
         kStudyArea, "Parking: Road surface type: Not available"},
        {"lanes without surface in a road study",
         [](TEstudio& s) {
             s.zonas.zonas[1].calculate = false;
             s.zonas.zonas[1].pav = nullptr;
         },
         kStudyRoad, "2: Road surface type: Not available"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TEstudio study = k.kind == kStudyArea ? areaStudy() : roadStudy();
        k.damage(study);
        const CalcResult result = calculate(study, k.kind);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(result.message, k.message);
        EXPECT_TRUE(study.zonas.zonas[0].grid.empty()); // nothing was touched
    }
    // Uncalculated zones need no surface in area studies.
    TEstudio study = areaStudy();
    study.zonas.zonas[2].pav = nullptr;
    EXPECT_TRUE(calculate(study, kStudyArea).ok);
}

TEST(Calculate, AZoneNoNodeFallsInHasNoFiguresAndAWarning)
{
    SetInterfaceLanguage(kEnglish);
    TEstudio study = areaStudy();
    // A zone of no area (its outline on one line): no node lies inside it.
    TZona& sliver = test::addZone(study, 4, TVector(50, 0, 0), TVector(60, 10, 0), 4, 4);
    sliver.name = "Sliver";
    sliver.outline = {TVector(50, 5, 0), TVector(60, 5, 0), TVector(55, 5, 0)};
    const CalcResult result = calculate(study, kStudyArea);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.warnings,
              std::vector<std::string>{
                  "Zone Sliver: no calculation point lies inside the zone; it has no results."});
    for (const Statistics* s : {&sliver.eh, &sliver.ev, &sliver.lum}) {
        EXPECT_EQ(s->max, -1);
        EXPECT_EQ(s->avg, -1);
        EXPECT_EQ(s->min, -1);
        EXPECT_EQ(s->minOverAvg, -1);
        EXPECT_EQ(s->minOverMax, -1);
    }
    EXPECT_GT(study.zonas.eh.min, 0); // the study's figures come from the other zones
    EXPECT_LT(study.zonas.eh.max, 10000);
}

TEST(Calculate, FiguresThatOverflowAreRefusedNotShownAsMissing)
{
    SetInterfaceLanguage(kEnglish);
    TEstudio study = roadStudy();
    for (TPunto& p : study.puntos.points) {
        p.flux = 3e38f; // klm: every node overflows
    }
    const CalcResult result = calculate(study, kStudyRoad);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.message, "The calculation gave values that cannot be represented (E); check the "
                              "photometric tables and the fluxes.");
}

TEST(Calculate, ReportsProgressAndStopsWhenCancelled)
{
    TEstudio study = roadStudy();
    std::vector<CalcProgress> seen;
    CalcOptions options;
    options.progress = [&](const CalcProgress& p) { seen.push_back(p); };
    EXPECT_FALSE(study.resultsValid());
    ASSERT_TRUE(calculate(study, kStudyRoad, options).ok);
    EXPECT_TRUE(study.resultsValid());
    ASSERT_FALSE(seen.empty());
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].fraction, seen[i - 1].fraction);
    }
    EXPECT_EQ(seen.back().fraction, 1);
    EXPECT_EQ(seen.front().step, CalcStep::Grids);
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [](const CalcProgress& p) { return p.step == CalcStep::ThresholdIncrement; }));

    // Cancelled from the progress callback half-way through the grids.
    TEstudio again = roadStudy();
    std::atomic<bool> cancel{false};
    options.cancel = &cancel;
    options.threads = 1;
    options.progress = [&](const CalcProgress& p) {
        if (p.fraction > 0.3) {
            cancel = true;
        }
    };
    const CalcResult result = calculate(again, kStudyRoad, options);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(again.zonas.zonas[1].ti, 0); // the later stages never ran
    EXPECT_FALSE(again.resultsValid());

    // A run over results that were valid and that is cancelled leaves them not valid:
    // they are partly rewritten.
    options.progress = {};
    cancel = false;
    ASSERT_TRUE(calculate(again, kStudyRoad, options).ok);
    ASSERT_TRUE(again.resultsValid());
    options.progress = [&](const CalcProgress& p) {
        if (p.fraction > 0.3) {
            cancel = true;
        }
    };
    EXPECT_TRUE(calculate(again, kStudyRoad, options).cancelled);
    EXPECT_FALSE(again.resultsValid());
}

TEST(Calculate, NodesOnALuminaireGiveFiniteResults)
{
    // A luminaire on the ground exactly at a node, and one level with the nodes.
    TEstudio study;
    test::addIsotropicTable(study, "ISO", 1000);
    TZona& zone = test::addZone(study, 0, TVector(0, 0, 0), TVector(10, 10, 0), 5, 5);
    test::addPoint(study, "ISO", {TVector(3, 7, 0)});
    test::addPoint(study, "ISO", {TVector(5, 5, 6)});
    ASSERT_TRUE(calculate(study, kStudyArea).ok);
    ASSERT_EQ(zone.grid.nodes[2][2].x, 3);
    ASSERT_EQ(zone.grid.nodes[2][2].y, 7);
    for (const Grid<float>* g : {&zone.grid.eh, &zone.grid.ev, &zone.grid.lum}) {
        for (int r = 0; r < g->rows(); ++r) {
            for (int j = 0; j < g->cols(); ++j) {
                EXPECT_TRUE(std::isfinite((*g)[r][j]) && (*g)[r][j] >= 0) << r << "," << j;
            }
        }
    }
    // Only the raised luminaire lights the node under the ground one.
    EXPECT_NEAR(zone.grid.eh[2][2], 1000 * 6 / std::pow(std::hypot(2.0, 2.0, 6.0), 3), 1e-4);
}

} // namespace
} // namespace norvak
