#include "ImportTestFiles.h"

#include "core/app/Company.h"
#include "core/photometry/PhotometricFigures.h"
#include "core/photometry/PhotometryImport.h"
#include "core/photometry/TabFile.h"
#include "core/photometry/Tabla.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace norvak;
using namespace norvak::testing;

namespace {

// Imports `path`, writes its .TAB image and reads that back as the program does.
TablaPolar roundTrip(const std::string& path, ImportedPhotometry* imported = nullptr)
{
    ImportedPhotometry p;
    std::string error;
    EXPECT_TRUE(readPhotometryFile(path, p, error)) << error;
    const std::string bytes = tabFileBytes(fitTabGrid(p.distribution), kCompanyShortName);
    EXPECT_EQ(bytes.size(), kTabFileSize);
    TablaPolar table;
    EXPECT_TRUE(TablaPolar::fromFileBytes(bytes, kCompanyShortName, table, error)) << error;
    if (imported) {
        *imported = std::move(p);
    }
    return table;
}

void expectReproduced(const TablaPolar& table, const std::vector<double>& cs, const std::vector<double>& gs,
                      const Formula& f, const std::string& what)
{
    for (double c : cs) {
        for (double g : gs) {
            const double expected = f(c, g);
            EXPECT_NEAR(intensity(table, static_cast<float>(c), static_cast<float>(g)), expected,
                        0.005 * expected)
                << what << " at C " << c << " gamma " << g;
        }
    }
}

std::string replaceLine(const std::string& text, int lineNumber, const std::string& replacement)
{
    std::istringstream in(text);
    std::string out;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        out += (n == lineNumber ? replacement : line) + "\n";
    }
    return out;
}

} // namespace

TEST(Import, EulumdatOfEverySymmetryReadsBackFromTheTable)
{
    const auto dir = scratchDir("ldt-symmetry");
    for (int isym = 0; isym <= 4; ++isym) {
        const Formula f = symmetrised(isym);
        const auto path =
            writeText(dir / ("sym" + std::to_string(isym) + ".ldt"), ldtText(isym, 24, 15, 37, 5, f));
        const TablaPolar table = roundTrip(path);
        // Every stored angle is kept: 24 planes (one for rotational symmetry) and 37 γ.
        EXPECT_EQ(table.nC(), (isym == 1 ? 1 : 24) + 1) << isym;
        expectReproduced(table, steps(0, 345, 15), steps(0, 180, 5), f, "symmetry " + std::to_string(isym));
    }
}

TEST(Import, IesOfEveryEditionAndHorizontalRangeReadsBackFromTheTable)
{
    struct Case
    {
        const char* version;
        std::vector<double> horizontal;
        int symmetry; // the same symmetry written as an EULUMDAT indicator
        double lastGamma;
    } cases[] = {
        {"IESNA:LM-63-1995", {0}, 1, 90},
        {"IESNA:LM-63-2002", steps(0, 90, 15), 4, 180},
        {"IES:LM-63-2019", steps(0, 180, 15), 2, 180},
        {"IESNA:LM-63-2002", steps(90, 270, 15), 3, 90},
        {"", steps(0, 360, 15), 0, 180},
    };
    const auto dir = scratchDir("ies-editions");
    int n = 0;
    for (const auto& c : cases) {
        const Formula f = symmetrised(c.symmetry);
        const auto vertical = steps(0, c.lastGamma, 5);
        const auto path = writeText(dir / ("case" + std::to_string(n++) + ".ies"),
                                    iesText(c.version, vertical, c.horizontal, f, 2, 8000));
        ImportedPhotometry p;
        const TablaPolar table = roundTrip(path, &p);
        EXPECT_EQ(p.lampFlux, 16000);
        expectReproduced(table, steps(0, 345, 15), vertical, f, std::string("IES ") + c.version);
        if (c.lastGamma < 180) {
            // Beyond the measured range the luminaire is dark.
            EXPECT_EQ(intensity(table, 0, 120), 0.0f) << c.version;
        }
    }
}

