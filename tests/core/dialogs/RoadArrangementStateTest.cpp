// The road arrangement dialog's state: exact values behind the shown patterns, the
// working copies following the fields, the rules of showing, ticking and storing
// slots, and the checks of OK.
#include "core/dialogs/ArrangementFixture.h"

#include "core/app/Control.h"
#include "core/dialogs/RoadArrangementState.h"
#include "core/model/Estudio.h"
#include "core/photometry/Catalogue.h"

#include <gtest/gtest.h>

using namespace norvak;
using namespace norvak::test;

namespace {

using T = ArrangementText;

class RoadArrangementStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetInterfaceLanguage(kSpanish);
        writeUniformTable(dir);
        checks.settings = settings;
        checks.luminaireExists = [](const std::string& code) { return code == "L-100"; };
    }

    // A study of a lower sidewalk (slot 4) and a lower carriageway (slot 3) with a
    // unilateral row, built from values the display patterns would round.
    void buildStudy()
    {
        ArrangementRecords records;
        records[4] = plainZone("Acera inferior", "3.333");
        records[4].laneCount = "0";
        records[3] = rowZone("Calzada inferior", "33.333", "UI", "33.333", "1.125");
        records[3].q0 = "0.085";
        records[3].tilt = "7.5";
        records[3].height = "8.126";
        records[3].observerY = "20.046";
        records[3].gridSpacingX = "1";
        records[3].gridSpacingY = "1";
        const ArrangementResult r = ApplyArrangement(study, records, 33.333f, 33, settings);
        ASSERT_TRUE(r.ok) << r.message;
        study.zonas.zonas[0].name = "Acera superior";
        study.zonas.zonas[1].name = "Calzada superior";
    }

    const TZona& zone(int slot) const { return study.zonas.zonas[static_cast<size_t>(slot)]; }

    TempDir dir{"arrangement-state"};
    ArrangementSettings settings = testSettings(dir);
    ArrangementChecks checks;
    TEstudio study;
    RoadArrangementState state;
};

TEST_F(RoadArrangementStateTest, ShowsPatternsAndRebuildsWithTheExactValues)
{
    buildStudy();
    state.activate(study, kSpanish);
    ASSERT_EQ(state.shownSlot(), 3); // the first slot in use
    EXPECT_EQ(state.field(T::Width).shown, "33,33");
    EXPECT_EQ(state.field(T::Q0).shown, "0,09");
    EXPECT_EQ(state.field(T::Tilt).shown, "8");
    EXPECT_EQ(state.field(T::Height).shown, "8,13");
    EXPECT_EQ(state.field(T::Spacing).shown, "33,33");
    EXPECT_EQ(state.studyLength().shown, "33,3");
    EXPECT_EQ(state.field(T::ObserverY).shown, "20,05");
    EXPECT_EQ(state.totalWidth(), "36,7");
    EXPECT_EQ(state.caption(), TextOf(400) + " - Calzada inferior");

    // OK without touching anything rebuilds the study as it was.
    const ArrangementResult r = state.accept(checks);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_FLOAT_EQ(zone(3).bboxMax.y - zone(3).bboxMin.y, 33.333f);
    EXPECT_FLOAT_EQ(zone(4).bboxMax.y, 3.333f);
    EXPECT_FLOAT_EQ(zone(3).q0, 0.085f);
    EXPECT_FLOAT_EQ(zone(3).observer.y, 20.046f);
    EXPECT_FLOAT_EQ(zone(3).spacing, 33.333f);
    EXPECT_FLOAT_EQ(zone(3).bboxMax.x, 33.333f);
    ASSERT_FALSE(study.puntos.points.empty());
    EXPECT_FLOAT_EQ(study.puntos.points[0].tilt(), 7.5f);
    EXPECT_FLOAT_EQ(study.puntos.points[0].base.z, 8.126f);

    // A field whose text is still the one shown keeps the value behind it; a value
    // typed replaces it.
    state.activate(study, kSpanish);
    state.edit(T::Tilt, "8");
    state.edit(T::Q0, "0,1");
    ASSERT_TRUE(state.accept(checks).ok);
    EXPECT_FLOAT_EQ(study.puntos.points[0].tilt(), 7.5f);
    EXPECT_FLOAT_EQ(zone(3).q0, 0.1f);
}

