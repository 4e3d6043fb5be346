// Reading DXF drawings: what each entity becomes in the display list (in metres,
// placed at the drawing's minimum), units, extents, layers and colours, and the
// files that are refused.
#include "core/dxf/DxfReader.h"

#include "core/app/Control.h"
#include "core/dxf/DxfColours.h"
#include "core/dxf/DxfTestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace norvak {
namespace {

using test::dxfPairs;
using test::dxfWith;
using test::Groups;

const std::string kData = NORVAK_TEST_DATA "/dxf/";

std::shared_ptr<const DxfDrawing> read(const std::string& text, double scale = 0)
{
    const DxfLoadResult r = ReadDxf(text, "test.dxf", scale);
    EXPECT_TRUE(r.ok) << r.message;
    return r.drawing;
}

std::vector<TVector> pointsOf(const DxfDrawing& d, size_t primitive)
{
    const DxfPrimitive& p = d.primitives.at(primitive);
    return {d.points.begin() + p.first, d.points.begin() + p.first + p.count};
}

float distance(const TVector& a, const TVector& b)
{
    return length(a - b);
}

MATCHER_P3(Near, x, y, tolerance, "")
{
    return std::fabs(arg.x - x) <= tolerance && std::fabs(arg.y - y) <= tolerance;
}

TEST(DxfReader, ReleaseTwelveSitePlan)
{
    const DxfLoadResult r = LoadDxf(kData + "r12-site.dxf");
    ASSERT_TRUE(r.ok) << r.message;
    const DxfDrawing& d = *r.drawing;
    EXPECT_EQ(d.acadVersion, "AC1009");
    EXPECT_EQ(d.version(), "09");
    ASSERT_EQ(d.layers.size(), 4u);
    EXPECT_EQ(d.layers[1].name, "KERBS");
    EXPECT_EQ(d.layers[1].colour, 0x0000FFu); // palette 1, red
    EXPECT_TRUE(d.layers[3].hidden);         // "TEXTS" is switched off (negative colour)
    // Everything lies in x 10..60 (the bulge's half circle reaches x = 60), y 10..35
    // (the arc's top): placed at (10, 10).
    EXPECT_DOUBLE_EQ(d.minimum[0], 10);
    EXPECT_DOUBLE_EQ(d.minimum[1], 10);
    EXPECT_NEAR(d.size.x, 50, 1e-4);
    EXPECT_NEAR(d.size.y, 25, 1e-4);

    // The kerb: (0,0), half circle about (40,10) from (40,0) to (40,20), then back.
    const std::vector<TVector> kerb = pointsOf(d, 0);
    EXPECT_THAT(kerb.front(), Near(0, 0, 1e-5));
    EXPECT_THAT(kerb.back(), Near(0, 0, 1e-5)); // closed
    int onArc = 0;
    for (const TVector& p : kerb) {
        onArc += std::fabs(distance(p, {40, 10, 0}) - 10) < 1e-3 ? 1 : 0;
    }
    EXPECT_EQ(onArc, 37);
    EXPECT_EQ(kerb.size(), 37u + 3u);

    // The second tree is the block at twice its size: a circle of 3 around (35, 5),
    // on the insertion's layer and in that layer's green.
    const DxfPrimitive& tree = d.primitives.at(5);
    EXPECT_EQ(d.layers[tree.layer].name, "TREES");
    EXPECT_EQ(tree.colour, 0x00FF00u);
    for (const TVector& p : pointsOf(d, 5)) {
        EXPECT_NEAR(distance(p, {35, 5, 0}), 3, 1e-4);
    }
    ASSERT_EQ(d.texts.size(), 1u);
    EXPECT_EQ(d.texts[0].text, "CALLE MAYOR");
    EXPECT_THAT(d.texts[0].anchor, Near(2, 15, 1e-5));
    EXPECT_FLOAT_EQ(d.texts[0].height, 2);
    // The 3-D face: its four edges as one closed run.
    EXPECT_EQ(pointsOf(d, 7).size(), 5u);
}

TEST(DxfReader, RecentReleaseInMillimetres)
{
    const DxfLoadResult r = LoadDxf(kData + "r2018-site.dxf");
    ASSERT_TRUE(r.ok) << r.message;
    const DxfDrawing& d = *r.drawing;
    EXPECT_EQ(d.version(), "32");
    EXPECT_EQ(d.insUnits, 4);
    EXPECT_DOUBLE_EQ(d.scale, 0.001);
    EXPECT_NEAR(d.size.x, 30, 1e-4); // the building's quarter-circle corner
    EXPECT_NEAR(d.size.y, 14, 1e-4); // the spline's top
    ASSERT_EQ(d.layers.size(), 3u);
    EXPECT_EQ(d.layers[1].colour, 0x993333u); // 24-bit 0x333399 as 0x00BBGGRR

    // Primitives in file order: building, ellipse, spline, solid, point, two benches.
    ASSERT_EQ(d.primitives.size(), 7u);
    const std::vector<TVector> building = pointsOf(d, 0);
    for (size_t i = 2; i + 2 < building.size(); ++i) {
        EXPECT_NEAR(distance(building[i], {20, 10, 0}), 10, 1e-3);
    }
    EXPECT_THAT(pointsOf(d, 1).at(18), Near(10, 7, 1e-4)); // the half ellipse's top
    EXPECT_THAT(pointsOf(d, 2).at(4), Near(10, 14, 1e-4)); // spline at t = 0.5

    const DxfPrimitive& solid = d.primitives[3];
    EXPECT_EQ(solid.kind, DxfPrimitiveKind::Filled);
    EXPECT_EQ(solid.colour, 0x0000FFu);
    EXPECT_THAT(pointsOf(d, 3), testing::ElementsAre(Near(25, 1, 1e-4), Near(26, 1, 1e-4), Near(26, 2, 1e-4),
                                                     Near(25, 2, 1e-4)));
    EXPECT_EQ(d.primitives[4].kind, DxfPrimitiveKind::Point);

    // Benches: the block is turned 90 degrees about (5, 1); the first bench takes the
    // layer colour through its by-layer insertion, the second the outer insertion's
    // red through two "by block" steps.
    const DxfPrimitive& bench1 = d.primitives[5];
    EXPECT_EQ(d.layers[bench1.layer].name, "Mobiliario");
    EXPECT_EQ(bench1.colour, dxf::aciColour(30));
    EXPECT_THAT(bench1.boxMin, Near(4.5, 1, 1e-4));
    EXPECT_THAT(bench1.boxMax, Near(5, 3, 1e-4));
    const DxfPrimitive& bench2 = d.primitives[6];
    EXPECT_EQ(bench2.colour, 0x0000FFu);
    EXPECT_THAT(bench2.boxMin, Near(1.5, 1, 1e-4));
    EXPECT_THAT(bench2.boxMax, Near(2, 3, 1e-4));

    ASSERT_EQ(d.texts.size(), 2u); // the two lines of the multi-line text
    EXPECT_EQ(d.texts[0].text, "Plaza de");
    EXPECT_EQ(d.texts[1].text, "Espa\xC3\xB1" "a");
    EXPECT_THAT(d.texts[1].anchor, Near(1, 9 - 0.5 * 5 / 3, 1e-4));
    EXPECT_EQ(d.texts[1].vAlign, DxfVAlign::Top);
}

TEST(DxfReader, UnitsGiveMetresAndAScaleOverridesThem)
{
    const struct
    {
        int insUnits;
        float metres; // of a line 100 units long
    } cases[] = {{0, 100}, {1, 2.54f}, {2, 30.48f}, {4, 0.1f}, {5, 1}, {6, 100}, {7, 100000}};
    for (const auto& c : cases) {
        const std::string text = dxfWith({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "100"}, {21, "0"}}, {},
                                         {{9, "$INSUNITS"}, {70, std::to_string(c.insUnits)}});
        EXPECT_NEAR(read(text)->size.x, c.metres, c.metres * 1e-6) << c.insUnits;
    }
    const std::string mm = dxfWith({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "100"}, {21, "0"}}, {},
                                   {{9, "$INSUNITS"}, {70, "4"}});
    const auto drawing = read(mm, 0.5);
    EXPECT_DOUBLE_EQ(drawing->fileScale, 0.001);
    EXPECT_FLOAT_EQ(drawing->size.x, 50);
    EXPECT_FLOAT_EQ(drawing->rescaled(0.01).size.x, 1);
    EXPECT_FLOAT_EQ(drawing->rescaled(0.01).points[1].x, 1);
}

