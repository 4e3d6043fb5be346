// The import dialog's rules: items filled from a photometric file, the checks with
// their messages, and a run through the catalogue importer into a small catalogue of
// four languages, whole or not at all.
#include "core/app/AtomicFile.h"
#include "core/app/Company.h"
#include "core/app/Control.h"
#include "core/app/RtfReader.h"
#include "ImportTestFiles.h"
#include "core/photometry/CatalogueWriter.h"
#include "core/photometry/LuminaireFill.h"
#include "core/photometry/LuminaireImportForm.h"
#include "core/photometry/Tabla.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

using namespace norvak;

namespace {

const std::string kFixtures = NORVAK_TEST_DATA "/photometry/catalogue/";

// The lamp and luminaire texts of each language.
const char* const kLampType[] = {"VSAP", "HPS", "VSAP", "SHP"};
const char* const kLampDesc[] = {"Sodio alta presión", "High-pressure sodium", "Sodi alta pressió",
                                 "Sodium haute pression"};

class LuminaireImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dirs_ = {dir_.file("Matrices"), dir_.file("Imagenes"), dir_.file("Descripciones")};
        CatalogueUpdate u;
        for (size_t lang = 0; lang < 4; ++lang) {
            CatalogueRow lamp;
            lamp.idLamp = "1";
            lamp.tipo = kLampType[lang];
            lamp.desc1 = kLampDesc[lang];
            lamp.potencia = "100";
            lamp.flujo = "10.7";
            lamp.ilcos = "ST-100";
            u.lamps[lang] = {lamp};
            CatalogueRow old;
            old.codigo = "OLD-1";
            old.familia = "Antigua";
            old.idLamp = "1";
            old.nLamp = "1";
            u.luminaires[lang] = {old};
        }
        std::string error;
        ASSERT_TRUE(updateCatalogue(dirs_.matrices, u, error)) << error;
    }

    ImportItem fxDown() const
    {
        ImportItem item;
        std::string error;
        EXPECT_TRUE(newImportItem(kFixtures + "fx-down.ldt", item, error, kSpanish)) << error;
        item.code = "FX-DOWN";
        item.family = "Empotrables";
        item.height = "4";
        return item;
    }

    // Every row of the four languages, to compare before and after.
    std::vector<CatalogueRow> everything() const
    {
        std::vector<CatalogueRow> all;
        for (int language = 1; language <= 4; ++language) {
            Catalogue catalogue;
            std::string error;
            const auto names = catalogueTableNames(language);
            EXPECT_TRUE(catalogue.open({dirs_.matrices, names.lumi, names.lamp}, error)) << error;
            for (auto& row : catalogue.query({})) {
                all.push_back(row);
            }
            for (auto& row : catalogue.lampRows()) {
                all.push_back(row);
            }
        }
        return all;
    }

    // Every file below the catalogue folders with its bytes (the tables by name only:
    // their rows are compared through everything()).
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> out;
        for (const auto& dir : {dirs_.matrices, dirs_.images, dirs_.descriptions}) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
                const std::string path = entry.path().string();
                std::string bytes;
                if (!entry.is_regular_file()) {
                    bytes = "<folder>";
                } else if (entry.path().extension() != ".DB") {
                    std::string error;
                    EXPECT_TRUE(readWholeFile(path, bytes, &error)) << error;
                }
                out[path] = bytes;
            }
        }
        return out;
    }

    // Stands in for the rendered pictures: one small file per picture name.
    static void pictures(CatalogueImportPlan& plan)
    {
        for (const auto& l : plan.luminaires) {
            for (const std::string& name : {l.rows[0].foto, l.rows[0].esquema, l.rows[0].matriz + ".jpg"}) {
                plan.files.push_back({CatalogueDirectory::Images, name, "picture"});
            }
        }
    }

    test::TempDir dir_{"import"};
    CatalogueDirectories dirs_;
};

