// The study file: its lines as written, older versions, the failures of reading, and
// the faults of the format that the reader and writer get past.
#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/app/TextEncoding.h"
#include "core/calc/Calculate.h"
#include "core/project/ExampleProjects.h"
#include "core/project/StudyFixture.h"
#include "core/requirements/RoadClassSelection.h"

#include <gtest/gtest.h>

#include <limits>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace norvak;
using namespace norvak::test;
namespace fs = std::filesystem;

namespace {

std::vector<TVector> rectangle(float x0, float y0, float x1, float y1)
{
    return {TVector(x0, y0, 0), TVector(x1, y0, 0), TVector(x1, y1, 0), TVector(x0, y1, 0)};
}

TPunto point(TVector base, const std::string& code)
{
    TPunto p;
    resetPoint(p, base);
    p.angles = TVector(0, 5, 90);
    p.flux = 9.6f;
    p.maintenance = 0.87f;
    p.arm = 1;
    p.zone = 3;
    p.code = code;
    return p;
}

// One carriageway of two lanes with two light points of different luminaires; every
// number is exact at three decimals.
TEstudio smallStudy(const std::string& name = "Tramo")
{
    TEstudio s;
    resetZones(s.zonas, -1, defaultColours());
    s.name = name;
    s.superficie.areaMax = TVector(30, 7, 0);
    TZona& z = s.zonas.zonas[3];
    z.name = "Calzada";
    z.active = true;
    z.q0 = 0.07f;
    z.arrangement = "UI";
    z.spacing = 30;
    z.setback = 0.5f;
    z.outline = rectangle(0, 0, 30, 7);
    z.observer = TVector(60, 1.75f, 1.5f);
    z.requestedNx = 10;
    z.requestedNy = 4;
    z.gridSpacingX = 3;
    z.gridSpacingY = 1.75;
    z.laneCount = 2;
    z.lanes[0].outline = rectangle(0, 0, 30, 3.5f);
    z.lanes[0].observer = TVector(60, 1.75f, 1.5f);
    z.lanes[1].outline = rectangle(0, 3.5f, 30, 7);
    z.lanes[1].observer = TVector(60, 5.25f, 1.5f);
    EXPECT_TRUE(setZoneSurface(s.zonas, 3, productContext().pavementsDir + "R3"));
    z.requirements.lightingClass = "ME4b";
    RecomputeRequirements(s, productContext().classification);
    s.zonas.maintenance = {"Sodio alta presión", "4000", "2", "Bajo", "IP6X", 0.87};
    buildGrid(z);
    s.puntos.points.push_back(point(TVector(0, -0.5f, 8), "VL-ST-60"));
    s.puntos.points.push_back(point(TVector(30, -0.5f, 8), "AS-100"));
    return s;
}

TDatPry smallProject()
{
    TDatPry p;
    p.code = "Camino";
    p.date = "01/02/2003";
    p.studyKind = kStudyRoad;
    return p;
}

std::string smallStudyText()
{
    std::string text;
    WriteStudy(text, smallStudy(), smallProject());
    return text;
}

// Index of the first line equal to `line` at or after `from`.
size_t indexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0)
{
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i] == line) {
            return i;
        }
    }
    ADD_FAILURE() << "no line " << line;
    return lines.size() - 1;
}

class StudyFile : public ::testing::Test
{
protected:
    void SetUp() override { SetInterfaceLanguage(kSpanish); }

    // Writes `text` as a file and reads it.
    ReadBack readText(const std::string& text, const StudyFileContext& context = productContext())
    {
        writeBytes(path, text);
        return readBack(path, context);
    }

    TempDir dir{"studyfile"};
    std::string path = dir.file("study.psb");
};

} // namespace

TEST_F(StudyFile, WritesTheHeaderLinesOfTheFormat)
{
    TEstudio s = smallStudy();
    TDatPry project = smallProject();
    project.code.clear();
    std::string message;
    ASSERT_TRUE(writeStudyFile(path, project, {&s}, &message)) << message;
    EXPECT_EQ(project.code, "NONAME");

    std::string bytes;
    ASSERT_TRUE(readWholeFile(path, bytes));
    const std::vector<std::string> lines = textLines(bytes);
    const std::vector<std::string> head = {"NORVAK",     "3",
                                           "2",          "  30.000   7.000   0.500",
                                           "NONAME",     "<POB>(null)",
                                           "<NOM>Tramo", "<DCR>(null)",
                                           "01/02/2003", "0",
                                           "0",          "0",
                                           "(null)",     "0"};
    ASSERT_GT(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);

    const size_t points = indexOf(lines, "    2");
    EXPECT_EQ(lines[points + 1], "   0.000  -0.500   8.000");
    EXPECT_EQ(lines[points + 3], "   9.600   0.870   1.000");
    EXPECT_EQ(lines[points + 4], "   3   1");
    EXPECT_EQ(lines.back(), " 0.87");

    // A description goes in its tagged lines.
    s.description = "Primera\r\nSegunda";
    std::string text;
    WriteStudy(text, s, smallProject());
    const std::vector<std::string> described = textLines(text);
    EXPECT_EQ(std::vector<std::string>(described.begin() + 8, described.begin() + 12),
              (std::vector<std::string>{"<DES>", "2", "Primera", "Segunda"}));
}

TEST_F(StudyFile, ReadsVersionTwoFiles)
{
    // Five zone slots, LF line ends, Windows-1252, study kind 3, no tagged header lines,
    // a grid spacing with a comma and a lane outline closed by a repeated point.
    const ReadBack r = readBack(std::string(NORVAK_TEST_DATA) + "/project/version2.psb");
    ASSERT_TRUE(r.result.ok) << r.result.message;
    ASSERT_EQ(r.studies.size(), 1u);
    EXPECT_EQ(r.project.studyKind, kStudyRoad);
    EXPECT_EQ(r.project.code, "Camino Viejo");
    EXPECT_EQ(r.project.town, "");
    EXPECT_EQ(r.project.client, "Ayuntamiento de Peñíscola");
    EXPECT_EQ(r.project.author, "");
    EXPECT_EQ(r.project.description, "Tramo urbano");
    const TEstudio& s = r.studies[0];
    EXPECT_EQ(s.name, "");
    EXPECT_EQ(s.created, "");
    EXPECT_EQ(s.description, "");
    const TZona& z = s.zonas.zonas[1];
    EXPECT_EQ(z.pav->name, "R2");
    EXPECT_DOUBLE_EQ(z.gridSpacingX, 1.5);
    EXPECT_DOUBLE_EQ(z.gridSpacingY, 1.5);
    EXPECT_EQ(z.lanes[0].outline.size(), 4u);
    EXPECT_EQ(z.lanes[1].outline.size(), 4u);
    EXPECT_EQ(activeZoneCount(s.zonas), 1);
    EXPECT_EQ(z.requirements.lightingClass, "ME4b");
    EXPECT_GT(z.requirements.meLm, 0); // recomputed from the class
    EXPECT_DOUBLE_EQ(s.zonas.maintenance.factor, 0.8);
    ASSERT_EQ(s.puntos.points.size(), 1u);
    EXPECT_NE(s.puntos.points[0].tabla, nullptr);
    EXPECT_EQ(s.puntos.points[0].family, "Vial LED Vela");
    // The lamp text as the dialogs show it, not the lamp power alone.
    EXPECT_EQ(s.puntos.points[0].powerText, "1x60 W");
}

