// Re-opening the road arrangement on a study read from its file and pressing OK
// rebuilds it with the values the file holds, not their rounded display.
#include "StudyFixture.h"

#include "core/app/Control.h"
#include "core/dialogs/RoadArrangementState.h"

#include <gtest/gtest.h>

using namespace norvak;
using namespace norvak::test;

TEST(ArrangementFile, OkOnAStudyReadFromItsFileChangesNoValue)
{
    SetInterfaceLanguage(kSpanish);
    ReadBack example = readBack(binDir() + "DATA/Ejemplo vial.psb");
    ASSERT_TRUE(example.result.ok) << example.result.message;
    TEstudio& study = example.studies.at(0);

    // Values the dialog's display patterns would round: "0.00", and "0" for the tilt.
    StudyArrangement a = arrangementFromStudy(study);
    ZoneArrangement& road = a.records[3];
    ASSERT_TRUE(road.inUse);
    road.width = "7.333";
    road.q0 = "0.085";
    road.tilt = "7.5";
    road.spacing = "33.333";
    road.height = "9.875";
    road.gridPointsY = "7"; // the grid counts the dialog derives: 7.333 m and 33.333 m at 1 and 3 m
    a.records[0].observerX = "61.125";
    float length = 0;
    ASSERT_TRUE(arrangementLength(a.records, length).ok);
    const StudyFileContext context = productContext();
    const ArrangementSettings settings{context.pavementsDir, context.luminairesDir, context.owner, context.colours};
    ASSERT_TRUE(ApplyArrangement(study, a.records, length, 11, settings).ok);

    TempDir dir("arrangement-file");
    const std::string path = dir.file("exact.psb");
    ReadBack back = roundTrip({&study}, example.project, path);
    ASSERT_TRUE(back.result.ok) << back.result.message;
    TEstudio& reread = back.studies.at(0);
    const std::string file = studyFileBytes({&reread}, back.project);

    RoadArrangementState state;
    state.activate(reread, kSpanish);
    state.selectSlot(3);
    EXPECT_EQ(state.field(ArrangementText::Width).shown, "7,33");
    EXPECT_EQ(state.field(ArrangementText::Tilt).shown, "8");
    ArrangementChecks checks;
    checks.settings = settings;
    checks.luminaireExists = [](const std::string&) { return true; };
    const ArrangementResult r = state.accept(checks);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(studyFileBytes({&reread}, back.project), file);
    EXPECT_FLOAT_EQ(reread.puntos.points.front().tilt(), 7.5f);
    EXPECT_FLOAT_EQ(reread.zonas.zonas[3].q0, 0.085f);
}
