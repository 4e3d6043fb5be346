#include "core/dialogs/ArrangementFixture.h"

#include "core/app/Control.h"
#include "core/calc/Calculate.h"
#include "core/model/Estudio.h"
#include "core/photometry/Catalogue.h"

#include <gtest/gtest.h>

using namespace norvak;
using namespace norvak::test;

namespace {

class ArrangementBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetInterfaceLanguage(kSpanish);
        writeUniformTable(dir);
    }

    // Builds and expects success.
    void build(float length, int nx = 10)
    {
        const ArrangementResult r = ApplyArrangement(study, records, length, nx, settings);
        ASSERT_TRUE(r.ok) << r.message;
    }

    std::vector<const TPunto*> pointsOf(int slot) const
    {
        std::vector<const TPunto*> out;
        for (const TPunto& p : study.puntos.points) {
            if (p.zone == slot) {
                out.push_back(&p);
            }
        }
        return out;
    }

    const TZona& zone(int slot) const { return study.zonas.zonas[static_cast<size_t>(slot)]; }

    TempDir dir{"arrangement"};
    ArrangementSettings settings = testSettings(dir);
    ArrangementRecords records;
    TEstudio study;
};

} // namespace

// The arrangement records do not carry the zones' vertical-illuminance observers:
// rebuilding the road (a tilt search, the optimiser, the dialog) keeps each zone's own.
TEST_F(ArrangementBuild, ZonesKeepTheirVerticalObservers)
{
    records[1] = rowZone("Calzada", "7", "UI", "25", "0");
    records[3] = plainZone("Acera", "2");
    build(25);
    study.zonas.zonas[1].verticalObserver = TVector(12.5f, -3.25f, 1.5f);
    study.zonas.zonas[1].verticalAlongY = true;
    study.zonas.zonas[3].verticalAlongX = true;
    records[1].spacing = "30";
    build(30);
    EXPECT_EQ(zone(1).verticalObserver.x, 12.5f);
    EXPECT_EQ(zone(1).verticalObserver.y, -3.25f);
    EXPECT_EQ(zone(1).verticalObserver.z, 1.5f);
    EXPECT_TRUE(zone(1).verticalAlongY);
    EXPECT_FALSE(zone(1).verticalAlongX);
    EXPECT_TRUE(zone(3).verticalAlongX);
    EXPECT_FLOAT_EQ(zone(1).spacing, 30); // rebuilt all the same
}

TEST_F(ArrangementBuild, StacksSlotsFromNineUpwardsAndReplacesEverything)
{
    // Whatever was there before goes: a point added by hand and an old zone.
    study.puntos.points.emplace_back();
    study.zonas.zonas[6].outline = {TVector(0, 0, 0), TVector(1, 0, 0), TVector(1, 1, 0)};
    study.zonas.zonas[6].active = true;

    records[0] = plainZone("Acera superior", "4");
    records[1] = rowZone("Calzada superior", "10", "UI", "25", "0");
    records[3] = plainZone("Calzada inferior", "10,5");
    records[7] = plainZone("Libre", "2");
    records[7].gridPointsY = "7";
    build(25, 12);

    const struct
    {
        int slot;
        float ylo, yhi;
    } spans[] = {{7, 0, 2}, {3, 2, 12.5f}, {1, 12.5f, 22.5f}, {0, 22.5f, 26.5f}};
    for (const auto& s : spans) {
        const TZona& z = zone(s.slot);
        EXPECT_TRUE(z.active && z.calculate) << s.slot;
        EXPECT_FLOAT_EQ(z.bboxMin.y, s.ylo) << s.slot;
        EXPECT_FLOAT_EQ(z.bboxMax.y, s.yhi) << s.slot;
        EXPECT_EQ(z.bboxMin.x, 0) << s.slot;
        EXPECT_EQ(z.bboxMax.x, 25) << s.slot;
        EXPECT_EQ(z.requestedNx, 12) << s.slot;
        ASSERT_NE(z.pav, nullptr) << s.slot;
        EXPECT_EQ(z.pav->name, "R3");
    }
    EXPECT_EQ(zone(7).requestedNy, 7);
    EXPECT_EQ(zone(3).requestedNy, 4);
    EXPECT_EQ(zone(1).name, "Calzada superior");
    EXPECT_EQ(zone(1).arrangement, "UI");
    EXPECT_FLOAT_EQ(zone(0).observer.y, 2);
    EXPECT_FLOAT_EQ(zone(0).observer.z, 1.5f); // the eye height stays as reset
    EXPECT_DOUBLE_EQ(zone(7).gridSpacingY, 1.0);
    for (int slot : {2, 4, 5, 6, 8, 9}) {
        EXPECT_FALSE(zone(slot).active) << slot;
        EXPECT_FALSE(zone(slot).hasOutline()) << slot;
    }
    // One surface table shared by the four zones.
    EXPECT_EQ(study.zonas.pavimentos.count(), 1);
    EXPECT_EQ(study.zonas.pavimentos.references("R3"), 4);
    // Only the row of slot 1 made points.
    EXPECT_EQ(pointsOf(-1).size(), 0u);
    EXPECT_EQ(pointsOf(1).size(), study.puntos.points.size());
    EXPECT_EQ(study.superficie.areaMin.y, 0);
    EXPECT_FLOAT_EQ(study.superficie.areaMax.x, 25);
    EXPECT_FLOAT_EQ(study.superficie.areaMax.y, 26.5f);
    EXPECT_FLOAT_EQ(study.zonas.bboxMax.y, 26.5f);
}