TEST_F(StudyFile, CatalogueTextsFollowTheInterfaceLanguage)
{
    // Read with the English tables, the luminaire's texts are the English ones.
    StudyFileContext english = productContext();
    english.lumiTable = "LUMI-EN.DB";
    english.lampTable = "LAMP-EN.DB";
    const ReadBack r = readBack(std::string(NORVAK_TEST_DATA) + "/project/version2.psb", english);
    ASSERT_TRUE(r.result.ok) << r.result.message;
    ASSERT_EQ(r.studies.at(0).puntos.points.size(), 1u);
    const TPunto& p = r.studies[0].puntos.points[0];
    EXPECT_EQ(p.family, "Vela LED road");
    EXPECT_EQ(p.description, "Vela LED road luminaire, ST optic, LED 60 W");
    // The context made from the settings takes the tables of their language.
    TDatos datos(binDir() + "norvak", binDir() + "no-config/");
    datos.SetLanguage(kEnglish);
    const StudyFileContext fromSettings = studyFileContextOf(datos);
    EXPECT_EQ(fromSettings.lumiTable, "LUMI-EN.DB");
    EXPECT_EQ(fromSettings.lampTable, "LAMP-EN.DB");
}

TEST_F(StudyFile, ReadsVersionOneFiles)
{
    // Ten zone slots, no classification after the light points, no "<IND>" line.
    const ReadBack r = readBack(std::string(NORVAK_TEST_DATA) + "/project/version1.psb");
    ASSERT_TRUE(r.result.ok) << r.result.message;
    ASSERT_EQ(r.studies.size(), 1u);
    EXPECT_EQ(r.project.studyKind, kStudyArea);
    EXPECT_EQ(r.project.town, "Girona");
    EXPECT_EQ(r.project.author, "Oficina técnica");
    const TEstudio& s = r.studies[0];
    EXPECT_EQ(s.name, "Plaza mayor");
    EXPECT_EQ(s.created, "01/02/2003 10:00:00");
    EXPECT_EQ(s.description, "Primera línea\r\nSegunda línea");
    const TZona& z = s.zonas.zonas[0];
    EXPECT_TRUE(z.calculate);
    EXPECT_EQ(z.gridSpacingX, 0);
    EXPECT_EQ(z.requestedNx, 10);
    expectNear(z.observer, TVector(-5, 15, 1.5f), 0, "observer");
    EXPECT_EQ(z.requirements.lightingClass, "");
    EXPECT_DOUBLE_EQ(s.zonas.maintenance.factor, 1);
    ASSERT_EQ(s.puntos.points.size(), 1u);
    EXPECT_EQ(s.puntos.points[0].zone, -1);
    EXPECT_NE(s.puntos.points[0].tabla, nullptr);
}

TEST_F(StudyFile, ZoneBlockFieldsReadInTheirOrder)
{
    // A file written by hand with a distinct value in every field of zone 2 and
    // distinct colours in every slot (slot k: 10 k + 1 .. 10 k + 7 for the outline,
    // fill, lane-line, numbers, maximum, minimum and isoline colours).
    const ReadBack r = readBack(std::string(NORVAK_TEST_DATA) + "/project/zonefields.psb");
    ASSERT_TRUE(r.result.ok) << r.result.message;
    ASSERT_EQ(r.studies.size(), 1u);
    const TEstudio& s = r.studies[0];
    EXPECT_EQ(s.superficie.areaMax.x, 50);
    EXPECT_EQ(s.superficie.areaMax.y, 20);
    EXPECT_EQ(s.superficie.gridStep, 2.5f);
    EXPECT_EQ(r.project.town, "Lleida");
    EXPECT_EQ(s.name, "Campos");
    EXPECT_EQ(s.created, "03/04/2005 06:07:08");

    const TZona& z = s.zonas.zonas[2];
    EXPECT_EQ(z.name, "Calzada central");
    EXPECT_TRUE(z.active);
    ASSERT_NE(z.pav, nullptr);
    EXPECT_EQ(z.pav->name, "R4");
    EXPECT_FLOAT_EQ(z.q0, 0.123f);
    EXPECT_EQ(z.arrangement, "TS");
    EXPECT_FLOAT_EQ(z.setback, 1.25f);
    EXPECT_FLOAT_EQ(z.spacing, 27.5f);
    EXPECT_FLOAT_EQ(z.initialDistance, 3.75f);
    EXPECT_EQ(z.requestedNx, 17);
    EXPECT_EQ(z.requestedNy, 6);
    EXPECT_DOUBLE_EQ(z.gridSpacingX, 1.618);
    EXPECT_DOUBLE_EQ(z.gridSpacingY, 1.167);
    EXPECT_TRUE(z.calculate);
    expectNear(z.observer, TVector(55, 2.25f, 1.4f), 0, "observer");
    ASSERT_EQ(z.outline.size(), 4u);
    expectNear(z.outline[1], TVector(50, 0, 0), 0, "vertex 2");
    expectNear(z.outline[3], TVector(0, 7, 0), 0, "vertex 4");
    EXPECT_EQ(z.laneCount, 2);
    EXPECT_EQ(z.direction, 2);
    expectNear(z.lanes[0].observer, TVector(55, 1, 1.3f), 0, "lane 1 observer");
    expectNear(z.lanes[1].observer, TVector(55, 5, 1.2f), 0, "lane 2 observer");
    ASSERT_EQ(z.lanes[1].outline.size(), 4u);
    expectNear(z.lanes[1].outline[2], TVector(50, 7, 0), 0, "lane 2 vertex 3");
    EXPECT_EQ(z.requirements.speedClass, "A1");
    EXPECT_EQ(z.requirements.situation, "B2");
    EXPECT_EQ(z.requirements.value, "C3");
    EXPECT_EQ(z.requirements.lightingClass, "ME2");
    EXPECT_EQ(z.requirements.lightPollution, "E3");

    for (int slot = 0; slot < kMaxZones; ++slot) {
        SCOPED_TRACE(slot);
        const TZona& zone = s.zonas.zonas[static_cast<size_t>(slot)];
        const auto base = static_cast<Colour>(10 * slot);
        EXPECT_EQ(zone.colBorder, base + 1);
        EXPECT_EQ(zone.colFill, base + 2);
        EXPECT_EQ(zone.colLanes, base + 3);
        EXPECT_EQ(zone.colNumbers, base + 4);
        EXPECT_EQ(zone.colMax, base + 5);
        EXPECT_EQ(zone.colMin, base + 6);
        EXPECT_EQ(zone.colCurves, base + 7);
        EXPECT_EQ(zone.hasOutline(), slot == 2);
    }
    EXPECT_EQ(s.zonas.colSelected, 111u);
    EXPECT_EQ(s.zonas.colLaneText, 112u);
    const MaintenanceChoices& m = s.zonas.maintenance;
    EXPECT_EQ(m.lampType, "LED");
    EXPECT_EQ(m.hours, "4000");
    EXPECT_EQ(m.cleaning, "1");
    EXPECT_EQ(m.pollution, "Bajo");
    EXPECT_EQ(m.ipClass, "IP6X");
    EXPECT_DOUBLE_EQ(m.factor, 0.76);
}

