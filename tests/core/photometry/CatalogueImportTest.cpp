#include "ImportTestFiles.h"

#include "core/app/AtomicFile.h"
#include "core/app/Company.h"
#include "core/photometry/Catalogue.h"
#include "core/photometry/CatalogueImport.h"
#include "core/photometry/SqliteDb.h"
#include "core/photometry/Tabla.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace norvak;
using namespace norvak::testing;

namespace {

const std::string kFixtures = std::string(NORVAK_TEST_DATA) + "/photometry/catalogue/";

CatalogueDirectories directoriesIn(const std::filesystem::path& root)
{
    return {(root / "Matrices").string(), (root / "Imagenes").string(), (root / "Descripciones").string()};
}

bool importInto(const std::vector<std::string>& defs, const CatalogueDirectories& dirs, std::string& error)
{
    CatalogueImportPlan plan;
    return planCatalogueImport(defs, plan, error) && applyCatalogueImport(plan, dirs, error);
}

std::string bytesOf(const std::filesystem::path& path)
{
    std::string bytes;
    readWholeFile(path.string(), bytes);
    return bytes;
}

} // namespace

TEST(CatalogueImport, DefinitionsBecomeRowsTablesAndDescriptionsInEveryLanguage)
{
    const auto dirs = directoriesIn(scratchDir("import-good"));
    std::string error;
    ASSERT_TRUE(importInto({kFixtures + "defs.ini"}, dirs, error)) << error;

    const char* family[] = {"Fijación", "Fixture", "Fijación", "Fixation"};
    const char* desc[] = {"Luminaria de prueba", "Test luminaire", "Lluminària de prova",
                          "Luminaire d'essai"};
    for (int language = 1; language <= 4; ++language) {
        Catalogue catalogue;
        ASSERT_TRUE(catalogue.open(
            {dirs.matrices, catalogueTableNames(language).lumi, catalogueTableNames(language).lamp}, error))
            << error;
        const auto rows = catalogue.query({});
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].codigo, "FX-AREA");
        EXPECT_EQ(rows[1].codigo, "FX-DOWN");
        EXPECT_EQ(rows[1].familia, family[language - 1]);
        EXPECT_EQ(rows[1].desc, desc[language - 1]);
        EXPECT_EQ(rows[1].tipo, language == 2 ? "100 W LED" : "LED 100 W");
    }

    Catalogue catalogue;
    ASSERT_TRUE(catalogue.open({dirs.matrices}, error)) << error;
    const auto down = catalogue.findByCode("FX-DOWN");
    ASSERT_TRUE(down);
    // Derived from the file: its stated LOR is 78 %, nothing goes up, 500 mm round.
    EXPECT_NEAR(std::stod(down->rendimiento), 78, 2);
    EXPECT_EQ(down->fhs, "0");
    EXPECT_EQ(down->dimX, "500");
    EXPECT_EQ(down->dimY, "500");
    EXPECT_EQ(down->dimZ, "90");
    EXPECT_EQ(down->matriz, "FX-DOWN.TAB");
    EXPECT_EQ(down->foto, "FX-DOWN-F.jpg");
    EXPECT_EQ(down->descTxt, "FX-DOWN.rtf");
    EXPECT_EQ(down->potMax, "104");
    EXPECT_EQ(down->ci, "1B");
    EXPECT_FALSE(down->control.empty());
    // Two lamps of 6000 lm in absolute figures: 2 x 6 klm.
    EXPECT_EQ(catalogue.findByCode("FX-AREA")->nLamp, "2");

    TablaPolar table;
    ASSERT_TRUE(TablaPolar::fromFileBytes(bytesOf(std::filesystem::path(dirs.matrices) / "FX-DOWN.TAB"),
                                          kCompanyShortName, table, error))
        << error;
    EXPECT_NEAR(intensity(table, 0, 0), 780 / std::numbers::pi, 0.01);

    const std::string es = bytesOf(std::filesystem::path(dirs.descriptions) / "FX-DOWN.rtf");
    EXPECT_NE(es.find("{\\b\\fs24 Luminaria de prueba}"), std::string::npos) << es;
    EXPECT_NE(es.find("\\u211?ptica de prueba.\\par"), std::string::npos) << es;
    EXPECT_NE(es.find("Segundo p\\u225?rrafo \\{con llaves\\}."), std::string::npos) << es;
    EXPECT_NE(bytesOf(std::filesystem::path(dirs.descriptions) / "FX-DOWNING.RTF").find("Test optic."),
              std::string::npos);
    EXPECT_NE(bytesOf(std::filesystem::path(dirs.descriptions) / "FX-DOWNFRA.RTF").find("Optique d'essai."),
              std::string::npos);
}