TEST_F(LuminaireImportTest, AnItemTakesWhatTheFileSays)
{
    ImportItem item;
    std::string error;
    ASSERT_TRUE(newImportItem(kFixtures + "fx-down.ldt", item, error, kSpanish)) << error;
    EXPECT_EQ(item.file, kFixtures + "fx-down.ldt");
    // Code and family from the header: the luminaire number and the company.
    EXPECT_EQ(item.code, "FX-1");
    EXPECT_EQ(item.family, "NORVAK fixture");
    EXPECT_EQ(item.description, "Fixture downlight");
    EXPECT_EQ(item.lampId, "");
    EXPECT_EQ(item.newLamp.type, "LED");
    EXPECT_EQ(item.newLamp.power, "95");
    EXPECT_EQ(item.newLamp.flux, "12");
    EXPECT_EQ(item.lampCount, "1");
    EXPECT_EQ(item.totalPower, "95");
    EXPECT_EQ(item.height, "");

    // An IES file: [MANUFAC] is the family; without [LUMCAT] the code is the file name's.
    ASSERT_TRUE(newImportItem(kFixtures + "fx-area.ies", item, error, kSpanish)) << error;
    EXPECT_EQ(item.code, "FX-AREA");
    EXPECT_EQ(item.family, "NORVAK");
    EXPECT_EQ(item.description, "Fixture area light");

    EXPECT_FALSE(newImportItem(kFixtures + "fx-bad.ldt", item, error, kSpanish));
    EXPECT_TRUE(error.starts_with(kFixtures + "fx-bad.ldt:")) << error;
}

TEST_F(LuminaireImportTest, ChecksEachFieldAndNamesIt)
{
    Catalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.open({dirs_.matrices}, error)) << error;
    const std::vector<CatalogueRow> lamps = catalogue.lampRows();
    ImportItem good = fxDown();
    ASSERT_TRUE(checkImportItems({good}, lamps, kSpanish).ok);

    struct Case
    {
        const char* what;
        std::function<void(ImportItem&)> change;
        ImportField field;
        std::string message;
    };
    const Case cases[] = {
        {"no code", [](auto& i) { i.code.clear(); }, ImportField::Code, TextOf(5220, kSpanish)},
        {"a path as code", [](auto& i) { i.code = "../X"; }, ImportField::Code, TextOf(5221, kSpanish)},
        {"a hidden name", [](auto& i) { i.code = ".X"; }, ImportField::Code, TextOf(5221, kSpanish)},
        {"a lamp not in the table", [](auto& i) { i.lampId = "9"; }, ImportField::Lamp, TextOf(5228, kSpanish)},
        {"a new lamp without type", [](auto& i) { i.newLamp.type.clear(); }, ImportField::LampType,
         TextOf(5225, kSpanish)},
        {"lamp power 0", [](auto& i) { i.newLamp.power = "0"; }, ImportField::LampPower,
         "Debe introducir un valor positivo (Potencia de la lámpara)"},
        {"lamp flux not a number", [](auto& i) { i.newLamp.flux = "doce"; }, ImportField::LampFlux,
         "Debe introducir un valor numérico (Flujo de la lámpara)"},
        {"lamp count 1.5", [](auto& i) { i.lampCount = "1,5"; }, ImportField::LampCount,
         "Debe introducir un valor entero positivo (Número de lámparas)"},
        {"lamp count 0", [](auto& i) { i.lampCount = "0"; }, ImportField::LampCount,
         "Debe introducir un valor entero positivo (Número de lámparas)"},
        {"total power negative", [](auto& i) { i.totalPower = "-5"; }, ImportField::TotalPower,
         "Debe introducir un valor positivo (Potencia total)"},
        {"height not a number", [](auto& i) { i.height = "alta"; }, ImportField::Height,
         "Debe introducir un valor numérico (Altura recomendada)"},
        {"height 0", [](auto& i) { i.height = "0"; }, ImportField::Height,
         "Debe introducir un valor positivo (Altura recomendada)"},
    };
    for (const auto& c : cases) {
        ImportItem item = good;
        c.change(item);
        const ImportCheck check = checkImportItems({item}, lamps, kSpanish);
        EXPECT_FALSE(check.ok) << c.what;
        EXPECT_EQ(check.item, 0) << c.what;
        EXPECT_EQ(check.field, c.field) << c.what;
        EXPECT_EQ(check.message, c.message) << c.what;
    }
    // A lamp of the table needs no new-lamp figures; an empty total power is allowed.
    ImportItem existingLamp = good;
    existingLamp.lampId = "1";
    existingLamp.newLamp = {};
    existingLamp.totalPower.clear();
    EXPECT_TRUE(checkImportItems({existingLamp}, lamps, kSpanish).ok);
    // The files hold no recommended height: an item may go without one.
    ImportItem noHeight = good;
    noHeight.height.clear();
    EXPECT_TRUE(checkImportItems({noHeight}, lamps, kSpanish).ok);
    EXPECT_EQ(importDefinitions({noHeight}, {}).find("ALTURA_RECOM"), std::string::npos);
    // The second of two items with one code is refused, in English too.
    const ImportCheck twice = checkImportItems({good, existingLamp}, lamps, kEnglish);
    EXPECT_EQ(twice.item, 1);
    EXPECT_EQ(twice.message, TextOf(5222, kEnglish) + " FX-DOWN");

    ImportItem old = good;
    old.code = "OLD-1";
    EXPECT_EQ(existingCodes({good, old}, catalogue), std::vector<std::string>{"OLD-1"});
}