TEST_F(RoadArrangementStateTest, TheWorkingCopyFollowsTheFieldsBeforeEveryPreview)
{
    buildStudy();
    state.activate(study, kSpanish);
    state.edit(T::Height, "9,5");
    state.edit(T::Width, "12");
    EXPECT_EQ(state.workingCopy(3)[T::Height].value(), "8.126"); // not stored yet

    const TEstudio preview = state.preview(defaultColours());
    EXPECT_EQ(state.workingCopy(3)[T::Height].value(), "9,5");
    EXPECT_EQ(state.workingCopy(3)[T::Width].value(), "12");
    ASSERT_FALSE(preview.puntos.points.empty());
    for (const TPunto& p : preview.puntos.points) {
        EXPECT_FLOAT_EQ(p.base.z, 9.5f);
        EXPECT_TRUE(p.shown);
        EXPECT_GE(p.base.x, 1.125f);
        EXPECT_LE(p.base.x, 33.333f);
    }
    EXPECT_FLOAT_EQ(preview.zonas.zonas[3].bboxMax.y, 3.333f + 12);
    // The width moved the observer to the middle of the zone and set the grid across.
    EXPECT_EQ(state.field(T::ObserverY).shown, "9,3"); // 3.333 + 6
    EXPECT_EQ(state.field(T::ObserverY).value(), "9.333");
    EXPECT_EQ(state.field(T::GridPointsY).shown, "12");
    EXPECT_EQ(state.totalWidth(), "15,3");
    // The study is untouched until OK.
    EXPECT_FLOAT_EQ(zone(3).bboxMax.y - zone(3).bboxMin.y, 33.333f);
}

TEST_F(RoadArrangementStateTest, ANewSlotShowsDefaultsAndTheFieldsRecomputeWhatDependsOnThem)
{
    buildStudy();
    state.activate(study, kSpanish);
    state.setTicked(1, true);
    EXPECT_EQ(state.shownSlot(), 1);
    EXPECT_TRUE(state.zoneControlsEnabled());
    EXPECT_TRUE(state.lanesEnabled());
    EXPECT_FALSE(state.lightPointControlsEnabled());
    EXPECT_EQ(state.field(T::Name).shown, "Calzada superior");
    EXPECT_EQ(state.field(T::Width).shown, "10,00");
    EXPECT_EQ(state.field(T::Surface).shown, "R3");
    EXPECT_EQ(state.field(T::Q0).shown, "0,07");
    EXPECT_EQ(state.field(T::ObserverX).shown, "60,00");
    // Above slots 3 and 4 (36.666 m): the observer stands in the middle of the new zone.
    EXPECT_EQ(state.field(T::ObserverY).value(), "41.666");
    EXPECT_EQ(state.field(T::GridPointsY).shown, "10");
    EXPECT_EQ(state.field(T::LaneCount).shown, "2");
    EXPECT_EQ(state.rowKind(), RowKind::None);
    EXPECT_EQ(state.field(T::Maintenance).shown, "1,00");
    EXPECT_TRUE(state.secondDirection());
    // Slot 3 was stored on the way: its exact width is still behind it.
    EXPECT_EQ(state.workingCopy(3)[T::Width].value(), "33.333");

    state.chooseRowKind(RowKind::Bilateral);
    EXPECT_TRUE(state.lightPointControlsEnabled());
    EXPECT_FALSE(state.sideBoxesEnabled(RowKind::Unilateral));
    state.edit(T::Spacing, "40");
    EXPECT_EQ(state.studyLength().shown, "40,0");
    EXPECT_EQ(state.nx().shown, "40"); // 40 m at 1 m
    state.edit(T::GridSpacingX, "3");
    EXPECT_EQ(state.nx().shown, "13");
    state.edit(T::GridSpacingY, "0,5");
    EXPECT_EQ(state.field(T::GridPointsY).shown, "20");
    state.edit(T::Surface, "R1");
    EXPECT_EQ(state.field(T::Q0).shown, "0,10");

    // Back on slot 3: its stored q0 is shown, not its surface's standard value.
    state.selectSlot(3);
    EXPECT_EQ(state.field(T::Q0).value(), "0.085");
    EXPECT_EQ(state.workingCopy(1).code, "B");
    EXPECT_EQ(state.workingCopy(1)[T::Spacing].value(), "40");

    // Unticking clears the slot and shows the first ticked one.
    state.selectSlot(1);
    state.setTicked(1, false);
    EXPECT_FALSE(state.workingCopy(1).inUse);
    EXPECT_EQ(state.shownSlot(), 3);
    EXPECT_EQ(state.selectedSlot(), 3);
}