TEST(Import, FineDistributionsAreFittedKeepingThePeak)
{
    // 2.5° planes and 1° γ steps: 144 x 181 angles, far more than a table holds.
    const auto peaked = [](double c, double g) {
        const double dc = radians(c - 90);
        return 40 + 400 * std::exp(-std::pow((g - 67) / 6, 2)) * std::pow(std::max(0.0, std::cos(dc)), 2);
    };
    const auto dir = scratchDir("ldt-fine");
    const auto path = writeText(dir / "fine.ldt", ldtText(0, 144, 2.5, 181, 1, peaked));
    const TablaPolar table = roundTrip(path);
    EXPECT_LE(table.nC(), 55);
    EXPECT_LE(table.nG(), 55);
    double worst = 0;
    for (double c : steps(0, 357.5, 2.5)) {
        for (double g : steps(0, 180, 1)) {
            worst = std::max(worst, std::fabs(intensity(table, float(c), float(g)) - peaked(c, g)));
        }
    }
    EXPECT_NEAR(intensity(table, 90, 67), peaked(90, 67), 0.005 * peaked(90, 67));
    EXPECT_LT(worst, 0.02 * peaked(90, 67));
}

TEST(Import, LightOutputAndUpwardRatioMatchTheFile)
{
    struct Case
    {
        const char* name;
        Formula f;
        double lor; // stated by the file, %
        double upward;
    } cases[] = {
        // A cosine (Lambertian) downlight: flux = π I0.
        {"cosine",
         [](double, double g) { return g <= 90 ? 750 / std::numbers::pi * std::cos(radians(g)) : 0; }, 75, 0},
        // Light equal in every direction: half of it goes up.
        {"uniform", [](double, double) { return 820 / (4 * std::numbers::pi); }, 82, 50},
    };
    const auto dir = scratchDir("ldt-lor");
    for (const auto& c : cases) {
        const auto path =
            writeText(dir / (std::string(c.name) + ".ldt"), ldtText(1, 1, 0, 37, 5, c.f, c.lor));
        ImportedPhotometry p;
        std::string error;
        ASSERT_TRUE(readPhotometryFile(path, p, error)) << error;
        const PhotometricFigures fig = computeFigures(p, p.lampFlux);
        EXPECT_EQ(p.statedLor, c.lor);
        EXPECT_NEAR(fig.lor, c.lor, 2) << c.name;
        EXPECT_NEAR(fig.upwardRatio, c.upward, 0.5) << c.name;
    }
}

