#include "core/app/IniFile.h"

#include "core/app/AtomicFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace norvak;


TEST(IniFile, LookupsIgnoreCaseAndGiveDefaults)
{
    IniFile ini;
    ini.parse("[Main]\r\nIdioma=2\r\n[Colores]\nFondo=$FF\nMalla=0x10\nBad=12a\n");
    EXPECT_EQ(ini.readInteger("main", "IDIOMA", 1), 2);
    EXPECT_EQ(ini.readInteger("Colores", "Fondo", 0), 255);
    EXPECT_EQ(ini.readInteger("Colores", "Malla", 0), 16);
    EXPECT_EQ(ini.readInteger("Colores", "Bad", 7), 7);
    EXPECT_EQ(ini.readInteger("Nothing", "x", -3), -3);
    EXPECT_EQ(ini.readString("Main", "Missing", "def"), "def");
    EXPECT_TRUE(ini.hasSection("COLORES"));
}

TEST(IniFile, RewriteKeepsUnknownKeysAndOrder)
{
    IniFile ini;
    ini.parse("; comment\n[A]\nx=1\nunknown = kept \n\n[B]\ny=2\n");
    ini.writeInteger("a", "X", 5);
    ini.writeString("A", "z", "new");
    ini.writeString("C", "k", "v");
    EXPECT_EQ(ini.text(),
              "; comment\r\n[A]\r\nx=5\r\nunknown = kept \r\nz=new\r\n\r\n[B]\r\ny=2\r\n[C]\r\nk=v\r\n");
}

TEST(IniFile, LinesItDoesNotChangeAreWrittenBackAsTheyStand)
{
    // An empty key, a line without "=", odd spacing, a duplicate key and a value set to
    // what it already is: only the changed value is written anew.
    const std::string text = "[ Main ]\r\n=x\r\ngarbage line\r\n  Key =  a b \r\nkey=second\r\n"
                             "Same = 1\r\nOther=2\r\n";
    IniFile ini;
    ini.parse(text);
    EXPECT_EQ(ini.text(), text);
    EXPECT_EQ(ini.readString("main", "KEY", ""), "a b"); // the first of the duplicates
    EXPECT_FALSE(ini.hasKey("Main", ""));
    ini.writeInteger("Main", "same", 1);
    ini.writeInteger("Main", "Other", 3);
    EXPECT_EQ(ini.text(),
              "[ Main ]\r\n=x\r\ngarbage line\r\n  Key =  a b \r\nkey=second\r\nSame = 1\r\nOther=3\r\n");
}

TEST(IniFile, ManySectionsAndKeysStayFindableAfterEdits)
{
    // Indexed lookups must follow insertions and deletions.
    IniFile ini;
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n\n";
    }
    ini.parse(text);
    EXPECT_EQ(ini.readInteger("s1999", "K", -1), 1999);
    ini.writeInteger("S7", "new", 70);
    ini.deleteKey("S7", "k");
    ini.eraseSection("S3");
    EXPECT_EQ(ini.readInteger("S7", "new", -1), 70);
    EXPECT_FALSE(ini.hasKey("S7", "k"));
    EXPECT_FALSE(ini.hasSection("S3"));
    EXPECT_EQ(ini.readInteger("S4", "k", -1), 4);
    EXPECT_EQ(ini.readInteger("S1999", "k", -1), 1999);
    EXPECT_EQ(ini.sections().size(), 1999u);
}

TEST(IniFile, FloatsReadWithEitherSeparator)
{
    IniFile ini;
    ini.parse("[S]\na=1,5\nb=1.5\nc=x\n");
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "a", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "b", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "c", 9), 9);
    ini.writeFloat("S", "d", 0.1);
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "d", 0), 0.1);
}

TEST(IniFile, EncodingsRoundTrip)
{
    const test::TempDir dir("ini");
    const std::string path = dir.file("enc.ini");
    // Windows-1252 bytes on disk are read as text.
    ASSERT_TRUE(writeFileAtomically(path, "[S]\r\nk=Cami\xf3n\r\n"));
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.readString("S", "k", ""), "Cami\xc3\xb3n");
    // Texts that fit Windows-1252 are written in it; others in UTF-8.
    ASSERT_TRUE(ini.save(path));
    std::string bytes;
    ASSERT_TRUE(readWholeFile(path, bytes));
    EXPECT_EQ(bytes, "[S]\r\nk=Cami\xf3n\r\n");
    ini.writeString("S", "g", "\xce\xb3"); // Greek gamma
    ASSERT_TRUE(ini.save(path));
    IniFile again;
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(again.readString("S", "k", ""), "Cami\xc3\xb3n");
    EXPECT_EQ(again.readString("S", "g", ""), "\xce\xb3");
}

TEST(IniFile, MissingFileIsEmptyAndFailedSaveKeepsOldFile)
{
    IniFile ini;
    EXPECT_TRUE(ini.load("/nonexistent/dir/x.ini"));
    EXPECT_FALSE(ini.hasSection("Main"));
    ini.writeString("Main", "k", "v");
    std::string error;
    EXPECT_FALSE(ini.save("/nonexistent/dir/x.ini", &error));
    EXPECT_FALSE(error.empty());
}