TEST(DxfReader, ExtentsAreTheTrueBoxOfTheGeometry)
{
    // Near the origin: every value lies between -1 and 1.
    auto d = read(dxfWith({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "0.5"}, {50, "0"}, {51, "90"},
                           {0, "LINE"}, {10, "-0.3"}, {20, "-0.2"}, {11, "0.1"}, {21, "0.1"}}));
    EXPECT_DOUBLE_EQ(d->minimum[0], -0.3);
    EXPECT_DOUBLE_EQ(d->minimum[1], -0.2);
    EXPECT_NEAR(d->size.x, 0.8, 1e-6);
    EXPECT_NEAR(d->size.y, 0.7, 1e-6);
    // An arc bounds by its sweep: 30 to 150 degrees of radius 5 about (10, 10).
    d = read(dxfWith({{0, "ARC"}, {10, "10"}, {20, "10"}, {40, "5"}, {50, "30"}, {51, "150"}}));
    EXPECT_NEAR(d->minimum[0], 10 - 5 * std::sqrt(3.0) / 2, 1e-9);
    EXPECT_NEAR(d->minimum[1], 12.5, 1e-9);
    EXPECT_NEAR(d->size.x, 5 * std::sqrt(3.0), 1e-5);
    EXPECT_NEAR(d->size.y, 2.5, 1e-5);
    // An end angle below the start runs through 360: 270 to 90 is the right half.
    d = read(dxfWith({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "2"}, {50, "270"}, {51, "90"}}));
    EXPECT_NEAR(d->minimum[0], 0, 1e-9);
    EXPECT_NEAR(d->size.x, 2, 1e-5);
    EXPECT_NEAR(d->size.y, 4, 1e-5);
    // Nothing drawable: zero minimum and size.
    d = read(dxfWith({}));
    EXPECT_FLOAT_EQ(d->size.x, 0);
    EXPECT_TRUE(d->primitives.empty());
}