TEST(Import, ThrowSpreadAndControlComeFromTheDistribution)
{
    const auto dir = scratchDir("ldt-figures");
    // A ring of light at γ 65° all round: throw and spread both about 65°.
    const auto ring = [](double, double g) { return 20 + 300 * std::exp(-std::pow((g - 65) / 4, 2)); };
    // A beam towards the road (C90) at γ 50°: it spreads across more than it throws.
    const auto beam = [](double c, double g) {
        return 10 + 300 * std::exp(-std::pow((g - 50) / 8, 2) - std::pow((c - 90) / 25, 2));
    };
    ImportedPhotometry p;
    std::string error;
    ASSERT_TRUE(readPhotometryFile(writeText(dir / "ring.ldt", ldtText(1, 1, 0, 181, 1, ring)), p, error))
        << error;
    PhotometricFigures fig = computeFigures(p, 10000);
    EXPECT_NEAR(fig.throwAngle, 66.5, 1.5);
    EXPECT_NEAR(fig.spreadAngle, 66.5, 1.5);

    ASSERT_TRUE(readPhotometryFile(writeText(dir / "beam.ldt", ldtText(0, 72, 5, 91, 1, beam)), p, error))
        << error;
    fig = computeFigures(p, 10000);
    EXPECT_GT(fig.spreadAngle, 50);
    EXPECT_LT(fig.spreadAngle, 56);
    EXPECT_LT(fig.throwAngle, fig.spreadAngle - 5);
    // The same beam stored towards C270 (a maker's other plane convention) spreads as
    // much: the road side is where the greatest intensity points.
    const auto turned = [&beam](double c, double g) { return beam(std::fmod(c + 180, 360), g); };
    ASSERT_TRUE(readPhotometryFile(writeText(dir / "turned.ldt", ldtText(0, 72, 5, 91, 1, turned)), p, error))
        << error;
    const PhotometricFigures turnedFig = computeFigures(p, 10000);
    EXPECT_NEAR(turnedFig.spreadAngle, fig.spreadAngle, 0.01);
    EXPECT_NEAR(turnedFig.throwAngle, fig.throwAngle, 0.01);

    // I80 = 30 and I88 = 10 cd/klm along the road, 10 klm, a 500 x 200 mm luminous
    // area without sides: F = 0.1 cos 76° m², control index 4.42 by the formula.
    const auto sli = [](double, double g) { return g <= 80 ? 30.0 : g <= 88 ? 30 - (g - 80) * 2.5 : 10.0; };
    ASSERT_TRUE(readPhotometryFile(writeText(dir / "sli.ldt", ldtText(1, 1, 0, 181, 1, sli)), p, error))
        << error;
    fig = computeFigures(p, 10000);
    EXPECT_NEAR(fig.flashedArea, 0.1 * std::cos(radians(76)), 1e-6);
    EXPECT_NEAR(fig.control, 4.42, 0.01);
    EXPECT_NEAR(fig.luminousArea, 0.1, 1e-9);
}

// A maker's other plane convention: the planes turned and mirrored as the user asks,
// where the main light goes, and the light on the ground around the support. The
// distribution has one lobe placed by hand: towards C0 at γ 60°.
TEST(Import, TurningAndMirroringMoveTheLobeAndTheWarningFollowsIt)
{
    const auto dir = scratchDir("ldt-turn");
    const auto lobe = [](double c, double g) {
        const double dc = std::min(std::fabs(c), 360 - std::fabs(c)); // distance from C0
        return 10 + 500 * std::exp(-std::pow((g - 60) / 6, 2) - std::pow(dc / 15, 2));
    };
    ImportedPhotometry p;
    std::string error;
    ASSERT_TRUE(readPhotometryFile(writeText(dir / "lobe.ldt", ldtText(0, 72, 5, 91, 1, lobe)), p, error)) << error;
    EXPECT_EQ(mainLightOf(p.distribution), MainLight::AlongRoad);

    struct Case
    {
        int turn;
        bool mirror;
        double lobeC; // where the lobe stands afterwards
        MainLight light;
    } cases[] = {
        {90, false, 90, MainLight::RoadSide},   {180, false, 180, MainLight::AlongRoad},
        {270, false, 270, MainLight::BehindPole}, {0, true, 0, MainLight::AlongRoad},
        {90, true, 90, MainLight::RoadSide},
    };
    for (const Case& c : cases) {
        ImportedPhotometry turned = p;
        turnPhotometry(turned, c.turn, c.mirror);
        EXPECT_NEAR(turned.distribution.intensity(c.lobeC, 60), lobe(0, 60), 1e-3) << c.turn << c.mirror;
        EXPECT_NEAR(turned.distribution.intensity(c.lobeC + 90, 60), lobe(90, 60), 1e-3) << c.turn << c.mirror;
        EXPECT_EQ(mainLightOf(turned.distribution), c.light) << c.turn << c.mirror;
    }
    // A second lobe at C30 tells a mirror from a turn: mirrored, it stands at C330.
    const auto two = [&lobe](double c, double g) { return lobe(c, g) + lobe(std::fmod(c + 330, 360), g) / 2; };
    ASSERT_TRUE(readPhotometryFile(writeText(dir / "two.ldt", ldtText(0, 72, 5, 91, 1, two)), p, error)) << error;
    turnPhotometry(p, 0, true);
    // (The file holds four decimals.)
    EXPECT_NEAR(p.distribution.intensity(330, 60), two(30, 60), 1e-3);
    EXPECT_NEAR(p.distribution.intensity(30, 60), two(330, 60), 1e-3);
    EXPECT_GT(two(30, 60), 10 * two(330, 60));

    // The body turns with the planes: 600 x 250 mm becomes 250 x 600.
    ImportedPhotometry body;
    ASSERT_TRUE(readPhotometryFile(dir / "lobe.ldt", body, error)) << error;
    turnPhotometry(body, 90, false);
    EXPECT_DOUBLE_EQ(body.lengthMm, 250);
    EXPECT_DOUBLE_EQ(body.widthMm, 600);

    // On the ground, from 8 m, the lobe lands 8·tan 60° = 13.9 m from the support:
    // along +x as the file stands, across (+y, towards C90) once turned by 90°.
    const int cells = 40;
    const double extent = 20; // 1 m squares
    const auto brightest = [&](const std::vector<double>& f) {
        const size_t i = static_cast<size_t>(std::max_element(f.begin(), f.end()) - f.begin());
        const double x = -extent + (static_cast<double>(i % cells) + 0.5);
        const double y = -extent + (static_cast<double>(i / cells) + 0.5);
        return std::pair{x, y};
    };
    ImportedPhotometry plain;
    ASSERT_TRUE(readPhotometryFile(dir / "lobe.ldt", plain, error)) << error;
    const std::vector<double> along = groundFootprint(plain.distribution, 8, extent, cells);
    EXPECT_DOUBLE_EQ(*std::max_element(along.begin(), along.end()), 1.0);
    auto [ax, ay] = brightest(along);
    EXPECT_NEAR(ax, 13.9, 1.5);
    EXPECT_NEAR(ay, 0, 1.0);
    turnPhotometry(plain, 90, false);
    auto [tx, ty] = brightest(groundFootprint(plain.distribution, 8, extent, cells));
    EXPECT_NEAR(tx, 0, 1.0);
    EXPECT_NEAR(ty, 13.9, 1.5);
}

