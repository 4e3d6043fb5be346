// The light point dialog's state: what it shows for one point and for several selected
// points, what OK writes (and leaves) on each of them, the refusals of OK, and the
// luminaire checks that leave the study untouched.
#include "core/dialogs/ArrangementFixture.h"

#include "core/app/Control.h"
#include "core/dialogs/LightPointState.h"
#include "core/model/Estudio.h"
#include "core/photometry/Catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>

using namespace norvak;
using namespace norvak::test;

namespace {

using T = PointText;

constexpr double kPi = 3.14159265358979323846;

class LightPointStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetInterfaceLanguage(kSpanish);
        writeUniformTable(dir);
        writeBytes(dir.file("OTRA.TAB"),
                   tabFileBytes({0, 90, 180, 270}, {0, 45, 90, 135, 180}, std::vector<float>(20, 200)));
        writeBytes(dir.file("AJENA.TAB"), tabFileBytes({0, 90, 180, 270}, {0, 45, 90, 135, 180},
                                                       std::vector<float>(20, 100), "OTRA EMPRESA"));
        checks.luminairesDir = dir.file("");
        checks.owner = kCompanyShortName;
        checks.luminaireExists = [](const std::string& code) { return code == "L-100" || code == "L-200"; };

        // Three points of the test luminaire; the first with values the patterns round,
        // made by an arrangement (zone 3) beyond the study's length (not shown).
        for (int i = 0; i < 3; ++i) {
            TPunto& p = study.puntos.points.emplace_back();
            resetPoint(p, TVector(10.0f * static_cast<float>(i), 5, 8));
            p.code = "L-100";
            p.family = "Vial";
            p.description = "Luminaria vial";
            p.lamp = "LED";
            p.powerText = "1x100 W";
            p.power = 104;
            p.photo = "l100.jpg";
            p.dimensions = TVector(600, 300, 150);
            p.flux = 12;
            p.maintenance = 0.8f;
            p.arm = 1;
            p.angles = TVector(0, 5, 90);
            p.flashedArea = 0.05f;
            p.zone = 1;
            ASSERT_TRUE(setPointTable(study.puntos, p, dir.file(kTableFile), kCompanyShortName));
            orient(p);
        }
        TPunto& first = point(0);
        first.base = TVector(12.345f, 5, 8.126f);
        first.angles.y = 7.5f;
        first.zone = 3;
        first.shown = false;
        orient(first);
    }

    TPunto& point(int i) { return study.puntos.points[static_cast<size_t>(i)]; }

    // Every field OK may write, to compare a point before and after.
    static std::string snapshot(const TPunto& p)
    {
        return fmt::format("{} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {}", p.base.x, p.base.y, p.base.z,
                           p.arm, p.angles.x, p.angles.y, p.angles.z, p.flux, p.maintenance, p.power, p.dimensions.x,
                           p.flashedArea, p.zone, p.shown, p.code, p.photo,
                           p.tabla != nullptr ? p.tabla->key() : "-", p.centre.z);
    }
    std::vector<std::string> snapshots()
    {
        std::vector<std::string> s;
        for (const TPunto& p : study.puntos.points) {
            s.push_back(snapshot(p));
        }
        return s;
    }

    TempDir dir{"light-point-state"};
    LightPointChecks checks;
    TEstudio study;
    LightPointState state;
};

TEST_F(LightPointStateTest, ShowsThePointInItsPatternsAndOkKeepsTheExactValues)
{
    ASSERT_TRUE(state.activate(study, 0, 'M', kSpanish));
    EXPECT_FALSE(state.multiple());
    EXPECT_EQ(state.caption(), "Modificación de puntos de luz");
    const std::pair<T, const char*> shown[] = {
        {T::X, "12,35"},        {T::Y, "5,00"},    {T::Height, "8,13"},      {T::Arm, "1,00"},
        {T::Orientation, "90"}, {T::Tilt, "8"},    {T::Maintenance, "0,80"}, {T::Flux, "12,00"},
        {T::Code, "L-100"},     {T::Family, "Vial"}, {T::PowerText, "1x100 W"}, {T::TotalPower, "104"},
        {T::PhotometricFile, "LUM.TAB"}, {T::DimX, "600"}, {T::FactorF, "0,05"}, {T::Photo, "l100.jpg"},
    };
    for (const auto& [field, text] : shown) {
        EXPECT_EQ(state.field(field).shown, text) << static_cast<int>(field);
    }
    EXPECT_EQ(state.picturePath("/fotos/"), "/fotos/l100.jpg");

    // OK without touching anything keeps the values, not their rounded display, and
    // makes the point zone 0's and shown.
    const LightPointResult r = state.accept(checks);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(point(0).base.x, 12.345f);
    EXPECT_EQ(point(0).base.z, 8.126f);
    EXPECT_EQ(point(0).angles.y, 7.5f);
    EXPECT_EQ(point(0).zone, 0);
    EXPECT_TRUE(point(0).shown);
    // Still one reference per point on the table.
    EXPECT_EQ(study.puntos.tablas.references(kTableFile), 3);

    ASSERT_TRUE(state.activate(study, 0, 'M', kEnglish));
    EXPECT_EQ(state.field(T::X).shown, "12.35");
}

