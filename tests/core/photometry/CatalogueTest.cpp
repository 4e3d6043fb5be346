#include "ImportTestFiles.h"

#include "core/app/AtomicFile.h"
#include "core/photometry/Catalogue.h"
#include "core/photometry/CatalogueWriter.h"

#include <gtest/gtest.h>

using namespace norvak;
using namespace norvak::testing;

namespace {

const char* const kLanguageSuffix[] = {"ES", "EN", "CA", "FR"};

CatalogueRow lamp(const char* id, const char* type, const char* power, const char* flux)
{
    CatalogueRow r;
    r.idLamp = id;
    r.tipo = type;
    r.potencia = power;
    r.flujo = flux;
    r.ilcos = "S-150";
    return r;
}

CatalogueRow luminaire(const char* code, const char* family, const char* lampId)
{
    CatalogueRow r;
    r.codigo = code;
    r.familia = family;
    r.idLamp = lampId;
    r.nLamp = "1";
    r.desc = std::string("Luminaire ") + code;
    r.dimX = "600";
    r.dimY = "250";
    r.dimZ = "120";
    r.matriz = std::string(code) + ".TAB";
    return r;
}

// Five luminaires over three lamps, with the family and description texts of each
// language marked by a suffix; one luminaire has no family.
CatalogueUpdate sampleUpdate()
{
    CatalogueUpdate u;
    for (int i = 0; i < 4; ++i) {
        const std::string sfx = kLanguageSuffix[i];
        u.lamps[i] = {lamp("1", ("HPS " + sfx).c_str(), "70", "6.6"),
                      lamp("2", ("HPS " + sfx).c_str(), "150", "17.5"),
                      lamp("3", ("LED " + sfx).c_str(), "100", "13")};
        u.luminaires[i] = {luminaire("V-150", ("Vial " + sfx).c_str(), "2"),
                           luminaire("V-070", ("Vial " + sfx).c_str(), "1"),
                           luminaire("L-100", ("Led " + sfx).c_str(), "3"),
                           luminaire("L-100B", ("Led " + sfx).c_str(), "3"), luminaire("X-1", "", "3")};
        for (auto& row : u.luminaires[i]) {
            row.desc += " " + sfx;
        }
    }
    return u;
}

std::string writeSample(const std::string& name)
{
    const auto dir = scratchDir(name).string();
    std::string error;
    EXPECT_TRUE(updateCatalogue(dir, sampleUpdate(), error)) << error;
    return dir;
}

std::vector<std::string> codes(const std::vector<CatalogueRow>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows) {
        out.push_back(r.codigo);
    }
    return out;
}

Catalogue openLanguage(const std::string& dir, int language)
{
    CatalogueConfig config;
    config.directory = dir;
    config.lumiTable = catalogueTableNames(language).lumi;
    config.lampTable = catalogueTableNames(language).lamp;
    Catalogue catalogue;
    std::string error;
    EXPECT_TRUE(catalogue.open(config, error)) << error;
    return catalogue;
}

std::string fileBytes(const std::string& dir, const char* name)
{
    std::string bytes;
    readWholeFile((std::filesystem::path(dir) / name).string(), bytes);
    return bytes;
}

} // namespace

TEST(Catalogue, EveryLanguageHasTheSameCodesInItsOwnWords)
{
    const std::string dir = writeSample("catalogue-languages");
    for (int language = 1; language <= 4; ++language) {
        const Catalogue catalogue = openLanguage(dir, language);
        const auto rows = catalogue.query({});
        EXPECT_EQ(codes(rows), (std::vector<std::string>{"L-100", "L-100B", "V-070", "V-150", "X-1"}));
        const std::string sfx = kLanguageSuffix[language - 1];
        EXPECT_EQ(rows[3].familia, "Vial " + sfx);
        EXPECT_EQ(rows[3].tipo, "HPS " + sfx);
        EXPECT_EQ(rows[3].desc, "Luminaire V-150 " + sfx);
    }
}

TEST(Catalogue, RowsShowNumbersPlainlyAndNullsAsEmptyTexts)
{
    const Catalogue catalogue = openLanguage(writeSample("catalogue-row"), 1);
    const auto row = catalogue.findByCode("V-150");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->potencia, "150");
    EXPECT_EQ(row->flujo, "17.5");
    EXPECT_EQ(row->idLamp, "2");
    EXPECT_EQ(row->dimX, "600");
    EXPECT_EQ(row->matriz, "V-150.TAB");
    EXPECT_EQ(row->ilcos, "S-150");
    EXPECT_EQ(row->foto, "");
    EXPECT_EQ(row->potMax, "");
    EXPECT_EQ(row->areaLum90, "");
}

