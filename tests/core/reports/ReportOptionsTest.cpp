// The choices of the report windows: sections in printing order, what a study that
// cannot be calculated leaves, the grey-screen rule, the command-line section list and
// the order of the studies.
#include "core/reports/ReportOptions.h"

#include <gtest/gtest.h>

using namespace norvak;
using S = ReportSection;

namespace {

std::vector<std::string> keysOf(ReportKind kind)
{
    std::vector<std::string> keys;
    for (const SectionInfo& info : ReportSections(kind)) {
        keys.emplace_back(info.key);
    }
    return keys;
}

} // namespace

TEST(ReportOptions, SectionsInPrintingOrder)
{
    EXPECT_EQ(keysOf(ReportKind::Road),
              (std::vector<std::string>{"cover", "index", "view", "general", "solution", "luminaires", "points",
                                        "iso-eh", "iso-l", "mesh-eh", "mesh-l", "table-eh", "table-l", "global",
                                        "summary"}));
    EXPECT_EQ(keysOf(ReportKind::Area),
              (std::vector<std::string>{"cover", "index", "view", "general", "luminaires", "points", "iso-eh",
                                        "iso-ev", "iso-l", "mesh-eh", "mesh-ev", "mesh-l", "table-eh", "table-ev",
                                        "table-l", "global", "summary"}));
    EXPECT_EQ(SectionInfoOf(ReportKind::Road, S::ProposedSolution)->tag, 1072);
    EXPECT_EQ(SectionInfoOf(ReportKind::Area, S::ProposedSolution), nullptr);
    EXPECT_STREQ(SectionInfoOf(ReportKind::Area, S::IsolinesEv)->control, "ChkIsoEv");
    EXPECT_EQ(ReportKindOf(1), ReportKind::Area);
    EXPECT_EQ(ReportKindOf(3), ReportKind::Road);
}

TEST(ReportOptions, ActivationAndGreyScreen)
{
    ReportOptions o(ReportKind::Road);
    o.activate(true, {"Acera", "Calzada"});
    EXPECT_EQ(o.tickedCount(), 15); // every section, the grey screen not counted
    EXPECT_FALSE(o.greyScreen());
    EXPECT_TRUE(o.greyScreenEnabled());
    EXPECT_EQ(o.summaryZoneName(), "Acera");
    o.setGreyScreen(true);
    EXPECT_EQ(o.tickedCount(), 15);

    // Unticking both isoline sections disables and unticks the grey screen.
    o.setTicked(S::IsolinesEh, false);
    EXPECT_TRUE(o.greyScreenEnabled());
    o.setTicked(S::IsolinesL, false);
    EXPECT_FALSE(o.greyScreenEnabled());
    EXPECT_FALSE(o.greyScreen());
    o.setGreyScreen(true);
    EXPECT_FALSE(o.greyScreen());

    // A study that cannot be calculated: the result sections go, the others stay.
    ReportOptions none(ReportKind::Area);
    none.activate(false, {});
    for (const S s : {S::Luminaires, S::CalculationPoints, S::IsolinesEv, S::MeshL, S::NumericEh}) {
        EXPECT_FALSE(none.enabled(s));
        EXPECT_FALSE(none.ticked(s));
        none.setTicked(s, true); // ignored while disabled
        EXPECT_FALSE(none.ticked(s));
    }
    EXPECT_FALSE(none.greyScreenEnabled());
    EXPECT_EQ(none.studySections(),
              (std::vector<S>{S::Cover, S::Index, S::View3D, S::GeneralData, S::GlobalResults}));
    EXPECT_FALSE(none.printsSummary()); // no zone to summarise

    // Only the vertical isolux of an area report keeps the grey screen enabled.
    ReportOptions area(ReportKind::Area);
    area.activate(true, {"Norte"});
    area.setTicked(S::IsolinesEh, false);
    area.setTicked(S::IsolinesL, false);
    EXPECT_TRUE(area.greyScreenEnabled());
}

TEST(ReportOptions, CommandLineSections)
{
    const struct
    {
        ReportKind kind;
        const char* list;
        bool ok;
        std::vector<S> sections;
        bool grey;
        std::string zone;
    } cases[] = {
        {ReportKind::Road, "cover, global", true, {S::Cover, S::GlobalResults}, false, "Acera"},
        {ReportKind::Road, "iso-eh,grey", true, {S::IsolinesEh}, true, "Acera"},
        {ReportKind::Road, "index,summary=Calzada", true, {S::Index}, false, "Calzada"},
        {ReportKind::Road, "all", true, {}, false, "Acera"},
        {ReportKind::Road, "iso-ev", false, {}, false, ""},   // an area section
        {ReportKind::Area, "solution", false, {}, false, ""}, // a road section
        {ReportKind::Road, "cover,grey", false, {}, false, ""},
        {ReportKind::Road, "summary=Nowhere", false, {}, false, ""},
        {ReportKind::Road, "nonsense", false, {}, false, ""},
        {ReportKind::Road, " , ", false, {}, false, ""},
    };
    for (const auto& c : cases) {
        ReportOptions o(c.kind);
        o.activate(true, {"Acera", "Calzada"});
        std::string error;
        EXPECT_EQ(ParseSections(c.list, o, error), c.ok) << c.list << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.list;
            continue;
        }
        if (std::string(c.list) == "all") {
            EXPECT_EQ(o.tickedCount(), 15);
            continue;
        }
        EXPECT_EQ(o.studySections(), c.sections) << c.list;
        EXPECT_EQ(o.greyScreen(), c.grey) << c.list;
        EXPECT_EQ(o.printsSummary(), std::string(c.list).find("summary") != std::string::npos) << c.list;
        EXPECT_EQ(o.summaryZoneName(), c.zone) << c.list;
    }
}

// The print window keeps the summary zone chosen between its openings, while the
// study still has a zone of that name.
TEST(ReportOptions, SummaryZoneKeptBetweenOpenings)
{
    ReportOptions o(ReportKind::Road);
    o.activate(true, {"Acera", "Calzada"});
    EXPECT_EQ(o.summaryZone(), 0);
    o.chooseSummaryZone(1);
    o.activate(true, {"Acera", "Calzada"});
    EXPECT_EQ(o.summaryZoneName(), "Calzada");
    // Another study with the zone at another place.
    o.activate(true, {"Mediana", "Acera superior", "Calzada"});
    EXPECT_EQ(o.summaryZone(), 2);
    // A study without it: the first zone; no zones: none.
    o.activate(true, {"Norte"});
    EXPECT_EQ(o.summaryZoneName(), "Norte");
    o.activate(true, {});
    EXPECT_EQ(o.summaryZone(), -1);
}

TEST(ReportOptions, StudiesPrintInOrderOfCreation)
{
    EXPECT_EQ(CreationKey("05/03/2024 09:07:02"), "20240305090702");
    EXPECT_EQ(CreationKey("5/3/2024"), "20240305000000");
    EXPECT_EQ(CreationKey("32/01/2024 10:00:00"), "");
    EXPECT_EQ(CreationKey("ayer"), "");
    // Later first in the windows, equal times keep their order, unreadable ones first.
    EXPECT_EQ(PrintOrder({"16/03/2024 10:30:00", "15/03/2024 10:30:00", "15/03/2024 10:30:00", "?"}),
              (std::vector<size_t>{3, 1, 2, 0}));
    EXPECT_EQ(PrintOrder({"01/01/2025 00:00:00", "31/12/2024 23:59:59"}), (std::vector<size_t>{1, 0}));
}