TEST_F(LightPointStateTest, APointTypedFarOutsideTheDrawingAreaIsAskedAbout)
{
    study.superficie.areaMin = TVector(0, 0, 0);
    study.superficie.areaMax = TVector(60, 40, 0);
    ASSERT_TRUE(state.activate(study, 1, 'M', kSpanish));
    const struct
    {
        const char* x;
        const char* y;
        const char* question; // empty: nothing asked
    } cases[] = {
        {"30", "20", ""},
        {"-50", "20", ""},  // 50 m outside: within the area's larger side
        {"500", "20", "El punto de luz queda a 440 m fuera de la zona de dibujo (60,0 x 40,0 m). ¿Dejarlo ahí?"},
        {"30", "-100", "El punto de luz queda a 100 m fuera de la zona de dibujo (60,0 x 40,0 m). ¿Dejarlo ahí?"},
        {"abc", "20", ""}, // OK refuses it anyway
    };
    for (const auto& c : cases) {
        state.edit(T::X, c.x);
        state.edit(T::Y, c.y);
        EXPECT_EQ(state.placementQuestion(), c.question) << c.x << ", " << c.y;
    }
}

TEST_F(LightPointStateTest, TypedValuesMoveAndAimThePoint)
{
    ASSERT_TRUE(state.activate(study, 1, 'M', kSpanish));
    state.edit(T::X, "0");
    state.edit(T::Y, "0");
    state.edit(T::Height, "10");
    state.edit(T::Arm, "1.0");
    state.edit(T::Orientation, "0");
    state.edit(T::Tilt, "15,0");
    state.edit(T::Maintenance, "0,7");
    state.edit(T::Flux, "20.5");
    ASSERT_TRUE(state.accept(checks).ok);

    // Orientation 0, tilt 15, arm 1 m on a 10 m support: the luminaire rises to
    // 10 + sin 15 and aims at 0.966 + 10.259 tan 15 along x.
    const TPunto& p = point(1);
    const double tilt = 15 * kPi / 180;
    EXPECT_NEAR(p.centre.x, std::cos(tilt), 1e-4);
    EXPECT_NEAR(p.centre.z, 10 + std::sin(tilt), 1e-4);
    EXPECT_NEAR(p.aim.x, std::cos(tilt) + (10 + std::sin(tilt)) * std::tan(tilt), 1e-3);
    EXPECT_NEAR(p.aim.y, 0, 1e-4);
    EXPECT_FLOAT_EQ(p.maintenance, 0.7f);
    EXPECT_FLOAT_EQ(p.flux, 20.5f);
    // The bounding box follows.
    EXPECT_FLOAT_EQ(study.puntos.bboxMin.x, 0);
}