TEST_F(ArrangementBuild, LanesOnlyOnCarriagewaysNumberedByDirection)
{
    struct Case
    {
        int slot;
        const char* lanes;
        const char* direction;
        std::vector<float> laneLows; // y of each lane's lower edge, lane 0 first
        int zoneDirection;
    } cases[] = {
        {3, "2", "1", {0, 5}, 1},
        {3, "2", "2", {5, 0}, 2},
        {1, "3,9", "1", {0, 10.0f / 3, 20.0f / 3}, 1}, // a count is truncated
        {1, "0", "1", {}, 1},
        {3, "7", "1", {0, 2, 4, 6, 8}, 1}, // a zone holds at most five lanes
        {0, "2", "2", {}, 1},              // sidewalks never get lanes nor a direction
        {2, "3", "1", {}, 1},
    };
    for (const Case& c : cases) {
        records = {};
        records[static_cast<size_t>(c.slot)] = plainZone("z", "10");
        records[static_cast<size_t>(c.slot)].laneCount = c.lanes;
        records[static_cast<size_t>(c.slot)].direction = c.direction;
        records[static_cast<size_t>(c.slot)].observerX = "55";
        study.zonas.zonas[static_cast<size_t>(c.slot)].direction = 1;
        build(30);
        const TZona& z = zone(c.slot);
        ASSERT_EQ(z.laneCount, static_cast<int>(c.laneLows.size())) << c.slot << " " << c.lanes;
        EXPECT_EQ(z.direction, c.zoneDirection) << c.slot << " " << c.lanes;
        const float w = c.laneLows.empty() ? 0 : 10.0f / static_cast<float>(c.laneLows.size());
        for (size_t k = 0; k < c.laneLows.size(); ++k) {
            const TCarril& lane = z.lanes[k];
            EXPECT_NEAR(lane.bboxMin.y, c.laneLows[k], 1e-5) << c.lanes << " lane " << k;
            EXPECT_NEAR(lane.bboxMax.y, c.laneLows[k] + w, 1e-5) << c.lanes << " lane " << k;
            EXPECT_EQ(lane.bboxMax.x, 30);
            ASSERT_EQ(lane.outline.size(), 4u);
            EXPECT_FLOAT_EQ(lane.observer.x, 55);
            EXPECT_NEAR(lane.observer.y, c.laneLows[k] + w / 2, 1e-5);
            EXPECT_FLOAT_EQ(lane.observer.z, 1.5f);
        }
    }
}