TEST(Catalogue, FilterListsStartWithAllAndSortValuesByKind)
{
    const Catalogue catalogue = openLanguage(writeSample("catalogue-lists"), 1);
    // The luminaire without a family adds no item.
    EXPECT_EQ(catalogue.familyList("[Todas]"), (std::vector<std::string>{"[Todas]", "Led ES", "Vial ES"}));
    EXPECT_EQ(catalogue.powerList({}), (std::vector<std::string>{"[Todas]", "70", "100", "150"}));
    EXPECT_EQ(catalogue.lampList({}), (std::vector<std::string>{"[Todas]", "HPS ES", "LED ES"}));

    CatalogueFilter vial{.family = "Vial ES"};
    EXPECT_EQ(catalogue.powerList(vial), (std::vector<std::string>{"[Todas]", "70", "150"}));
    EXPECT_EQ(catalogue.lampList(vial), (std::vector<std::string>{"[Todas]", "HPS ES"}));
    // In another language the all-items text is that language's.
    CatalogueFilter all{.family = "[All]", .allText = "[All]"};
    EXPECT_EQ(catalogue.lampList(all), (std::vector<std::string>{"[All]", "HPS ES", "LED ES"}));
}

TEST(Catalogue, FilterListsOrderNumbersBeforeTextsWhateverTheMix)
{
    // Numbers by value, then texts without regard to case: "9" < "10" < "1a" < "9" as
    // a cycle would leave the order (and the sort itself) undefined.
    const char* const families[] = {"1a", "Vial", "10", "alto", "9", "2.5", "B", "100", "0b", "-3"};
    CatalogueUpdate u;
    for (int i = 0; i < 4; ++i) {
        u.lamps[i] = {lamp("1", "LED", "100", "13")};
        int n = 0;
        for (const char* family : families) {
            u.luminaires[i].push_back(luminaire(("C-" + std::to_string(n++)).c_str(), family, "1"));
        }
    }
    const auto dir = scratchDir("catalogue-mixed-lists").string();
    std::string error;
    ASSERT_TRUE(updateCatalogue(dir, u, error)) << error;
    const Catalogue catalogue = openLanguage(dir, 1);
    EXPECT_EQ(catalogue.familyList("[Todas]"),
              (std::vector<std::string>{"[Todas]", "-3", "2.5", "9", "10", "100", "0b", "1a", "alto", "B",
                                        "Vial"}));
}