// A street luminaire whose maker puts its lobe along the road (C0) is warned about;
// turned by 90° it lights the road, and the catalogue's table is made from the
// turned light.
TEST_F(LuminaireImportTest, ATurnIsStoredWithTheLuminaireAndAppliedToItsTable)
{
    const auto dir = norvak::testing::scratchDir("import-turn");
    const auto lobe = [](double c, double g) {
        const double dc = std::min(std::fabs(c), 360 - std::fabs(c));
        return 10 + 500 * std::exp(-std::pow((g - 60) / 6, 2) - std::pow(dc / 15, 2));
    };
    const std::string file =
        norvak::testing::writeText(dir / "lobe.ldt", norvak::testing::ldtText(0, 72, 5, 91, 1, lobe));
    ImportItem item;
    std::string error;
    ASSERT_TRUE(newImportItem(file, item, error, kSpanish)) << error;
    ImportedPhotometry photometry;
    ASSERT_TRUE(readPhotometryFile(file, photometry, error)) << error;
    EXPECT_EQ(mainLightWarning(photometry, item), 6711); // along the road
    item.turn = 270;
    EXPECT_EQ(mainLightWarning(photometry, item), 6710); // behind the support
    item.turn = 90;
    EXPECT_EQ(mainLightWarning(photometry, item), 0);
    item.code = "LOBE";
    item.height = "8";
    EXPECT_NE(importDefinitions({item}, {}).find("GIRO=90"), std::string::npos);

    ASSERT_TRUE(importLuminaires({item}, dirs_, pictures, error)) << error;
    TablaCache cache;
    const TablaPolar* table =
        acquireTable(cache, (std::filesystem::path(dirs_.matrices) / "LOBE.TAB").string(), kCompanyShortName, &error);
    ASSERT_NE(table, nullptr) << error;
    // The lobe now stands at C90 (towards the road), nothing of it at C0.
    EXPECT_GT(intensity(*table, 90, 60), 20 * intensity(*table, 0, 60));
    releaseTable(cache, "LOBE.TAB");
}