TEST_F(StudyFile, ReadsEveryBlockInOrder)
{
    const TEstudio a = smallStudy("A");
    const TEstudio b = smallStudy("B");
    const TEstudio c = smallStudy("C");
    const ReadBack r = roundTrip({&a, &b, &c}, smallProject(), path);
    ASSERT_TRUE(r.result.ok) << r.result.message;
    ASSERT_EQ(r.studies.size(), 3u);
    const TEstudio* written[] = {&a, &b, &c};
    for (size_t i = 0; i < 3; ++i) {
        expectSameStudy(*written[i], r.studies[i], 0, false);
    }
    expectSameProject(smallProject(), r.project);
}

struct FailureCase
{
    const char* what;
    std::function<void(std::vector<std::string>&)> edit;
    std::function<void(StudyFileContext&, const TempDir&)> setUp;
    // The message, given the study file's path, the context and the edited lines.
    std::function<std::string(const std::string&, const StudyFileContext&, const std::vector<std::string>&)>
        message;
    int studies; // handed over, complete or not
    size_t points = 0;
};

TEST_F(StudyFile, FailuresSayWhatAndWhereAndKeepWhatWasRead)
{
    const auto noEdit = [](std::vector<std::string>&) {};
    const auto noSetUp = [](StudyFileContext&, const TempDir&) {};
    const auto replace = [](const std::string& from, const std::string& to, const std::string& after = "") {
        return [=](std::vector<std::string>& l) {
            l[indexOf(l, from, after.empty() ? 0 : indexOf(l, after))] = to;
        };
    };
    // The messages are written out here in Spanish, as the user reads them.
    const std::string cannotOpen = "No se ha podido abrir el archivo ";
    const std::string notOurs = "El fichero seleccionado no pertenece a esta aplicación\n";
    const auto atLine = [&](const std::string& line, const std::string& expected, const std::string& shown) {
        return [=](const std::string& file, const StudyFileContext&, const std::vector<std::string>& l) {
            const size_t i = indexOf(l, line);
            return fmt::format("{}{}\nLínea {}: aquí debe haber {} y se ha leído \"{}\"", cannotOpen, file,
                               i + 1, expected, shown);
        };
    };
    const auto copyCatalogue = [](const TempDir& d, std::vector<std::string> tables) {
        for (const char* db : {"LUMI.DB", "LAMP.DB"}) {
            tables.emplace_back(db);
        }
        for (const std::string& f : tables) {
            fs::copy_file(productContext().luminairesDir + f, d.file(f));
        }
    };

    const FailureCase cases[] = {
        {"not a study file", replace("NORVAK", "OTHER"), noSetUp,
         [&](const std::string& file, auto&, auto&) {
             return notOurs + file + ": no empieza con la palabra \"NORVAK\"";
         },
         0},
        {"empty file", [](std::vector<std::string>& l) { l.clear(); }, noSetUp,
         [&](const std::string& file, auto&, auto&) { return notOurs + file + ": está vacío"; }, 0},
        {"unknown version", replace("3", "4", "NORVAK"), noSetUp,
         [&](const std::string& file, auto&, auto&) {
             return cannotOpen + file + "\nLínea 2: la versión 4 no es ninguna de las que se leen (1 a 3)";
         },
         0},
        {"unknown study kind", [](std::vector<std::string>& l) { l[2] = "-2147483649"; }, noSetUp,
         [&](const std::string& file, auto&, auto&) {
             return cannotOpen + file + "\nLínea 3: el tipo de estudio -2147483649 no existe (1, 2 o 3)";
         },
         0},
        {"road surface missing", replace("R3", "R9"), noSetUp,
         [](auto&, const StudyFileContext& c, auto&) { return TextOf(1012) + c.pavementsDir + "R9.TAB"; }, 1},
        {"road surface outside its folder", replace("R3", "../TABLAS/R3"), noSetUp,
         [](auto&, const StudyFileContext& c, auto&) {
             return TextOf(1012) + c.pavementsDir + "../TABLAS/R3.TAB";
         },
         1},
        {"road surface refused", noEdit,
         [](StudyFileContext& c, const TempDir& d) {
             writeBytes(d.file("R3.TAB"), "not a table");
             c.pavementsDir = d.file("");
         },
         [&](const std::string& file, const StudyFileContext& c, auto&) {
             return cannotOpen + ": " + file + "\nla tabla de pavimento " + c.pavementsDir +
                    "R3.TAB no se puede usar: line 1: the Q0 is not a number";
         },
         1},
        {"no catalogue", noEdit, [](StudyFileContext& c, const TempDir& d) { c.luminairesDir = d.file(""); },
         [](auto&, const StudyFileContext& c, auto&) {
             return "No se ha podido abrir la base de datos.\n" + c.luminairesDir +
                    "LUMI.DB: the file does not exist";
         },
         1},
        {"photometric file missing: the points before it stay", noEdit,
         [&](StudyFileContext& c, const TempDir& d) {
             copyCatalogue(d, {"VL-ST-60.TAB"});
             c.luminairesDir = d.file("");
         },
         [&](auto&, const StudyFileContext& c, auto&) {
             return cannotOpen + ":\n\n" + c.luminairesDir + "AS-100.TAB\n\nno existe";
         },
         1, 1},
        {"photometric file of another maker", noEdit,
         [](StudyFileContext& c, const TempDir&) { c.owner = "OTHER"; },
         [&](auto&, const StudyFileContext& c, auto&) {
             return cannotOpen + ": \n\n" + c.luminairesDir + "VL-ST-60.TAB\n\n " +
                    "La matriz fotométrica no pertenece al fabricante.";
         },
         1},
        {"photometric file cut short: not blamed on the maker", noEdit,
         [&](StudyFileContext& c, const TempDir& d) {
             copyCatalogue(d, {});
             writeBytes(d.file("VL-ST-60.TAB"), std::string(100, 'x'));
             c.luminairesDir = d.file("");
         },
         [&](auto&, const StudyFileContext& c, auto&) {
             const std::string path = c.luminairesDir + "VL-ST-60.TAB";
             return cannotOpen + ": \n\n" + path + "\n\n la matriz fotométrica " + path +
                    " no se puede usar: ocupa 100 bytes, menos de los 12564 de una matriz fotométrica";
         },
         1},
        {"file ends early", [](std::vector<std::string>& l) { l.resize(indexOf(l, "AS-100") - 2); }, noSetUp,
         [&](const std::string& file, auto&, const std::vector<std::string>& l) {
             return fmt::format("{}{}\nLínea {}: el archivo termina aquí y debe haber tres números",
                                cannotOpen, file, l.size() + 1);
         },
         1, 1},
        {"malformed number", replace("   0.070", "   0,0x7"), noSetUp,
         atLine("   0,0x7", "un número", "0,0x7"), 1},
        {"more than five lanes", replace("2", "6", "<IND>"), noSetUp,
         atLine("6", "un número entero de 0 a 5", "6"), 1},
        {"control bytes are shown escaped", replace("   0.070", std::string("\x01\x7f\x00", 3)), noSetUp,
         atLine(std::string("\x01\x7f\x00", 3), "un número", "\\x01\\x7F\\x00"), 1},
        {"two values where three belong", replace("   0.000  -0.500   8.000", "   0.000  -0.500"), noSetUp,
         atLine("   0.000  -0.500", "tres números", "   0.000  -0.500"), 1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = textLines(smallStudyText());
        c.edit(lines);
        const TempDir data("failure");
        StudyFileContext context = productContext();
        c.setUp(context, data);
        const ReadBack r = readText(joinLines(lines), context);
        EXPECT_FALSE(r.result.ok);
        EXPECT_EQ(r.result.message, c.message(path, context, lines));
        ASSERT_EQ(r.result.studies, c.studies);
        ASSERT_EQ(r.studies.size(), static_cast<size_t>(c.studies));
        if (c.studies > 0) {
            EXPECT_EQ(r.studies[0].puntos.points.size(), c.points);
        }
    }

    const ReadBack missing = readBack(dir.file("none.psb"));
    EXPECT_FALSE(missing.result.ok);
    EXPECT_EQ(missing.result.message, cannotOpen + ": " + dir.file("none.psb") + "\nno existe");
}

TEST_F(StudyFile, WhatIsNotAFileOrFarTooLargeIsRefusedBeforeReading)
{
    ASSERT_EQ(::mkfifo(dir.file("pipe.psb").c_str(), 0600), 0); // opened, it would wait for a writer
    fs::create_directory(dir.file("folder.psb"));
    {
        std::ofstream(dir.file("huge.psb"));
    }
    fs::resize_file(dir.file("huge.psb"), (64 << 20) + 1); // sparse: nothing is written
    const struct
    {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir.file("folder.psb"), "no es un archivo sino una carpeta o un dispositivo"},
        {dir.file("pipe.psb"), "no es un archivo sino una carpeta o un dispositivo"},
        {"/dev/zero", "no es un archivo sino una carpeta o un dispositivo"},
        {dir.file("huge.psb"),
         "ocupa 67108865 bytes, más de los 67108864 que puede ocupar un archivo de este tipo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ReadBack r = readBack(c.path);
        EXPECT_FALSE(r.result.ok);
        EXPECT_EQ(r.result.message, "No se ha podido abrir el archivo : " + c.path + "\n" + c.reason);
        EXPECT_TRUE(r.studies.empty());
    }
}

TEST_F(StudyFile, GridCountsOutsideTheAllowedRangeAreReportedAsBuilt)
{
    std::vector<std::string> lines = textLines(smallStudyText());
    const size_t nx = indexOf(lines, "<IND>") - 2;
    ASSERT_EQ(lines[nx], "10");
    lines[nx] = "500";
    lines[nx + 1] = "0";
    const ReadBack r = readText(joinLines(lines));
    ASSERT_TRUE(r.result.ok) << r.result.message;
    ASSERT_EQ(r.result.warnings.size(), 1u);
    EXPECT_EQ(r.result.warnings[0],
              "Zona Calzada: se han pedido 500 × 0 puntos de cálculo; se usan 240 × 3.");
    EXPECT_EQ(r.studies[0].zonas.zonas[3].grid.nx, 240);
    EXPECT_EQ(r.studies[0].zonas.zonas[3].grid.ny, 3);

    // 0 x 0, what the zones dialog writes for a zone that is not calculated, asks for
    // the default grid: no warning. A negative count is reported.
    lines[nx] = "0";
    const ReadBack quiet = readText(joinLines(lines));
    ASSERT_TRUE(quiet.result.ok) << quiet.result.message;
    EXPECT_TRUE(quiet.result.warnings.empty());
    EXPECT_EQ(quiet.studies[0].zonas.zonas[3].grid.nx, 3);
    lines[nx + 1] = "-2";
    const ReadBack negative = readText(joinLines(lines));
    ASSERT_EQ(negative.result.warnings.size(), 1u);
    EXPECT_EQ(negative.result.warnings[0],
              "Zona Calzada: se han pedido 0 × -2 puntos de cálculo; se usan 3 × 1.");
}

TEST_F(StudyFile, AFailingBlockLeavesTheStudiesBeforeIt)
{
    std::vector<std::string> second = textLines(smallStudyText());
    second[indexOf(second, "R3")] = "R9";
    const ReadBack r = readText(smallStudyText() + "<MES>\r\n" + joinLines(second));
    EXPECT_FALSE(r.result.ok);
    ASSERT_EQ(r.studies.size(), 2u);
    expectSameStudy(smallStudy(), r.studies[0], 0, false);
}

TEST_F(StudyFile, SavingNeverDestroysThePreviousFile)
{
    const TempDir settings("settings");
    TDatos datos(settings.file("norvak"), settings.file("config"));
    datos.project = smallProject();
    datos.currentFile = path;
    datos.modified = true;
    writeBytes(path, "previous");
    const TEstudio s = smallStudy();

    // The file system refuses more than 512 bytes part-way through the write.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::string message;
    const bool saved512 = SaveStudyFile(datos, {&s}, &message);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved512);
    EXPECT_TRUE(message.starts_with(TextOf(103))) << message;
    EXPECT_TRUE(datos.modified);
    std::string bytes;
    ASSERT_TRUE(readWholeFile(path, bytes));
    EXPECT_EQ(bytes, "previous");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("")), fs::directory_iterator()), 1);

    datos.currentFile = dir.file("no such folder/study.psb");
    EXPECT_FALSE(SaveStudyFile(datos, {&s}, &message));
    EXPECT_TRUE(message.starts_with(TextOf(103))) << message;

    datos.currentFile = path;
    ASSERT_TRUE(SaveStudyFile(datos, {&s}, &message)) << message;
    EXPECT_FALSE(datos.modified);
    EXPECT_TRUE(readBack(path).result.ok);
}

