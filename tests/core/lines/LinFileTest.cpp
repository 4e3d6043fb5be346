#include "core/lines/LinFile.h"

#include "CircuitBuilder.h"
#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/app/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace norvak;
using norvak::test::addBox;
using norvak::test::addPoint;

namespace {

const std::string kFixture = std::string(NORVAK_TEST_DATA) + "/lines/box-two-lines.lin";

std::string tempFile(const std::string& name)
{
    static const norvak::test::TempDir dir("lines");
    return dir.file(name);
}

std::string fixtureText()
{
    std::string bytes;
    EXPECT_TRUE(readWholeFile(kFixture, bytes));
    return bytes;
}

void expectSameElement(const TTramo& a, const TTramo& b, int i)
{
    SCOPED_TRACE(i);
    EXPECT_EQ(a.Posx, b.Posx);
    EXPECT_EQ(a.Posy, b.Posy);
    EXPECT_EQ(a.PosCenx, b.PosCenx);
    EXPECT_EQ(a.PosCeny, b.PosCeny);
    EXPECT_EQ(a.Tipo, b.Tipo);
    EXPECT_EQ(a.D, b.D);
    EXPECT_EQ(a.L, b.L);
    EXPECT_EQ(a.Dir, b.Dir);
    EXPECT_EQ(a.Padre, b.Padre);
    EXPECT_EQ(a.NHijos, b.NHijos);
    EXPECT_EQ(a.Numero, b.Numero);
    for (int k = 0; k < a.childCount(); ++k) {
        EXPECT_EQ(a.Hijo[k], b.Hijo[k]);
    }
    EXPECT_EQ(a.Hijo[0], b.Hijo[0]);
    EXPECT_EQ(a.Potencia, b.Potencia);
    EXPECT_EQ(a.PotAcum, b.PotAcum);
    EXPECT_EQ(a.Longitud, b.Longitud);
    EXPECT_EQ(a.Seccion, b.Seccion);
}

} // namespace

TEST(LinFile, ReadsACircuit)
{
    Linaux c;
    std::string message;
    ASSERT_TRUE(LinFile::read(c, kFixture, &message)) << message;
    EXPECT_EQ(c.NT(), 3);
    ASSERT_EQ(c.NRamales(), 2);
    EXPECT_EQ(c.ramal(0).Circuito, "Norte");
    EXPECT_EQ(c.ramal(1).Circuito, "Sur");
    EXPECT_EQ(c.ramal(1).T[0], 2);
    EXPECT_EQ(c.Cuadro.name, "CM Plaza");
    EXPECT_EQ(c.Params.MaxcaidaV, 0.05);
    EXPECT_FALSE(c.Params.LSub);
    EXPECT_FALSE(c.Params.CalcSecAut);
    EXPECT_EQ(c.tramo(2).Longitud, 25.5); // written with a comma
    EXPECT_EQ(c.tramo(2).PosCeny, 310);
    EXPECT_EQ(c.tramo(0).PotAcum, 250);
}

