// The exterior zones dialog's rules without the dialog: what activation shows, what a
// new zone holds, what the fields recompute and enable, what OK refuses (naming zone
// and field) and what it writes into the study.
#include "core/app/Control.h"
#include "core/dialogs/ExteriorZonesState.h"
#include "core/model/Estudio.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace norvak;

namespace {

using F = ExteriorField;

const std::string kPavements = std::string(NORVAK_BIN_DIR) + "/TABLAS/";

std::vector<TVector> rectangle(float x0, float y0, float x1, float y1)
{
    return {TVector(x0, y0, 0), TVector(x1, y0, 0), TVector(x1, y1, 0), TVector(x0, y1, 0)};
}

class ExteriorZonesStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetInterfaceLanguage(kSpanish);
        resetZones(study.zonas, -1, defaultColours());
        study.superficie.areaMax = TVector(40, 25, 0);
        study.superficie.gridStep = 1;

        // A calculated car park with values that the display patterns round.
        TZona& park = study.zonas.zonas[0];
        park.name = "Aparcamiento";
        park.active = true;
        park.outline = rectangle(0, 0, 40, 25);
        ASSERT_TRUE(setZoneSurface(study.zonas, 0, kPavements + "R2"));
        park.q0 = 0.076f;
        park.requestedNx = 80;
        park.requestedNy = 50;
        park.gridSpacingX = 0.5;
        park.gridSpacingY = 0.5;
        park.observer = TVector(-10.25f, 3.126f, 1.5f);
        park.verticalObserver = TVector(12.345f, 6.5f, 0);
        // An island that is not calculated.
        TZona& island = study.zonas.zonas[2];
        island.name = "Isleta";
        island.active = true;
        island.calculate = false;
        island.outline = rectangle(10, 10, 20, 15);
        island.q0 = 0.3f;
        island.observer = TVector(1, 2, 1.5f);
        for (TZona& z : study.zonas.zonas) {
            if (z.hasOutline()) {
                buildGrid(z);
            }
        }
    }

    // The state activated on the study.
    ExteriorZonesState opened(int preselected = -1)
    {
        ExteriorZonesState s;
        s.setPreselected(preselected);
        s.activate(study, kSpanish);
        return s;
    }

    TEstudio study;
};

TEST_F(ExteriorZonesStateTest, ShowsTheStudyInPatternsAndOkWritesBackItsExactValues)
{
    ExteriorZonesState s = opened();
    EXPECT_EQ(s.shownSlot(), 0);
    EXPECT_TRUE(s.inUse(0) && s.inUse(2));
    EXPECT_FALSE(s.inUse(1));
    EXPECT_EQ(s.tabCaption(0), "Aparcamiento");
    EXPECT_EQ(s.tabCaption(2), "Isleta");
    struct Shown
    {
        F field;
        const char* text;
    };
    for (const Shown& c : {Shown{F::Name, "Aparcamiento"}, Shown{F::Surface, "R2"}, Shown{F::Q0, "0,08"},
                           Shown{F::LuminanceX, "-10,25"}, Shown{F::LuminanceY, "3,13"},
                           Shown{F::VerticalX, "12,35"}, Shown{F::VerticalY, "6,50"},
                           Shown{F::GridPointsX, "80"}, Shown{F::GridPointsY, "50"},
                           Shown{F::GridSpacingX, "0,50"}, Shown{F::XMax, "40,00"}, Shown{F::YMax, "25,00"},
                           Shown{F::GridStep, "1,00"}}) {
        EXPECT_EQ(s.field(c.field).shown, c.text) << static_cast<int>(c.field);
    }
    EXPECT_TRUE(s.calculate());
    EXPECT_FALSE(s.alongX() || s.alongY());
    // The study view's double click shows its zone.
    EXPECT_EQ(opened(2).shownSlot(), 2);
    EXPECT_EQ(opened(2).field(F::Name).value(), "Isleta");

    ASSERT_TRUE(s.accept(kPavements).ok);
    EXPECT_EQ(s.selectedSlot(), 0);
    const TZona& park = study.zonas.zonas[0];
    EXPECT_EQ(park.q0, 0.076f);
    EXPECT_EQ(park.observer.x, -10.25f);
    EXPECT_EQ(park.observer.y, 3.126f);
    EXPECT_EQ(park.observer.z, 1.5f);
    EXPECT_EQ(park.verticalObserver.x, 12.345f);
    EXPECT_EQ(park.requestedNx, 80);
    EXPECT_EQ(park.requestedNy, 50);
    ASSERT_NE(park.pav, nullptr);
    EXPECT_EQ(park.pav->name, "R2");
    EXPECT_EQ(park.outline.size(), 4u);
    EXPECT_EQ(study.zonas.zonas[2].q0, 0.3f);
    EXPECT_FALSE(study.zonas.zonas[1].active);
    EXPECT_EQ(study.superficie.areaMax.x, 40);
    EXPECT_EQ(study.superficie.gridStep, 1);
}

