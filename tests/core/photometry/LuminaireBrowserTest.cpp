// The luminaire database window's state: filter lists and their refill rules, the
// search, the grid order, what the current row shows, and what OK hands to the dialog
// that opened the window.
#include "core/photometry/LuminaireBrowser.h"
#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/photometry/CatalogueWriter.h"
#include "core/photometry/LuminaireSheet.h"
#include "core/photometry/LuminaireTarget.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace norvak;

namespace {

using Strings = std::vector<std::string>;

CatalogueRow lamp(const char* id, const char* type, const char* power, const char* flux)
{
    CatalogueRow r;
    r.idLamp = id;
    r.tipo = type;
    r.potencia = power;
    r.flujo = flux;
    return r;
}

CatalogueRow luminaire(const char* code, const char* family, const char* lampId, const char* desc)
{
    CatalogueRow r;
    r.codigo = code;
    r.familia = family;
    r.idLamp = lampId;
    r.desc = desc;
    r.nLamp = "1";
    return r;
}

// Four families over five lamps: Astur has two sodium powers and a LED.
class LuminaireBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CatalogueUpdate u;
        u.lamps[0] = {lamp("1", "VSAP", "70", "6.6"), lamp("2", "VSAP", "150", "17.5"),
                      lamp("3", "LED", "40", "5.2"), lamp("4", "LED", "100", "13"),
                      lamp("5", "HM", "150", "14")};
        u.luminaires[0] = {luminaire("AS-150", "Astur", "2", "Luminaria vial Astur 150 W"),
                           luminaire("AS-070", "Astur", "1", "Luminaria vial Astur 70 W"),
                           luminaire("AS-L40", "Astur", "3", "Luminaria vial Astur LED"),
                           luminaire("DI-L40", "Disco", "3", "Luminaria ambiental Disco"),
                           luminaire("PF-M150", "Proyector", "5", "Proyector de fachadas"),
                           luminaire("VL-100", "Vela", "4", "Luminaria viária LED")};
        std::string error;
        ASSERT_TRUE(updateCatalogue(dir_.file(""), u, error)) << error;
        ASSERT_TRUE(catalogue_.open({dir_.file("")}, error)) << error;
        browser_.load(catalogue_, kAllItemsText);
    }

    Strings codes() const
    {
        Strings out;
        for (const auto& row : browser_.rows()) {
            out.push_back(row.codigo);
        }
        return out;
    }

    static int indexIn(const Strings& items, const std::string& item)
    {
        const auto it = std::find(items.begin(), items.end(), item);
        return it == items.end() ? -1 : static_cast<int>(it - items.begin());
    }

    test::TempDir dir_{"browser"};
    Catalogue catalogue_;
    LuminaireBrowser browser_;
};

TEST_F(LuminaireBrowserTest, OpensOnAllWithTheWholeCatalogueByCode)
{
    EXPECT_EQ(browser_.families(), (Strings{"[Todas]", "Astur", "Disco", "Proyector", "Vela"}));
    EXPECT_EQ(browser_.lamps(), (Strings{"[Todas]", "HM", "LED", "VSAP"}));
    EXPECT_EQ(browser_.powers(), (Strings{"[Todas]", "40", "70", "100", "150"}));
    EXPECT_EQ(browser_.family(), 0);
    EXPECT_EQ(browser_.lamp(), 0);
    EXPECT_EQ(browser_.power(), 0);
    EXPECT_EQ(codes(), (Strings{"AS-070", "AS-150", "AS-L40", "DI-L40", "PF-M150", "VL-100"}));
}