TEST_F(ArrangementBuild, RowRunsFromSevenLengthsBeforeToEightLengthsAfter)
{
    records[3] = rowZone("Calzada", "10", "UI", "20", "0");
    build(20);

    const auto pts = pointsOf(3);
    ASSERT_EQ(pts.size(), 16u);
    for (size_t j = 0; j < pts.size(); ++j) {
        const TPunto& p = *pts[j];
        const float x = -140.0f + 20.0f * static_cast<float>(j);
        EXPECT_FLOAT_EQ(p.base.x, x);
        EXPECT_EQ(p.shown, x == 0 || x == 20) << x;
        EXPECT_FLOAT_EQ(p.base.y, -0.5f);
        EXPECT_FLOAT_EQ(p.base.z, 8);
        EXPECT_EQ(p.orientation(), 90);
        EXPECT_EQ(p.tilt(), 5);
        EXPECT_EQ(p.angles.x, 0);
        EXPECT_EQ(p.tabla, pts[0]->tabla);
    }
    // The luminaire of the record, and a frame derived from it.
    const TPunto& p = *pts[7];
    EXPECT_EQ(p.code, "L-100");
    EXPECT_EQ(p.family, "Vial");
    EXPECT_EQ(p.lamp, "LED");
    EXPECT_EQ(p.powerText, "1x100 W");
    EXPECT_FLOAT_EQ(p.power, 104);
    EXPECT_FLOAT_EQ(p.flux, 10);
    EXPECT_FLOAT_EQ(p.maintenance, 0.8f);
    EXPECT_FLOAT_EQ(p.arm, 1);
    EXPECT_FLOAT_EQ(p.flashedArea, 0.05f);
    EXPECT_FLOAT_EQ(p.dimensions.z, 150);
    EXPECT_FALSE(p.selected);
    EXPECT_GT(p.centre.y, p.base.y + 0.9f); // the arm points across the road
    ASSERT_NE(p.tabla, nullptr);
    EXPECT_EQ(study.puntos.tablas.references(kTableFile), 16);
    EXPECT_FLOAT_EQ(zone(3).spacing, 20);
    EXPECT_FLOAT_EQ(zone(3).setback, 0.5f);
    // Only the shown points count in the bounds.
    EXPECT_NEAR(study.puntos.bboxMin.x, 0, 1e-5);
    EXPECT_NEAR(study.puntos.bboxMax.x, 20, 1e-4);

    // A second run gives the same study and keeps sharing one table.
    build(20);
    EXPECT_EQ(pointsOf(3).size(), 16u);
    EXPECT_EQ(study.puntos.tablas.count(), 1);
    EXPECT_EQ(study.puntos.tablas.references(kTableFile), 16);
}

TEST_F(ArrangementBuild, ShownFlagMarksThePointsWithinTheStudyLength)
{
    struct Case
    {
        const char* spacing;
        const char* initialDistance;
        float length;
        std::vector<float> shown;
    } cases[] = {
        {"20", "0.5", 20, {0.5f}},
        {"10", "10", 20, {0, 10, 20}},
        // 7 S lands 2e-8 beyond the float nearest 0.7: rounding along the row keeps the point at L.
        {"0,1", "0", 0.7f, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}},
        {"20", "0", 40, {0, 20, 40}},
    };
    for (const Case& c : cases) {
        records[3] = rowZone("Calzada", "10", "UI", c.spacing, c.initialDistance);
        build(c.length);
        std::vector<float> shown;
        for (const TPunto* p : pointsOf(3)) {
            if (p->shown) {
                shown.push_back(p->base.x);
            }
        }
        ASSERT_EQ(shown.size(), c.shown.size()) << c.spacing << " " << c.length;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_NEAR(shown[i], c.shown[i], 1e-5) << c.spacing << " " << c.length;
        }
    }
}