TEST_F(LuminaireImportTest, ImportsIntoEveryLanguageKeepingTheLampsTexts)
{
    ImportItem withLamp = fxDown();
    withLamp.lampId = "1";
    ImportItem withNewLamp = fxDown();
    withNewLamp.code = "FX-NEW";
    withNewLamp.description = "Downlight nuevo";
    std::string error;
    ASSERT_TRUE(importLuminaires({withLamp, withNewLamp}, dirs_, pictures, error)) << error;

    for (int language = 1; language <= 4; ++language) {
        SCOPED_TRACE(language);
        Catalogue catalogue;
        const auto names = catalogueTableNames(language);
        ASSERT_TRUE(catalogue.open({dirs_.matrices, names.lumi, names.lamp}, error)) << error;
        const auto row = catalogue.findByCode("FX-DOWN");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->familia, "Empotrables");
        EXPECT_EQ(row->desc, "Fixture downlight");
        EXPECT_EQ(row->tipo, kLampType[language - 1]); // the lamp's own language text stays
        EXPECT_EQ(row->desc1, kLampDesc[language - 1]);
        EXPECT_EQ(row->alturaRecom, "4");
        EXPECT_EQ(row->potMax, "95");
        const auto added = catalogue.findByCode("FX-NEW");
        ASSERT_TRUE(added);
        EXPECT_EQ(added->idLamp, "2");
        EXPECT_EQ(added->tipo, "LED");
        EXPECT_EQ(added->flujo, "12");
        EXPECT_EQ(added->desc1, "LED"); // no description given: the type
        EXPECT_EQ(added->efic, "126");
        EXPECT_TRUE(catalogue.findByCode("OLD-1"));
    }

    // The luminaire is usable at once: its table carries the owner's tag, its
    // pictures and description are there.
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.open({dirs_.matrices}, error)) << error;
    TPuntos points;
    TPunto point;
    EXPECT_TRUE(fillLightPoint(points, point, *catalogue.findByCode("FX-DOWN"), LuminaireFillVariant::Dialogs,
                               dirs_.matrices, kCompanyShortName, &error))
        << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(dirs_.images + "/FX-DOWN-F.jpg"));
    RtfDocument description;
    ASSERT_TRUE(readRtfFile(dirs_.descriptions + "/FX-DOWN.rtf", description, error)) << error;
    EXPECT_EQ(description.paragraphs.at(0).text(), "Fixture downlight");
}

TEST_F(LuminaireImportTest, AnImportThatFailsPartWayLeavesTheDatabasesUnchanged)
{
    const std::vector<CatalogueRow> before = everything();
    const std::map<std::string, std::string> filesBefore = files();
    std::string error;

    // A malformed second file: nothing is written.
    ImportItem good = fxDown();
    ImportItem bad = good;
    bad.code = "FX-BAD";
    bad.file = kFixtures + "fx-bad.ldt";
    EXPECT_FALSE(importLuminaires({good, bad}, dirs_, pictures, error));
    EXPECT_TRUE(error.starts_with(kFixtures + "fx-bad.ldt:")) << error;
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(files(), filesBefore);

    // One new luminaire and one that replaces OLD-1 (whose files are there already):
    // the writing fails at each of its steps in turn, from the first temporary file to
    // the commit, and every time the tables, the files and the folders are as before.
    ImportItem replacing = good;
    replacing.code = "OLD-1";
    for (const char* name : {"OLD-1.TAB", "OLD-1-F.jpg"}) {
        const std::string dir = std::string(name).ends_with(".TAB") ? dirs_.matrices : dirs_.images;
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(writeFileAtomically(dir + "/" + name, "old", &error)) << error;
    }
    const std::map<std::string, std::string> withOld = files();
    const auto runFailingAt = [&](const std::function<bool(const char* what, int index)>& fails) {
        int index = 0;
        return importLuminaires({good, replacing}, dirs_, pictures, error,
                                [&](const char* what, const std::string&) { return !fails(what, index++); });
    };
    // The commit refused, the steps before it recorded.
    std::vector<std::string> steps;
    EXPECT_FALSE(runFailingAt([&](const char* what, int) {
        steps.emplace_back(what);
        return steps.back() == "commit";
    }));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(files(), withOld);
    // Then the first and the last step of each other kind.
    for (const std::string kind : {"write", "keep", "place"}) {
        const auto first = std::find(steps.begin(), steps.end(), kind);
        ASSERT_NE(first, steps.end()) << kind;
        const auto last = std::find(steps.rbegin(), steps.rend(), kind);
        for (const int at : {static_cast<int>(first - steps.begin()), static_cast<int>(steps.rend() - last) - 1}) {
            SCOPED_TRACE(kind + " " + std::to_string(at));
            EXPECT_FALSE(runFailingAt([at](const char*, int index) { return index == at; }));
            EXPECT_EQ(everything(), before);
            EXPECT_EQ(files(), withOld);
        }
    }
    // Let through, it imports.
    ASSERT_TRUE(importLuminaires({good, replacing}, dirs_, pictures, error)) << error;
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.open({dirs_.matrices}, error)) << error;
    EXPECT_EQ(catalogue.findByCode("OLD-1")->familia, "Empotrables");
    EXPECT_TRUE(catalogue.findByCode("FX-DOWN"));
}

} // namespace