TEST(DxfReader, TwoDimensionalEntitiesHonourTheirExtrusion)
{
    // Mirrored by a downward extrusion, object x becomes world -x. The line fixes the
    // drawing's minimum at (-10, -10).
    const auto d = read(dxfWith({
        {0, "LINE"}, {10, "-10"}, {20, "-10"}, {11, "-10"}, {21, "-9"},
        {0, "CIRCLE"}, {10, "5"}, {20, "0"}, {40, "1"}, {210, "0"}, {220, "0"}, {230, "-1"},
        {0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}, {230, "-1"},
        {0, "LWPOLYLINE"}, {90, "2"}, {70, "0"}, {38, "0"}, {10, "1"}, {20, "1"}, {10, "3"}, {20, "1"}, {230, "-1"},
    }));
    for (const TVector& p : pointsOf(*d, 1)) {
        EXPECT_NEAR(distance(p, {5, 10, 0}), 1, 1e-4); // centre (-5, 0)
    }
    EXPECT_THAT(pointsOf(*d, 2).front(), Near(9, 10, 1e-4)); // world (-1, 0)
    EXPECT_THAT(pointsOf(*d, 2).back(), Near(10, 11, 1e-4)); // world (0, 1)
    EXPECT_THAT(pointsOf(*d, 3), testing::ElementsAre(Near(9, 11, 1e-4), Near(7, 11, 1e-4)));
}

TEST(DxfReader, BlockInsertionScalesTurnsAndRepeats)
{
    const Groups block{{0, "BLOCK"}, {2, "Mark"}, {10, "1"}, {20, "0"}, {70, "0"},
                       {0, "LINE"}, {8, "0"}, {10, "1"}, {20, "0"}, {11, "2"}, {21, "0"},
                       {0, "ENDBLK"}};
    // The line (1,0)-(2,0) about the base (1,0), doubled and turned 90 degrees, put
    // at (10,10): (10,10)-(10,12). The origin line fixes the minimum at (0,0).
    auto d = read(dxfWith({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "0"},
                           {0, "INSERT"}, {2, "MARK"}, {10, "10"}, {20, "10"}, {41, "2"}, {42, "2"}, {50, "90"}},
                          block));
    EXPECT_THAT(pointsOf(*d, 1), testing::ElementsAre(Near(10, 10, 1e-5), Near(10, 12, 1e-5)));
    // An array of 2 columns by 3 rows, 5 and 7 units apart.
    d = read(dxfWith({{0, "INSERT"}, {2, "Mark"}, {10, "0"}, {20, "0"}, {70, "2"}, {71, "3"}, {44, "5"},
                      {45, "7"}},
                     block));
    ASSERT_EQ(d->primitives.size(), 6u);
    EXPECT_THAT(pointsOf(*d, 5), testing::ElementsAre(Near(5, 14, 1e-5), Near(6, 14, 1e-5)));
}