TEST(Catalogue, GridQueryAppliesTheChosenFilters)
{
    const Catalogue catalogue = openLanguage(writeSample("catalogue-grid"), 1);
    struct Case
    {
        CatalogueFilter filter;
        std::vector<std::string> codes;
    } cases[] = {
        {{"[Todas]", "[Todas]", "[Todas]"}, {"L-100", "L-100B", "V-070", "V-150", "X-1"}},
        {{"Vial ES", "[Todas]", "[Todas]"}, {"V-070", "V-150"}},
        {{"[Todas]", "[Todas]", "100"}, {"L-100", "L-100B", "X-1"}},
        {{"Vial ES", "HPS ES", "150"}, {"V-150"}},
        {{"Led ES", "HPS ES", "[Todas]"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codes(catalogue.query(c.filter)), c.codes) << c.filter.family << "/" << c.filter.power;
    }
}

TEST(Catalogue, CodesAreFoundExactlyOrByTheirBeginning)
{
    const Catalogue catalogue = openLanguage(writeSample("catalogue-find"), 1);
    EXPECT_EQ(catalogue.findByCode("L-100B")->codigo, "L-100B");
    EXPECT_FALSE(catalogue.findByCode("L-10"));
    EXPECT_FALSE(catalogue.findByCode("l-100"));
    EXPECT_EQ(catalogue.findByCodePrefix("L-10")->codigo, "L-100");
    EXPECT_EQ(catalogue.findByCodePrefix("V")->codigo, "V-070");
    EXPECT_FALSE(catalogue.findByCodePrefix("Z"));
    EXPECT_FALSE(catalogue.findByCodePrefix(""));

    const auto rows = catalogue.query({});
    EXPECT_EQ(locateByCodePrefix(rows, "V-1"), 3);
    EXPECT_EQ(locateByCodePrefix(rows, "Q"), -1);
    EXPECT_EQ(locateByCodePrefix(rows, ""), -1);
}

TEST(Catalogue, TextsFromOutsideAreValuesNotSql)
{
    const std::string dir = writeSample("catalogue-injection");
    const std::string before = fileBytes(dir, "LUMI.DB");
    {
        const Catalogue catalogue = openLanguage(dir, 1);
        for (const char* attempt : {"' OR '1'='1", "V-150' --", "x'; DELETE FROM LUMI; --", "%"}) {
            EXPECT_FALSE(catalogue.findByCode(attempt)) << attempt;
            EXPECT_FALSE(catalogue.findByCodePrefix(attempt)) << attempt;
            EXPECT_TRUE(catalogue.query({.family = attempt}).empty()) << attempt;
            EXPECT_EQ(catalogue.powerList({.lampType = attempt}).size(), 1u) << attempt;
        }
        EXPECT_EQ(catalogue.query({}).size(), 5u);
    }
    EXPECT_EQ(fileBytes(dir, "LUMI.DB"), before);

    // A code holding quotes is stored and found as it stands.
    CatalogueUpdate u;
    for (auto& rows : u.luminaires) {
        rows = {luminaire("' OR '1'='1", "Vial", "1")};
    }
    std::string error;
    ASSERT_TRUE(updateCatalogue(dir, u, error)) << error;
    const Catalogue catalogue = openLanguage(dir, 1);
    EXPECT_EQ(catalogue.findByCode("' OR '1'='1")->matriz, "' OR '1'='1.TAB");
    EXPECT_EQ(catalogue.query({}).size(), 6u);
}

TEST(Catalogue, UpdatesReplaceRowsAndAFailureChangesNoFile)
{
    const std::string dir = writeSample("catalogue-update");
    std::vector<std::string> before;
    for (int language = 1; language <= 4; ++language) {
        before.push_back(fileBytes(dir, catalogueTableNames(language).lumi.c_str()));
        before.push_back(fileBytes(dir, catalogueTableNames(language).lamp.c_str()));
    }
    CatalogueUpdate u = sampleUpdate();
    for (auto& rows : u.luminaires) {
        rows[0].desc = "changed";
        rows.push_back(luminaire("NEW", "Vial", "1"));
    }
    std::string error;
    EXPECT_FALSE(updateCatalogue(dir, u, error, [](std::string& reason) {
        reason = "picture could not be written";
        return false;
    }));
    EXPECT_EQ(error, "picture could not be written");
    for (int language = 1; language <= 4; ++language) {
        EXPECT_EQ(fileBytes(dir, catalogueTableNames(language).lumi.c_str()), before[2 * (language - 1)]);
        EXPECT_EQ(fileBytes(dir, catalogueTableNames(language).lamp.c_str()), before[2 * (language - 1) + 1]);
    }

    ASSERT_TRUE(updateCatalogue(dir, u, error)) << error;
    for (int language = 1; language <= 4; ++language) {
        const Catalogue catalogue = openLanguage(dir, language);
        EXPECT_EQ(catalogue.query({}).size(), 6u);
        EXPECT_EQ(catalogue.findByCode("V-150")->desc, "changed");
    }

    // Replacing everything leaves only the rows given.
    CatalogueUpdate only;
    only.replaceAll = true;
    for (int i = 0; i < 4; ++i) {
        only.lamps[i] = {u.lamps[i][0]};
        only.luminaires[i] = {u.luminaires[i].back()};
    }
    ASSERT_TRUE(updateCatalogue(dir, only, error)) << error;
    for (int language = 1; language <= 4; ++language) {
        EXPECT_EQ(codes(openLanguage(dir, language).query({})), std::vector<std::string>{"NEW"});
    }
}

TEST(Catalogue, OpeningFailsWithTheFileAndTheReason)
{
    const std::string dir = writeSample("catalogue-open");
    writeText(std::filesystem::path(dir) / "BROKEN.DB", "this is not a database");
    std::string error;
    CatalogueUpdate lampsOnly;
    lampsOnly.lamps = sampleUpdate().lamps;
    ASSERT_TRUE(updateCatalogue(scratchDir("catalogue-lamps-only").string(), lampsOnly, error));
    struct Case
    {
        std::string directory, lumi, lamp, expected;
    } cases[] = {
        {dir, "MISSING.DB", "LAMP.DB", "MISSING.DB: the file does not exist"},
        {dir, "LUMI.DB", "MISSING.DB", "MISSING.DB: the file does not exist"},
        {dir + "/nowhere", "LUMI.DB", "LAMP.DB", "LUMI.DB: the file does not exist"},
        {dir, "BROKEN.DB", "LAMP.DB", "not a database"},
        {dir, "LUMI.DB", "BROKEN.DB", "not a database"},
        {dir, "LAMP.DB", "LAMP.DB", "no such table"},
    };
    for (const auto& c : cases) {
        Catalogue catalogue;
        EXPECT_FALSE(catalogue.open({c.directory, c.lumi, c.lamp}, error));
        EXPECT_FALSE(catalogue.isOpen());
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(catalogue.query({}).empty());
    }
}

TEST(Catalogue, DescriptionFilesFollowTheLanguage)
{
    EXPECT_EQ(descriptionPath("/d", "L01.rtf", 1), "/d/L01.rtf");
    EXPECT_EQ(descriptionPath("/d/", "L01.rtf", 2), "/d/L01ING.RTF");
    EXPECT_EQ(descriptionPath("/d", "L01.rtf", 3), "/d/L01.rtf");
    EXPECT_EQ(descriptionPath("/d", "L01.rtf", 4), "/d/L01FRA.RTF");
    EXPECT_EQ(descriptionPath("/d", "", 2), "");
}

TEST(Catalogue, ClassTextsOfThrowSpreadAndControl)
{
    struct Case
    {
        int (*classOf)(double);
        double value;
        int text;
    } cases[] = {
        {throwClassText, 59.9, 735},  {throwClassText, 60, 736},    {throwClassText, 65, 736},
        {throwClassText, 70, 737},    {spreadClassText, 44.9, 738}, {spreadClassText, 45, 739},
        {spreadClassText, 50, 739},   {spreadClassText, 55, 739},   {spreadClassText, 60, 740},
        {controlClassText, 1.9, 741}, {controlClassText, 2, 742},   {controlClassText, 3, 742},
        {controlClassText, 4, 742},   {controlClassText, 5, 743},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.classOf(c.value), c.text) << c.value;
    }
}