TEST_F(ExteriorZonesStateTest, ANewZoneHasTheDefaultsAndItsGridFollowsTheDrawingArea)
{
    ExteriorZonesState s = opened();
    s.edit(F::Name, "Aparcamiento norte");
    ASSERT_TRUE(s.add());
    // The zone shown before keeps what was typed.
    EXPECT_EQ(s.workingCopy(0)[F::Name].value(), "Aparcamiento norte");
    EXPECT_EQ(s.shownSlot(), 1);
    EXPECT_EQ(s.tabCaption(1), "Zona 2");
    struct Shown
    {
        F field;
        const char* text;
    };
    for (const Shown& c : {Shown{F::Surface, "R3"}, Shown{F::Q0, "0,07"}, Shown{F::LuminanceX, "-60"},
                           Shown{F::LuminanceY, "2,5"}, Shown{F::VerticalX, "0"}, Shown{F::VerticalY, "0"},
                           Shown{F::GridSpacingX, "0,5"}, Shown{F::GridSpacingY, "0,5"},
                           Shown{F::GridPointsX, "80"}, Shown{F::GridPointsY, "50"}}) {
        EXPECT_EQ(s.field(c.field).shown, c.text) << static_cast<int>(c.field);
    }
    EXPECT_TRUE(s.calculate());

    // The grid points: the whole interdistances that fit in the drawing area, at most
    // 240; nothing changes while a value does not read or the step is not positive.
    struct Grid
    {
        F field;
        const char* text;
        const char* nx;
    };
    for (const Grid& g : {Grid{F::XMax, "100", "200"}, Grid{F::GridSpacingX, "0,3", "240"},
                          Grid{F::XMax, "0.9", "3"}, Grid{F::GridSpacingX, "0", "3"},
                          Grid{F::GridSpacingX, "abc", "3"}, Grid{F::XMax, "", "3"},
                          Grid{F::GridSpacingX, "0,25", "3"}, Grid{F::XMax, "10", "40"}}) {
        s.edit(g.field, g.text);
        EXPECT_EQ(s.field(F::GridPointsX).shown, g.nx) << g.text;
    }
    EXPECT_EQ(s.field(F::GridPointsY).shown, "50");
    s.edit(F::Surface, "R1");
    EXPECT_EQ(s.field(F::Q0).shown, "0,1");
    s.edit(F::Surface, "R4");
    EXPECT_EQ(s.field(F::Q0).shown, "0,08");

    ASSERT_TRUE(s.accept(kPavements).ok) << s.accept(kPavements).message;
    EXPECT_EQ(s.selectedSlot(), 1);
    const TZona& z = study.zonas.zonas[1];
    EXPECT_TRUE(z.active && z.calculate);
    EXPECT_FALSE(z.hasOutline());
    EXPECT_EQ(z.name, "Zona 2");
    EXPECT_EQ(z.requestedNx, 40);
    EXPECT_EQ(z.requestedNy, 50);
    EXPECT_EQ(z.gridSpacingX, 0.25);
    EXPECT_EQ(z.observer.x, -60);
    EXPECT_EQ(z.observer.y, 2.5f);
    EXPECT_EQ(z.q0, 0.08f);
    ASSERT_NE(z.pav, nullptr);
    EXPECT_EQ(z.pav->name, "R4");
    EXPECT_EQ(study.zonas.zonas[0].name, "Aparcamiento norte");
    EXPECT_EQ(study.superficie.areaMax.x, 10);
}