TEST(DxfReader, PolylinesOfRelease12)
{
    // A closed 2-D polyline at elevation 2 with a bulge, a 3-D polyline, and a polyface
    // mesh of two triangles sharing a hidden edge.
    const auto d = read(dxfWith({
        {0, "POLYLINE"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "2"}, {70, "1"},
        {0, "VERTEX"}, {10, "0"}, {20, "0"}, {42, "-1"},
        {0, "VERTEX"}, {10, "2"}, {20, "0"},
        {0, "SEQEND"},
        {0, "POLYLINE"}, {66, "1"}, {70, "8"},
        {0, "VERTEX"}, {10, "0"}, {20, "0"}, {30, "5"}, {70, "32"},
        {0, "VERTEX"}, {10, "1"}, {20, "1"}, {30, "6"}, {70, "32"},
        {0, "SEQEND"},
        {0, "POLYLINE"}, {66, "1"}, {70, "64"}, {71, "4"}, {72, "2"},
        {0, "VERTEX"}, {10, "0"}, {20, "0"}, {70, "192"},
        {0, "VERTEX"}, {10, "1"}, {20, "0"}, {70, "192"},
        {0, "VERTEX"}, {10, "1"}, {20, "1"}, {70, "192"},
        {0, "VERTEX"}, {10, "0"}, {20, "1"}, {70, "192"},
        {0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "-3"},
        {0, "VERTEX"}, {70, "128"}, {71, "3"}, {72, "4"}, {73, "-1"},
        {0, "SEQEND"},
    }));
    // Half circle clockwise (above the chord) from (0,0) to (2,0), then the straight
    // closing segment; at the polyline's elevation (the drawing's minimum z is 0).
    const std::vector<TVector> flat = pointsOf(*d, 0);
    EXPECT_EQ(flat.size(), 38u);
    EXPECT_THAT(flat[18], Near(1, 1, 1e-4));
    EXPECT_FLOAT_EQ(flat[18].z, 2);
    EXPECT_FLOAT_EQ(pointsOf(*d, 1).back().z, 6);
    // Each triangle draws two edges; the diagonal (3 -> 1 and 1 -> 3) is hidden.
    ASSERT_EQ(d->primitives.size(), 4u);
    EXPECT_THAT(pointsOf(*d, 2), testing::ElementsAre(Near(0, 0, 0), Near(1, 0, 0), Near(1, 1, 0)));
    EXPECT_THAT(pointsOf(*d, 3), testing::ElementsAre(Near(1, 1, 0), Near(0, 1, 0), Near(0, 0, 0)));
}

TEST(DxfReader, TextsTakeTheirAlignmentPointHeightAndRotation)
{
    const auto d = read(dxfWith({
        {0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "2.5"}, {1, "%%c50 %%p1%%d"}, {50, "90"},
        {0, "TEXT"}, {10, "0"}, {20, "0"}, {11, "20"}, {21, "10"}, {40, "1"}, {1, "N-1"}, {72, "1"}, {73, "2"},
        {0, "MTEXT"}, {10, "10"}, {20, "10"}, {40, "1"}, {71, "5"}, {1, "a\\Pb\\Pc"},
    }));
    ASSERT_EQ(d->texts.size(), 5u);
    const DxfText& rotated = d->texts[0];
    EXPECT_EQ(rotated.text, "\xC3\x98" "50 \xC2\xB1" "1\xC2\xB0");
    EXPECT_FLOAT_EQ(rotated.height, 2.5f);
    EXPECT_THAT(rotated.direction, Near(0, 1, 1e-6));
    const DxfText& centred = d->texts[1];
    EXPECT_THAT(centred.anchor, Near(20, 10, 1e-6));
    EXPECT_EQ(centred.hAlign, DxfHAlign::Centre);
    EXPECT_EQ(centred.vAlign, DxfVAlign::Middle);
    // Three lines centred on (10,10): the middle one on it, the others 5/3 above and below.
    EXPECT_THAT(d->texts[2].anchor, Near(10, 10 + 5.0 / 3, 1e-5));
    EXPECT_THAT(d->texts[3].anchor, Near(10, 10, 1e-5));
    EXPECT_THAT(d->texts[4].anchor, Near(10, 10 - 5.0 / 3, 1e-5));
}