TEST_F(ArrangementBuild, SideAndOrientationFollowTheCode)
{
    // Zone 3 spans y 0..10 with setback 0.5: lower side -0.5 (90), upper 10.5 (270),
    // centre 5. L = S = 20 gives n = 7, so the row starts at x = -140.
    struct Expected
    {
        float x, y, orientation;
    };
    struct Case
    {
        const char* code;
        std::vector<Expected> first; // the first four points of the row
        size_t count;
    } cases[] = {
        {"US", {{-140, 10.5f, 270}, {-120, 10.5f, 270}, {-100, 10.5f, 270}, {-80, 10.5f, 270}}, 16},
        {"UI", {{-140, -0.5f, 90}, {-120, -0.5f, 90}, {-100, -0.5f, 90}, {-80, -0.5f, 90}}, 16},
        {"UX", {{-140, -0.5f, 90}, {-120, -0.5f, 90}, {-100, -0.5f, 90}, {-80, -0.5f, 90}}, 16},
        {"B", {{-140, -0.5f, 90}, {-140, 10.5f, 270}, {-120, -0.5f, 90}, {-120, 10.5f, 270}}, 32},
        {"TS", {{-140, -0.5f, 90}, {-120, 10.5f, 270}, {-100, -0.5f, 90}, {-80, 10.5f, 270}}, 16},
        {"TI", {{-140, 10.5f, 270}, {-120, -0.5f, 90}, {-100, 10.5f, 270}, {-80, -0.5f, 90}}, 16},
        {"C", {{-140, 5, 90}, {-140, 5, 270}, {-120, 5, 90}, {-120, 5, 270}}, 32},
        {"X", {{-140, 5, 90}, {-140, 5, 270}, {-120, 5, 90}, {-120, 5, 270}}, 32},
    };
    for (const Case& c : cases) {
        records[3] = rowZone("Calzada", "10", c.code, "20", "0");
        build(20);
        const auto pts = pointsOf(3);
        ASSERT_EQ(pts.size(), c.count) << c.code;
        for (size_t j = 0; j < c.first.size(); ++j) {
            EXPECT_FLOAT_EQ(pts[j]->base.x, c.first[j].x) << c.code << " " << j;
            EXPECT_FLOAT_EQ(pts[j]->base.y, c.first[j].y) << c.code << " " << j;
            EXPECT_EQ(pts[j]->orientation(), c.first[j].orientation) << c.code << " " << j;
        }
        // Pairs stand on the same x to the end of the row.
        if (c.count == 32) {
            EXPECT_FLOAT_EQ(pts[30]->base.x, 160);
            EXPECT_FLOAT_EQ(pts[31]->base.x, 160);
        }
    }
}

// A row's rotation turns every luminaire of the row about the vertical, on top of the
// orientation its side gives, and reads back from the points.
TEST_F(ArrangementBuild, TheRowRotationTurnsEveryPointAndReadsBack)
{
    struct Case
    {
        const char* code;
        const char* rotation;
        std::vector<float> orientations; // the first four points
        const char* readBack;
    } cases[] = {
        {"UI", "90", {180, 180, 180, 180}, "90"},
        {"US", "90", {0, 0, 0, 0}, "90"},
        {"B", "-90", {0, 180, 0, 180}, "-90"},
        {"TI", "180", {90, 270, 90, 270}, "180"},
        {"C", "45", {135, 315, 135, 315}, "45"},
        {"UI", "", {90, 90, 90, 90}, "0"}, // a record without one: not turned
    };
    for (const Case& c : cases) {
        records[3] = rowZone("Calzada", "10", c.code, "20", "0");
        records[3].rotation = c.rotation;
        build(20);
        const auto pts = pointsOf(3);
        for (size_t j = 0; j < c.orientations.size(); ++j) {
            EXPECT_NEAR(pts[j]->orientation(), c.orientations[j], 1e-3) << c.code << " " << c.rotation << " " << j;
        }
        EXPECT_EQ(arrangementFromStudy(study).records[3].rotation, c.readBack) << c.code << " " << c.rotation;
    }
}

// A luminaire whose maker puts its one lobe in the C0 plane (along the road in this
// program's convention) lights along the road; turned by 90° the lobe falls across
// it. The lobe is placed by hand: 1000 cd/klm at C0, γ 60°, 10 elsewhere, so from 8 m
// it lands 8·tan 60° = 13.86 m from the support.
TEST_F(ArrangementBuild, ARowTurnedByNinetyDegreesPutsAnAlongTheRoadLobeAcrossIt)
{
    std::vector<float> values(7 * 4, 10);
    values[2 * 4 + 0] = 1000; // γ 60°, C 0°
    writeBytes(dir.file("LOBE.TAB"),
               tabFileBytes({0, 90, 180, 270}, {0, 30, 60, 90, 120, 150, 180}, values));
    const auto eh = [this](float dx, float dy) {
        const TPunto& p = *pointsOf(3).front();
        const TVector at(p.base.x + dx, p.base.y + dy, 0);
        return pointIlluminance(p, at, nullptr, zone(3), zone(3).observer).eh;
    };
    const float reach = 8 * std::tan(60 * 3.14159265f / 180);
    for (const char* rotation : {"0", "90"}) {
        records[3] = rowZone("Calzada", "20", "UI", "40", "0");
        records[3].photometricFile = "LOBE.TAB";
        records[3].tilt = "0";
        records[3].arm = "0";
        records[3].rotation = rotation;
        build(40);
        ASSERT_NE(pointsOf(3).front()->tabla, nullptr);
        const float along = eh(reach, 0);
        const float across = eh(0, reach); // into the road from the lower side
        if (std::string(rotation) == "0") {
            EXPECT_GT(along, 20 * across) << along << " " << across;
        } else {
            EXPECT_GT(across, 20 * along) << along << " " << across;
        }
    }
}