TEST_F(LuminaireBrowserTest, AFamilyRefillsLampAndPowerAndALampRefillsPower)
{
    // A narrow choice first, so that the refill shows it does not keep it.
    browser_.chooseLamp(catalogue_, indexIn(browser_.lamps(), "HM"));
    browser_.choosePower(catalogue_, indexIn(browser_.powers(), "150"));
    EXPECT_EQ(codes(), Strings{"PF-M150"});

    struct Step
    {
        const char* list;
        const char* item;
        Strings lamps, powers, codes;
    };
    const Step steps[] = {
        {"family",
         "Astur",
         {"[Todas]", "LED", "VSAP"},
         {"[Todas]", "40", "70", "150"},
         {"AS-070", "AS-150", "AS-L40"}},
        {"lamp", "VSAP", {"[Todas]", "LED", "VSAP"}, {"[Todas]", "70", "150"}, {"AS-070", "AS-150"}},
        {"power", "150", {"[Todas]", "LED", "VSAP"}, {"[Todas]", "70", "150"}, {"AS-150"}},
        {"family",
         "[Todas]",
         {"[Todas]", "HM", "LED", "VSAP"},
         {"[Todas]", "40", "70", "100", "150"},
         {"AS-070", "AS-150", "AS-L40", "DI-L40", "PF-M150", "VL-100"}},
        {"lamp",
         "LED",
         {"[Todas]", "HM", "LED", "VSAP"},
         {"[Todas]", "40", "100"},
         {"AS-L40", "DI-L40", "VL-100"}},
        {"power", "40", {"[Todas]", "HM", "LED", "VSAP"}, {"[Todas]", "40", "100"}, {"AS-L40", "DI-L40"}},
        {"lamp",
         "[Todas]",
         {"[Todas]", "HM", "LED", "VSAP"},
         {"[Todas]", "40", "70", "100", "150"},
         {"AS-070", "AS-150", "AS-L40", "DI-L40", "PF-M150", "VL-100"}},
    };
    for (const auto& s : steps) {
        const std::string list = s.list;
        if (list == "family") {
            browser_.chooseFamily(catalogue_, indexIn(browser_.families(), s.item));
            EXPECT_EQ(browser_.lamp(), 0) << s.item;
        } else if (list == "lamp") {
            browser_.chooseLamp(catalogue_, indexIn(browser_.lamps(), s.item));
        } else {
            browser_.choosePower(catalogue_, indexIn(browser_.powers(), s.item));
        }
        const std::string step = list + " " + s.item;
        EXPECT_EQ(browser_.lamps(), s.lamps) << step;
        EXPECT_EQ(browser_.powers(), s.powers) << step;
        const std::string power = browser_.powers()[static_cast<size_t>(browser_.power())];
        EXPECT_EQ(power, list == "power" ? s.item : "[Todas]") << step;
        EXPECT_EQ(codes(), s.codes) << step;
    }
}

TEST_F(LuminaireBrowserTest, SearchNarrowsTheFilteredRowsIgnoringCaseAndAccents)
{
    struct Case
    {
        const char* text;
        Strings codes;
    };
    const Case cases[] = {
        {"disco", {"DI-L40"}},     // family
        {"  as-1 ", {"AS-150"}},   // code, blanks around ignored
        {"VIARIA", {"VL-100"}},    // "viária" in the description
        {"fachadas", {"PF-M150"}}, // description
        {"Luminaria", {"AS-070", "AS-150", "AS-L40", "DI-L40", "VL-100"}},
        {"no such thing", {}},
        {"", {"AS-070", "AS-150", "AS-L40", "DI-L40", "PF-M150", "VL-100"}},
    };
    for (const auto& c : cases) {
        browser_.setSearch(catalogue_, c.text);
        EXPECT_EQ(codes(), c.codes) << c.text;
    }
    browser_.setSearch(catalogue_, "led");
    browser_.chooseFamily(catalogue_, indexIn(browser_.families(), "Astur"));
    EXPECT_EQ(codes(), Strings{"AS-L40"}); // the search stays with a filter change
}

TEST_F(LuminaireBrowserTest, SortsByAColumnWithNumbersAsNumbersAndKeepsTheOrder)
{
    browser_.sortBy(GridColumn::Power, true);
    EXPECT_EQ(codes(), (Strings{"AS-150", "PF-M150", "VL-100", "AS-070", "AS-L40", "DI-L40"}));
    browser_.sortBy(GridColumn::Family, false);
    EXPECT_EQ(codes(), (Strings{"AS-070", "AS-150", "AS-L40", "DI-L40", "PF-M150", "VL-100"}));
    browser_.sortBy(GridColumn::Lamp, false);
    browser_.chooseFamily(catalogue_, indexIn(browser_.families(), "Astur"));
    EXPECT_EQ(codes(), (Strings{"AS-L40", "AS-070", "AS-150"}));
    EXPECT_EQ(browser_.locate("AS-0"), 1);
    EXPECT_EQ(browser_.locate("AS"), 0);
    EXPECT_EQ(browser_.locate(""), -1);
    EXPECT_EQ(browser_.locate("X"), -1);
    EXPECT_EQ(browser_.indexOf("AS-150"), 2);
}