TEST(DxfReader, LayersOfTheTableAndOfEntitiesAreChosenByName)
{
    const std::string text =
        dxfPairs({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"},
                  {2, "Roads"}, {62, "3"}, {70, "1"}, {0, "ENDTAB"}, {0, "ENDSEC"}}) +
        dxfWith({{0, "LINE"}, {8, "roads"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"},
                 {0, "LINE"}, {8, "Lamps"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    const auto d = read(text);
    ASSERT_EQ(d->layers.size(), 2u);
    EXPECT_EQ(d->layers[0].name, "Roads");
    EXPECT_TRUE(d->layers[0].hidden); // frozen
    EXPECT_EQ(d->layers[1].name, "Lamps");
    EXPECT_EQ(d->primitives[0].layer, 0u); // "roads" is "Roads"
    EXPECT_EQ(d->layerMask({"LAMPS", "Gone"}), (std::vector<bool>{false, true}));
}

TEST(DxfReader, BadFilesAreRefusedWithTheFileAndLine)
{
    const std::string line = dxfPairs({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    const std::string good = dxfWith({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    const Groups selfBlock{{0, "BLOCK"}, {2, "A"}, {0, "INSERT"}, {2, "A"}, {0, "ENDBLK"}};
    const Groups lineBlock{{0, "BLOCK"}, {2, "C"}, {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}, {0, "ENDBLK"}};
    Groups chain;
    for (int i = 0; i < 20; ++i) {
        chain.insert(chain.end(), {{0, "BLOCK"}, {2, "B" + std::to_string(i)}, {0, "INSERT"},
                                   {2, "B" + std::to_string(i + 1)}, {0, "ENDBLK"}});
    }
    const struct
    {
        const char* what;
        std::string text;
        int reason;
        int line; // 0: no line in the message
    } cases[] = {
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x01\x02", 5800, 0},
        {"dwg", std::string("AC1032\0\0\0\x1f", 10), 5801, 0},
        {"other text", "hello\nworld\n", 5802, 0},
        {"empty", "", 5802, 0},
        {"cut in an entity", good.substr(0, good.find("11\n")), 5803, 10},
        {"cut in a pair", good.substr(0, good.find("11\n") + 3), 5803, 11},
        {"no end of section", dxfPairs({{0, "SECTION"}, {2, "ENTITIES"}}) + line, 5803, 14},
        {"code not a number", dxfPairs({{0, "SECTION"}, {2, "ENTITIES"}}) + "0\nLINE\nten\n0\n", 5804, 7},
        {"value not a number", dxfWith({{0, "LINE"}, {10, "1.2.3"}, {20, "0"}, {11, "1"}, {21, "1"}}), 5805, 8},
        {"line without end", dxfWith({{0, "LINE"}, {10, "0"}, {20, "0"}}), 5810, 5},
        {"circle without radius", dxfWith({{0, "CIRCLE"}, {10, "0"}, {20, "0"}}), 5810, 5},
        {"vertex without y", dxfWith({{0, "LWPOLYLINE"}, {10, "0"}, {10, "1"}, {20, "1"}}), 5810, 9},
        {"block in itself", dxfWith({{0, "INSERT"}, {2, "A"}}, selfBlock), 5808, 9},
        {"blocks too deep", dxfWith({{0, "INSERT"}, {2, "B0"}}, chain), 5807, 0},
        {"huge array", dxfWith({{0, "INSERT"}, {2, "C"}, {70, "30000"}, {71, "30000"}}, lineBlock), 5811, 27},
    };
    for (const auto& c : cases) {
        const DxfLoadResult r = ReadDxf(c.text, "/plans/site.dxf");
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.drawing, nullptr) << c.what;
        // The file opened: the message says the drawing could not be read, not opened.
        const std::string where = TextOf(7119) + "/plans/site.dxf" + (c.line > 0 ? ":" + std::to_string(c.line) : "");
        EXPECT_THAT(r.message, testing::StartsWith(where + (c.line > 0 ? "\n" : ""))) << c.what;
        EXPECT_THAT(r.message, testing::HasSubstr(TextOf(c.reason))) << c.what;
    }
}

TEST(DxfReader, LimitsStopRunawayDrawings)
{
    // A block of 100 lines inserted 100 times in each of 10 nested levels would be
    // 10^20 lines: the point bound ends the reading (made small here for speed).
    Groups blocks{{0, "BLOCK"}, {2, "L0"}};
    for (int i = 0; i < 100; ++i) {
        blocks.insert(blocks.end(), {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, std::to_string(i)}, {21, "1"}});
    }
    blocks.push_back({0, "ENDBLK"});
    for (int level = 1; level <= 10; ++level) {
        blocks.insert(blocks.end(), {{0, "BLOCK"}, {2, "L" + std::to_string(level)}, {0, "INSERT"},
                                     {2, "L" + std::to_string(level - 1)}, {70, "10"}, {71, "10"},
                                     {0, "ENDBLK"}});
    }
    const std::string text = dxfWith({{0, "INSERT"}, {2, "L10"}}, blocks);
    DxfReadLimits small;
    small.maxPoints = 50'000;
    const DxfLoadResult r = ReadDxf(text, "bomb.dxf", 0, small);
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.message, testing::HasSubstr(TextOf(5806)));
    // Insertions of empty blocks add no points: the bound on visited entities ends them.
    Groups empty{{0, "BLOCK"}, {2, "E0"}, {0, "ENDBLK"}};
    for (int level = 1; level <= 10; ++level) {
        empty.insert(empty.end(), {{0, "BLOCK"}, {2, "E" + std::to_string(level)}, {0, "INSERT"},
                                   {2, "E" + std::to_string(level - 1)}, {70, "10"}, {71, "10"},
                                   {0, "ENDBLK"}});
    }
    small.maxVisits = 100'000;
    EXPECT_THAT(ReadDxf(dxfWith({{0, "INSERT"}, {2, "E10"}}, empty), "bomb.dxf", 0, small).message,
                testing::HasSubstr(TextOf(5806)));

    small.maxFileBytes = 100;
    EXPECT_THAT(ReadDxf(text, "big.dxf", 0, small).message, testing::HasSubstr(TextOf(5809)));
}

// Real-world drawings and their sizes in metres, worked out by hand from their
// geometry: a release-2018 plan in millimetres whose multi-line text carries an
// embedded object (group 101) that repeats placement codes of its own, and the
// reader's other fixtures.
TEST(DxfReader, DrawingsMeasureTheirGeometry)
{
    const struct
    {
        const char* file;
        double x, y; // metres
        size_t texts;
        double tolerance = 1e-4; // arcs are drawn as chords
    } cases[] = {
        {"r12-site.dxf", 50, 25, 1},
        {"r2018-site.dxf", 30, 14, 2},
        {"r2018-mtext-embedded.dxf", (8011 - 566) / 1000.0, (4200 + 326) / 1000.0, 2},
        // A unit circle's arc from 0 to the end parameter less whole turns:
        // 1e7 - 1591549 turns = 2.70754 (past the top), 1e17 gives 1.23968.
        {"ellipse-end-1e7.dxf", 1 - std::cos(2.707543636712053), 1, 0, 2e-3},
        {"ellipse-end-1e17.dxf", 1 - std::cos(1.2396830954246951), std::sin(1.2396830954246951), 0, 2e-3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const DxfLoadResult r = LoadDxf(kData + c.file);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_NEAR(r.drawing->size.x, c.x, c.tolerance);
        EXPECT_NEAR(r.drawing->size.y, c.y, c.tolerance);
        EXPECT_EQ(r.drawing->texts.size(), c.texts);
    }
    // The text keeps its own placement: 250 mm high, lines 5/3 of that apart, along x.
    const DxfLoadResult r = LoadDxf(kData + "r2018-mtext-embedded.dxf");
    ASSERT_TRUE(r.ok);
    const DxfDrawing& d = *r.drawing;
    EXPECT_EQ(d.texts[0].text, "Acceso");
    EXPECT_EQ(d.texts[1].text, "norte");
    EXPECT_THAT(d.texts[0].anchor, Near((1000 - 566) / 1000.0, (2000 + 326) / 1000.0, 1e-4));
    EXPECT_THAT(d.texts[1].anchor, Near((1000 - 566) / 1000.0, (2000 + 326 - 250 * 5 / 3.0) / 1000.0, 1e-4));
    EXPECT_NEAR(d.texts[0].height, 0.25, 1e-6);
    EXPECT_THAT(d.texts[0].direction, Near(1, 0, 1e-6));
    // An ellipse whose end parameter is far beyond a turn is drawn within one turn.
    for (const char* file : {"ellipse-end-1e7.dxf", "ellipse-end-1e17.dxf"}) {
        const DxfLoadResult e = LoadDxf(kData + file);
        ASSERT_TRUE(e.ok) << file;
        ASSERT_EQ(e.drawing->primitives.size(), 1u);
        EXPECT_LE(e.drawing->primitives[0].count, 361u) << file;
    }
}

// Texts of release 2007 and later are UTF-8, but bytes that are not are read in the
// drawing's code page rather than passed on; older drawings are read in their own.
TEST(DxfReader, TextsAreDecodedByTheirRelease)
{
    const struct
    {
        const char* file;
        const char* text;
    } cases[] = {
        {"r2007-text-not-utf8.dxf", "Espa\xC3\xB1" "a\xC3\xBF"},
        {"r12-text-cp1251.dxf", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"}, // Москва
    };
    for (const auto& c : cases) {
        const DxfLoadResult r = LoadDxf(kData + c.file);
        ASSERT_TRUE(r.ok) << r.message;
        ASSERT_EQ(r.drawing->texts.size(), 1u);
        EXPECT_EQ(r.drawing->texts[0].text, c.text) << c.file;
    }
}

// What a file holds is bounded as it is read: the bytes of texts that every insertion
// places again, and the number of entities; entities of kinds that are not drawn cost
// nothing.
TEST(DxfReader, TextBytesAndEntitiesAreBoundedAsTheFileIsRead)
{
    // 1 KB of text in a block inserted 100 x 100 by a block inserted 10 x 10: a
    // gigabyte of text from a file of 1.3 KB.
    const DxfLoadResult copies = LoadDxf(kData + "bomb-text-copies.dxf");
    EXPECT_FALSE(copies.ok);
    EXPECT_THAT(copies.message, testing::HasSubstr(TextOf(5806)));

    std::string unknown;
    for (int i = 0; i < 500'000; ++i) {
        unknown += "0\nX\n";
    }
    DxfReadLimits few;
    few.maxEntities = 10;
    const auto points = [](int count) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            out += "0\nPOINT\n10\n" + std::to_string(i) + "\n20\n0\n";
        }
        return out;
    };
    const std::string entities = dxfPairs({{0, "SECTION"}, {2, "ENTITIES"}});
    const std::string end = dxfPairs({{0, "ENDSEC"}, {0, "EOF"}});
    const DxfLoadResult kept = ReadDxf(entities + unknown + points(10) + end, "many.dxf", 0, few);
    ASSERT_TRUE(kept.ok) << kept.message;
    EXPECT_EQ(kept.drawing->primitives.size(), 10u);
    const DxfLoadResult tooMany = ReadDxf(entities + points(11) + end, "many.dxf", 0, few);
    EXPECT_FALSE(tooMany.ok);
    EXPECT_THAT(tooMany.message, testing::HasSubstr(TextOf(5806)));
}

TEST(DxfReader, AMissingFileIsNamed)
{
    const DxfLoadResult r = LoadDxf(kData + "no-such-plan.dxf");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, TextOf(1012) + kData + "no-such-plan.dxf\n" + TextOf(5815));
}

} // namespace
} // namespace norvak