TEST_F(ExteriorZonesStateTest, TheSpacingCalculatedWithIsShownAndACoarserGridIsWarnedOf)
{
    // A car park of 56 x 27 m in a drawing area of 60 x 30 m, spacing 1 m typed: 60 x 30
    // cells over the zone, 56/60 x 27/30 = 0.93 x 0.90 m. No warning.
    TZona& park = study.zonas.zonas[0];
    park.outline = rectangle(0, 0, 56, 27);
    study.superficie.areaMax = TVector(60, 30, 0);
    ExteriorZonesState s = opened(0);
    s.edit(F::GridSpacingX, "1");
    s.edit(F::GridSpacingY, "1");
    EXPECT_EQ(s.field(F::GridPointsX).shown, "60");
    ZoneGridPreview p = s.gridPreview();
    ASSERT_TRUE(p.known);
    EXPECT_NEAR(p.dx, 56.0 / 60, 1e-9);
    EXPECT_NEAR(p.dy, 27.0 / 30, 1e-9);
    EXPECT_EQ(s.effectiveSpacingText(), "Efectiva: 0,93 x 0,90 m");
    EXPECT_EQ(s.gridWarning(), "");

    // A drawing area of 10 m: 10 columns over 56 m, one every 5.6 m; the area also
    // ends before the zone does.
    s.edit(F::XMax, "10");
    p = s.gridPreview();
    EXPECT_EQ(p.nx, 10);
    EXPECT_NEAR(p.dx, 5.6, 1e-9);
    EXPECT_TRUE(p.coarser);
    EXPECT_TRUE(p.cut);
    EXPECT_EQ(s.effectiveSpacingText(), "Efectiva: 5,60 x 0,90 m");
    EXPECT_EQ(s.gridWarning(),
              "La zona de dibujo no abarca toda la zona (56,00 x 27,00 m): su malla sigue a la zona de dibujo.\n"
              "La zona de dibujo hace la malla más gruesa: se calculará cada 5,60 x 0,90 m en lugar de 1 x 1 m. "
              "Amplíe la zona de dibujo o reduzca la interdistancia.");

    // What OK writes is what the preview said: the grid built has that spacing.
    ASSERT_TRUE(s.accept(kPavements).ok);
    buildGrid(park);
    EXPECT_NEAR(park.grid.dx, 5.6, 1e-5);

    // A zone not drawn yet has nothing to show.
    ExteriorZonesState fresh = opened(0);
    ASSERT_TRUE(fresh.add());
    EXPECT_FALSE(fresh.gridPreview().known);
    EXPECT_EQ(fresh.effectiveSpacingText(), "");
}

TEST_F(ExteriorZonesStateTest, TheTabsComeAndGoAsTheZonesDo)
{
    // A study without zones gets one at once.
    TEstudio empty;
    resetZones(empty.zonas, -1, defaultColours());
    ExteriorZonesState fresh;
    fresh.activate(empty, kSpanish);
    EXPECT_EQ(fresh.shownSlot(), 0);
    EXPECT_EQ(fresh.tabCaption(0), "Zona 1");
    EXPECT_FALSE(fresh.removeNeedsConfirmation());

    // Ten zones at most: the eleventh "Agregar" changes nothing.
    int added = 1;
    while (fresh.add()) {
        ++added;
    }
    EXPECT_EQ(added, kMaxZones);
    EXPECT_EQ(fresh.shownSlot(), 9);

    // Removing a zone shows the next one in use, else the one before.
    ExteriorZonesState s = opened();
    ASSERT_TRUE(s.add()); // slot 1
    s.selectSlot(0);
    EXPECT_TRUE(s.removeNeedsConfirmation()); // it has an outline in the study
    s.remove();
    EXPECT_EQ(s.shownSlot(), 1);
    s.selectSlot(2);
    s.remove();
    EXPECT_EQ(s.shownSlot(), 1);
    EXPECT_EQ(s.field(F::Name).value(), "Zona 2");
    s.remove();
    EXPECT_EQ(s.shownSlot(), -1);
    EXPECT_FALSE(s.zoneControlsVisible());

    // With every zone removed OK refuses and the study keeps its zones.
    const ExteriorResult r = s.accept(kPavements);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Debe definir como mínimo una zona");
    EXPECT_TRUE(study.zonas.zonas[0].active && study.zonas.zonas[2].active);

    // A zone removed and confirmed by OK is emptied, its class with it.
    study.zonas.zonas[2].requirements.lightingClass = "S2";
    ExteriorZonesState t = opened(2);
    t.remove();
    ASSERT_TRUE(t.accept(kPavements).ok);
    EXPECT_EQ(t.selectedSlot(), 0);
    const TZona& island = study.zonas.zonas[2];
    EXPECT_FALSE(island.active);
    EXPECT_FALSE(island.hasOutline());
    EXPECT_EQ(island.name, "");
    EXPECT_EQ(island.requirements.lightingClass, "");
    EXPECT_TRUE(study.zonas.zonas[0].active);
}

