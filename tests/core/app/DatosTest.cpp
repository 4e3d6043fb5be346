#include "core/app/Datos.h"

#include "core/app/AtomicFile.h"
#include "core/app/IniFile.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace norvak;
namespace fs = std::filesystem;

namespace {

// A fresh program folder "prog/" with the program "prog/norvak" and a separate,
// initially absent, configuration folder "config/".
class DatosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("norvak-datos-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "prog");
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string prog() const { return (root_ / "prog").string() + "/"; }
    std::string config() const { return (root_ / "config").string() + "/"; }
    std::string program() const { return prog() + "norvak"; }
    void writeSettings(const std::string& text) const
    {
        ASSERT_TRUE(writeFileAtomically(prog() + "norvak.INI", text));
    }
    void makeDir(const std::string& relative) const { fs::create_directories(root_ / "prog" / relative); }

    fs::path root_;
};

TEST_F(DatosTest, WithoutSettingsFileEverythingHasItsDefault)
{
    makeDir("FOTOM/Matrices");
    makeDir("TABLAS");
    TDatos d(program(), config());
    EXPECT_EQ(d.SettingsPath(), prog() + "norvak.INI");
    EXPECT_EQ(d.language, kSpanish);
    EXPECT_EQ(d.luminaireTable, "LUMI.DB");
    EXPECT_EQ(d.lampTable, "LAMP.DB");
    EXPECT_EQ(d.luminairesDir, prog() + "FOTOM/Matrices/");
    EXPECT_EQ(d.pavementsDir, prog() + "TABLAS/");
    // Missing subfolders fall back to the program folder itself.
    EXPECT_EQ(d.photosDir, prog());
    EXPECT_EQ(d.descriptionsDir, prog());
    EXPECT_EQ(d.projectsDir, prog());
    EXPECT_EQ(d.colours, defaultColours());
    EXPECT_TRUE(d.recentFiles.empty());
    EXPECT_EQ(d.catalogueAlias, "KARO");
    EXPECT_EQ(d.cataloguePassword, "quelvito");
    EXPECT_EQ(d.company.shortName, "NORVAK");
    EXPECT_EQ(d.company.web, "https://www.norvak.example");
    EXPECT_EQ(d.project.studyKind, kStudyRoad);
    EXPECT_FALSE(d.modified);
}

TEST_F(DatosTest, LanguageChoosesTheCatalogueTables)
{
    struct Case
    {
        int language;
        const char* luminaires;
        const char* lamps;
    };
    const Case cases[] = {{1, "LUMI.DB", "LAMP.DB"},
                          {2, "LUMI-EN.DB", "LAMP-EN.DB"},
                          {3, "LUMI-CAT.DB", "LAMP-CAT.DB"},
                          {4, "LUMI-FR.DB", "LAMP-FR.DB"},
                          {7, "", ""},
                          {0, "", ""}};
    for (const auto& c : cases) {
        writeSettings("[Main]\r\nIdioma=" + std::to_string(c.language) + "\r\n");
        TDatos d(program(), config());
        EXPECT_EQ(d.language, c.language);
        EXPECT_EQ(d.luminaireTable, c.luminaires) << c.language;
        EXPECT_EQ(d.lampTable, c.lamps) << c.language;
    }
}

TEST(DatosLanguageList, PositionsStandForSpanishCatalanEnglishFrench)
{
    EXPECT_EQ(LanguageOfListPosition(0), kSpanish);
    EXPECT_EQ(LanguageOfListPosition(1), kCatalan);
    EXPECT_EQ(LanguageOfListPosition(2), kEnglish);
    EXPECT_EQ(LanguageOfListPosition(3), kFrench);
    EXPECT_EQ(LanguageOfListPosition(4), 0);
    for (int position = 0; position < 4; ++position) {
        EXPECT_EQ(ListPositionOfLanguage(LanguageOfListPosition(position)), position);
    }
    EXPECT_EQ(ListPositionOfLanguage(7), -1);
}

TEST_F(DatosTest, StoredValuesAreReadWithSlashesAndFallbacks)
{
    makeDir("DATA");
    makeDir("elsewhere/photos");
    std::string backslashed = WithSlashes(prog());
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    writeSettings("[Directorios]\r\n"
                  "FOTOS=" +
                  backslashed +
                  "elsewhere\\photos\r\n"                    // no trailing separator
                  "Datos=C:\\Program Files\\Old\\DATA\\\r\n" // another system's folder
                  "Tablas=/nowhere/TABLAS/\r\n"
                  "DESCRIPCION=\r\n"
                  "[Colores]\r\nFondo=255\r\nMalla=$FF00\r\nMax=-2147483643\r\nDXF=536870911\r\n"
                  "[Reciente]\r\nCount=3\r\n0=C:\\a\\one.psb\r\n1=\r\n2=/b/two.psb\r\n3=/ignored.psb\r\n"
                  "[Main]\r\nAliasCatalogo=OTHER\r\nClaveCatalogo=secret\r\n");
    TDatos d(program(), config());
    EXPECT_EQ(d.photosDir, prog() + "elsewhere/photos/");
    EXPECT_EQ(d.projectsDir, prog() + "DATA/");
    EXPECT_EQ(d.pavementsDir, prog());
    EXPECT_EQ(d.descriptionsDir, prog());
    EXPECT_EQ(d.colours[kColFondo], 255u);
    EXPECT_EQ(d.colours[kColMalla], 0xFF00u);
    EXPECT_EQ(d.colours[kColMax], 0x80000005u);
    EXPECT_EQ(d.colours[kColDXF], kNoColour);
    EXPECT_EQ(d.colours[kColMin], defaultColours()[kColMin]);
    // Empty entries are kept; entries beyond Count are ignored.
    EXPECT_EQ(d.recentFiles, (std::vector<std::string>{"C:/a/one.psb", "", "/b/two.psb"}));
    EXPECT_EQ(d.catalogueAlias, "OTHER");
    EXPECT_EQ(d.cataloguePassword, "secret");
}

TEST_F(DatosTest, DrawingSettingsAndTheWindowsPlace)
{
    {
        TDatos d(program(), config()); // no file: the defaults
        EXPECT_EQ(d.drawing.labelSize, LabelSize::Normal);
        EXPECT_EQ(d.drawing.colouring, ResultColouring::Scale);
        EXPECT_TRUE(d.drawing.legend);
        EXPECT_TRUE(d.windowGeometry.empty());
    }
    writeSettings(
        "[Dibujo]\r\nTamanoTextos=2\r\nDegradado=1\r\nLeyenda=0\r\n[Ventana]\r\nPrincipal=01d9d0cb\r\n");
    {
        TDatos d(program(), config());
        EXPECT_EQ(d.drawing.labelSize, LabelSize::Large);
        EXPECT_EQ(d.drawing.colouring, ResultColouring::ZoneShades);
        EXPECT_FALSE(d.drawing.legend);
        EXPECT_EQ(d.windowGeometry, "01d9d0cb");
    }
    // Values out of range are brought to the nearest choice.
    writeSettings("[Dibujo]\r\nTamanoTextos=9\r\nDegradado=-3\r\n");
    {
        TDatos d(program(), config());
        EXPECT_EQ(d.drawing.labelSize, LabelSize::Large);
        EXPECT_EQ(d.drawing.colouring, ResultColouring::Scale);
        d.drawing.labelSize = LabelSize::Small;
        d.windowGeometry = "beef";
        ASSERT_TRUE(d.WriteSettings());
    }
    TDatos d(program(), config());
    EXPECT_EQ(d.drawing.labelSize, LabelSize::Small);
    EXPECT_EQ(d.windowGeometry, "beef");
}

TEST_F(DatosTest, WheelDirectionAndLastFolder)
{
    {
        TDatos d(program(), config()); // new settings: forward zooms in
        EXPECT_TRUE(d.wheelForwardZoomsIn);
        EXPECT_TRUE(d.lastDir.empty());
    }
    // Settings written before the choice existed keep the wheel as it was.
    writeSettings("[Main]\r\nIdioma=2\r\n");
    {
        TDatos d(program(), config());
        EXPECT_FALSE(d.wheelForwardZoomsIn);
        d.wheelForwardZoomsIn = true;
        d.lastDir = "/home/ana/obras/";
        ASSERT_TRUE(d.WriteSettings());
    }
    TDatos d(program(), config());
    EXPECT_TRUE(d.wheelForwardZoomsIn);
    EXPECT_EQ(d.lastDir, "/home/ana/obras/");
}

TEST_F(DatosTest, FileDialogsStartBesideTheProjectElseWhereTheLastFileWas)
{
    makeDir("obras/plaza");
    makeDir("planos");
    TDatos d(program(), config());
    EXPECT_EQ(d.StartFolder(), d.projectsDir); // nothing used yet
    d.RememberFolder(prog() + "planos/solar.dxf");
    EXPECT_EQ(d.lastDir, prog() + "planos/");
    EXPECT_EQ(d.StartFolder(), prog() + "planos/");
    d.currentFile = prog() + "obras/plaza/plaza.psb";
    EXPECT_EQ(d.StartFolder(), prog() + "obras/plaza/");
    // Folders that no longer exist are passed over.
    d.currentFile = prog() + "gone/x.psb";
    d.lastDir = prog() + "gone too/";
    EXPECT_EQ(d.StartFolder(), d.projectsDir);
}

TEST_F(DatosTest, RecentCountBeyondTheMenuIsCapped)
{
    writeSettings("[Reciente]\r\nCount=9\r\n0=a\r\n1=b\r\n2=c\r\n3=d\r\n4=e\r\n");
    EXPECT_EQ(TDatos(program(), config()).recentFiles.size(), 4u);
    writeSettings("[Reciente]\r\nCount=-2\r\n");
    EXPECT_TRUE(TDatos(program(), config()).recentFiles.empty());
}

TEST_F(DatosTest, WriteThenReadGivesTheSameSettingsAndKeepsForeignKeys)
{
    makeDir("DATA");
    writeSettings("[Main]\r\nOther=kept\r\n[Reciente]\r\nCount=3\r\n0=x\r\n1=y\r\n2=z\r\n");
    {
        TDatos d(program(), config());
        d.SetLanguage(kCatalan);
        d.colours[kColCurvas] = kNoColour;
        d.colours[kColCarrilRun] = 0x123456;
        d.recentFiles = {"/p/one.psb"};
        ASSERT_TRUE(d.WriteSettings());
    }
    TDatos d(program(), config());
    EXPECT_EQ(d.language, kCatalan);
    EXPECT_EQ(d.luminaireTable, "LUMI-CAT.DB");
    EXPECT_EQ(d.projectsDir, prog() + "DATA/");
    EXPECT_EQ(d.colours[kColCurvas], kNoColour);
    EXPECT_EQ(d.colours[kColCarrilRun], 0u); // held only while the program runs
    EXPECT_EQ(d.recentFiles, std::vector<std::string>{"/p/one.psb"});

    IniFile ini;
    ASSERT_TRUE(ini.load(prog() + "norvak.INI"));
    EXPECT_EQ(ini.readString("Main", "Other", ""), "kept");
    EXPECT_EQ(ini.readString("Reciente", "2", ""), "z"); // keys are never deleted
    EXPECT_EQ(ini.keys("Colores").size(), 34u);
    // The catalogue password is read from the file but never written into it.
    EXPECT_FALSE(ini.hasKey("Main", "ClaveCatalogo"));
}

TEST_F(DatosTest, UnwritableProgramFolderMovesTheSettingsToTheConfigFolder)
{
    // A folder in the way of the settings file makes it unwritable even for root.
    fs::create_directories(prog() + "norvak.INI");
    {
        TDatos d(program(), config());
        d.SetLanguage(kFrench);
        ASSERT_TRUE(d.WriteSettings());
        EXPECT_EQ(d.SettingsPath(), config() + "norvak.INI");
    }
    EXPECT_TRUE(fs::is_regular_file(config() + "norvak.INI"));
    EXPECT_EQ(TDatos(program(), config()).language, kFrench);

    // Once there, it is read first even when the program folder has a file again.
    fs::remove(prog() + "norvak.INI");
    writeSettings("[Main]\r\nIdioma=2\r\n");
    EXPECT_EQ(TDatos(program(), config()).language, kFrench);

    // Without any configuration folder the failure is reported.
    fs::remove(prog() + "norvak.INI");
    fs::create_directories(prog() + "norvak.INI");
    TDatos lost(program(), "");
    std::string error;
    EXPECT_FALSE(lost.WriteSettings(&error));
    EXPECT_FALSE(error.empty());
}

TEST_F(DatosTest, SettingsFileTakesTheProgramNameWithIni)
{
    EXPECT_EQ(TDatos(prog() + "norvak.exe", config()).SettingsPath(), prog() + "norvak.INI");
    EXPECT_EQ(TDatos("norvak", config()).ProgramDir(), "./");
}

TEST_F(DatosTest, RecentListKeepsFourMostRecentFirst)
{
    TDatos d(program(), config());
    for (const char* f : {"/a.psb", "/b.psb", "/c.psb", "/d.psb", "/e.psb"}) {
        d.PushRecentFile(f);
    }
    EXPECT_EQ(d.recentFiles, (std::vector<std::string>{"/e.psb", "/d.psb", "/c.psb", "/b.psb"}));
    // Reopening the third entry swaps it with the first; the others stay.
    d.PushRecentFile("/C.PSB");
    EXPECT_EQ(d.recentFiles, (std::vector<std::string>{"/c.psb", "/d.psb", "/e.psb", "/b.psb"}));
    TDatos one(program(), config());
    one.PushRecentFile("/x.psb");
    one.PushRecentFile("/x.psb");
    EXPECT_EQ(one.recentFiles, std::vector<std::string>{"/x.psb"});
}

TEST_F(DatosTest, ResetProjectDataStartsANewProject)
{
    TDatos d(program(), config());
    d.currentFile = "/p/x.psb";
    d.project = {"CODE", "Town", "A\r\nB", "01/01/2000", "C", "D", kStudyArea};
    d.modified = true;
    d.ResetProjectData();
    EXPECT_TRUE(d.currentFile.empty());
    EXPECT_FALSE(d.project.hasProject());
    EXPECT_TRUE(d.project.town.empty() && d.project.author.empty() && d.project.client.empty() &&
                d.project.description.empty());
    EXPECT_EQ(d.project.date, TodayShortDateText());
    EXPECT_EQ(d.project.studyKind, kStudyRoad);
    EXPECT_FALSE(d.modified);
}

TEST_F(DatosTest, ProcessWideObjectDrivesTheInterfaceLanguage)
{
    writeSettings("[Main]\r\nIdioma=2\r\n");
    TDatos& d = TDatos::Init(program(), config());
    EXPECT_EQ(&TDatos::Instance(), &d);
    EXPECT_EQ(InterfaceLanguage(), kEnglish);
    d.SetLanguage(kFrench);
    EXPECT_EQ(InterfaceLanguage(), kFrench);
    // A settings object of its own leaves the interface alone.
    TDatos local(program(), config());
    local.SetLanguage(kCatalan);
    EXPECT_EQ(InterfaceLanguage(), kFrench);
    d.SetLanguage(kSpanish);
}

} // namespace
