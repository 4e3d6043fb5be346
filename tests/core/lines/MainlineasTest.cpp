#include "core/lines/Mainlineas.h"

#include "CircuitBuilder.h"
#include "core/app/Control.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>
#include <gtest/gtest.h>

using namespace norvak;
using norvak::test::addBox;
using norvak::test::addPoint;

namespace {

constexpr double kSqrt3 = 1.7320508075688772;

struct Row
{
    double longitud, potencia, seccion;
};

// A single line from the cabinet; rows in order from the cabinet outwards.
void buildLine(Linaux& c, std::initializer_list<Row> rows)
{
    int last = -1;
    for (const Row& r : rows) {
        last = addPoint(c, last, r.longitud, r.potencia, r.seccion);
    }
    c.buildBranches();
}

// Spanish is the language of the tables and formats unless a test says otherwise.
class MainlineasTest : public ::testing::Test
{
protected:
    void SetUp() override { SetInterfaceLanguage(kSpanish); }
    void TearDown() override { SetInterfaceLanguage(kSpanish); }

    Linaux c;
    Mainlineas calc{c};
};

} // namespace

TEST(StandardSections, TablesByInstallation)
{
    EXPECT_EQ(standardSections(false, true).size(), 10u);
    EXPECT_EQ(standardSections(false, false).front(), 2.5);
    EXPECT_EQ(standardSections(true, true).front(), 6);
    EXPECT_EQ(standardSections(true, true).back(), 70);
    EXPECT_EQ(standardSections(true, false).front(), 16);
    EXPECT_EQ(standardSections(true, false).size(), 6u);
}

TEST_F(MainlineasTest, WorkedSinglePhaseExample)
{
    buildLine(c, {{100, 1000, 6}});
    c.Params = {0.03, true, false, "230", false, true, true, "0.90"};
    calc.show();
    ASSERT_EQ(calc.rowCount(), 2);
    EXPECT_NEAR(calc.value(1, Mainlineas::kColIntensidad), 8.6957, 1e-4);
    EXPECT_NEAR(calc.value(1, Mainlineas::kColCaida), 4.6584, 1e-4);
    EXPECT_EQ(calc.cell(1, Mainlineas::kColIntensidad), "8,70");
    EXPECT_EQ(calc.cell(1, Mainlineas::kColCaida), "4,66");
    EXPECT_EQ(calc.cell(1, Mainlineas::kColCaidaAcum), "4,66");
    EXPECT_EQ(calc.finalDrop(), "4,66 V (2,03 %)");
    SetInterfaceLanguage(kEnglish);
    calc.refresh();
    EXPECT_EQ(calc.finalDrop(), "4.66 V (2.03 %)");
}

TEST_F(MainlineasTest, TableOfABranchRunsFromTheCabinet)
{
    // A root box with a short line and a line of two.
    const int box = addBox(c, -1, 12.34);
    const int a = addPoint(c, box, 20, 150.6, 10);
    addPoint(c, box, 30, 70, 6);
    addPoint(c, a, 40.06, 100, 2.5);
    c.buildBranches();
    c.Params.CalcSecAut = false;
    calc.show();

    const char* headers[] = {
        " TRAMO",      " L (m)", " P (W)", " P AC.(W)", " S (mm²)", " C.TENSION (V)", " C.TENS. ACUM (V)",
        " INTENS. (A)"};
    for (int col = 0; col < Mainlineas::kColumns; ++col) {
        EXPECT_EQ(calc.cell(0, col), headers[col]);
    }
    EXPECT_EQ(calc.rowCount(), 3); // branch 0: the line end 2, then the box
    calc.setBranch(5);             // beyond the table: the last branch
    EXPECT_EQ(calc.currentBranch(), 1);
    ASSERT_EQ(calc.rowCount(), 4);
    const char* expected[][5] = {
        {"CM  - 1", "12,3", "0", "320", "6,0"},
        {"1 - 2", "20,0", "151", "250", "10,0"},
        {"2 - 4", "40,1", "100", "100", "2,5"},
    };
    for (int r = 1; r <= 3; ++r) {
        for (int col = 0; col < 5; ++col) {
            EXPECT_EQ(calc.cell(r, col), expected[r - 1][col]) << r << "," << col;
        }
    }
}