TEST_F(ExteriorZonesStateTest, RefusalsNameZoneAndFieldShowTheZoneAndChangeNothing)
{
    struct Case
    {
        F field;
        const char* text;
        F refused;
        std::string message;
    };
    const std::string park = "Zona 1 (Aparcamiento) - ";
    const std::string area = "Zona de dibujo - ";
    const std::vector<Case> cases = {
        {F::XMax, "abc", F::XMax, area + "X Máxima: Debe introducir un valor numérico"},
        {F::YMax, "0", F::YMax, area + "Y Máxima: Debe introducir un valor positivo"},
        {F::GridStep, "", F::GridStep, area + "Interdistancia de la rejilla: Debe introducir un valor numérico"},
        {F::GridStep, "-1", F::GridStep, area + "Interdistancia de la rejilla: Debe introducir un valor positivo"},
        {F::LuminanceY, "2,5 m", F::LuminanceY, park + "Luminancias Y: Debe introducir un valor numérico"},
        {F::VerticalX, "", F::VerticalX, park + "Iluminancias verticales X: Debe introducir un valor numérico"},
        {F::GridSpacingY, "x", F::GridSpacingY, park + "Interdistancia Y: Debe introducir un valor numérico"},
        {F::GridPointsX, "2,5", F::GridPointsX,
         park + "Número de puntos X: Debe introducir un valor entero positivo"},
        {F::GridPointsY, "0", F::GridPointsY, park + "Número de puntos Y: Debe introducir un valor positivo"},
        {F::GridPointsY, "241", F::GridPointsY,
         park + "Número de puntos Y: El máximo número de puntos de cálculo es 240"},
        {F::Surface, "R9", F::Surface,
         park + "Tipo de pavimento: No se ha podido abrir el archivo : " + kPavements + "R9.TAB"},
        {F::Q0, "q", F::Q0, park + "Coef. Pavim. (q0): Debe introducir un valor numérico"},
        {F::Q0, "0", F::Q0, park + "Coef. Pavim. (q0): Debe introducir un valor positivo"},
        {F::Q0, "1,2", F::Q0, park + "Coef. Pavim. (q0): Debe introducir un valor no mayor que 1"},
    };
    for (const Case& c : cases) {
        ExteriorZonesState s = opened();
        ASSERT_TRUE(s.add()); // shown: the new slot 1
        s.selectSlot(0);
        s.edit(c.field, c.text);
        s.selectSlot(2); // the failing values wait in the working copy
        const ExteriorResult r = s.accept(kPavements);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.field, c.refused) << c.message;
        // The drawing area is the study's: its refusal keeps the zone shown.
        const int zone = c.refused == F::XMax || c.refused == F::YMax || c.refused == F::GridStep ? 2 : 0;
        EXPECT_EQ(r.slot, zone) << c.message;
        EXPECT_EQ(s.shownSlot(), zone) << c.message;
        EXPECT_FALSE(study.zonas.zonas[1].active) << c.message;
        EXPECT_EQ(study.superficie.areaMax.y, 25) << c.message;
    }

    // A q0 of exactly 1 is accepted.
    ExteriorZonesState s = opened();
    s.edit(F::Q0, "1");
    EXPECT_TRUE(s.accept(kPavements).ok);
    EXPECT_EQ(study.zonas.zonas[0].q0, 1);
}

TEST_F(ExteriorZonesStateTest, AFailingZoneIsShownWithItsOwnValues)
{
    // Zones 3 and 7 only: the failure in 7 must show 7's values, not a neighbour's.
    for (int slot : {0, 2}) {
        resetZones(study.zonas, slot, defaultColours());
    }
    for (int slot : {3, 7}) {
        TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        z.active = true;
        z.name = "Zona de juegos " + std::to_string(slot);
        z.outline = rectangle(0, 0, 5, 5);
        z.requestedNx = slot;
        z.requestedNy = 10;
        ASSERT_TRUE(setZoneSurface(study.zonas, slot, kPavements + "R1"));
    }
    study.zonas.zonas[7].q0 = 3;
    ExteriorZonesState s = opened();
    EXPECT_EQ(s.shownSlot(), 3);
    const ExteriorResult r = s.accept(kPavements);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.slot, 7);
    EXPECT_EQ(r.message, "Zona 8 (Zona de juegos 7) - Coef. Pavim. (q0): Debe introducir un valor no mayor que 1");
    EXPECT_EQ(s.shownSlot(), 7);
    EXPECT_EQ(s.field(F::Name).value(), "Zona de juegos 7");
    EXPECT_EQ(s.field(F::Q0).shown, "3,00");
    EXPECT_EQ(s.field(F::GridPointsX).shown, "7");
    // Zone 3 was stored before: showing it again gives its own values.
    s.selectSlot(3);
    EXPECT_EQ(s.field(F::GridPointsX).shown, "3");
}