TEST_F(RoadArrangementStateTest, ANameTypedGoesToTheStudyAtOnce)
{
    buildStudy();
    state.activate(study, kSpanish);
    EXPECT_FALSE(state.nameChanged());
    state.edit(T::Name, "Avenida");
    EXPECT_EQ(zone(3).name, "Avenida");
    EXPECT_TRUE(state.nameChanged());
    EXPECT_EQ(state.caption(), TextOf(400) + " - Avenida");
    EXPECT_EQ(state.slotName(3), "Avenida");
}

TEST_F(RoadArrangementStateTest, OkRefusesTheFirstBadValueNamingSlotAndFieldAndChangesNothing)
{
    buildStudy();
    const size_t points = study.puntos.points.size();
    struct Case
    {
        int slot;
        ArrangementText field;
        const char* text;
        ArrangementField named;
        int messageId;
    } cases[] = {
        {3, T::Width, "abc", ArrangementField::Width, 1008},
        {4, T::Width, "", ArrangementField::Width, 1008},
        {3, T::Spacing, "0", ArrangementField::Spacing, 1009},
        {3, T::InitialDistance, "-1", ArrangementField::InitialDistance, 1009},
        {3, T::InitialDistance, "40", ArrangementField::InitialDistance, 5400},
        {3, T::Height, "0", ArrangementField::Height, 1009},
        {3, T::Maintenance, "1,2", ArrangementField::Maintenance, 5402},
        {3, T::Flux, "0", ArrangementField::Flux, 1009},
        {3, T::LuminaireCode, "", ArrangementField::LuminaireCode, 1005},
        {3, T::PhotometricFile, "NONE.TAB", ArrangementField::PhotometricFile, 1012},
        {3, T::Q0, "0", ArrangementField::Q0, 1009},
        {4, T::ObserverX, "-5", ArrangementField::ObserverX, 1009},
    };
    for (const Case& c : cases) {
        state.activate(study, kSpanish);
        state.selectSlot(c.slot);
        state.edit(c.field, c.text);
        state.selectSlot(c.slot == 3 ? 4 : 3); // stored in its working copy
        const ArrangementResult r = state.accept(checks);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.slot, c.slot) << c.text;
        EXPECT_EQ(r.field, c.named) << c.text;
        EXPECT_NE(r.message.find(TextOf(c.messageId)), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(zone(c.slot).name), std::string::npos) << r.message;
        EXPECT_EQ(state.shownSlot(), c.slot) << c.text; // the refused slot is shown
        EXPECT_EQ(study.puntos.points.size(), points) << c.text;
        EXPECT_FLOAT_EQ(zone(3).bboxMax.y - zone(3).bboxMin.y, 33.333f) << c.text;
    }
    state.activate(study, kSpanish);
    state.edit(T::LuminaireCode, "");
    EXPECT_EQ(state.accept(checks).caption, "Error");

    // A table of another maker is refused with both messages.
    ArrangementChecks otherMaker = checks;
    otherMaker.settings.owner = "OTRA";
    state.activate(study, kSpanish);
    const ArrangementResult maker = state.accept(otherMaker);
    EXPECT_EQ(maker.field, ArrangementField::PhotometricFile);
    EXPECT_NE(maker.message.find(TextOf(1022)), std::string::npos) << maker.message;

    // Without any row of light points OK refuses with 1017.
    state.activate(study, kSpanish);
    state.chooseRowKind(RowKind::None);
    const ArrangementResult none = state.accept(checks);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, TextOf(1017));
    EXPECT_EQ(study.puntos.points.size(), points);
}

// A spacing of 0 leaves the study without a length and so without grid points along
// the road: the refusal names the spacing of the zone where it was typed, not the
// read-only grid count of the first zone checked.
TEST_F(RoadArrangementStateTest, ASpacingOfZeroIsNamedWhereItWasTyped)
{
    ArrangementRecords records;
    records[0] = plainZone("Acera superior", "2");
    records[1] = rowZone("Calzada superior", "7", "UI", "30", "0");
    ASSERT_TRUE(ApplyArrangement(study, records, 30, 30, settings).ok);
    state.activate(study, kSpanish);
    state.selectSlot(1);
    state.edit(T::Spacing, "0");
    EXPECT_EQ(state.nx().shown, "0");
    const ArrangementResult r = state.accept(checks);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.slot, 1);
    EXPECT_EQ(r.field, ArrangementField::Spacing);
    EXPECT_EQ(r.message, "Zona 2 (Calzada superior) - Interdistancia: " + TextOf(1009));
    EXPECT_EQ(state.shownSlot(), 1);

    // An X interdistance longer than the study is named as such.
    state.edit(T::Spacing, "30");
    state.edit(T::GridSpacingX, "40");
    const ArrangementResult coarse = state.accept(checks);
    EXPECT_FALSE(coarse.ok);
    EXPECT_EQ(coarse.field, ArrangementField::GridSpacingX);
    EXPECT_EQ(coarse.message, "Zona 2 (Calzada superior) - Malla de cálculo X: " + TextOf(1009));
}

