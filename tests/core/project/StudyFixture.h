// What the study-file tests share: the product's data laid beside the programs
// (road-surface tables, luminaire catalogue, "EFICIENCIA.INI"), a field-by-field
// comparison of two studies, and small file-text helpers.
#pragma once

#include "core/app/Company.h"
#include "core/app/DatPry.h"
#include "core/model/Estudio.h"
#include "core/model/TabFileWriter.h"
#include "core/project/Inout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvak::test {

inline std::string binDir()
{
    return std::string(NORVAK_BIN_DIR) + "/";
}

// Reading with the product's own data.
inline StudyFileContext productContext()
{
    StudyFileContext c;
    c.pavementsDir = binDir() + "TABLAS/";
    c.luminairesDir = binDir() + "FOTOM/Matrices/";
    c.owner = kCompanyShortName;
    ReadRoadClassification(binDir() + "EFICIENCIA.INI", c.classification);
    return c;
}

// Everything a file read gave.
struct ReadBack
{
    StudyReadResult result;
    TDatPry project;
    std::vector<TEstudio> studies;
};

inline ReadBack readBack(const std::string& path, const StudyFileContext& context = productContext())
{
    ReadBack r;
    r.result =
        readStudyFile(path, context, r.project, [&](TEstudio&& s) { r.studies.push_back(std::move(s)); });
    return r;
}

// Writes studies to `path` and reads them back.
inline ReadBack roundTrip(const std::vector<const TEstudio*>& studies, TDatPry project,
                          const std::string& path)
{
    std::string message;
    EXPECT_TRUE(writeStudyFile(path, project, studies, &message)) << message;
    return readBack(path);
}

inline void expectNear(const TVector& a, const TVector& b, float tol, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

inline void expectSameProject(const TDatPry& a, const TDatPry& b)
{
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.town, b.town);
    EXPECT_EQ(a.author, b.author);
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.client, b.client);
    EXPECT_EQ(a.description, b.description);
    EXPECT_EQ(a.studyKind, b.studyKind);
}

// The texts are stored; the values are recomputed from them for the zones in use.
inline void expectSameRequirements(const ZoneRequirements& a, const ZoneRequirements& b, bool values,
                                   const std::string& at)
{
    EXPECT_EQ(a.speedClass, b.speedClass) << at;
    EXPECT_EQ(a.situation, b.situation) << at;
    EXPECT_EQ(a.value, b.value) << at;
    EXPECT_EQ(a.lightingClass, b.lightingClass) << at;
    EXPECT_EQ(a.lightPollution, b.lightPollution) << at;
    if (!values) {
        return;
    }
    EXPECT_EQ(a.upwardLightLimit, b.upwardLightLimit) << at;
    EXPECT_EQ(a.meClass, b.meClass) << at;
    EXPECT_EQ(a.meLm, b.meLm) << at;
    EXPECT_EQ(a.meU0, b.meU0) << at;
    EXPECT_EQ(a.meUl, b.meUl) << at;
    EXPECT_EQ(a.meTI, b.meTI) << at;
    EXPECT_EQ(a.meSR, b.meSR) << at;
    EXPECT_EQ(a.sClass, b.sClass) << at;
    EXPECT_EQ(a.sEmed, b.sEmed) << at;
    EXPECT_EQ(a.sEmin, b.sEmin) << at;
    EXPECT_EQ(a.ceClass, b.ceClass) << at;
    EXPECT_EQ(a.ceEm, b.ceEm) << at;
    EXPECT_EQ(a.ceU0, b.ceU0) << at;
}

inline void expectSameZone(const TZona& a, const TZona& b, float tol, const std::string& at)
{
    ASSERT_EQ(a.outline.size(), b.outline.size()) << at;
    EXPECT_EQ(a.colBorder, b.colBorder) << at;
    EXPECT_EQ(a.colFill, b.colFill) << at;
    EXPECT_EQ(a.colLanes, b.colLanes) << at;
    EXPECT_EQ(a.colNumbers, b.colNumbers) << at;
    EXPECT_EQ(a.colMax, b.colMax) << at;
    EXPECT_EQ(a.colMin, b.colMin) << at;
    EXPECT_EQ(a.colCurves, b.colCurves) << at;
    expectSameRequirements(a.requirements, b.requirements, a.active, at);
    if (!a.hasOutline()) {
        return;
    }
    EXPECT_EQ(a.name, b.name) << at;
    EXPECT_EQ(a.active, b.active) << at;
    EXPECT_EQ(a.pav ? a.pav->name : "R1", b.pav ? b.pav->name : "R1") << at;
    EXPECT_NEAR(a.q0, b.q0, tol) << at;
    EXPECT_EQ(a.arrangement, b.arrangement) << at;
    EXPECT_NEAR(a.setback, b.setback, tol) << at;
    EXPECT_NEAR(a.spacing, b.spacing, tol) << at;
    EXPECT_NEAR(a.initialDistance, b.initialDistance, tol) << at;
    EXPECT_EQ(a.requestedNx, b.requestedNx) << at;
    EXPECT_EQ(a.requestedNy, b.requestedNy) << at;
    EXPECT_NEAR(a.gridSpacingX, b.gridSpacingX, tol) << at;
    EXPECT_NEAR(a.gridSpacingY, b.gridSpacingY, tol) << at;
    EXPECT_EQ(a.calculate, b.calculate) << at;
    expectNear(a.observer, b.observer, tol, at + " observer");
    expectNear(a.verticalObserver, b.verticalObserver, tol, at + " vertical observer");
    EXPECT_EQ(a.verticalAlongX, b.verticalAlongX) << at;
    EXPECT_EQ(a.verticalAlongY, b.verticalAlongY) << at;
    for (size_t i = 0; i < a.outline.size(); ++i) {
        expectNear(a.outline[i], b.outline[i], tol, at + " vertex " + std::to_string(i));
    }
    ASSERT_EQ(a.laneCount, b.laneCount) << at;
    if (a.laneCount > 0) {
        EXPECT_EQ(a.direction, b.direction) << at;
    }
    for (int k = 0; k < a.laneCount; ++k) {
        const TCarril& la = a.lanes[static_cast<size_t>(k)];
        const TCarril& lb = b.lanes[static_cast<size_t>(k)];
        const std::string lane = at + " lane " + std::to_string(k);
        expectNear(la.observer, lb.observer, tol, lane);
        ASSERT_EQ(la.outline.size(), lb.outline.size()) << lane;
        for (size_t i = 0; i < la.outline.size(); ++i) {
            expectNear(la.outline[i], lb.outline[i], tol, lane);
        }
    }
}

