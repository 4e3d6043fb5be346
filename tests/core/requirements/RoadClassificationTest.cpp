#include "core/requirements/RoadClassification.h"

#include "core/app/IniFile.h"

#include <gtest/gtest.h>

using namespace norvak;

namespace {

RoadClassification readFile(const std::string& path)
{
    RoadClassification c;
    EXPECT_TRUE(ReadRoadClassification(path, c)) << path;
    return c;
}

const std::string kShipped = NORVAK_SOURCE_DIR "/data/EFICIENCIA.INI";
const std::string kFixtures = NORVAK_TEST_DATA "/requirements/";

} // namespace

TEST(RoadClassification, ShippedFileIsReadWhole)
{
    const RoadClassification c = readFile(kShipped);
    ASSERT_EQ(c.roadTypes.size(), 6u);
    EXPECT_EQ(c.roadTypes[0].code, "A");
    EXPECT_DOUBLE_EQ(c.roadTypes[0].vmin, 60);
    EXPECT_EQ(c.roadTypes[4].description, "Vías peatonales");
    EXPECT_DOUBLE_EQ(c.roadTypes[4].vmax, 5);

    ASSERT_EQ(c.roadTypes[0].situations.size(), 4u);
    const Situation& a3 = c.roadTypes[0].situations[3];
    EXPECT_EQ(a3.code, "A3");
    EXPECT_EQ(a3.valueCaption, "IMD");
    ASSERT_EQ(a3.ranges.size(), 4u);
    EXPECT_EQ(a3.ranges[2].min, "7000");
    EXPECT_EQ(a3.ranges[2].max, "15000");
    EXPECT_EQ(a3.ranges[2].lightingClass, "ME3b");
    // Range numbers above 9 are written straight after the situation: "IMD010min".
    const Situation& any = c.roadTypes[5].situations.at(0);
    ASSERT_EQ(any.ranges.size(), 25u);
    EXPECT_EQ(any.ranges[10].min, "MEW2");
    EXPECT_EQ(any.ranges[24].lightingClass, "CE5");

    ASSERT_EQ(c.me.size(), 14u);
    EXPECT_EQ(c.me[13].name, "MEW5");
    EXPECT_DOUBLE_EQ(c.me[3].ul, 0.6);
    EXPECT_DOUBLE_EQ(c.me[3].ti, 15);
    ASSERT_EQ(c.ce.size(), 7u);
    EXPECT_EQ(c.ce[2].name, "CE1A");
    EXPECT_DOUBLE_EQ(c.ce[6].em, 7.5);
    ASSERT_EQ(c.s.size(), 4u);
    EXPECT_DOUBLE_EQ(c.s[2].emin, 1.5);
    ASSERT_EQ(c.glare.size(), 6u);
    EXPECT_DOUBLE_EQ(c.glare[0].i7080, 0); // a limit of 0 cd/klm
    EXPECT_DOUBLE_EQ(c.glare[0].i8090, 200);
    ASSERT_EQ(c.pollution.size(), 4u);
    EXPECT_DOUBLE_EQ(c.pollution[2].fhs, 15);
}

TEST(RoadClassification, TablesLongerThanTheOldCapacitiesAreReadWhole)
{
    const RoadClassification c = readFile(kFixtures + "overlong-classes.ini");
    ASSERT_EQ(c.me.size(), 16u);
    EXPECT_EQ(c.me[15].name, "MX15");
    EXPECT_DOUBLE_EQ(c.me[15].lm, 1.5);
    EXPECT_EQ(c.s.size(), 8u);
    ASSERT_EQ(c.ce.size(), 7u);
    EXPECT_DOUBLE_EQ(c.ce[6].ug, 0.4); // written "0,40"
    EXPECT_EQ(c.glare.size(), 7u);
    // A count far beyond the section's keys reads no more entries than it has keys.
    ASSERT_EQ(c.pollution.size(), 11u);
    EXPECT_EQ(c.pollution[4].name, "E4");
    EXPECT_TRUE(c.pollution[5].name.empty());
    ASSERT_EQ(c.roadTypes.size(), 7u);
    EXPECT_EQ(c.roadTypes[0].situations.at(0).ranges.size(), 12u);
    EXPECT_EQ(c.roadTypes[0].situations[0].ranges[11].lightingClass, "MX11");
    EXPECT_TRUE(c.roadTypes[6].situations.empty()); // no section beyond the sixth type
}

TEST(RoadClassification, MissingSectionsKeysAndNumbersGiveEmptyAndZero)
{
    const RoadClassification c = readFile(kFixtures + "missing-keys.ini");
    ASSERT_EQ(c.roadTypes.size(), 2u);
    EXPECT_TRUE(c.roadTypes[0].description.empty());
    EXPECT_DOUBLE_EQ(c.roadTypes[0].vmin, 0);
    EXPECT_DOUBLE_EQ(c.roadTypes[1].vmin, 0);       // "abc"
    EXPECT_TRUE(c.roadTypes[1].situations.empty()); // "VIA TIPO B" is missing
    ASSERT_EQ(c.roadTypes[0].situations.size(), 1u);
    EXPECT_TRUE(c.roadTypes[0].situations[0].valueCaption.empty());
    EXPECT_DOUBLE_EQ(c.me.at(0).lm, 1.25);
    EXPECT_DOUBLE_EQ(c.me[0].ug, 0);
    EXPECT_DOUBLE_EQ(c.ce.at(1).ug, 0);
    EXPECT_TRUE(c.glare.empty());

    RoadClassification none;
    EXPECT_TRUE(ReadRoadClassification(kFixtures + "no-such-file.ini", none));
    EXPECT_TRUE(none.roadTypes.empty() && none.me.empty() && none.s.empty() && none.ce.empty() &&
                none.pollution.empty());
}

TEST(RoadClassification, SituationSectionsByItem)
{
    EXPECT_EQ(SituationSectionFor(0), "VIA TIPO A");
    EXPECT_EQ(SituationSectionFor(4), "VIA TIPO E");
    EXPECT_EQ(SituationSectionFor(5), "VIA TIPO SIN DEFINIR");
    EXPECT_EQ(SituationSectionFor(6), "");
    EXPECT_EQ(SituationSectionFor(-1), "");
}