TEST_F(StudyFile, TextsReadBackWhole)
{
    const std::string longText(300, 'x');
    TEstudio s = smallStudy(longText + "y");
    s.description = longText + "\r\n\r\nlast";
    s.zonas.zonas[3].name = "Calzada\r\nnorte";
    s.zonas.zonas[3].requirements.situation = longText;
    TDatPry project = smallProject();
    project.client = longText + "z";
    project.town = "   "; // blanks alone would vanish on reading and shift every line

    const ReadBack r = roundTrip({&s}, project, path);
    ASSERT_TRUE(r.result.ok) << r.result.message;
    const TEstudio& back = r.studies[0];
    EXPECT_EQ(back.name, longText + "y");
    EXPECT_EQ(back.description, longText + "\r\n\r\nlast");
    EXPECT_EQ(back.zonas.zonas[3].name, "Calzada  norte");
    EXPECT_EQ(back.zonas.zonas[3].requirements.situation, longText);
    EXPECT_EQ(r.project.client, longText + "z");
    EXPECT_EQ(r.project.town, "");
    EXPECT_EQ(back.puntos.points.size(), 2u);
}

TEST_F(StudyFile, WideValuesReadBack)
{
    // Values of 1000 and more fill their 8 columns and touch the value before them.
    TEstudio s = smallStudy();
    s.puntos.points[0].base = TVector(1234.5f, -999.25f, 1000);
    s.zonas.zonas[3].outline[1] = TVector(12345.678f, -1000.5f, 0);
    s.zonas.zonas[3].observer = TVector(1000, 2000, 3000);
    const ReadBack r = roundTrip({&s}, smallProject(), path);
    ASSERT_TRUE(r.result.ok) << r.result.message;
    expectNear(r.studies[0].puntos.points[0].base, s.puntos.points[0].base, 0.0005f, "base");
    expectNear(r.studies[0].zonas.zonas[3].outline[1], s.zonas.zonas[3].outline[1], 0.001f, "vertex");
    expectNear(r.studies[0].zonas.zonas[3].observer, s.zonas.zonas[3].observer, 0, "observer");

    const struct
    {
        const char* line;
        TVector value;
    } lines[] = {
        {"1000.0001000.0001000.000", {1000, 1000, 1000}},
        {"-100.000-100.000-100.000", {-100, -100, -100}},
        {"9999.999   0.500-999.999", {9999.999f, 0.5f, -999.999f}},
        {"12345.678-1000.500   8.000", {12345.678f, -1000.5f, 8}},
        {"10000.00010000.000   8.000", {10000, 10000, 8}},
        {"  1.5 2,5\t8", {1.5f, 2.5f, 8}},
    };
    for (const auto& c : lines) {
        std::vector<std::string> text = textLines(smallStudyText());
        text[indexOf(text, "    2") + 1] = c.line;
        const ReadBack read = readText(joinLines(text));
        ASSERT_TRUE(read.result.ok) << c.line << ": " << read.result.message;
        expectNear(read.studies[0].puntos.points[0].base, c.value, 0.0005f, c.line);
    }
}