TEST_F(MainlineasTest, VerificationChainsEachRowOnTheDropOfTheRowAbove)
{
    buildLine(c, {{100, 500, 6}, {80, 300, 0}, {60, 200.7, 4}});
    c.Params = {0.03, true, false, "400", true, false, true, "0.85"};
    calc.show();
    const double U = 400, cosFi = 0.85, gamma = 35, f = 1.8;
    double previous = 0, total = 0;
    const Row rows[] = {{100, 1000.7, 6}, {80, 500.7, 0}, {60, 200.7, 4}};
    for (int r = 1; r <= 3; ++r) {
        const Row& row = rows[r - 1];
        const double P = row.potencia;
        const double I = f * P / (kSqrt3 * cosFi * (U - previous));
        const double R = row.seccion > 0 ? row.longitud / (gamma * row.seccion) : 0;
        const double drop = kSqrt3 * R * I * cosFi;
        total += drop;
        EXPECT_NEAR(calc.value(r, Mainlineas::kColIntensidad), I, 1e-9) << r;
        EXPECT_NEAR(calc.value(r, Mainlineas::kColCaida), drop, 1e-9) << r;
        EXPECT_NEAR(calc.value(r, Mainlineas::kColCaidaAcum), total, 1e-9) << r;
        previous = drop;
    }
    // Accumulated power shown in whole watts, computed exact: a second run agrees.
    EXPECT_EQ(calc.cell(1, Mainlineas::kColPotAcum), "1000");
    EXPECT_EQ(calc.cell(3, Mainlineas::kColPotAcum), "200");
    calc.Calcular();
    EXPECT_NEAR(calc.finalDropVolts(), total, 1e-9);
    // A section of 0 mm² drops nothing and still shows its current.
    EXPECT_EQ(calc.cell(2, Mainlineas::kColCaida), "0,00");
    EXPECT_NE(calc.cell(2, Mainlineas::kColIntensidad), "0,00");
    EXPECT_NEAR(calc.finalDropVolts(), total, 1e-9);
}

TEST_F(MainlineasTest, SupplyAndCosFiRules)
{
    buildLine(c, {{100, 1000, 6}});
    c.Params = {0.03, true, false, "0", true, true, true, "0"};
    calc.show();
    EXPECT_EQ(calc.tensionText(), "380");
    EXPECT_EQ(calc.cosFiText(), "0,90");
    const double at380 = 1.8 * 1000 / (kSqrt3 * 0.9 * 380);
    EXPECT_NEAR(calc.value(1, Mainlineas::kColIntensidad), at380, 1e-9);

    // Verification counts a cos φ above 1 as 1; automatic mode does not.
    ASSERT_TRUE(calc.setCosFi("1.5"));
    calc.Calcular();
    EXPECT_NEAR(calc.value(1, Mainlineas::kColIntensidad), at380 * 0.9, 1e-9);
    calc.CalcularSecciones();
    EXPECT_NEAR(calc.value(1, Mainlineas::kColIntensidad), at380 * 0.9 / 1.5, 1e-9);
    // A field left at 0 until the calculation runs counts as 0.01.
    ASSERT_TRUE(calc.setCosFi("0"));
    calc.Calcular();
    EXPECT_NEAR(calc.value(1, Mainlineas::kColIntensidad), at380 * 0.9 / 0.01, 1e-6);

    // Texts that are not numbers change nothing.
    std::string message;
    EXPECT_FALSE(calc.setTension("doscientos", &message));
    EXPECT_EQ(message, "Tensión [V]: Debe introducir un valor numérico");
    EXPECT_FALSE(calc.setCosFi("x", &message));
    EXPECT_EQ(message, "Cos: Debe introducir un valor numérico");
    // Negative supplies and power factors are refused, naming the field.
    EXPECT_FALSE(calc.setTension("-400", &message));
    EXPECT_EQ(message, "Tensión [V]: Debe introducir un valor positivo");
    EXPECT_FALSE(calc.setCosFi("-0.9", &message));
    EXPECT_EQ(message, "Cos: Debe introducir un valor positivo");
    EXPECT_EQ(calc.tensionText(), "380");
    EXPECT_TRUE(calc.setTension("230,5"));
    EXPECT_EQ(calc.tensionText(), "230,5");
}