CatalogueRow sheetRow()
{
    CatalogueRow r = luminaire("VL-60", "Vela", "1", "Vela LED");
    r.nLamp = "2";
    r.potencia = "30";
    r.flujo = "4.5";
    r.potMax = "64";
    r.f = "0.0203";
    r.dimX = "280";
    r.dimY = "620";
    r.dimZ = "100";
    r.matriz = "VL-60.TAB";
    r.foto = "VL-60-F.jpg";
    r.esquema = "VL-60-E.jpg";
    r.alturaRecom = "8";
    r.fhs = "0.5";
    r.rendimiento = "78.2";
    r.alcance = "65";
    r.dispersion = "50";
    r.control = "3";
    r.descTxt = "L01.rtf";
    r.desc1 = "LED blanco neutro";
    r.ilcos = "LED-30";
    r.tc = "4000";
    r.irc = "70";
    r.ci = "1B";
    r.casquillo = "-";
    r.efic = "150";
    return r;
}

TEST(LuminaireSheet, ShowsTheFiguresWithUnitsClassesAndTheLanguagesSeparator)
{
    test::TempDir dir("sheet");
    for (const char* name : {"VL-60-F.jpg", "VL-60.TAB.jpg", "L01.rtf", "L01ING.RTF"}) {
        ASSERT_TRUE(writeFileAtomically(dir.file(name), "x"));
    }
    const SheetDirectories dirs{dir.file(""), dir.file("")};
    const LuminaireSheet es = luminaireSheet(sheetRow(), dirs, kSpanish);
    EXPECT_EQ(es.photo, dir.file("VL-60-F.jpg"));
    EXPECT_EQ(es.scheme, ""); // no such file: the frame is hidden
    EXPECT_EQ(es.polar, dir.file("VL-60.TAB.jpg"));
    EXPECT_EQ(es.description, dir.file("L01.rtf"));
    EXPECT_EQ(es.dimensions, "280 x 620 x 100");
    EXPECT_EQ(es.photometricFile, "VL-60.TAB");
    EXPECT_EQ(es.recommendedHeight, "8 m");
    EXPECT_EQ(es.fhs, "0,5 %");
    EXPECT_EQ(es.efficiency, "78,2 %");
    EXPECT_EQ(es.throwText, "65 - Intermedio");
    EXPECT_EQ(es.spreadText, "50 - Media");
    EXPECT_EQ(es.controlText, "3 - Medio");
    EXPECT_EQ(es.flux, "4,5 Klm");
    EXPECT_EQ(es.power, "2x30 W");
    EXPECT_EQ(es.colourTemperature, "4000 K");
    EXPECT_EQ(es.efficacy, "150 lm/W");
    EXPECT_EQ(es.lampType, "LED blanco neutro");

    const LuminaireSheet en = luminaireSheet(sheetRow(), dirs, kEnglish);
    EXPECT_EQ(en.description, dir.file("L01ING.RTF"));
    EXPECT_EQ(en.fhs, "0.5 %");
    EXPECT_EQ(en.throwText, "65 - " + TextOf(736, kEnglish));
    // French has no file here: no description rather than the Spanish one.
    EXPECT_EQ(luminaireSheet(sheetRow(), dirs, kFrench).description, "");

    CatalogueRow partial = sheetRow();
    partial.dimZ.clear();
    partial.flujo.clear();
    partial.dispersion = "60";
    partial.control = "5";
    partial.fhs.clear();
    partial.foto.clear();
    const LuminaireSheet p = luminaireSheet(partial, dirs, kSpanish);
    EXPECT_EQ(p.dimensions, "");
    EXPECT_EQ(p.flux, "0,00 lm");
    EXPECT_EQ(p.spreadText, "60 - Ancha");
    EXPECT_EQ(p.controlText, "5 - Intenso");
    EXPECT_EQ(p.fhs, "");
    EXPECT_EQ(p.photo, "");
}

// A dialog that records what OK gives it.
class RecordingTarget : public LuminaireTarget
{
public:
    RecordingTarget(HeightRule rule, std::string height) : rule_(rule), height_(std::move(height)) {}