TEST_F(ArrangementBuild, StaggeredSideAtInitialDistanceFollowsParityOfRowStart)
{
    struct Case
    {
        float length; // n = trunc(7 L / 20)
        float y;
    } cases[] = {{20, 10.5f}, {40, -0.5f}};
    for (const Case& c : cases) {
        records[3] = rowZone("Calzada", "10", "TS", "20", "0");
        build(c.length);
        for (const TPunto* p : pointsOf(3)) {
            if (p->base.x == 0) {
                EXPECT_FLOAT_EQ(p->base.y, c.y) << c.length;
            }
        }
    }
}

TEST_F(ArrangementBuild, RefusalNamesSlotAndFieldAndLeavesTheStudyAsItWas)
{
    records[1] = rowZone("Calzada superior", "10", "B", "30", "0");
    records[3] = rowZone("Calzada inferior", "10", "UI", "30", "15");
    build(30);
    const StudyArrangement before = arrangementFromStudy(study);
    const size_t pointCount = study.puntos.points.size();
    const TVector areaMax = study.superficie.areaMax;

    struct Case
    {
        int slot;
        std::string ZoneArrangement::*field;
        const char* text;
        ArrangementField named;
        int messageId;
    } cases[] = {
        {3, &ZoneArrangement::width, "ancho", ArrangementField::Width, 1008},
        {1, &ZoneArrangement::q0, "", ArrangementField::Q0, 1008},
        {1, &ZoneArrangement::observerY, "2..5", ArrangementField::ObserverY, 1008},
        {3, &ZoneArrangement::gridPointsY, "4,5", ArrangementField::GridPointsY, 1021},
        {3, &ZoneArrangement::gridSpacingX, "x", ArrangementField::GridSpacingX, 1008},
        {3, &ZoneArrangement::laneCount, "dos", ArrangementField::LaneCount, 1008},
        {1, &ZoneArrangement::tilt, "5º", ArrangementField::Tilt, 1008},
        {3, &ZoneArrangement::flux, "", ArrangementField::Flux, 1008},
        {3, &ZoneArrangement::dimZ, "150 mm", ArrangementField::DimensionZ, 1008},
        {1, &ZoneArrangement::spacing, "0", ArrangementField::Spacing, 1009}, // would never end
        {3, &ZoneArrangement::spacing, "-20", ArrangementField::Spacing, 1009},
        // Beside a study length of 30 a row of 0,25 m would hold some 1800 points.
        {3, &ZoneArrangement::spacing, "0,25", ArrangementField::Spacing, 5401},
    };
    for (const Case& c : cases) {
        ArrangementRecords broken = records;
        broken[static_cast<size_t>(c.slot)].*c.field = c.text;
        const ArrangementResult r = ApplyArrangement(study, broken, 30, 10, settings);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.slot, c.slot) << c.text;
        EXPECT_EQ(r.field, c.named) << c.text;
        EXPECT_NE(r.message.find(TextOf(c.messageId)), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(broken[static_cast<size_t>(c.slot)].name), std::string::npos) << r.message;

        EXPECT_EQ(study.puntos.points.size(), pointCount) << c.text;
        EXPECT_EQ(arrangementFromStudy(study).records, before.records) << c.text;
        EXPECT_EQ(study.superficie.areaMax.y, areaMax.y) << c.text;
        EXPECT_EQ(study.puntos.tablas.references(kTableFile), static_cast<int>(pointCount)) << c.text;
    }
}