TEST_F(MainlineasTest, IncandescentLampsHoldCosFiAtOne)
{
    buildLine(c, {{100, 1000, 6}});
    c.Params.CosFi = "0.85";
    calc.show();
    EXPECT_EQ(calc.cosFiText(), "0,85");
    calc.setDischarge(false);
    EXPECT_EQ(calc.cosFiText(), "1,00");
    EXPECT_TRUE(calc.setCosFi("0.5"));
    EXPECT_EQ(calc.cosFiText(), "1,00");
    calc.refresh();
    EXPECT_EQ(calc.cosFiText(), "1,00");
    EXPECT_NEAR(calc.value(1, Mainlineas::kColIntensidad), 1000 / (kSqrt3 * 400), 1e-9); // f = 1
    calc.setDischarge(true);
    EXPECT_EQ(calc.cosFiText(), "0,85");

    // A circuit read with incandescent lamps has nothing to restore: 0.90 follows.
    Linaux other;
    buildLine(other, {{100, 1000, 6}});
    other.Params.Lamp = false;
    Mainlineas window(other);
    window.show();
    EXPECT_EQ(window.cosFiText(), "1,00");
    window.setDischarge(true);
    EXPECT_EQ(window.cosFiText(), "0,00");
    window.refresh();
    EXPECT_EQ(window.cosFiText(), "0,90");
}

TEST_F(MainlineasTest, EditedCellsAreReadLenientlyUntilTheNextRefill)
{
    buildLine(c, {{100, 1000, 6}});
    c.Params = {0.03, true, false, "230", false, true, true, "0.90"};
    calc.show();
    const double drop = calc.value(1, Mainlineas::kColCaida);
    const struct
    {
        const char* text;
        double factor; // of the drop of 100 m
    } cases[] = {{"50 m", 0.5}, {"200", 2}, {"12,5", 0.125}, {" 25.0xyz", 0.25}, {"abc", 0},
                 {"", 0},       {"-", 0},   {"100.", 1},     {".5", 0.005}};
    for (const auto& k : cases) {
        calc.setCell(1, Mainlineas::kColLongitud, k.text);
        calc.calculateButton();
        EXPECT_NEAR(calc.value(1, Mainlineas::kColCaida), drop * k.factor, 1e-9) << k.text;
        EXPECT_EQ(calc.cell(1, Mainlineas::kColLongitud), k.text);
    }
    calc.refresh();
    EXPECT_NEAR(calc.value(1, Mainlineas::kColCaida), drop, 1e-12);
}

TEST_F(MainlineasTest, AutomaticSharesTheAllowedDropAmongTheSections)
{
    // Overhead, three-phase, 400 V, 3 %, four sections: 3 V per section. The line
    // end needs more than 50 mm², so it keeps its section and drops exactly 3 V.
    buildLine(c, {{10, 0, 6}, {10, 0, 6}, {10, 0, 6}, {2000, 1000, 6}});
    c.Params = {0.03, false, true, "400", true, true, true, "0.90", LineSizing::EqualShare};
    calc.show();
    EXPECT_EQ(calc.cell(4, Mainlineas::kColSeccion), "6,0");
    EXPECT_EQ(calc.cell(4, Mainlineas::kColCaida), "3,00");
    EXPECT_NEAR(calc.value(4, Mainlineas::kColCaida), 3, 1e-9);
    // The rows towards the cabinet still get a section, never below 2.5.
    EXPECT_EQ(calc.cell(3, Mainlineas::kColSeccion), "2,5");
    double sum = 0;
    for (int r = 1; r <= 4; ++r) {
        sum += calc.value(r, Mainlineas::kColCaida);
        EXPECT_NEAR(calc.value(r, Mainlineas::kColCaidaAcum), sum, 1e-12);
    }
}