// What the study file holds of a light point, and with `luminaire` what the reader
// takes from the catalogue for it.
inline void expectSamePoint(const TPunto& a, const TPunto& b, float tol, bool luminaire,
                            const std::string& at)
{
    expectNear(a.base, b.base, tol, at + " base");
    expectNear(a.angles, b.angles, tol, at + " angles");
    EXPECT_NEAR(a.flux, b.flux, tol) << at;
    EXPECT_NEAR(a.maintenance, b.maintenance, tol) << at;
    EXPECT_NEAR(a.arm, b.arm, tol) << at;
    EXPECT_EQ(a.zone, b.zone) << at;
    EXPECT_EQ(a.shown, b.shown) << at;
    EXPECT_EQ(a.code, b.code) << at;
    if (luminaire) {
        EXPECT_EQ(a.family, b.family) << at;
        EXPECT_EQ(a.lamp, b.lamp) << at;
        EXPECT_EQ(a.powerText, b.powerText) << at;
        EXPECT_EQ(a.power, b.power) << at;
        EXPECT_EQ(a.description, b.description) << at;
        EXPECT_EQ(a.photo, b.photo) << at;
        EXPECT_EQ(a.scheme, b.scheme) << at;
        EXPECT_EQ(a.polar, b.polar) << at;
        EXPECT_EQ(a.flashedArea, b.flashedArea) << at;
        expectNear(a.dimensions, b.dimensions, 0, at + " dimensions");
        EXPECT_EQ(a.tabla ? a.tabla->key() : "", b.tabla ? b.tabla->key() : "") << at;
    }
}

// Compares everything the study file holds; `tol` 0 asks for equal numbers.
inline void expectSameStudy(const TEstudio& a, const TEstudio& b, float tol = 0, bool luminaire = true)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.description, b.description);
    EXPECT_EQ(a.created, b.created);
    EXPECT_NEAR(a.superficie.areaMax.x, b.superficie.areaMax.x, tol);
    EXPECT_NEAR(a.superficie.areaMax.y, b.superficie.areaMax.y, tol);
    EXPECT_NEAR(a.superficie.gridStep, b.superficie.gridStep, tol);
    EXPECT_EQ(a.superficie.dxfFile, b.superficie.dxfFile);
    EXPECT_EQ(a.superficie.dxfLayers, b.superficie.dxfLayers);
    EXPECT_EQ(a.zonas.colSelected, b.zonas.colSelected);
    EXPECT_EQ(a.zonas.colLaneText, b.zonas.colLaneText);
    const MaintenanceChoices& ma = a.zonas.maintenance;
    const MaintenanceChoices& mb = b.zonas.maintenance;
    EXPECT_EQ(ma.lampType, mb.lampType);
    EXPECT_EQ(ma.hours, mb.hours);
    EXPECT_EQ(ma.cleaning, mb.cleaning);
    EXPECT_EQ(ma.pollution, mb.pollution);
    EXPECT_EQ(ma.ipClass, mb.ipClass);
    EXPECT_NEAR(ma.factor, mb.factor, tol);
    for (int z = 0; z < kMaxZones; ++z) {
        expectSameZone(a.zonas.zonas[static_cast<size_t>(z)], b.zonas.zonas[static_cast<size_t>(z)], tol,
                       "zone " + std::to_string(z));
    }
    ASSERT_EQ(a.puntos.points.size(), b.puntos.points.size());
    for (size_t i = 0; i < a.puntos.points.size(); ++i) {
        expectSamePoint(a.puntos.points[i], b.puntos.points[i], tol, luminaire, "point " + std::to_string(i));
    }
}

// The lines of a file text, without line ends.
inline std::vector<std::string> textLines(const std::string& text)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find('\n', i);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(i, end - i);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        out.push_back(line);
        i = end + 1;
    }
    return out;
}

inline std::string joinLines(const std::vector<std::string>& lines, const char* end = "\r\n")
{
    std::string out;
    for (const std::string& l : lines) {
        out += l + end;
    }
    return out;
}

} // namespace norvak::test