TEST_F(LightPointStateTest, SeveralSelectedPointsShowOnlyWhatTheyShare)
{
    point(2).base.x = 20;
    point(2).flux = 15;
    point(2).family = "Otra";
    orient(point(2));
    study.puntos.selection = {2, 1};
    ASSERT_TRUE(state.activate(study, 1, 'M', kSpanish));
    EXPECT_TRUE(state.multiple());
    EXPECT_EQ(state.caption(), "Modificación de puntos de luz (2)");

    struct Case
    {
        T field;
        const char* shown; // "" where the two points differ
    };
    const Case cases[] = {
        {T::X, ""},           {T::Y, "5,00"},     {T::Height, "8,00"}, {T::Flux, ""},
        {T::Family, ""},      {T::Code, "L-100"}, {T::Tilt, "5"},      {T::PhotometricFile, "LUM.TAB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(state.field(c.field).shown, c.shown) << static_cast<int>(c.field);
    }

    // The photometric file is compared by table.
    ASSERT_TRUE(setPointTable(study.puntos, point(2), dir.file("OTRA.TAB"), kCompanyShortName));
    ASSERT_TRUE(state.activate(study, 1, 'M', kSpanish));
    EXPECT_EQ(state.field(T::PhotometricFile).shown, "");

    // A mode 'A' point is edited alone, whatever the selection.
    ASSERT_TRUE(state.activate(study, 1, 'A', kSpanish));
    EXPECT_FALSE(state.multiple());
    EXPECT_EQ(state.field(T::X).shown, "10,00");
    EXPECT_EQ(state.caption(), "Inserción de puntos de luz");
}

TEST_F(LightPointStateTest, EmptyFieldsLeaveEachSelectedPointsValue)
{
    point(2).base.x = 20;
    point(2).flux = 15;
    point(2).family = "Otra";
    point(2).zone = 4;
    point(2).selected = true;
    ASSERT_TRUE(setPointTable(study.puntos, point(2), dir.file("OTRA.TAB"), kCompanyShortName));
    study.puntos.selection = {1, 2};
    const std::string untouched = snapshot(point(0));
    ASSERT_TRUE(state.activate(study, 1, 'M', kSpanish));
    state.edit(T::Tilt, "12");
    state.edit(T::Height, "9,5");
    state.edit(T::X, " "); // blanks count as empty
    const LightPointResult r = state.accept(checks);
    ASSERT_TRUE(r.ok) << r.message;

    struct Case
    {
        const char* what;
        float first, second; // points 1 and 2 after OK
        float actual1, actual2;
    };
    const Case cases[] = {
        {"x (left empty)", 10, 20, point(1).base.x, point(2).base.x},
        {"flux (left empty)", 12, 15, point(1).flux, point(2).flux},
        {"tilt (typed)", 12, 12, point(1).angles.y, point(2).angles.y},
        {"height (typed)", 9.5f, 9.5f, point(1).base.z, point(2).base.z},
        {"orientation (shared)", 90, 90, point(1).angles.z, point(2).angles.z},
        {"zone", 0, 0, static_cast<float>(point(1).zone), static_cast<float>(point(2).zone)},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.actual1, c.first) << c.what;
        EXPECT_FLOAT_EQ(c.actual2, c.second) << c.what;
    }
    EXPECT_EQ(point(1).family, "Vial");
    EXPECT_EQ(point(2).family, "Otra");
    // Each point keeps its own table.
    EXPECT_EQ(point(1).tabla->key(), "LUM.TAB");
    EXPECT_EQ(point(2).tabla->key(), "OTRA.TAB");
    EXPECT_EQ(study.puntos.tablas.references("OTRA.TAB"), 1);
    EXPECT_FALSE(point(2).selected);
    EXPECT_TRUE(study.puntos.selection.empty()); // the edited points are let go
    // The tilt reached the derived frame too: the luminaire rises by arm x sin(tilt).
    EXPECT_NEAR(point(2).centre.z, 9.5 + std::sin(12 * kPi / 180), 1e-4);
    // A point outside the selection is not touched.
    EXPECT_EQ(snapshot(point(0)), untouched);
}