TEST_F(MainlineasTest, AutomaticNeverNarrowsTowardsTheCabinet)
{
    // Two sections, 6 V each: the line end asks for 8 mm² (10), the row above for
    // about 1.4 mm², and still gets 10.
    buildLine(c, {{100, 0, 1}, {600, 1000, 1}});
    c.Params = {0.03, false, true, "400", true, true, true, "0.90", LineSizing::EqualShare};
    calc.show();
    EXPECT_EQ(calc.cell(2, Mainlineas::kColSeccion), "10,0");
    EXPECT_EQ(calc.cell(1, Mainlineas::kColSeccion), "10,0");
    const double I2 = 1.8 * 1000 / (kSqrt3 * 0.9 * 400);
    const double drop2 = kSqrt3 * 600 / (56 * 10.0) * I2 * 0.9;
    EXPECT_NEAR(calc.value(2, Mainlineas::kColCaida), drop2, 1e-9);
    // The row above works with the drop of the row just computed.
    EXPECT_NEAR(calc.value(1, Mainlineas::kColIntensidad), 1.8 * 1000 / (kSqrt3 * 0.9 * (400 - drop2)), 1e-9);
    // The entered sections are not touched.
    EXPECT_EQ(c.tramo(0).Seccion, 1);
}

TEST_F(MainlineasTest, AutomaticEdgeRows)
{
    const struct
    {
        const char* name;
        bool threePhase;
        bool underground;
        Row cabinet;
        Row end;
        const char* endSection;
        const char* endDrop;
    } cases[] = {
        // A section of length 0 asks for the section of the row above it: taken as
        // it stands in three-phase, the next one up in single-phase.
        {"length 0, three-phase", true, false, {50, 0, 10}, {0, 500, 1}, "10,0", "0,00"},
        {"length 0, single-phase", false, false, {50, 0, 10}, {0, 500, 1}, "16,0", "0,00"},
        // A line end without power gets the smallest section and no drop.
        {"no power, underground", true, true, {100, 500, 1}, {20, 0, 1}, "6,0", "0,00"},
        {"no power, single-phase", false, false, {100, 500, 1}, {20, 0, 1}, "2,5", "0,00"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Linaux circuit;
        buildLine(circuit, {k.cabinet, k.end});
        circuit.Params = {0.03, k.underground, true, "400", k.threePhase, true, true, "0.90", LineSizing::EqualShare};
        Mainlineas window(circuit);
        window.show();
        EXPECT_EQ(window.cell(2, Mainlineas::kColSeccion), k.endSection);
        EXPECT_EQ(window.cell(2, Mainlineas::kColCaida), k.endDrop);
        EXPECT_TRUE(std::isfinite(window.finalDropVolts()));
        // The row above never gets less than the line end.
        EXPECT_GE(window.value(1, Mainlineas::kColSeccion), window.value(2, Mainlineas::kColSeccion));
    }
}

TEST_F(MainlineasTest, FullCircuitWithDeepBranches)
{
    // A box feeding two lines of 99 light points and one single light point.
    const int box = addBox(c, -1, 5, 25);
    for (int line = 0; line < 2; ++line) {
        int last = box;
        for (int i = 0; i < 99; ++i) {
            last = addPoint(c, last, 1 + i % 3, 70 + 80 * line, 16);
        }
    }
    addPoint(c, box, 15, 250, 6);
    ASSERT_EQ(c.NT(), Linaux::kMaxTramos);
    c.buildBranches();
    ASSERT_EQ(c.maxBranchLength(), 100);
    c.Params = {0.05, true, false, "400", true, true, true, "0.90", LineSizing::EqualShare};
    calc.show();
    calc.setBranch(1);
    ASSERT_EQ(calc.rowCount(), 101);

    // The same calculation straight from the model, along the branch from the cabinet.
    const TRamal& r = c.ramal(1);
    double previous = 0, total = 0;
    for (int row = 1; row <= r.NTramos; ++row) {
        const TTramo& t = c.tramo(r.T[r.NTramos - row]);
        const double I = 1.8 * t.PotAcum / (kSqrt3 * 0.9 * (400 - previous));
        previous = kSqrt3 * t.Longitud / (56 * t.Seccion) * I * 0.9;
        total += previous;
    }
    EXPECT_EQ(calc.value(1, Mainlineas::kColPotAcum), 99 * 70 + 99 * 150 + 250);
    EXPECT_NEAR(calc.finalDropVolts(), total, 1e-9);

    // Automatic sections: every row towards the cabinet at least as wide as the next.
    calc.sectionsButton();
    for (int row = 1; row < 100; ++row) {
        EXPECT_GE(calc.value(row, Mainlineas::kColSeccion), calc.value(row + 1, Mainlineas::kColSeccion))
            << row;
    }
    EXPECT_TRUE(std::isfinite(calc.finalDropVolts()));
}

namespace {

// The drops of every element of `c` with the sections `s` (by element), computed as a
// hand calculation does: from the cabinet outwards, each current at the supply less
// the parent's drop. Three-phase, copper, discharge lamps, cos φ 0.9, 400 V.
std::vector<double> pathDrops(const Linaux& c, const std::vector<double>& s)
{
    std::vector<double> drop(c.NT()), total(c.NT());
    for (int e = 0; e < c.NT(); ++e) {
        const TTramo& t = c.tramo(e);
        const double parentDrop = t.Padre >= 0 ? drop[t.Padre] : 0;
        const double I = 1.8 * t.PotAcum / (kSqrt3 * 0.9 * (400 - parentDrop));
        drop[e] = kSqrt3 * t.Longitud / (56 * s[e]) * I * 0.9;
        total[e] = (t.Padre >= 0 ? total[t.Padre] : 0) + drop[e];
    }
    return total;
}

} // namespace

TEST_F(MainlineasTest, LeastCopperKeepsTheSectionsThatAlreadyMeetTheAllowedDrop)
{
    // A 400 m feeder with 6 mm² drops 8.48 V (2.12 %) and the whole line 2.28 %, within
    // 3 %. The equal share (3 V for each of the four sections) asks 25 mm² of the
    // feeder; the least copper keeps 6 mm² everywhere.
    buildLine(c, {{400, 0, 6}, {10, 0, 6}, {10, 0, 6}, {10, 1583, 6}});
    c.Params = {0.03, true, false, "400", true, true, true, "0.90", LineSizing::EqualShare};
    calc.show();
    calc.sectionsButton();
    EXPECT_EQ(calc.cell(1, Mainlineas::kColSeccion), "25,0");

    c.Params.Sizing = LineSizing::LeastCopper;
    calc.sectionsButton();
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(calc.cell(r, Mainlineas::kColSeccion), "6,0") << r;
    }
    const double I = 1.8 * 1583 / (kSqrt3 * 0.9 * 400);
    EXPECT_NEAR(calc.value(1, Mainlineas::kColCaida), kSqrt3 * 400 / (56 * 6.0) * I * 0.9, 1e-9);
    EXPECT_EQ(calc.cell(1, Mainlineas::kColCaida), "8,48");
    EXPECT_NEAR(calc.allowedDropVolts(), 12, 1e-12);
    EXPECT_TRUE(calc.branchMeets());
    EXPECT_EQ(calc.finalDrop(), "9,12 V (2,28 %)");
}