TEST(CatalogueImport, EachTableGetsTheWholeDistributionBesideIt)
{
    for (const bool tabOnly : {false, true}) {
        SCOPED_TRACE(tabOnly);
        const auto dirs = directoriesIn(scratchDir("import-full"));
        CatalogueImportPlan plan;
        std::string error;
        ASSERT_TRUE(planCatalogueImport({kFixtures + "defs.ini"}, plan, error, {.tabOnly = tabOnly})) << error;
        ASSERT_TRUE(applyCatalogueImport(plan, dirs, error)) << error;
        const auto table = std::filesystem::path(dirs.matrices) / "FX-AREA.TAB";
        EXPECT_EQ(std::filesystem::exists(std::filesystem::path(dirs.matrices) / "FX-AREA.FTB"), !tabOnly);
        TablaCache cache;
        const TablaPolar* t = acquireTable(cache, table.string(), kCompanyShortName, &error);
        ASSERT_NE(t, nullptr) << error;
        EXPECT_EQ(t->fullResolution(), !tabOnly);
        EXPECT_EQ(t->loadWarning(), "");
        // The companion holds the file's own values at the file's own angles.
        ImportedPhotometry p;
        ASSERT_TRUE(readPhotometryFile(kFixtures + "fx-area.ies", p, error)) << error;
        const LightDistribution& d = p.distribution;
        if (!tabOnly) {
            EXPECT_EQ(t->nG(), static_cast<int>(d.g.size()) + (d.g.back() < 180 ? 1 : 0));
            for (size_t ic = 0; ic < d.c.size(); ++ic) {
                for (size_t ig = 0; ig < d.g.size(); ++ig) {
                    ASSERT_EQ(intensity(*t, static_cast<float>(d.c[ic]), static_cast<float>(d.g[ig])),
                              static_cast<float>(d.at(ic, ig)));
                }
            }
        }
    }
}

TEST(CatalogueImport, MalformedInputChangesNothingAndNamesFileAndLine)
{
    const auto root = scratchDir("import-bad");
    const auto dirs = directoriesIn(root);
    std::string error;
    ASSERT_TRUE(importInto({kFixtures + "defs.ini"}, dirs, error)) << error;
    const std::string before = bytesOf(std::filesystem::path(dirs.matrices) / "LUMI-EN.DB");

    const std::string lamp = "[LAMP 1]\nTIPO=LED\nPOTENCIA=100\nFLUJO=12\n";
    const std::string ldt = kFixtures + "fx-down.ldt";
    struct Case
    {
        std::string defs;     // a fixture, or the text of a definition file
        std::string expected; // the file and line and a part of the reason
    } cases[] = {
        {kFixtures + "defs-bad-ldt.ini",
         "catalogue/fx-bad.ldt:77: luminous intensity: \"12,5,3\" is not a number"},
        {kFixtures + "defs-bad-number.ini",
         "catalogue/defs-bad-number.ini:8: [LUMI FX-DOWN] POTMAX \"about 100\""},
        {lamp + "[LUMI A]\nIdLAMP=7\nFOTOMETRIA=" + ldt + "\n",
         "defs0.ini:6: [LUMI A] lamp \"7\" is not defined"},
        {lamp + "[LUMI A]\nIdLAMP=1\n", "defs1.ini:5: [LUMI A] no photometric file"},
        {lamp + "[LUMI ../A]\nIdLAMP=1\nFOTOMETRIA=" + ldt + "\n",
         "defs2.ini:5: [LUMI ../A] the code must be"},
        {lamp + "[LUMI A]\nIdLAMP=1\nMATRIZ=../../x.TAB\nFOTOMETRIA=" + ldt + "\n",
         "defs3.ini:5: [LUMI A] \"../../x.TAB\" must be"},
        {lamp + "[LAMPS 2]\nTIPO=x\n", "defs4.ini:5: [LAMPS 2] unknown section"},
        {"[LAMP 1]\nTIPO=LED\nPOTENCIA=100\n", "defs5.ini:1: [LAMP 1] FLUJO is missing"},
        {lamp + "[LUMI A]\nIdLAMP=1\nFOTOMETRIA=missing.ldt\n", "import-bad/missing.ldt: no existe"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = c.defs.starts_with("/")
                                     ? c.defs
                                     : writeText(root / ("defs" + std::to_string(n++) + ".ini"), c.defs);
        EXPECT_FALSE(importInto({kFixtures + "defs.ini", path}, dirs, error)) << path;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    EXPECT_EQ(bytesOf(std::filesystem::path(dirs.matrices) / "LUMI-EN.DB"), before);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dirs.matrices) / "FX-BAD.TAB"));
    EXPECT_FALSE(std::filesystem::exists(root / "x.TAB"));
}