TEST_F(StudyFile, LaneOutlinesDoNotGrow)
{
    const TEstudio s = smallStudy();
    ReadBack r = roundTrip({&s}, smallProject(), path);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(r.result.ok) << r.result.message;
        r = roundTrip({&r.studies[0]}, r.project, path);
    }
    EXPECT_EQ(r.studies[0].zonas.zonas[3].lanes[0].outline.size(), 4u);
    EXPECT_EQ(r.studies[0].zonas.zonas[3].lanes[1].outline.size(), 4u);
}

TEST_F(StudyFile, ALuminaireMissingFromTheCatalogueKeepsThePointAndRefusesTheCalculation)
{
    std::vector<std::string> lines = textLines(smallStudyText());
    // The code begins another one of the catalogue, whose data it must not take.
    lines[indexOf(lines, "AS-100")] = "AS-10";
    const ReadBack r = readText(joinLines(lines));
    ASSERT_TRUE(r.result.ok) << r.result.message;
    EXPECT_EQ(r.result.missingCodes, std::vector<std::string>{"AS-10"});
    ASSERT_EQ(r.result.warnings.size(), 1u);
    EXPECT_EQ(r.result.warnings[0], TextOf(1005) + ": \"AS-10\"");

    TEstudio s = r.studies[0].clone();
    const TPunto& missing = s.puntos.points[1];
    EXPECT_EQ(missing.code, "AS-10");
    EXPECT_EQ(missing.tabla, nullptr);
    EXPECT_EQ(missing.family, "");
    expectNear(missing.base, TVector(30, -0.5f, 8), 0, "base");
    EXPECT_NE(s.puntos.points[0].tabla, nullptr); // not another luminaire's data either
    std::string why;
    EXPECT_FALSE(checkCalculable(s, kStudyRoad, &why));
    EXPECT_FALSE(calculate(s, kStudyRoad).ok);

    // Saving again loses nothing of it.
    const ReadBack again = roundTrip({&r.studies[0]}, r.project, dir.file("again.psb"));
    ASSERT_TRUE(again.result.ok);
    expectSameStudy(r.studies[0], again.studies[0]);
}