    std::string luminaireCode() const override { return {}; }
    HeightRule heightRule() const override { return rule_; }
    std::string heightText() const override { return height_; }
    void takeLuminaire(const ChosenLuminaire& luminaire) override { taken = luminaire; }
    void takeHeight(const std::string& height) override { height_ = height; }

    ChosenLuminaire taken;
    const std::string& height() const { return height_; }

private:
    HeightRule rule_;
    std::string height_;
};

TEST(LuminaireTarget, OkFillsEveryFieldAndTheHeightByTheDialogsRule)
{
    const CatalogueRow row = sheetRow();
    RecordingTarget target(HeightRule::Keep, "10");
    giveLuminaire(target, row, kSpanish);
    const ChosenLuminaire expected{"VL-60",       "Vela",        "Vela LED",  "",    "2x30 W", "9",
                                   "64",          "0,0203",      "280",       "620", "100",    "VL-60.TAB",
                                   "VL-60-F.jpg", "VL-60-E.jpg", "VL-60.jpg", "8"};
    EXPECT_EQ(target.taken, expected);
    EXPECT_EQ(target.height(), "10");

    struct Case
    {
        const char* dialog;
        HeightRule rule;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"road arrangement, height 0", HeightRule::WhenZero, "0", "8"},
        {"road arrangement, height 0,00", HeightRule::WhenZero, "0,00", "8"},
        {"road arrangement, no height yet", HeightRule::WhenZero, "", "8"},
        {"road arrangement, height 8", HeightRule::WhenZero, "8", "8"},
        {"road arrangement, height 12", HeightRule::WhenZero, "12", "12"},
        {"light point, new (A)", lightPointHeightRule('A'), "10,00", "8"},
        {"light point, existing (M)", lightPointHeightRule('M'), "10,00", "10,00"},
    };
    for (const auto& c : cases) {
        RecordingTarget t(c.rule, c.before);
        giveLuminaire(t, row, kSpanish);
        EXPECT_EQ(t.height(), c.after) << c.dialog;
        EXPECT_EQ(t.taken.code, "VL-60") << c.dialog;
    }

    // A row without a recommended height, or with unreadable columns.
    CatalogueRow bare = row;
    bare.alturaRecom.clear();
    bare.nLamp = "?";
    bare.potMax.clear();
    RecordingTarget newPoint(HeightRule::Recommended, "10");
    giveLuminaire(newPoint, bare, kEnglish);
    EXPECT_EQ(newPoint.height(), "10");
    EXPECT_EQ(newPoint.taken.flux, "");
    EXPECT_EQ(newPoint.taken.powerText, "");
    EXPECT_EQ(newPoint.taken.totalPower, "");
    EXPECT_EQ(newPoint.taken.factorF, "0.0203");
}

// A luminaire of 192 LEDs of 0.3625 W with a total power of 70 W is shown, listed,
// filtered and sorted under its 70 W, not its LEDs' power; one without a total power
// under its lamps' power together.
TEST(LuminaireBrowserPower, TheLuminairesPowerIsShownListedAndFiltered)
{
    test::TempDir dir("browser-power");
    CatalogueUpdate u;
    u.lamps[0] = {lamp("1", "LED", "0.3625", "0.048"), lamp("2", "VSAP", "70", "6.6")};
    CatalogueRow leds = luminaire("IMP-70", "Importadas", "1", "192 LED");
    leds.nLamp = "192";
    leds.potMax = "70";
    CatalogueRow pair = luminaire("AS-2X70", "Astur", "2", "Dos lámparas");
    pair.nLamp = "2";
    u.luminaires[0] = {leds, pair};
    std::string error;
    ASSERT_TRUE(updateCatalogue(dir.file(""), u, error)) << error;
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.open({dir.file("")}, error)) << error;
    LuminaireBrowser browser;
    browser.load(catalogue, kAllItemsText);
    EXPECT_EQ(browser.powers(), (Strings{"[Todas]", "70", "140"}));
    browser.choosePower(catalogue, 1);
    ASSERT_EQ(browser.rows().size(), 1u);
    EXPECT_EQ(browser.rows()[0].codigo, "IMP-70");
    EXPECT_EQ(gridCell(browser.rows()[0], GridColumn::Power), "70");
    browser.choosePower(catalogue, 2);
    ASSERT_EQ(browser.rows().size(), 1u);
    EXPECT_EQ(gridCell(browser.rows()[0], GridColumn::Power), "140"); // 2 x 70 W
}

} // namespace