namespace {

// Every file under `root` with its bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), root).string()] = bytesOf(entry.path());
        }
    }
    return files;
}

// The names whose contents differ between two states, for a short failure message.
std::string differences(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b)
{
    std::string out;
    for (const auto& [name, bytes] : a) {
        if (!b.contains(name) || b.at(name) != bytes) {
            out += " " + name;
        }
    }
    for (const auto& [name, bytes] : b) {
        if (!a.contains(name)) {
            out += " +" + name;
        }
    }
    return out;
}

} // namespace

TEST(CatalogueImport, AFailureAtAnyStepLeavesEveryDatabaseAndFileAsItWas)
{
    const auto root = scratchDir("import-steps");
    const auto dirs = directoriesIn(root);
    std::string error;
    ASSERT_TRUE(importInto({kFixtures + "defs.ini"}, dirs, error)) << error;

    // A second import that changes every file of the first and adds new ones.
    std::string defs = bytesOf(kFixtures + "defs.ini");
    defs.replace(defs.find("TEXTO_EN=Test optic."), 20, "TEXTO_EN=Other optic");
    defs.replace(defs.find("FOTOMETRIA=fx-down.ldt"), 22, "FOTOMETRIA=" + kFixtures + "fx-area.ies");
    defs.replace(defs.find("FOTOMETRIA=fx-area.ies"), 22, "FOTOMETRIA=" + kFixtures + "fx-area.ies");
    defs += "\n[LUMI FX-NEW]\nIdLAMP=1\nFOTOMETRIA=" + kFixtures + "fx-down.ldt\nTEXTO=Nueva.\n";
    CatalogueImportPlan plan;
    ASSERT_TRUE(planCatalogueImport({writeText(root / "second.ini", defs)}, plan, error)) << error;
    plan.files.push_back({CatalogueDirectory::Images, "FX-DOWN-F.jpg", "a new picture"});
    const auto before = snapshot(root);

    int steps = 0;
    for (int failAt = 0;; ++failAt) {
        SCOPED_TRACE(failAt);
        int step = 0;
        std::string failedStep;
        const bool ok =
            applyCatalogueImport(plan, dirs, error, [&](const char* what, const std::string& path) {
                if (step++ == failAt) {
                    failedStep = std::string(what) + " " + path;
                    return false;
                }
                return true;
            });
        if (ok) {
            steps = failAt;
            break;
        }
        SCOPED_TRACE(failedStep);
        const auto now = snapshot(root);
        EXPECT_TRUE(now == before) << differences(before, now); // rows, tables, descriptions, pictures; no temporaries
        ASSERT_LT(failAt, 100);
    }
    // Every file written and placed, every old one kept aside, and the commit: a failure
    // was injected at each of these steps.
    int existing = 0;
    for (const auto& f : plan.files) {
        const char* sub = f.directory == CatalogueDirectory::Matrices ? "Matrices/"
                          : f.directory == CatalogueDirectory::Images ? "Imagenes/"
                                                                      : "Descripciones/";
        existing += before.contains(sub + f.name) ? 1 : 0;
    }
    EXPECT_EQ(existing, 7); // the two tables and their companions, and three descriptions
    EXPECT_EQ(steps, 2 * static_cast<int>(plan.files.size()) + existing + 2); // and the record
    const auto after = snapshot(root);
    EXPECT_NE(after.at("Descripciones/FX-DOWNING.RTF"), before.at("Descripciones/FX-DOWNING.RTF"));
    EXPECT_EQ(after.at("Imagenes/FX-DOWN-F.jpg"), "a new picture");
    EXPECT_TRUE(after.contains("Matrices/FX-NEW.TAB"));
    for (const auto& [name, bytes] : after) {
        EXPECT_NE(std::filesystem::path(name).filename().string().front(), '.') << name;
    }
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.open({dirs.matrices}, error)) << error;
    EXPECT_TRUE(catalogue.findByCode("FX-NEW"));
}