TEST_F(StudyFile, ADamagedFullTableFallsBackToTheTableWithAWarning)
{
    // The product catalogue carries the whole distribution of each luminaire beside its
    // table; one of them is damaged here.
    const TempDir data("fulltable-study");
    for (const char* f : {"LUMI.DB", "LAMP.DB", "VL-ST-60.TAB", "AS-100.TAB", "AS-100.FTB"}) {
        fs::copy_file(productContext().luminairesDir + f, data.file(f));
    }
    writeBytes(data.file("VL-ST-60.FTB"), "NORVAKFT but cut short");
    StudyFileContext context = productContext();
    context.luminairesDir = data.file("");
    const ReadBack r = readText(smallStudyText(), context);
    ASSERT_TRUE(r.result.ok) << r.result.message;
    ASSERT_EQ(r.result.warnings.size(), 1u);
    EXPECT_EQ(r.result.warnings[0], "La tabla fotométrica completa " + data.file("VL-ST-60.FTB") +
                                        " no se puede usar (it holds 22 bytes and is not a full photometric "
                                        "table); se usa la matriz " +
                                        data.file("VL-ST-60.TAB") + ".");
    const auto& points = r.studies.at(0).puntos.points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FALSE(points[0].tabla->fullResolution());
    EXPECT_TRUE(points[1].tabla->fullResolution());
}

TEST_F(StudyFile, PointsWithoutACodeNeedNoCatalogue)
{
    StudyFileContext noCatalogue = productContext();
    noCatalogue.luminairesDir = dir.file("nowhere/");

    TEstudio study = smallStudy();
    for (TPunto& p : study.puntos.points) {
        releasePointTable(study.puntos, p);
        p.code.clear();
    }
    std::string text;
    WriteStudy(text, study, smallProject());
    const ReadBack withoutCodes = readText(text, noCatalogue);
    ASSERT_TRUE(withoutCodes.result.ok) << withoutCodes.result.message;
    ASSERT_EQ(withoutCodes.studies.size(), 1u);
    EXPECT_EQ(withoutCodes.studies[0].puntos.points.size(), 2u);

    const ReadBack withCodes = readText(smallStudyText(), noCatalogue);
    EXPECT_FALSE(withCodes.result.ok);
    EXPECT_NE(withCodes.result.message.find(TextOf(1013)), std::string::npos);
}

TEST_F(StudyFile, EncodingFollowsTheTexts)
{
    const struct
    {
        const char* name;
        bool utf8;
    } cases[] = {{"Peñíscola", false}, {"Łódź → Kraków", true}};
    for (const auto& c : cases) {
        const TEstudio s = smallStudy(c.name);
        std::string message;
        TDatPry project = smallProject();
        ASSERT_TRUE(writeStudyFile(path, project, {&s}, &message)) << message;
        std::string bytes;
        ASSERT_TRUE(readWholeFile(path, bytes));
        EXPECT_EQ(isValidUtf8(bytes), c.utf8) << c.name;
        std::string encoded = c.name;
        if (!c.utf8) {
            ASSERT_TRUE(utf8ToCp1252(c.name, encoded));
        }
        EXPECT_NE(bytes.find(encoded), std::string::npos) << c.name;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line ends without CR at byte " << i;
            }
        }
        const ReadBack r = readBack(path);
        ASSERT_TRUE(r.result.ok) << r.result.message;
        EXPECT_EQ(r.studies[0].name, c.name);
    }
}