TEST(LinFile, RoundTripKeepsEveryElementNameAndValue)
{
    Linaux c;
    const int box = addBox(c, -1, 12.345, 25);
    const int a = addPoint(c, box, 40.1, 150.5, 10, kDirUp);
    addPoint(c, a, 33.3, 70, 6, kDirLeft);
    const int b = addPoint(c, box, 0, 250, 16, kDirDown);
    addBox(c, b, 5);
    addPoint(c, box, 1e-3, 1e5, 2.5);
    c.buildBranches();
    c.setCircuito(0, "Iluminación Norte");
    c.setCircuito(2, "Sur = 2 [b]");
    c.Cuadro.name = "Cuadro Plaza Mayor";
    c.Params = {0.025, false, false, "230", false, false, false, "0.85"};

    const std::string path = tempFile("round.lin");
    std::string message;
    ASSERT_TRUE(LinFile::write(c, path, &message)) << message;
    Linaux back;
    ASSERT_TRUE(LinFile::read(back, path, &message)) << message;

    ASSERT_EQ(back.NT(), c.NT());
    for (int i = 0; i < c.NT(); ++i) {
        expectSameElement(back.tramo(i), c.tramo(i), i);
    }
    ASSERT_EQ(back.NRamales(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(back.ramal(r).Circuito, c.ramal(r).Circuito);
        EXPECT_EQ(back.ramal(r).NTramos, c.ramal(r).NTramos);
    }
    EXPECT_EQ(back.Cuadro.name, c.Cuadro.name);
    EXPECT_EQ(back.Params.MaxcaidaV, 0.03); // written with two decimals
    EXPECT_FALSE(back.Params.LSub);
    EXPECT_FALSE(back.Params.CalcSecAut);
    EXPECT_EQ(back.Params.Tension, "230");
    EXPECT_FALSE(back.Params.Trifasico);
    EXPECT_FALSE(back.Params.Cable);
    EXPECT_FALSE(back.Params.Lamp);
    EXPECT_EQ(back.Params.CosFi, "0.85");
}

TEST(LinFile, BranchSectionsListTheLineFromItsEnd)
{
    // A root box with two lines of two light points each.
    Linaux c;
    const int box = addBox(c, -1);
    const int a = addPoint(c, box);
    const int b = addPoint(c, box);
    addPoint(c, a);
    addPoint(c, b, 10, 100.25);
    const std::string path = tempFile("two-lines.lin");
    ASSERT_TRUE(LinFile::write(c, path));

    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.readInteger("Ramal1", "NTramos", 0), 3);
    EXPECT_EQ(ini.readInteger("Ramal1", "T0", -1), 4);
    EXPECT_EQ(ini.readInteger("Ramal1", "T1", -1), 2);
    EXPECT_EQ(ini.readInteger("Ramal1", "T2", -1), 0);
    EXPECT_EQ(ini.readString("Ramal1-Tramo0", "Potencia", ""), "100.25");
    EXPECT_EQ(ini.readString("General", "MaxcaidaV", ""), "0.03");
    EXPECT_EQ(ini.readInteger("Ramal1-Tramo2", "Hijo1", -1), 2);
}

TEST(LinFile, SavingCoversElementsAddedSinceTheLastBranchBuild)
{
    Linaux c;
    addPoint(c, -1);
    c.buildBranches();
    addPoint(c, 0);
    addPoint(c, 1);
    // A pending element is attached to nothing and is not written.
    ASSERT_TRUE(c.beginElement(Linaux::Kind::Section));
    c.commitElement();
    const std::string path = tempFile("rebuilt.lin");
    ASSERT_TRUE(LinFile::write(c, path));
    Linaux back;
    std::string message;
    ASSERT_TRUE(LinFile::read(back, path, &message)) << message;
    EXPECT_EQ(back.NT(), 3);
    EXPECT_EQ(back.ramal(0).NTramos, 3);
}

TEST(LinFile, EmptyCircuitRoundTrips)
{
    Linaux c;
    const std::string path = tempFile("empty.lin");
    ASSERT_TRUE(LinFile::write(c, path));
    Linaux back;
    EXPECT_TRUE(LinFile::read(back, path));
    EXPECT_EQ(back.NT(), 0);
    EXPECT_EQ(back.NRamales(), 0);
}

TEST(LinFile, UnreadableOrUnwritableFiles)
{
    Linaux c;
    ASSERT_TRUE(LinFile::read(c, kFixture));
    const std::string missing = tempFile("missing.lin");
    std::string message;
    EXPECT_FALSE(LinFile::read(c, missing, &message));
    EXPECT_EQ(message.rfind(TextOf(1012) + missing, 0), 0u) << message;
    EXPECT_EQ(c.NT(), 0);

    message.clear();
    EXPECT_FALSE(LinFile::write(c, tempFile("no-such-dir") + "/x.lin", &message));
    EXPECT_FALSE(message.empty());
}