TEST_F(LightPointStateTest, RefusesBadNumbersNamingTheFieldAndChangesNothing)
{
    struct Case
    {
        T field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {T::X, "abc", "Punto de inserción X: Debe introducir un valor numérico"},
        {T::Y, "", "Punto de inserción Y: Debe introducir un valor"},
        {T::Height, "0", "Altura: Debe introducir un valor positivo"},
        {T::Height, "-2", "Altura: Debe introducir un valor positivo"},
        {T::Height, "8000", "Altura: El valor debe estar entre 0 y 200"},
        {T::Arm, "-0,5", "Brazo: Debe introducir un valor positivo"},
        {T::Orientation, "7x", "Orientación: Debe introducir un valor numérico"},
        {T::Tilt, "270", "Inclinación: El valor debe estar entre -180 y 180"},
        {T::Maintenance, "0", "Coef. Cons: Debe introducir un valor positivo"},
        {T::Maintenance, "1,2", "Coef. Cons: El coeficiente de conservación no puede ser mayor que 1"},
        {T::Flux, "-3", "Flujo: Debe introducir un valor positivo"},
        {T::Flux, "1e6", "Flujo: El valor debe estar entre 0 y 1000"},
        {T::Flux, "inf", "Flujo: Debe introducir un valor numérico"},
        {T::X, "1e9", "Punto de inserción X: El valor debe estar entre -100000 y 100000"},
    };
    const std::vector<std::string> before = snapshots();
    for (const Case& c : cases) {
        ASSERT_TRUE(state.activate(study, 0, 'M', kSpanish));
        state.edit(c.field, c.text);
        const LightPointResult r = state.accept(checks);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(r.focus);
        EXPECT_EQ(r.field, c.field) << c.text;
        EXPECT_EQ(snapshots(), before) << c.text;
    }

    // An arm of 0 is accepted; the first bad field in the dialog's order is named.
    ASSERT_TRUE(state.activate(study, 0, 'M', kSpanish));
    state.edit(T::Flux, "0");
    state.edit(T::Height, "0");
    state.edit(T::Maintenance, "x");
    EXPECT_EQ(state.accept(checks).field, T::Maintenance); // not a number comes first
    state.edit(T::Maintenance, "0");
    EXPECT_EQ(state.accept(checks).field, T::Maintenance); // then CC, flux, height
    state.edit(T::Maintenance, "1");
    EXPECT_EQ(state.accept(checks).field, T::Flux);
    state.edit(T::Flux, "10");
    EXPECT_EQ(state.accept(checks).field, T::Height);
    state.edit(T::Height, "6");
    state.edit(T::Arm, "0");
    EXPECT_TRUE(state.accept(checks).ok);
    EXPECT_EQ(point(0).arm, 0);
}

TEST_F(LightPointStateTest, LuminaireChecksLeaveThePointAndTheCacheAsTheyWere)
{
    struct Case
    {
        const char* what;
        std::string code;
        std::string file;
        std::string message;
        bool warning;
    };
    const std::string dirPath = dir.file("");
    const Case cases[] = {
        {"unknown code", "L-999", "LUM.TAB", "Código no encontrado", false},
        {"no luminaire", "", "", "Código no encontrado", false},
        {"missing file", "L-200", "FALTA.TAB", "No se ha podido abrir el archivo :\n\n " + dirPath + "FALTA.TAB",
         false},
        {"no table", "L-200", "", "No se ha podido abrir el archivo :\n\n " + dirPath, false},
        {"other maker", "L-200", "AJENA.TAB",
         "No se ha podido abrir el archivo :\n\n " + dirPath +
             "AJENA.TAB\n\n La matriz fotométrica no pertenece al fabricante.",
         true},
    };
    const std::vector<std::string> before = snapshots();
    for (const Case& c : cases) {
        ASSERT_TRUE(state.activate(study, 1, 'M', kSpanish));
        ChosenLuminaire chosen;
        chosen.code = c.code;
        chosen.photometricFile = c.file;
        chosen.flux = "30";
        state.takeLuminaire(chosen);
        const LightPointResult r = state.accept(checks);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        EXPECT_EQ(r.warning, c.warning) << c.what;
        EXPECT_EQ(snapshots(), before) << c.what;
        EXPECT_EQ(study.puntos.tablas.count(), 1) << c.what;
        EXPECT_EQ(study.puntos.tablas.references(kTableFile), 3) << c.what;
    }
}