TEST_F(MainlineasTest, LeastCopperFindsTheCheapestSectionsMeetingEveryPath)
{
    // A feeder to a box with three lines: two points, one point and a long point.
    const int feeder = addPoint(c, -1, 120, 250);
    const int box = addBox(c, feeder, 30);
    const int a1 = addPoint(c, box, 80, 250);
    addPoint(c, a1, 60, 150);
    addPoint(c, box, 150, 400);
    addPoint(c, box, 40, 100);
    c.buildBranches();
    ASSERT_EQ(c.NRamales(), 3);
    c.Params = {0.02, true, false, "400", true, true, true, "0.90", LineSizing::LeastCopper};
    calc.show();
    const std::vector<double> chosen = calc.leastCopperSections();

    // Every assignment of the underground copper sections, tried by hand.
    const std::span<const double> table = standardSections(true, true);
    const int n = c.NT();
    double best = std::numeric_limits<double>::infinity();
    std::vector<int> digits(n, 0);
    for (;;) {
        std::vector<double> s(n);
        double cost = 0;
        for (int e = 0; e < n; ++e) {
            s[e] = table[digits[e]];
            cost += c.tramo(e).Longitud * s[e];
        }
        const std::vector<double> total = pathDrops(c, s);
        if (*std::max_element(total.begin(), total.end()) <= 8 && cost < best) {
            best = cost;
        }
        int e = 0;
        while (e < n && ++digits[e] == static_cast<int>(table.size())) {
            digits[e++] = 0;
        }
        if (e == n) {
            break;
        }
    }
    double cost = 0;
    for (int e = 0; e < n; ++e) {
        cost += c.tramo(e).Longitud * chosen[e];
    }
    EXPECT_NEAR(cost, best, 1e-9);
    const std::vector<double> total = pathDrops(c, chosen);
    EXPECT_LE(*std::max_element(total.begin(), total.end()), 8.0);

    // Every branch meets the allowed drop, its table showing the chosen sections.
    for (int b = 0; b < c.NRamales(); ++b) {
        calc.setBranch(b);
        EXPECT_TRUE(calc.branchMeets()) << b;
        const int leaf = c.ramal(b).T[0];
        EXPECT_NEAR(calc.finalDropVolts(), total[leaf], 1e-9) << b;
        EXPECT_EQ(calc.value(calc.rowCount() - 1, Mainlineas::kColSeccion), chosen[leaf]);
    }
}