TEST(LinFile, RefusesFilesThatDoNotDescribeACircuit)
{
    const struct
    {
        const char* find;
        const char* replace;
        bool all; // every occurrence, else the first
        const char* where;
        int text = 1019; // what the message starts with
    } cases[] = {
        // More than the program takes is said as such, not as a foreign file.
        {"NT=3", "NT=201", false, "[General] NT", 7115},
        {"NT=3", "NT=-1", false, "[General] NT"},
        {"NT=3", "NT=4", false, "[General] NT"},             // an element no branch holds
        {"NRamales=2", "NRamales=0", false, "[General] NT"}, // elements but no branch
        {"NRamales=2", "NRamales=201", false, "[General] NRamales", 7115},
        {"NRamales=2", "NRamales=3", false, "[Ramal2] NTramos"},
        {"NTramos=2", "NTramos=101", false, "[Ramal0] NTramos", 7116},
        {"T0=1", "T0=3", false, "[Ramal0] T0"}, // not below NT
        {"T0=1", "T0=200", false, "[Ramal0] T0"},
        {"T0=1", "T0=-1", false, "[Ramal0] T0"},
        {"T1=0", "T1=2", false, "[Ramal0] T1"}, // not the parent
        {"Padre=0", "Padre=7", false, "[Ramal0-Tramo0] Padre"},
        {"Padre=0", "Padre=1", false, "[Ramal0-Tramo1] Hijo0"}, // its own parent
        {"Padre=0", "Padre=2", false, "[Ramal0-Tramo1] Hijo0"}, // a later parent
        {"Padre=-2", "Padre=0", true, "[Ramal0-Tramo1] Padre"},
        {"Tipo=0", "Tipo=5", false, "[Ramal0-Tramo0] Tipo"},
        {"Dir=0", "Dir=7", false, "[Ramal0-Tramo0] Dir"},
        {"Posx=120", "Posx=99999999999", false, "[Ramal0-Tramo0] Posx"},
        {"NHijos=0", "NHijos=2", false, "[Ramal0-Tramo0] NHijos"}, // a light point with two
        {"NHijos=2", "NHijos=4", true, "[Ramal0-Tramo1] NHijos"},
        {"NHijos=2", "NHijos=1", true, "[Ramal1-Tramo0] Padre"}, // not in its parent's list
        {"Hijo1=2", "Hijo1=1", true, "[Ramal0-Tramo0] Padre"},   // listed twice
        {"Hijo0=1", "Hijo0=-1", true, "[Ramal0-Tramo1] NHijos"},
        {"Hijo1=2", "Hijo1=9", true, "[Ramal0-Tramo1] Hijo1"},
        {"[General]", "[Generic]", false, "[General]"},
        {"Longitud=40", "Longitud=nan", false, "[Ramal0-Tramo0] Longitud"},
        {"Longitud=40", "Longitud=inf", false, "[Ramal0-Tramo0] Longitud"},
        {"Longitud=40", "Longitud=1e308", false, "[Ramal0-Tramo0] Longitud"},
        {"Longitud=40", "Longitud=-3", false, "[Ramal0-Tramo0] Longitud"},
        {"Potencia=150", "Potencia=1e300", false, "[Ramal0-Tramo0] Potencia"},
        {"Seccion=10", "Seccion=x", false, "[Ramal0-Tramo0] Seccion"},
        {"MaxcaidaV=0.05", "MaxcaidaV=nan", false, "[General] MaxcaidaV"},
    };
    const std::string good = fixtureText();
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.find) + " -> " + k.replace);
        std::string text = good;
        std::size_t at = text.find(k.find);
        ASSERT_NE(at, std::string::npos);
        while (at != std::string::npos) {
            text.replace(at, std::string(k.find).size(), k.replace);
            at = k.all ? text.find(k.find, at + 1) : std::string::npos;
        }
        Linaux c;
        ASSERT_TRUE(LinFile::read(c, kFixture));
        std::string message;
        EXPECT_FALSE(LinFile::parse(c, text, "x.lin", &message));
        EXPECT_NE(message.find(std::string("x.lin: ") + k.where), std::string::npos) << message;
        EXPECT_EQ(message.rfind(TextOf(k.text) + "\n", 0), 0u) << message;
        EXPECT_EQ(c.NT(), 0);
        EXPECT_EQ(c.NRamales(), 0);
    }
}

TEST(LinFile, RefusesADuplicatedBranch)
{
    std::string text = fixtureText();
    text.replace(text.find("NRamales=2"), 10, "NRamales=3");
    // Ramal2 repeats Ramal0.
    const std::size_t from = text.find("[Ramal0]");
    std::string copy = text.substr(from, text.find("[Ramal1]") - from);
    for (std::size_t at = copy.find("Ramal0"); at != std::string::npos; at = copy.find("Ramal0", at)) {
        copy.replace(at, 6, "Ramal2");
    }
    text += copy;
    Linaux c;
    std::string message;
    EXPECT_FALSE(LinFile::parse(c, text, "x.lin", &message));
    EXPECT_NE(message.find("[Ramal2] T0"), std::string::npos) << message;
}