TEST_F(ArrangementBuild, FieldsTheBuildDoesNotUseAreNotRead)
{
    records[0] = plainZone("Acera", "4");
    records[0].laneCount = "muchos"; // sidewalks have no lanes
    records[0].spacing = "?";        // no row
    records[0].height = "";
    records[3] = rowZone("Calzada", "10", "UI", "20", "0");
    records[3].factorF = ""; // a catalogue row may lack these
    records[3].dimX = "";
    records[3].length = "no";
    records[5].width = "?"; // not in use
    build(20);
    EXPECT_EQ(pointsOf(3)[0]->flashedArea, 0);
    EXPECT_EQ(pointsOf(3)[0]->dimensions.x, 0);
}

TEST_F(ArrangementBuild, EachZoneColourGoesToTheZoneFieldOfTheSameName)
{
    // Distinct colours in every field of every slot: a swap of two fields or two slots
    // shows.
    for (size_t slot : {0u, 1u, 2u, 3u, 4u}) {
        records[slot] = slot == 1 ? rowZone("Calzada", "7", "UI", "30", "0") : plainZone("Zona", "3");
        const auto c = [&](Colour field) { return static_cast<Colour>(0x00100000 * (slot + 1) + field); };
        ZoneArrangement& r = records[slot];
        r.colFill = c(1);
        r.colBorder = c(2);
        r.colLanes = c(3);
        r.colCurves = c(4);
        r.colNumbers = c(5);
        r.colMax = c(6);
        r.colMin = c(7);
    }
    build(30);
    for (size_t slot : {0u, 1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(slot);
        const TZona& z = zone(static_cast<int>(slot));
        const Colour base = static_cast<Colour>(0x00100000 * (slot + 1));
        EXPECT_EQ(z.colFill, base + 1);
        EXPECT_EQ(z.colBorder, base + 2);
        EXPECT_EQ(z.colLanes, base + 3);
        EXPECT_EQ(z.colCurves, base + 4);
        EXPECT_EQ(z.colNumbers, base + 5);
        EXPECT_EQ(z.colMax, base + 6);
        EXPECT_EQ(z.colMin, base + 7);
    }
}

TEST_F(ArrangementBuild, StudyReadsBackIntoTheRecordsItWasBuiltFrom)
{
    records[0] = plainZone("Acera superior", "4");
    records[1] = rowZone("Calzada superior", "7.5", "B", "32.5", "10");
    records[1].direction = "2";
    records[2] = plainZone("Mediana", "2");
    records[2].surface = "R1";
    records[3] = rowZone("Calzada inferior", "7.5", "TI", "30", "0");
    records[3].tilt = "10";
    records[3].surface = "R2";
    records[4] = plainZone("Acera inferior", "4");
    for (size_t slot = 0; slot < records.size(); ++slot) {
        ZoneArrangement& r = records[slot];
        if (r.inUse) {
            r.colFill = 0x00112233;
            r.colMin = kNoColour;
            r.length = "32.5";
            r.laneCount = slot == 1 || slot == 3 ? "2" : "0";
            r.direction = slot == 1 ? "2" : "1";
            r.observerY = "3";
        }
    }
    float length = 0;
    ASSERT_TRUE(arrangementLength(records, length).ok);
    EXPECT_FLOAT_EQ(length, 32.5f);
    build(length, 16);

    const StudyArrangement back = arrangementFromStudy(study);
    EXPECT_EQ(back.nx, "16");
    for (size_t slot = 0; slot < records.size(); ++slot) {
        if (records[slot].inUse) {
            EXPECT_EQ(back.records[slot], records[slot]) << slot;
        } else {
            EXPECT_FALSE(back.records[slot].inUse) << slot;
            EXPECT_EQ(back.records[slot].code, "S") << slot;
        }
    }
}

TEST_F(ArrangementBuild, StudyReadsBackTheExactValuesNotTheirDisplay)
{
    // Values that the dialog's patterns would round ("0.00", and "0" for the tilt).
    records[4] = plainZone("Acera inferior", "3.333");
    records[3] = rowZone("Calzada inferior", "33.333", "UI", "33.333", "1.125");
    records[3].q0 = "0.085";
    records[3].tilt = "7.5";
    records[3].height = "8.125";
    records[3].observerY = "20.0495";
    build(33.333f);

    const ZoneArrangement r = arrangementFromStudy(study).records[3];
    EXPECT_EQ(r.width, "33.333");
    EXPECT_EQ(r.q0, "0.085");
    EXPECT_EQ(r.tilt, "7.5");
    EXPECT_EQ(r.height, "8.125");
    EXPECT_EQ(r.spacing, "33.333");
    EXPECT_EQ(r.initialDistance, "1.125");
    EXPECT_EQ(r.observerY, "20.0495");
    EXPECT_EQ(r.length, "33.333");
    EXPECT_EQ(arrangementFromStudy(study).records[4].width, "3.333");
}

TEST_F(ArrangementBuild, PreviewShowsTheRowFromTheInitialDistanceToTheLength)
{
    records[4] = plainZone("Acera inferior", "4");
    records[3] = rowZone("Calzada inferior", "10", "TS", "20", "0");
    records[1] = rowZone("Calzada superior", "10", "B", "20", "5");
    records[1].height = "0"; // no points without a height
    records[0] = rowZone("Acera superior", "3", "UI", "20", "25"); // d0 beyond the spacing: left out
    TEstudio preview;
    buildArrangementPreview(preview, records, 20, 10, defaultColours());

    EXPECT_FALSE(preview.zonas.zonas[0].hasOutline());
    EXPECT_TRUE(preview.zonas.zonas[1].hasOutline());
    EXPECT_FLOAT_EQ(preview.zonas.zonas[1].bboxMin.y, 14); // slot 0 takes no width
    ASSERT_EQ(preview.puntos.points.size(), 2u);
    // The staggered row starts on the lower side at d0 (the build starts it by parity),
    // and no point has a table.
    const TPunto& first = preview.puntos.points[0];
    const TPunto& second = preview.puntos.points[1];
    EXPECT_FLOAT_EQ(first.base.x, 0);
    EXPECT_FLOAT_EQ(first.base.y, 4 - 0.5f);
    EXPECT_FLOAT_EQ(second.base.x, 20);
    EXPECT_FLOAT_EQ(second.base.y, 14 + 0.5f);
    EXPECT_TRUE(first.shown && second.shown);
    EXPECT_EQ(first.tabla, nullptr);
    EXPECT_EQ(preview.zonas.zonas[3].pav, nullptr);
}

TEST(ArrangementFromStudy, EmptyStudyGivesUnusedSlotsAndDefaultGridCount)
{
    TEstudio study;
    study.zonas.zonas[2].name = "Mediana";
    const StudyArrangement a = arrangementFromStudy(study);
    EXPECT_EQ(a.nx, "20");
    for (const ZoneArrangement& r : a.records) {
        EXPECT_FALSE(r.inUse);
        EXPECT_EQ(r.code, "S");
    }
    EXPECT_EQ(a.records[2].name, "Mediana");
}

TEST(ArrangementLuminaire, CopiesTheCatalogueRowAsTheDatabaseWindowDoes)
{
    CatalogueRow row;
    row.codigo = "L-200";
    row.familia = "Vial";
    row.desc = "Luminaria LED";
    row.tipo = "LED";
    row.nLamp = "2";
    row.potencia = "50";
    row.flujo = "6.6";
    row.potMax = "108";
    row.f = "0.04";
    row.dimX = "700";
    row.dimY = "300";
    row.dimZ = "";
    row.matriz = "L200.TAB";
    row.foto = "L200.jpg";
    row.esquema = "L200E.jpg";
    row.alturaRecom = "10";

    struct Case
    {
        const char* height;
        const char* expected;
    } heights[] = {{"8", "8"}, {"0.00", "10"}, {"", "10"}};
    for (const Case& h : heights) {
        ZoneArrangement r;
        r.height = h.height;
        setArrangementLuminaire(r, row);
        EXPECT_EQ(r.height, h.expected);
        EXPECT_EQ(r.luminaireCode, "L-200");
        EXPECT_EQ(r.powerText, "2x50 W");
        EXPECT_EQ(r.flux, "13.2");
        EXPECT_FLOAT_EQ(r.totalPower, 108);
        EXPECT_EQ(r.polar, "L-200.jpg");
        EXPECT_EQ(r.photometricFile, "L200.TAB");
        EXPECT_EQ(r.dimZ, "");
    }

    row.flujo = "";
    row.potMax = "n/a";
    ZoneArrangement r;
    setArrangementLuminaire(r, row);
    EXPECT_EQ(r.flux, "");
    EXPECT_EQ(r.totalPower, 0);
}