TEST_F(StudyFile, NewWindowCopiesThroughAUniqueTemporaryFile)
{
    const TempDir temp("tmp");
    const char* previous = std::getenv("TMPDIR");
    const std::string saved = previous ? previous : "";
    setenv("TMPDIR", temp.file("").c_str(), 1);

    const TEstudio original = smallStudy();
    const TDatPry project; // no code: the copy must not name the project
    TEstudio copy;
    std::string message;
    const bool ok = copyStudy(original, project, productContext(), copy, &message);
    if (previous) {
        setenv("TMPDIR", saved.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }

    ASSERT_TRUE(ok) << message;
    expectSameStudy(original, copy, 0, false);
    EXPECT_NE(copy.puntos.points[0].tabla, nullptr);
    EXPECT_EQ(project.code, "");
    EXPECT_TRUE(fs::is_empty(temp.file("")));
}

TEST_F(StudyFile, DxfBackgroundIsLoadedWithItsScaleAndKeptWhenItCannotBe)
{
    TEstudio s = smallStudy();
    s.superficie.dxfFile = std::string(NORVAK_TEST_DATA) + "/dxf/r12-site.dxf";
    s.superficie.dxfLayers = {"KERBS", "TREES"};
    s.superficie.dxfScale = 0.5;
    s.superficie.dxfOwnColours = true;
    TDatPry project = smallProject();
    std::string message;
    ASSERT_TRUE(writeStudyFile(path, project, {&s}, &message)) << message;
    std::string bytes;
    ASSERT_TRUE(readWholeFile(path, bytes));
    EXPECT_NE(bytes.find("\r\n<DXS>0.5\r\n<DXC>1\r\n01/02/2003\r\n"), std::string::npos);

    StudyFileContext context = productContext();
    context.loadDxf = studyFileContextOf(TDatos::Instance()).loadDxf;
    ReadBack r = readBack(path, context);
    ASSERT_TRUE(r.result.ok) << r.result.message;
    EXPECT_TRUE(r.result.warnings.empty());
    const TSuperficie& back = r.studies[0].superficie;
    ASSERT_NE(back.dxf.drawing, nullptr);
    EXPECT_FLOAT_EQ(back.dxf.size.x, 25); // 50 x 25 units at half a metre each
    EXPECT_FLOAT_EQ(back.dxf.size.y, 12.5f);
    EXPECT_EQ(back.dxfLayers, s.superficie.dxfLayers);
    EXPECT_DOUBLE_EQ(back.dxfScale, 0.5);
    EXPECT_TRUE(back.dxfOwnColours);
    // A copy of the study ("New window") shares the drawing without reading the file.
    int loads = 0;
    StudyFileContext counting = context;
    counting.loadDxf = [&](TEstudio&, const std::string&, std::string&) { return ++loads > 0; };
    TEstudio copy;
    ASSERT_TRUE(copyStudy(r.studies[0], project, counting, copy, &message)) << message;
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(copy.superficie.dxf.drawing, back.dxf.drawing);
    EXPECT_EQ(copy.superficie.dxfLayers, back.dxfLayers);

    // The drawing has gone: a warning, no drawing, and the reference and layers stay
    // so that saving again keeps them.
    const std::string gone = dir.file("moved.dxf");
    s.superficie.dxfFile = gone;
    ASSERT_TRUE(writeStudyFile(path, project, {&s}, &message)) << message;
    r = readBack(path, context);
    ASSERT_TRUE(r.result.ok) << r.result.message;
    EXPECT_EQ(r.result.warnings,
              std::vector<std::string>{TextOf(1012) + gone + "\n" + TextOf(5815) + "\n" + TextOf(5820)});
    EXPECT_EQ(r.studies[0].superficie.dxf.drawing, nullptr);
    EXPECT_EQ(r.studies[0].superficie.dxfFile, gone);
    EXPECT_EQ(r.studies[0].superficie.dxfLayers, s.superficie.dxfLayers);
    ASSERT_TRUE(writeStudyFile(path, project, {&r.studies[0]}, &message)) << message;
    ASSERT_TRUE(readWholeFile(path, bytes));
    EXPECT_NE(bytes.find(gone + "\r\n2\r\nKERBS\r\nTREES\r\n"), std::string::npos);
}

TEST(StudyTextReader, SkipsBlankLinesAndLeadingBlanksAndMapsNull)
{
    StudyTextReader f("A\r\n\r\n   B  \n(null)\n\t7", "x.psb");
    std::string line;
    const std::vector<std::pair<std::string, int>> expected = {{"A", 1}, {"B  ", 3}, {"", 4}, {"7", 5}};
    for (const auto& [text, number] : expected) {
        ASSERT_TRUE(f.ReadTextLine(line));
        EXPECT_EQ(line, text);
        EXPECT_EQ(f.lineNumber(), number);
    }
    EXPECT_EQ(f.rawLine(), "\t7");
    EXPECT_FALSE(f.ReadTextLine(line));

    std::string rest;
    EXPECT_TRUE(TakeTag("<POB>", "<POB>Reus", rest));
    EXPECT_EQ(rest, "Reus");
    EXPECT_FALSE(TakeTag("<POB>", "<PO", rest));
    EXPECT_EQ(rest, "<PO");
}

// The calculation method and operating profile follow the block as tagged lines, only
// when they differ from the classic method and the default profile; a file without them
// reads as classic, and a block after them still reads.
TEST_F(StudyFile, StudyOptionsAreOptionalTaggedLines)
{
    const std::string plain = smallStudyText();
    EXPECT_EQ(plain.find("<MET>"), std::string::npos);
    EXPECT_EQ(plain.find("<PRF>"), std::string::npos);

    TEstudio a = smallStudy("A");
    a.method = CalcMethod::En13201;
    ASSERT_EQ(parseProfile("1500@100;2500@60;clo", a.profile), ProfileError::None);
    const TEstudio b = smallStudy("B");
    std::string text;
    WriteStudy(text, a, smallProject());
    const std::vector<std::string> lines = textLines(text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "<MET>en13201");
    EXPECT_EQ(lines.back(), "<PRF>1500@100;2500@60;clo");

    const ReadBack r = roundTrip({&a, &b}, smallProject(), path);
    ASSERT_TRUE(r.result.ok) << r.result.message;
    ASSERT_EQ(r.studies.size(), 2u);
    EXPECT_EQ(r.studies[0].method, CalcMethod::En13201);
    EXPECT_EQ(r.studies[0].profile, a.profile);
    EXPECT_EQ(r.studies[1].method, CalcMethod::Classic);
    EXPECT_EQ(r.studies[1].profile, OperatingProfile());
    expectSameStudy(b, r.studies[1], 0, false);

    // Either order, any letter case; a value that cannot be read fails at its line.
    const ReadBack upper = readText(plain + "<PRF>3000\r\n<MET>EN13201\r\n");
    ASSERT_TRUE(upper.result.ok) << upper.result.message;
    EXPECT_EQ(upper.studies.at(0).method, CalcMethod::En13201);
    EXPECT_EQ(upper.studies.at(0).profile.fullPowerHours(), 3000);
    for (const char* bad : {"<MET>fast", "<PRF>9000@100", "<PRF>"}) {
        const ReadBack r2 = readText(plain + bad + "\r\n");
        EXPECT_FALSE(r2.result.ok) << bad;
        EXPECT_NE(r2.result.message.find(
                      fmt::format("\nLínea {}: aquí debe haber un valor válido de esta opción y se ha leído \"{}\"",
                                  textLines(plain).size() + 1, bad)),
                  std::string::npos)
            << r2.result.message;
    }
}

// The vertical-illuminance observer and its "along x / along y" flags are kept by one
// "<OBV>" line per zone that has them, after the block; zones with the defaults (the
// origin, planes facing it) write nothing, so such files stay as they were.
TEST_F(StudyFile, VerticalObserversAreOptionalTaggedLines)
{
    TEstudio s = smallStudy();
    TZona& second = s.zonas.zonas[5];
    second.name = "Isleta";
    second.active = true;
    second.outline = rectangle(2, 2, 6, 4);
    s.zonas.zonas[3].verticalObserver = TVector(12.5f, -3.25f, 1.5f);
    s.zonas.zonas[3].verticalAlongY = true;
    second.verticalAlongX = true;
    // An observer on a zone without outline is not stored (the zone is not).
    s.zonas.zonas[7].verticalObserver = TVector(1, 1, 0);

    std::string text;
    WriteStudy(text, s, smallProject());
    const std::vector<std::string> lines = textLines(text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "<OBV>3 12.5 -3.25 1.5 0 1");
    EXPECT_EQ(lines.back(), "<OBV>5 0 0 0 1 0");
    EXPECT_EQ(text.find("<OBV>7"), std::string::npos);

    const ReadBack r = roundTrip({&s}, smallProject(), path);
    ASSERT_TRUE(r.result.ok) << r.result.message;
    ASSERT_EQ(r.studies.size(), 1u);
    s.zonas.zonas[7].verticalObserver = TVector();
    expectSameStudy(s, r.studies[0], 0, false);

    // Written by hand: values the writer would not produce, any order with the other
    // options, and the zones not named keep the defaults.
    const std::string plain = smallStudyText();
    const ReadBack hand = readText(plain + "<OBV> 3  -7,5 40.125 1.7 1 0\r\n<MET>en13201\r\n<OBV>9 1e1 0 0 0 0\r\n");
    ASSERT_TRUE(hand.result.ok) << hand.result.message;
    const TZonas& z = hand.studies.at(0).zonas;
    expectNear(z.zonas[3].verticalObserver, TVector(-7.5f, 40.125f, 1.7f), 0, "slot 3");
    EXPECT_TRUE(z.zonas[3].verticalAlongX);
    EXPECT_FALSE(z.zonas[3].verticalAlongY);
    expectNear(z.zonas[9].verticalObserver, TVector(10, 0, 0), 0, "slot 9");
    for (size_t i : {0u, 5u, 8u}) {
        expectNear(z.zonas[i].verticalObserver, TVector(), 0, "slot " + std::to_string(i));
        EXPECT_FALSE(z.zonas[i].verticalAlongX || z.zonas[i].verticalAlongY);
    }
    EXPECT_EQ(hand.studies.at(0).method, CalcMethod::En13201);

    // The largest floats are written in their shortest form, a little above the largest
    // float, and read back as themselves.
    TEstudio extreme = smallStudy();
    extreme.zonas.zonas[3].verticalObserver =
        TVector(std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 1);
    std::string extremeText;
    WriteStudy(extremeText, extreme, smallProject());
    EXPECT_NE(extremeText.find("<OBV>3 3.4028235e+38 -3.4028235e+38 1 0 0"), std::string::npos);
    const ReadBack extremeBack = roundTrip({&extreme}, smallProject(), path);
    ASSERT_TRUE(extremeBack.result.ok) << extremeBack.result.message;
    EXPECT_EQ(extremeBack.studies.at(0).zonas.zonas[3].verticalObserver.x, std::numeric_limits<float>::max());
    EXPECT_EQ(extremeBack.studies.at(0).zonas.zonas[3].verticalObserver.y, -std::numeric_limits<float>::max());

    // A line that cannot be read fails at that line rather than being guessed at; a
    // number beyond the floats too.
    for (const char* bad : {"<OBV>3 3.4028236e+38 0 0 0 1", "<OBV>3 1 2 3 0", "<OBV>10 0 0 0 1 0", "<OBV>-1 0 0 0 1 0", "<OBV>3 1 2 3 2 0",
                            "<OBV>3 x 2 3 0 1", "<OBV>3 1 2 nan 0 1", "<OBV>3 1 2 3 0 1 7"}) {
        const ReadBack b = readText(plain + bad + "\r\n");
        EXPECT_FALSE(b.result.ok) << bad;
        EXPECT_NE(b.result.message.find(
                      fmt::format("\nLínea {}: aquí debe haber un valor válido de esta opción y se ha leído \"{}\"",
                                  textLines(plain).size() + 1, bad)),
                  std::string::npos)
            << b.result.message;
    }
}

// Files from before the tag read with every zone's vertical illuminances facing the
// origin, and a file without vertical observers is written again byte for byte.
TEST_F(StudyFile, FilesWithoutVerticalObserversAreUnchanged)
{
    const std::string fixture = std::string(NORVAK_TEST_DATA) + "/project/zonefields.psb";
    const ReadBack old = readBack(fixture);
    ASSERT_TRUE(old.result.ok) << old.result.message;
    for (const TZona& z : old.studies.at(0).zonas.zonas) {
        expectNear(z.verticalObserver, TVector(), 0, z.name);
        EXPECT_FALSE(z.verticalAlongX || z.verticalAlongY) << z.name;
    }

    const std::string example = exampleBinPath("Ejemplo aparcamiento.psb");
    std::string before;
    ASSERT_TRUE(readWholeFile(example, before));
    ASSERT_EQ(before.find("<OBV>"), std::string::npos);
    const ReadBack area = readBack(example);
    ASSERT_TRUE(area.result.ok) << area.result.message;
    std::vector<const TEstudio*> studies;
    for (const TEstudio& s : area.studies) {
        studies.push_back(&s);
    }
    EXPECT_TRUE(studyFileBytes(studies, area.project) == before);
}

// The EN 13201-2 class of a zone is kept by one "<ENC>" line per zone that has one,
// last of the options; a study without EN classes writes none, so its file stays as
// it was, and the classic class is kept beside it.
TEST_F(StudyFile, EnClassesAreOptionalTaggedLines)
{
    const std::string plain = smallStudyText();
    EXPECT_EQ(plain.find("<ENC>"), std::string::npos);

    TEstudio s = smallStudy();
    s.method = CalcMethod::En13201;
    s.zonas.zonas[3].requirements.lightingClass = "ME3b";
    s.zonas.zonas[3].requirements.enClass = "M3";
    std::string text;
    WriteStudy(text, s, smallProject());
    EXPECT_EQ(textLines(text).back(), "<ENC>3 M3");

    const ReadBack r = roundTrip({&s}, smallProject(), path);
    ASSERT_TRUE(r.result.ok) << r.result.message;
    const ZoneRequirements& q = r.studies.at(0).zonas.zonas[3].requirements;
    EXPECT_EQ(q.enClass, "M3");
    EXPECT_EQ(q.lightingClass, "ME3b");
    EXPECT_EQ(r.studies.at(0).zonas.zonas[4].requirements.enClass, "");

    for (const char* bad : {"<ENC>3", "<ENC>3 ", "<ENC>x M1", "<ENC>10 M1", "<ENC>-1 M1"}) {
        const ReadBack b = readText(plain + bad + "\r\n");
        EXPECT_FALSE(b.result.ok) << bad;
    }
}