TEST_F(LightPointStateTest, TheChosenLuminaireReachesThePointWithTheHeightRuleOfTheMode)
{
    CatalogueRow row;
    row.codigo = "L-200";
    row.familia = "Proyector";
    row.desc = "Proyector de área";
    row.tipo = "HM";
    row.nLamp = "2";
    row.potencia = "250";
    row.flujo = "20.5";
    row.potMax = "530";
    row.f = "0.12";
    row.dimX = "700";
    row.dimY = "";
    row.dimZ = "200";
    row.matriz = "OTRA.TAB";
    row.foto = "l200.jpg";
    row.alturaRecom = "12";

    // Mode 'M' keeps the height.
    ASSERT_TRUE(state.activate(study, 1, 'M', kSpanish));
    EXPECT_EQ(state.luminaireCode(), "L-100");
    giveLuminaire(state, row, kSpanish);
    EXPECT_EQ(state.field(T::Height).shown, "8,00");
    EXPECT_EQ(state.field(T::Flux).shown, "41,00");
    EXPECT_EQ(state.field(T::PowerText).shown, "2x250 W");

    // Mode 'A' takes the recommended height.
    const int added = insertLightPoint(study.puntos, TVector(30, 7, 0));
    ASSERT_TRUE(state.activate(study, added, 'A', kSpanish));
    giveLuminaire(state, row, kSpanish);
    EXPECT_EQ(state.field(T::Height).shown, "12,00");
    const LightPointResult r = state.accept(checks);
    ASSERT_TRUE(r.ok) << r.message;

    const TPunto& p = point(added);
    EXPECT_EQ(p.code, "L-200");
    EXPECT_EQ(p.family, "Proyector");
    EXPECT_EQ(p.photo, "l200.jpg");
    EXPECT_EQ(p.polar, "L-200.jpg");
    EXPECT_FLOAT_EQ(p.base.z, 12);
    EXPECT_FLOAT_EQ(p.flux, 41);
    EXPECT_FLOAT_EQ(p.power, 530);
    EXPECT_FLOAT_EQ(p.flashedArea, 0.12f);
    EXPECT_FLOAT_EQ(p.dimensions.x, 700);
    EXPECT_FLOAT_EQ(p.dimensions.y, 0); // an empty column replaces the old size
    EXPECT_FLOAT_EQ(p.base.x, 30);
    EXPECT_FLOAT_EQ(p.base.y, 7);
    ASSERT_NE(p.tabla, nullptr);
    EXPECT_EQ(p.tabla->key(), "OTRA.TAB");
    // The copied point gave its reference on the old table back.
    EXPECT_EQ(study.puntos.tablas.references("OTRA.TAB"), 1);
    EXPECT_EQ(study.puntos.tablas.references(kTableFile), 3);
}

TEST_F(LightPointStateTest, InsertedPointsCopyTheLastPointOrStartFromDefaults)
{
    const int added = insertLightPoint(study.puntos, TVector(4, 6, 99));
    EXPECT_EQ(added, 3);
    EXPECT_FLOAT_EQ(point(3).base.x, 4);
    EXPECT_FLOAT_EQ(point(3).base.y, 6);
    EXPECT_FLOAT_EQ(point(3).base.z, 8); // the last point's height
    EXPECT_EQ(point(3).code, "L-100");
    EXPECT_EQ(study.puntos.tablas.references(kTableFile), 4);
    // The insert tool removes a cancelled point again; the cache is as it was.
    deletePoint(study.puntos, added);
    EXPECT_EQ(study.puntos.tablas.references(kTableFile), 3);

    TEstudio empty;
    ASSERT_EQ(insertLightPoint(empty.puntos, TVector(4, 6, 0)), 0);
    const TPunto& first = empty.puntos.points[0];
    EXPECT_TRUE(first.code.empty());
    EXPECT_FLOAT_EQ(first.maintenance, 1);
    EXPECT_FLOAT_EQ(first.base.z, 0);
    // Such a point has no luminaire yet: OK asks for one.
    ASSERT_TRUE(state.activate(empty, 0, 'A', kSpanish));
    EXPECT_EQ(state.accept(checks).message, "Código no encontrado");
}

TEST_F(LightPointStateTest, MaintenanceChoicesReachTheStudyOnlyOnOk)
{
    study.zonas.maintenance.factor = 0.9;
    ASSERT_TRUE(state.activate(study, 0, 'M', kSpanish));
    state.maintenanceChoices().factor = 0.66;
    state.maintenanceChoices().lampType = "LED";
    EXPECT_DOUBLE_EQ(study.zonas.maintenance.factor, 0.9); // a cancelled dialog stops here
    state.edit(T::Maintenance, "0,66");
    ASSERT_TRUE(state.accept(checks).ok);
    EXPECT_DOUBLE_EQ(study.zonas.maintenance.factor, 0.66);
    EXPECT_FLOAT_EQ(point(0).maintenance, 0.66f);

    EXPECT_FALSE(state.activate(study, 3, 'M', kSpanish));
    EXPECT_FALSE(state.activate(study, -1, 'M', kSpanish));
}

} // namespace