TEST_F(MainlineasTest, ABranchBeyondReachExceedsTheAllowedDropInEveryMode)
{
    // 3 km carrying 5 kW: even 70 mm² drops 17.2 V, more than 3 % of 400 V.
    const int box = addBox(c, -1, 10);
    addPoint(c, box, 3000, 5000);
    addPoint(c, box, 20, 100);
    c.buildBranches();
    for (LineSizing sizing : {LineSizing::LeastCopper, LineSizing::EqualShare}) {
        c.Params = {0.03, true, false, "400", true, true, true, "0.90", sizing};
        calc.show();
        calc.sectionsButton();
        calc.setBranch(0);
        EXPECT_FALSE(calc.branchMeets());
        calc.setBranch(1);
        EXPECT_TRUE(calc.branchMeets());
    }
    // Least copper gives the long line the largest section and the short one what
    // it needs within the drop the long line cannot avoid.
    c.Params.Sizing = LineSizing::LeastCopper;
    const std::vector<double> chosen = calc.leastCopperSections();
    EXPECT_EQ(chosen[1], 70);
    EXPECT_EQ(chosen[2], 6);
    // Verification judges the entered sections the same way.
    calc.calculateButton();
    calc.setBranch(1);
    EXPECT_TRUE(calc.branchMeets());
}

TEST_F(MainlineasTest, EmptyCircuitShowsOnlyTheHeaders)
{
    calc.show();
    EXPECT_EQ(calc.rowCount(), 1);
    EXPECT_EQ(calc.finalDrop(), "0,00 V (0,00 %)");
}