namespace {

// What a user of the catalogue finds under `root`: every file with its bytes, except
// the table files, which stand for their rows (their bytes carry the commit mark).
std::map<std::string, std::string> catalogueState(const std::filesystem::path& root)
{
    std::map<std::string, std::string> state = snapshot(root);
    for (auto& [name, bytes] : state) {
        if (!name.ends_with(".DB")) {
            continue;
        }
        SqliteDb db;
        std::string error;
        const bool lumi = std::filesystem::path(name).filename().string().starts_with("LUMI");
        SqliteStatement rows;
        if (db.open((root / name).string(), true, error)) {
            rows = db.prepare(lumi ? "SELECT * FROM LUMI ORDER BY CODIGO" : "SELECT * FROM LAMP ORDER BY IdLAMP",
                              error);
        }
        bytes = error;
        while (rows.valid() && rows.step() == SQLITE_ROW) {
            for (int c = 0; c < rows.columnCount(); ++c) {
                bytes += rows.columnText(c) + "|";
            }
            bytes += "\n";
        }
    }
    return state;
}

void copyTree(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

} // namespace

// The import is killed (SIGKILL, in a child process) before each of its steps in turn;
// the next opening of the catalogue then finds the old catalogue or the new one, rows
// and files alike, and nothing else: no temporary, no backup, no record, no journal.
TEST(CatalogueImport, AKillAtAnyStepLeavesTheOldOrTheNewCatalogue)
{
    const auto base = scratchDir("import-kill-base");
    std::string error;
    ASSERT_TRUE(importInto({kFixtures + "defs.ini"}, directoriesIn(base), error)) << error;
    std::string defs = bytesOf(kFixtures + "defs.ini");
    defs.replace(defs.find("TEXTO_EN=Test optic."), 20, "TEXTO_EN=Other optic");
    defs.replace(defs.find("FOTOMETRIA=fx-down.ldt"), 22, "FOTOMETRIA=" + kFixtures + "fx-area.ies");
    defs.replace(defs.find("FOTOMETRIA=fx-area.ies"), 22, "FOTOMETRIA=" + kFixtures + "fx-area.ies");
    defs += "\n[LUMI FX-NEW]\nIdLAMP=1\nFOTOMETRIA=" + kFixtures + "fx-down.ldt\nTEXTO=Nueva.\n";
    CatalogueImportPlan plan;
    ASSERT_TRUE(planCatalogueImport({writeText(scratchDir("import-kill-defs") / "second.ini", defs)}, plan, error))
        << error;
    plan.files.push_back({CatalogueDirectory::Images, "FX-DOWN-F.jpg", "a new picture"});
    // Leftovers of saves and imports killed by earlier versions, and a super-journal
    // SQLite no longer needs: the next import removes them.
    writeText(base / "Matrices" / ".FX-DOWN.TAB.a1B2c3", "old temporary");
    writeText(base / "Descripciones" / ".FX-DOWN.rtf.Zz09Yx", "old backup");
    writeText(base / "Matrices" / "LUMI.DB-mj1A2B3C9D4", "");
    const auto before = catalogueState(base);

    // The steps of a complete import, and what it leaves.
    const auto done = scratchDir("import-kill-done");
    copyTree(base, done);
    std::vector<std::string> steps;
    ASSERT_TRUE(applyCatalogueImport(plan, directoriesIn(done), error, [&](const char* what, const std::string& path) {
        steps.push_back(std::string(what) + " " + std::filesystem::path(path).filename().string());
        return true;
    })) << error;
    auto after = catalogueState(done);
    for (const char* leftover : {"Matrices/.FX-DOWN.TAB.a1B2c3", "Descripciones/.FX-DOWN.rtf.Zz09Yx",
                                 "Matrices/LUMI.DB-mj1A2B3C9D4"}) {
        EXPECT_FALSE(after.contains(leftover)) << leftover;
    }
    // The old catalogue as it reads once the leftovers are gone.
    auto old = before;
    for (const char* leftover : {"Matrices/.FX-DOWN.TAB.a1B2c3", "Descripciones/.FX-DOWN.rtf.Zz09Yx",
                                 "Matrices/LUMI.DB-mj1A2B3C9D4"}) {
        old.erase(leftover);
    }
    ASSERT_FALSE(after == old);
    ASSERT_EQ(steps.size(), 1 + 2 * plan.files.size() + 7 + 2); // record, write, keep 7, place, commit, clean

    const auto root = scratchDir("import-kill");
    const auto dirs = directoriesIn(root);
    int oldSeen = 0;
    int newSeen = 0;
    for (size_t killAt = 0; killAt < steps.size(); ++killAt) {
        SCOPED_TRACE(steps[killAt]);
        copyTree(base, root);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            size_t step = 0;
            std::string ignored;
            applyCatalogueImport(plan, dirs, ignored, [&](const char*, const std::string&) {
                if (step++ == killAt) {
                    ::raise(SIGKILL);
                }
                return true;
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // The next start opens the catalogue.
        Catalogue catalogue;
        ASSERT_TRUE(catalogue.open({dirs.matrices}, error)) << error;
        const auto state = catalogueState(root);
        if (state == old) {
            ++oldSeen;
        } else {
            EXPECT_TRUE(state == after) << "from the old:" << differences(old, state)
                                        << "\nfrom the new:" << differences(after, state);
            ++newSeen;
        }
        // Killed after the commit: the new catalogue; before it: the old one.
        EXPECT_EQ(state == after, steps[killAt].starts_with("clean"));
    }
    EXPECT_EQ(oldSeen, static_cast<int>(steps.size()) - 1);
    EXPECT_EQ(newSeen, 1);
}

TEST(CatalogueImport, DefinitionFilesThatDefineNothingAreRefused)
{
    const auto root = scratchDir("import-nothing");
    std::filesystem::create_directory(root / "folder.ini");
    struct Case
    {
        std::string path;
        std::string expected;
    } cases[] = {
        {writeText(root / "empty.ini", ""), "empty.ini: it holds no definition"},
        {writeText(root / "comments.ini", "; nothing here\n\n"), "comments.ini: it holds no definition"},
        {writeText(root / "garbage.ini", std::string("\x7f"
                                                     "ELF\x02\x01\x01\x00",
                                                     8)),
         "garbage.ini:1: neither a [section], a KEY=value line nor a comment: "
         "\"\\x7FELF\\x02\\x01\\x01\\x00\""},
        {writeText(root / "stray.ini", "[LAMP 1]\nTIPO=LED\nPOTENCIA=100\nFLUJO=12\nsome words\n"),
         "stray.ini:5: neither a [section]"},
        {writeText(root / "before.ini", "TIPO=LED\n[LAMP 1]\n"),
         "before.ini:1: a key before the first [section]"},
        {writeText(root / "header.ini", "[LAMP 1\nTIPO=LED\n"), "header.ini:1: a section header must end"},
        {(root / "folder.ini").string(), "folder.ini: no es un archivo sino una carpeta o un dispositivo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CatalogueImportPlan plan;
        std::string error;
        EXPECT_FALSE(planCatalogueImport({c.path}, plan, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(CatalogueImport, TheToolRefusesToReplaceTheCatalogueWithNothing)
{
    const auto root = scratchDir("import-tool");
    const auto dirs = directoriesIn(root);
    std::string error;
    ASSERT_TRUE(importInto({kFixtures + "defs.ini"}, dirs, error)) << error;
    const auto before = bytesOf(std::filesystem::path(dirs.matrices) / "LUMI.DB");
    std::filesystem::create_directory(root / "folder.ini");
    const struct
    {
        std::string file;
        std::string message;
    } cases[] = {
        {writeText(root / "garbage.ini", "\x01\x02 not a definition\n"),
         "garbage.ini:1: neither a [section]"},
        {writeText(root / "empty.ini", ""), "empty.ini: it holds no definition"},
        {(root / "folder.ini").string(), "folder.ini: no es un archivo"},
        {writeText(root / "lamps.ini", "[LAMP 9]\nTIPO=LED\nPOTENCIA=10\nFLUJO=1\n"),
         "--replace with no luminaire defined would empty the catalogue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string err = (root / "stderr").string();
        const std::string command = "QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 '" NORVAK_BIN_DIR
                                    "/norvak-catalog' --replace --fotom '" +
                                    root.string() + "' '" + c.file + "' >/dev/null 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        EXPECT_NE(bytesOf(err).find(c.message), std::string::npos) << bytesOf(err);
        EXPECT_EQ(bytesOf(std::filesystem::path(dirs.matrices) / "LUMI.DB"), before);
    }
}