TEST(Import, MalformedFilesAreRefusedNamingFileAndLine)
{
    const std::string ldt = ldtText(2, 24, 15, 37, 5, symmetrised(2));
    const std::string ies = iesText("IESNA:LM-63-2002", steps(0, 90, 10), {0}, symmetrised(1));
    // In the EULUMDAT text line 43 is the first C angle, 104 the first intensity and
    // 584 the last (13 planes of 37).
    struct Case
    {
        const char* name;
        std::string text;
        std::string expected; // ":line: " and a part of the reason
    } cases[] = {
        {"count.ldt", replaceLine(ldt, 4, "twenty"), ":4: number of C planes"},
        {"symmetry.ldt", replaceLine(ldt, 3, "5"), ":3: symmetry indicator"},
        {"odd.ldt", replaceLine(ldt, 4, "23"), ":4: 23 C planes"},
        {"angles.ldt", replaceLine(ldt, 48, "0"), ":48: C angles must ascend"},
        {"negative.ldt", replaceLine(ldt, 104, "-5"), ":104: a luminous intensity cannot be negative"},
        {"short.ldt", ldt.substr(0, ldt.rfind('\n', ldt.size() - 2) + 1), ":584: unexpected end of file"},
        {"typeB.ies", replaceLine(ies, 6, "1 10000 1 10 1 2 2 0.2 0.5 0.1"), ":6: photometric type B"},
        {"typeA.ies", replaceLine(ies, 6, "1 10000 1 10 1 3 2 0.2 0.5 0.1"), ":6: photometric type A"},
        {"notilt.ies", replaceLine(ies, 5, "TILT NONE"), ": no \"TILT=\" line"},
        {"candela.ies", replaceLine(ies, 10, "12 x"), ":10: candela value: \"x\" is not a number"},
        {"range.ies", replaceLine(ies, 9, "45"), ":9: horizontal angles 45 to 45"},
        {"photometry.txt", ldt, "not a photometric file"},
        {"huge.ldt", replaceLine(ldt, 104, "1e40"),
         ":104: a luminous intensity of 1e+40 cd/klm is beyond any"},
        {"conversion.ldt", replaceLine(ldt, 24, "1e300"), ":104: a luminous intensity of"},
        {"flux.ldt", replaceLine(ldt, 29, "1e12"), ":29: lamp flux 1000000000000 is out of range"},
        {"binary.ldt", replaceLine(ldt, 4, std::string("\x01\x00\x7f", 3)),
         ":4: number of C planes: \"\\x01\\x00\\x7F\" is not a number"},
        {"huge.ies", replaceLine(ies, 10, "1e40 1 1 1 1 1 1 1 1 1"),
         ":10: a candela value of 1.0000000000000001e+39 cd/klm"},
    };
    const auto dir = scratchDir("malformed");
    for (const auto& c : cases) {
        const auto path = writeText(dir / c.name, c.text);
        ImportedPhotometry p;
        std::string error;
        EXPECT_FALSE(readPhotometryFile(path, p, error)) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Import, EulumdatLampSetsReadInEitherLayout)
{
    const std::string oneSet = "1\n1\nLED module\n16000\n4000 K\n70\n120\n";
    const std::string base = ldtText(1, 1, 0, 19, 5, symmetrised(1));
    ASSERT_NE(base.find(oneSet), std::string::npos);
    struct Case
    {
        const char* name;
        const char* sets; // the number of sets and their lines
    } cases[] = {
        {"field after field", "2\n2\n1\nLED 3000\nHPS\n12000\n9000\n3000 K\n2000 K\n80\n20\n96\n110\n"},
        {"set after set", "2\n2\nLED 3000\n12000\n3000 K\n80\n96\n1\nHPS\n9000\n2000 K\n20\n110\n"},
    };
    const auto dir = scratchDir("ldt-lamp-sets");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string text = base;
        text.replace(text.find(oneSet), oneSet.size(), k.sets);
        ImportedPhotometry p;
        std::string error;
        ASSERT_TRUE(readPhotometryFile(writeText(dir / "sets.ldt", text), p, error)) << error;
        EXPECT_EQ(p.lampCount, 2);
        EXPECT_EQ(p.lampType, "LED 3000");
        EXPECT_EQ(p.lampFlux, 12000);
        EXPECT_EQ(p.wattage, 96);
        EXPECT_NEAR(p.distribution.at(0, 0), symmetrised(1)(0, 0), 1e-3); // the rest still in step
    }
    // Neither layout reads: the message names the first field that does not.
    std::string text = base;
    text.replace(text.find(oneSet), oneSet.size(), "2\nx\n1\nLED\nHPS\n12000\n9000\nK\nK\n80\n20\n96\n110\n");
    ImportedPhotometry p;
    std::string error;
    EXPECT_FALSE(readPhotometryFile(writeText(dir / "bad.ldt", text), p, error));
    EXPECT_NE(error.find("bad.ldt:27: number of lamps: \"x\""), std::string::npos) << error;
}

TEST(Import, AbsolutePhotometryTakesTheLuminaireFluxAsLampFlux)
{
    // Lumens -1: candela of the luminaire itself, 10 000 / π cd straight down falling
    // off with cos γ, which is 10 000 lm.
    std::string text = iesText("IES:LM-63-2019", steps(0, 90, 5), {0}, [](double, double g) {
        return 1000 / std::numbers::pi * std::cos(radians(g));
    });
    text.replace(text.find("1 10000.000000 1"), 16, "1 -1 1");
    ImportedPhotometry p;
    std::string error;
    ASSERT_TRUE(readPhotometryFile(writeText(scratchDir("ies-absolute") / "abs.ies", text), p, error))
        << error;
    EXPECT_NEAR(p.lampFlux, 10000, 20);
    EXPECT_NEAR(computeFigures(p, p.lampFlux).lor, 100, 0.5);
}