TEST_F(RoadArrangementStateTest, TheLuminaireFillsTheRowAndTheHeightOnlyWhenItIsZero)
{
    buildStudy();
    CatalogueRow row;
    row.codigo = "L-200";
    row.nLamp = "1";
    row.potencia = "60";
    row.flujo = "7.333";
    row.potMax = "66";
    row.matriz = "L200.TAB";
    row.foto = "L200.jpg";
    row.alturaRecom = "10";

    state.activate(study, kSpanish);
    state.setLuminaire(row);
    EXPECT_EQ(state.field(T::LuminaireCode).shown, "L-200");
    EXPECT_EQ(state.field(T::PowerText).shown, "1x60 W");
    EXPECT_EQ(state.field(T::Flux).shown, "7,33");
    EXPECT_EQ(state.field(T::Flux).value(), "7.333");
    EXPECT_EQ(state.field(T::Height).value(), "8.126"); // kept
    EXPECT_EQ(state.field(T::PhotometricFile).shown, "L200.TAB");

    state.edit(T::Height, "0,00");
    state.setLuminaire(row);
    EXPECT_EQ(state.field(T::Height).shown, "10,00");
    state.edit(T::Height, "8");
    state.setLuminaire(row);
    EXPECT_EQ(state.field(T::Height).shown, "8");

    // The window locates the slot's code and reads the height the rule looks at.
    EXPECT_EQ(state.luminaireCode(), "L-200");
    EXPECT_EQ(state.heightText(), "8");
    EXPECT_EQ(state.heightRule(), HeightRule::WhenZero);
}

// Every zone's observer stands in the middle of the zone's final place, whatever the
// order in which the zones were ticked; an observer typed by the user stays as typed.
TEST_F(RoadArrangementStateTest, ObserversFollowTheirZonesWhateverTheOrderOfEditing)
{
    struct Tick
    {
        int slot;
        const char* width;
        const char* observerY; // typed after the width; nullptr: none
    };
    struct Case
    {
        const char* name;
        std::vector<Tick> ticks;
        std::vector<std::pair<int, float>> observers; // slot, y after OK
    } cases[] = {
        // Upper sidewalk, carriageway, then the lower sidewalk beneath both.
        {"top down", {{0, "2", nullptr}, {1, "7", nullptr}, {4, "2", nullptr}}, {{4, 1}, {1, 5.5f}, {0, 10}}},
        {"bottom up", {{4, "2", nullptr}, {1, "7", nullptr}, {0, "2", nullptr}}, {{4, 1}, {1, 5.5f}, {0, 10}}},
        {"middle first",
         {{1, "7", nullptr}, {0, "2", nullptr}, {4, "2", nullptr}, {3, "6", nullptr}},
         {{4, 1}, {3, 5}, {1, 11.5f}, {0, 16}}},
        {"typed stays", {{1, "7", "3"}, {4, "2", nullptr}, {0, "2", nullptr}}, {{4, 1}, {1, 3}, {0, 10}}},
    };
    for (const Case& c : cases) {
        TEstudio empty;
        study = std::move(empty);
        state.activate(study, kSpanish);
        for (const Tick& t : c.ticks) {
            state.setTicked(t.slot, true);
            state.edit(T::Width, t.width);
            if (t.observerY != nullptr) {
                state.edit(T::ObserverY, t.observerY);
            }
            if (t.slot == 1) {
                state.chooseRowKind(RowKind::Unilateral);
                state.edit(T::LuminaireCode, "L-100");
                state.edit(T::PhotometricFile, kTableFile);
                state.edit(T::Height, "8");
                state.edit(T::Flux, "10");
                state.edit(T::Maintenance, "0,8");
            }
        }
        const ArrangementResult r = state.accept(checks);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.message;
        for (const auto& [slot, y] : c.observers) {
            EXPECT_FLOAT_EQ(zone(slot).observer.y, y) << c.name << " slot " << slot;
        }
        // Opening the dialog again and pressing OK keeps them.
        state.activate(study, kSpanish);
        ASSERT_TRUE(state.accept(checks).ok) << c.name;
        for (const auto& [slot, y] : c.observers) {
            EXPECT_FLOAT_EQ(zone(slot).observer.y, y) << c.name << " reopened, slot " << slot;
        }
    }
}

