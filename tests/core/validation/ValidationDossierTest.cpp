// The validation dossier: every case the engine is checked against by an independent
// computation (a hand computation written out here, an analytic formula), each with
// where its expected number comes from, the expected value, the engine's value and the
// difference. The test fails when a case leaves its tolerance, and when the dossier it
// writes differs from the committed docs/validation.md: the new text is written beside
// the test programs (validation.md) for the developer to copy over.
#include "core/calc/CalcStudies.h"
#include "core/calc/Calculate.h"
#include "core/calc/HandCases.h"

#include "core/app/Company.h"
#include "core/app/DatPry.h"
#include "core/calc/EnergyRating.h"
#include "core/project/Inout.h"
#include "core/requirements/RoadClassification.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <numbers>
#include <sstream>

namespace norvak {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

struct Case
{
    std::string id;
    std::string title;
    std::string source; // where the expected number comes from, worked out
    std::string unit;
    double expected = 0;
    double got = 0;
    double tolerance = 1e-5; // relative
};

struct Section
{
    std::string title;
    std::vector<Case> cases;
};

std::string number(double v)
{
    return fmt::format("{:.5g}", v);
}

std::string difference(const Case& c)
{
    const double d = std::fabs(c.got - c.expected) / std::max(std::fabs(c.expected), 1e-12);
    return d < 1e-5 ? "< 1e-5" : fmt::format("{:.0e}", d);
}

std::string render(const std::vector<Section>& sections)
{
    std::string out = "# NORVAK validation dossier\n\n"
                      "Every case below is computed by the engine (a full calculation run, or the one-point\n"
                      "contribution where stated) and compared with a number obtained independently: a hand\n"
                      "computation written out in the case, or an analytic formula evaluated by the test\n"
                      "itself, never by the engine. This file is written by the test\n"
                      "`tests/core/validation/ValidationDossierTest.cpp`; `./test` fails when it no longer\n"
                      "matches what the engine gives. Values are shown to 5 significant digits, differences\n"
                      "are relative.\n\n"
                      "Conventions of the EN 13201-3 / EN 13201-5 figures (stated with the results too):\n"
                      "- road-surface angle beta: 0 when the luminaire stands beyond the point as the\n"
                      "  observer sees it (CIE 140, EN 13201-3), in both calculation methods;\n"
                      "- glare observer: on each lane's centre, from 2.75 (H - 1.5) before the field and\n"
                      "  moved through it in the longitudinal steps of the points; the highest TI counts;\n"
                      "- luminaires summed: those within 5 H before and after the field of calculation\n"
                      "  (so at least 5 H from every point of it); glare: up to 500 m ahead;\n"
                      "- EN 13201-5 areas: the zones with a lighting class (every calculated zone when\n"
                      "  none has one).\n";
    for (const Section& s : sections) {
        out += "\n## " + s.title + "\n";
        for (const Case& c : s.cases) {
            out += fmt::format("\n### {} {}\n\n{}\n\n| Expected | NORVAK | Difference | Tolerance |\n"
                               "|---|---|---|---|\n| {}{} | {}{} | {} | {:.0e} |\n",
                               c.id, c.title, c.source, number(c.expected), c.unit, number(c.got), c.unit,
                               difference(c), c.tolerance);
        }
    }
    return out;
}

// ---- A. Point-source illuminance -------------------------------------------------

Section illuminance()
{
    Section s{"A. Point-source illuminance (inverse square and cosine laws)", {}};
    TEstudio study;
    test::addIsotropicTable(study, "ISO", 1000);
    test::addTable(study, "LIN", test::angles(90, 270), test::angles(5, 180),
                   [](float, float g) { return 1000 + 10 * g; });
    TZona& zone = test::addZone(study, 0, TVector(-30, -30, 0), TVector(30, 30, 0), 4, 4);
    const TPunto& iso = test::addPoint(study, "ISO", {TVector(0, 0, 10)});
    const TVector observer(-60, 0, 1.5f);
    const auto eh = [&](const TPunto& p, TVector at) {
        return pointIlluminance(p, at, nullptr, zone, observer).eh;
    };

    s.cases.push_back({"A1", "Isotropic luminaire, point below it",
                       "I = 1000 cd/klm in every direction, F = 1 klm, mounting height h = 10 m. "
                       "E = F I cos(theta) / r2 = 1000 x 1 / 10^2 = 10 lx.",
                       " lx", 10, eh(iso, TVector(0, 0, 0))});
    s.cases.push_back({"A2", "Isotropic luminaire, point 10 m aside",
                       "r2 = 10^2 + 10^2 = 200, cos(theta) = 10 / sqrt(200) = 0.707107; "
                       "E = 1000 x 0.707107 / 200 = 3.53553 lx.",
                       " lx", 1000 * (10 / std::sqrt(200.0)) / 200, eh(iso, TVector(10, 0, 0))});
    s.cases.push_back({"A3", "Isotropic luminaire, point 20 m aside",
                       "r2 = 20^2 + 10^2 = 500, cos(theta) = 10 / sqrt(500) = 0.447214; "
                       "E = 1000 x 0.447214 / 500 = 0.894427 lx.",
                       " lx", 1000 * (10 / std::sqrt(500.0)) / 500, eh(iso, TVector(20, 0, 0))});
    // A luminaire whose intensity grows with gamma, tilted 20 degrees: the point
    // below its centre is seen at gamma = 20 in its own frame.
    const TPunto& tilted = test::addPoint(study, "LIN", {TVector(0, 0, 10), 90, 20});
    s.cases.push_back({"A4", "Tilted luminaire, point below its centre",
                       "I(gamma) = 1000 + 10 gamma cd/klm (the same in every C plane), tilted 20 degrees: "
                       "the vertical below the centre is gamma = 20 in the luminaire's frame, I = 1200 cd; "
                       "E = 1200 x 1 / 10^2 = 12 lx.",
                       " lx", 12, eh(tilted, TVector(0, 0, 0))});
    return s;
}

// ---- B. Road-surface angle beta ---------------------------------------------------

Section beta()
{
    Section s{"B. Road-surface angle beta (CIE 140, EN 13201-3)", {}};
    const std::string setup =
        "One rotationally symmetric luminaire, 1000 cd/klm, 1 klm, 10 m high at (30.5, 3.5); "
        "R3 (Q0 0.07, zone q0 0.07); observer on y = 3.5 at x = -60, eye 1.5 m. "
        "L = (q0 / Q0) r(beta, tan gamma) F I / h2 = 10 r. ";
    const std::string nearText =
        "Node (0.5, 3.5): the luminaire 30 m beyond the node as the observer sees it, beta = 0, "
        "tan gamma = 3; R3 r(0, 3) = 253e-4; L = 0.253 cd/m2.";
    const std::string farText = "Node (59.5, 3.5): the luminaire 29 m before it, beta = 180, tan gamma = "
                                "2.9; R3 r(180, 2.5) = 25e-4, "
                                "r(180, 3) = 17e-4, r = 25 - 0.8 x 8 = 18.6e-4; L = 0.0186 cd/m2.";
    const hand::BetaClassic classic = hand::betaClassic();
    s.cases.push_back({"B1", "Classic grid, luminaire beyond the node", setup + nearText, " cd/m2",
                       hand::kNearLuminance, classic.gridNear});
    s.cases.push_back({"B2", "Classic grid, luminaire before the node", setup + farText, " cd/m2",
                       hand::kFarLuminance, classic.gridFar});
    const hand::BetaEn en = hand::betaEn();
    const std::string enText =
        " EN 13201-3 field: the zone from x = -0.975 to 60.975 gives N = 21 points 2.95 m apart, the first "
        "at "
        "0.5 and the last at 59.5; a lane 6 mm wide on y = 3.5; the luminaire's light confined to a narrow "
        "band of gamma around the node, so that only the node's 3 points of the lane's 63 are lit: "
        "Lav = L / 21.";
    s.cases.push_back({"B3", "EN 13201-3 field, luminaire beyond the point", setup + nearText + enText,
                       " cd/m2", hand::kNearLuminance / 21, en.lavNear, 5e-4});
    s.cases.push_back({"B4", "EN 13201-3 field, luminaire before the point", setup + farText + enText,
                       " cd/m2", hand::kFarLuminance / 21, en.lavFar, 5e-4});
    return s;
}

// ---- C. One luminance per shipped road-surface table ------------------------------

Section surfaces()
{
    Section s{"C. Luminance over each shipped road-surface table", {}};
    struct Table
    {
        const char* name;
        double r; // r(0, 1) x 10^4, read from the table
    };
    // Rows "1" of the tables, column beta = 0.
    for (const Table& t : {Table{"R1", 341}, Table{"R2", 335}, Table{"R3", 362}, Table{"R4", 396}}) {
        TEstudio study;
        test::addIsotropicTable(study, "ISO", 1000);
        TZona& zone = test::addZone(study, 0, TVector(-20, -5, 0), TVector(20, 5, 0), 4, 2, t.name);
        const TPunto& p = test::addPoint(study, "ISO", {TVector(0, 0, 10)});
        const double got = pointIlluminance(p, TVector(-10, 0, 0), nullptr, zone, TVector(-70, 0, 1.5f)).lum;
        s.cases.push_back(
            {std::string("C") + std::string(t.name).substr(1), std::string(t.name) + ", beta 0, tan gamma 1",
             fmt::format("Luminaire 1000 cd/klm, 1 klm, 10 m above (0, 0); point (-10, 0), observer "
                         "(-70, 0, 1.5): the luminaire 10 m beyond the point, beta = 0, tan gamma = 1. "
                         "{} row tan 1, column beta 0: r = {}e-4; zone q0 = table Q0; "
                         "L = r x 1000 / 10^2 = {} cd/m2.",
                         t.name, t.r, t.r * 1e-3),
             " cd/m2", t.r * 1e-3, got});
    }
    return s;
}

// ---- D, E, F. EN 13201-3 glare, edge ratio and EN 13201-5 indicators ------------------

// A surface of r = 0.1 at every angle: L = 0.1 F I / h2 wherever tan gamma <= 12.
std::string constantSurface(const test::TempDir& dir)
{
    std::ofstream(dir.file("RC.TAB"), std::ios::binary) << hand::constantSurfaceText();
    return dir.file("RC"); // the table's name; the reader adds ".TAB"
}

// A 30 x 7 m carriageway (slot 1, one lane) lit by isotropic luminaires of 100 cd/klm,
// 1 klm, 10 m high, calculated by the EN method.
struct EnRoad
{
    test::TempDir dir{"validation"};
    TEstudio study;