TEST_F(ExteriorZonesStateTest, AZoneNotCalculatedKeepsItsCalculationValuesWhateverTheFieldsHold)
{
    ExteriorZonesState s = opened(2);
    EXPECT_FALSE(s.calculationControlsEnabled());
    s.edit(F::Name, "Isleta central de la plaza mayor del pueblo");
    EXPECT_EQ(s.field(F::Name).value(), "Isleta central de la plaza may"); // 30 characters
    s.edit(F::Name, "Jardín con ñandúes y pingüinos en el parque");
    EXPECT_EQ(s.field(F::Name).value(), "Jardín con ñandúes y pingüinos");
    s.edit(F::LuminanceX, "abc");
    s.edit(F::Q0, "7");
    s.edit(F::GridPointsX, "0");
    s.chooseColourItem(2);
    s.setColour(0x00112233);
    ASSERT_TRUE(s.accept(kPavements).ok);
    const TZona& island = study.zonas.zonas[2];
    EXPECT_EQ(island.name, "Jardín con ñandúes y pingüinos");
    EXPECT_EQ(island.colCurves, 0x00112233u);
    EXPECT_EQ(island.q0, 0.3f);
    EXPECT_EQ(island.observer.x, 1);
    EXPECT_FALSE(island.calculate);
    EXPECT_TRUE(island.active);
    EXPECT_EQ(s.selectedSlot(), 2);
}

TEST_F(ExteriorZonesStateTest, TheVerticalObserverChoicesEnableEachOtherAndReachTheStudy)
{
    ExteriorZonesState s = opened();
    struct Step
    {
        std::function<void()> act;
        bool x, xValue, y, yValue;
    };
    const std::vector<Step> steps = {
        {[] {}, true, true, true, true},
        {[&] { s.setAlongX(true); }, true, false, false, false},
        {[&] { s.setAlongX(false); }, true, true, true, true},
        {[&] { s.setAlongY(true); }, false, false, true, false},
        {[&] { s.setCalculate(false); }, false, false, false, false},
        {[&] { s.setCalculate(true); }, false, false, true, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].act();
        EXPECT_EQ(s.verticalXEnabled(), steps[i].x) << i;
        EXPECT_EQ(s.verticalXValueEnabled(), steps[i].xValue) << i;
        EXPECT_EQ(s.verticalYEnabled(), steps[i].y) << i;
        EXPECT_EQ(s.verticalYValueEnabled(), steps[i].yValue) << i;
    }
    s.edit(F::VerticalX, "-4,5");
    // Each colour item is its own zone colour.
    const Colour colours[kExteriorColourItems] = {0x01, 0x02, 0x03, 0x04, 0x05, kNoColour};
    for (int i = 0; i < kExteriorColourItems; ++i) {
        s.chooseColourItem(i);
        s.setColour(colours[i]);
    }
    ASSERT_TRUE(s.accept(kPavements).ok);
    const TZona& park = study.zonas.zonas[0];
    EXPECT_FALSE(park.verticalAlongX);
    EXPECT_TRUE(park.verticalAlongY);
    EXPECT_EQ(park.verticalObserver.x, -4.5f);
    EXPECT_EQ(park.verticalObserver.y, 6.5f);
    EXPECT_EQ(park.colFill, 0x01u);
    EXPECT_EQ(park.colBorder, 0x02u);
    EXPECT_EQ(park.colCurves, 0x03u);
    EXPECT_EQ(park.colNumbers, 0x04u);
    EXPECT_EQ(park.colMax, 0x05u);
    EXPECT_EQ(park.colMin, kNoColour);
    EXPECT_EQ(park.colLanes, defaultColours()[kColCarriles]);
}

} // namespace