// The row rotation is shown, kept through OK (re-applying the arrangement keeps it) and
// can be typed.
TEST_F(RoadArrangementStateTest, TheRowRotationIsShownKeptAndTyped)
{
    buildStudy();
    state.activate(study, kSpanish);
    EXPECT_EQ(state.field(T::Rotation).shown, "0");
    state.edit(T::Rotation, "90");
    ASSERT_TRUE(state.accept(checks).ok);
    for (const TPunto& p : study.puntos.points) {
        EXPECT_FLOAT_EQ(p.orientation(), 180) << p.base.x; // lower side (90) turned by 90
    }
    state.activate(study, kSpanish);
    EXPECT_EQ(state.field(T::Rotation).shown, "90");
    ASSERT_TRUE(state.accept(checks).ok);
    EXPECT_FLOAT_EQ(study.puntos.points.front().orientation(), 180);

    state.activate(study, kSpanish);
    state.edit(T::Rotation, "giro");
    const ArrangementResult r = state.accept(checks);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.field, ArrangementField::Rotation);
    EXPECT_EQ(r.message, "Zona 4 (Calzada inferior) - Giro de la fila: " + TextOf(1008));
}

// The optimiser opened from the dialog: it designs a copy built from the fields (the study
// stays as it is), and after its Apply the dialog shows what it applied, so that OK keeps it.
TEST_F(RoadArrangementStateTest, TheOptimiserDesignsACopyOfTheFieldsAndTheDialogShowsWhatItApplied)
{
    buildStudy();
    state.activate(study, kSpanish);
    ASSERT_EQ(state.shownSlot(), 3);
    state.edit(T::Height, "9,5");
    state.maintenanceChoices().lampType = "L2";
    const auto heightOf = [](const TEstudio& s, int slot) {
        for (const TPunto& p : s.puntos.points) {
            if (p.zone == slot) {
                return p.base.z;
            }
        }
        return -1.0f;
    };

    TEstudio copy = study.clone();
    ASSERT_TRUE(state.applyTo(copy, settings).ok);
    EXPECT_FLOAT_EQ(heightOf(copy, 3), 9.5f); // the edit not yet applied
    EXPECT_FLOAT_EQ(heightOf(study, 3), 8.126f);

    // The optimiser's Apply: the copy rebuilt with another height and spacing (the study
    // length and grid count following the spacing) becomes the study.
    StudyArrangement applied = arrangementFromStudy(copy);
    applied.records[3].height = "10";
    applied.records[3].spacing = "27.5";
    applied.records[3].initialDistance = "0";
    ASSERT_TRUE(ApplyArrangement(copy, applied.records, 27.5f, 27, settings).ok);
    study = std::move(copy);
    state.edit(T::Name, "Calzada renombrada");
    state.reactivate(3);
    EXPECT_EQ(state.shownSlot(), 3);
    EXPECT_EQ(state.field(T::Height).shown, "10,00");
    EXPECT_EQ(state.field(T::Spacing).shown, "27,50");
    EXPECT_EQ(state.studyLength().shown, "27,5");
    EXPECT_EQ(state.nx().shown, "27");
    EXPECT_EQ(state.maintenanceChoices().lampType, "L2"); // not yet written: kept
    EXPECT_TRUE(state.nameChanged());

    ASSERT_TRUE(state.accept(checks).ok);
    EXPECT_FLOAT_EQ(heightOf(study, 3), 10.0f);
    EXPECT_FLOAT_EQ(zone(3).spacing, 27.5f);
    EXPECT_EQ(zone(3).name, "Calzada renombrada");
    EXPECT_EQ(study.zonas.maintenance.lampType, "L2");

    // A field that does not read refuses the copy and leaves it as it was.
    TEstudio untouched = study.clone();
    state.edit(T::Spacing, "x");
    const ArrangementResult refused = state.applyTo(untouched, settings);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.field, ArrangementField::Spacing);
    EXPECT_FLOAT_EQ(untouched.zonas.zonas[3].spacing, 27.5f);
}

} // namespace