    explicit EnRoad(const std::vector<TVector>& luminaires, float spacing = 0)
    {
        test::addIsotropicTable(study, "ISO", 100);
        test::addZone(study, 1, TVector(0, 0, 0), TVector(30, 7, 0), 10, 5);
        test::addLanes(study, 1, 1);
        TZona& z = study.zonas.zonas[1];
        std::string error;
        if (!setZoneSurface(study.zonas, 1, constantSurface(dir), &error)) {
            throw std::runtime_error(error);
        }
        z.q0 = z.pav->q0;
        z.spacing = spacing;
        for (const TVector& at : luminaires) {
            TPunto& p = test::addPoint(study, "ISO", {at});
            p.zone = spacing > 0 ? 1 : -1;
            p.power = 104;
        }
        study.method = CalcMethod::En13201;
        if (!calculate(study, kStudyRoad).ok) {
            throw std::runtime_error("calculation refused");
        }
    }
};

// Horizontal illuminance at (x, y) of isotropic 100 cd luminaires 10 m high at xs, y = yl.
double isotropicEh(const std::vector<double>& xs, double yl, double x, double y)
{
    double e = 0;
    for (double xl : xs) {
        const double r2 = (x - xl) * (x - xl) + (y - yl) * (y - yl) + 100;
        e += 100 * 10 / (r2 * std::sqrt(r2));
    }
    return e;
}

// The average over the EN points of a strip y0..y1 (N = 10 along 0..30, `across` lines).
double stripAverage(const std::vector<double>& xs, double yl, double y0, double y1, int across)
{
    double sum = 0;
    for (int i = 0; i < 10; ++i) {
        for (int k = 0; k < across; ++k) {
            sum += isotropicEh(xs, yl, 1.5 + 3 * i, y0 + (k + 0.5) * (y1 - y0) / across);
        }
    }
    return sum / (10 * across);
}

Section glare()
{
    Section s{"D. Threshold increment of one luminaire (CIE formula, EN 13201-3)", {}};
    EnRoad road({TVector(10, 3.5f, 10)});
    const En13201ZoneFigures& f = road.study.en13201.zones[1];
    double lv = 0;
    for (int k = 0; k < 10; ++k) {
        lv = std::max(lv, hand::veilingLuminance(10 - (-23.375 + 3 * k), 0, 8.5, 100));
    }
    const std::string setup =
        "One isotropic luminaire, 100 cd/klm, 1 klm (initial), 10 m high on the lane's centre line at x = "
        "10; "
        "field 0..30 m, N = 10. The glare observer starts 2.75 (10 - 1.5) = 23.375 m before the field and "
        "moves through it in 3 m steps; at each position, d ahead: seen while 8.5 / d <= tan 20 degrees, "
        "E = I cos(theta) / r2, Lv = 9.86 (1 + (23 / 66.4)^4) E / theta2 (theta in degrees from the line of "
        "sight 1 degree down). Positions d = 33.375, 30.375, 27.375, 24.375 m see it; the highest Lv counts.";
    s.cases.push_back({"D1", "Veiling luminance", setup, " cd/m2", lv, f.lanes[0].lv});
    const double lav = 0.1; // r = 0.1 everywhere: 0.1 x 100 x 1 / 10^2
    s.cases.push_back(
        {"D2", "Threshold increment",
         "Same luminaire over a surface of r = 0.1 at every angle: every point of the field has "
         "L = 0.1 x 100 / 10^2 = 0.1 cd/m2, so Lav = 0.1 (initial = maintained, MF 1). "
         "TI = 65 Lv / Lav^0.8 (Lav <= 5 cd/m2).",
         " %", 65 * lv / std::pow(lav, 0.8), f.ti});
    return s;
}

Section edges()
{
    Section s{"E. Edge illuminance ratio EIR (EN 13201-3)", {}};
    EnRoad road({TVector(15, -1, 10)});
    const En13201ZoneFigures& f = road.study.en13201.zones[1];
    // Strips of min(5, 7 / 2) = 3.5 m, 3 lines each (spacing at most 1.5 m), N = 10 along.
    const std::vector<double> xs = {15};
    const double lowerOut = stripAverage(xs, -1, -3.5, 0, 3);
    const double lowerIn = stripAverage(xs, -1, 0, 3.5, 3);
    const double upperIn = stripAverage(xs, -1, 3.5, 7, 3);
    const double upperOut = stripAverage(xs, -1, 7, 10.5, 3);
    const std::string setup =
        "Carriageway 0..7 m, one isotropic luminaire 100 cd/klm, 1 klm, 10 m high at (15, -1). Strips of "
        "min(5, 7 / 2) = 3.5 m on either side of each edge, 3 lines each at the centres of 3 intervals, "
        "N = 10 points along at x = 1.5 .. 28.5; E = 100 x 10 / r^3 at each point, averaged per strip. ";
    s.cases.push_back(
        {"E1", "Lower edge (the luminaire's side)",
         setup + fmt::format("EIR = E(-3.5..0) / E(0..3.5) = {:.6g} / {:.6g}.", lowerOut, lowerIn), "",
         lowerOut / lowerIn, f.eirLower});
    s.cases.push_back(
        {"E2", "Upper edge",
         setup + fmt::format("EIR = E(7..10.5) / E(3.5..7) = {:.6g} / {:.6g}.", upperOut, upperIn), "",
         upperOut / upperIn, f.eirUpper});
    return s;
}

Section indicators()
{
    Section s{"F. EN 13201-5 indicators of a one-row road", {}};
    // One row: a luminaire every 30 m at y = -1, the study holding the one at x = 0.
    EnRoad road({TVector(0, -1, 10)}, 30);
    const EnergyIndicators& e = road.study.indicators;
    // Luminaires within 5 H = 50 m of the field 0..30: x = -30, 0, 30, 60.
    const std::vector<double> xs = {-30, 0, 30, 60};
    const double eav = stripAverage(xs, -1, 0, 7, 5); // 5 lines across 7 m (1.4 m)
    const std::string setup = fmt::format(
        "Carriageway 30 x 7 m, one row of isotropic luminaires (100 cd/klm, 1 klm, 10 m high, 104 W) every "
        "30 m "
        "at y = -1; the luminaires within 5 H = 50 m of the field (x = -30, 0, 30, 60) give at the 10 x 5 "
        "field "
        "points E = sum of 100 x 10 / r^3, Eav = {:.6g} lx. The power over the 30 m is 104 W (104 W / 30 m x "
        "30 m); the area to be lit A = 30 x 7 = 210 m2; the default profile is 4000 h at full power. ",
        eav);
    s.cases.push_back({"F1", "Power density indicator", setup + "D_P = P / (Eav A) = 104 / (Eav x 210).",
                       " W/(lx m2)", 104 / (eav * 210), e.pdi});
    s.cases.push_back({"F2", "Annual energy consumption indicator",
                       setup + "D_E = P t / A = 104 W x 4000 h / 1000 / 210 m2 = 1.98095.", " kWh/(m2 a)",
                       104 * 4000 / 1000.0 / 210, e.aeci});
    return s;
}

// ---- G. Energy index of the road example ------------------------------------------

Section energyIndex()
{
    Section s{"G. Energy efficiency index of the road example", {}};
    TDatPry project;
    std::vector<TEstudio> studies;
    StudyFileContext context;
    context.pavementsDir = std::string(NORVAK_BIN_DIR) + "/TABLAS/";
    context.luminairesDir = std::string(NORVAK_BIN_DIR) + "/FOTOM/Matrices/";
    context.owner = kCompanyShortName;
    ReadRoadClassification(std::string(NORVAK_BIN_DIR) + "/EFICIENCIA.INI", context.classification);
    const StudyReadResult read =
        readStudyFile(std::string(NORVAK_BIN_DIR) + "/DATA/Ejemplo vial.psb", context, project,
                      [&](TEstudio&& st) { studies.push_back(std::move(st)); });
    if (!read.ok || studies.empty()) {
        throw std::runtime_error("the road example cannot be read: " + read.message);
    }
    TEstudio& study = studies.front();
    CalcOptions options;
    options.dataDir = NORVAK_BIN_DIR;
    if (!calculate(study, project.studyKind, options).ok) {
        throw std::runtime_error("the road example was not calculated");
    }
    // The inputs: the plan boxes of the active zones, the power of one spacing module
    // (supports inside count whole, at its ends half), Em rounded.
    double area = 0;
    for (const TZona& z : study.zonas.zonas) {
        if (z.hasOutline() && z.active) {
            area += static_cast<double>(z.bboxMax.x - z.bboxMin.x) * (z.bboxMax.y - z.bboxMin.y);
        }
    }
    const double spacing = roadRatingSpacing(study.zonas);
    double power = 0;
    for (const TPunto& p : study.puntos.points) {
        const double x = p.base.x;
        power += x > 0.0005 && x < spacing - 0.0005                           ? p.power
                 : std::fabs(x) <= 0.0005 || std::fabs(x - spacing) <= 0.0005 ? p.power / 2.0
                                                                              : 0.0;
    }
    const double em = std::round(study.zonas.eh.avg);
    const double efficiency = em * area / power;
    const TParamEficiencia& e = study.zonas.eficiencia;
    const std::string setup = fmt::format(
        "\"Ejemplo vial.psb\": lit area S = {:.6g} m2 (the zones' plan boxes), power of one spacing module "
        "P = {:.6g} W, average illuminance Em = {:.6g} lx (calculated, rounded). Efficiency "
        "epsilon = S Em / P; at Em >= 30 lx the recommended reference of \"EFICIENCIA.INI\" [VIAL] is "
        "EFrec0 = 68 m2 lx / W, and the index IE = epsilon / 68.",
        area, power, em);
    s.cases.push_back({"G1", "Energy efficiency", setup, " m2 lx/W", efficiency, e.efficiency});
    s.cases.push_back({"G2", "Energy efficiency index", setup, "", efficiency / 68, e.index});
    return s;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ValidationDossier, EveryCaseHoldsAndTheDossierIsCurrent)
{
    const std::vector<Section> sections = {illuminance(), beta(),       surfaces(),   glare(),
                                           edges(),       indicators(), energyIndex()};
    for (const Section& s : sections) {
        for (const Case& c : s.cases) {
            EXPECT_NEAR(c.got, c.expected, c.tolerance * std::max(std::fabs(c.expected), 1e-12))
                << c.id << " " << c.title;
        }
    }
    const std::string text = render(sections);
    const std::string committed = std::string(NORVAK_TEST_DATA) + "/../../docs/validation.md";
    if (fileText(committed) != text) {
        const std::string fresh = std::string(NORVAK_BIN_DIR) + "/validation.md";
        std::ofstream(fresh, std::ios::binary) << text;
        ADD_FAILURE() << "docs/validation.md is not what the engine gives now; the new dossier is in "
                      << fresh << ": copy it over docs/validation.md";
    }
}

} // namespace
} // namespace norvak
