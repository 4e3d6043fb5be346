// Road arrangement records for tests: a luminaires folder with one photometric table,
// the road-surface tables laid beside the test programs, and records built from a few
// numbers so that each test states only what it is about.
#pragma once

#include "core/app/Company.h"
#include "core/dialogs/ArrangementBuild.h"
#include "core/model/TabFileWriter.h"

#include <string>
#include <vector>

namespace norvak::test {

inline constexpr const char* kTableFile = "LUM.TAB";

// A table of 100 cd/klm in every direction.
inline void writeUniformTable(const TempDir& dir)
{
    writeBytes(dir.file(kTableFile),
               tabFileBytes({0, 90, 180, 270}, {0, 45, 90, 135, 180}, std::vector<float>(20, 100)));
}

inline ArrangementSettings testSettings(const TempDir& luminaires)
{
    ArrangementSettings s;
    s.pavementsDir = std::string(NORVAK_BIN_DIR) + "/TABLAS/";
    s.luminairesDir = luminaires.file("");
    s.owner = kCompanyShortName;
    return s;
}

// A zone in use without light points.
inline ZoneArrangement plainZone(const std::string& name, const std::string& width)
{
    ZoneArrangement r;
    r.inUse = true;
    r.name = name;
    r.surface = "R3";
    r.q0 = "0.07";
    r.width = width;
    r.observerX = "60";
    r.observerY = "2";
    r.gridPointsY = "4";
    r.gridSpacingX = "2";
    r.gridSpacingY = "1";
    r.laneCount = "2";
    r.direction = "1";
    r.spacing = "0";
    r.initialDistance = "0";
    r.setback = "0";
    return r;
}

// A zone in use with a row of the test luminaire.
inline ZoneArrangement rowZone(const std::string& name, const std::string& width, const std::string& code,
                               const std::string& spacing, const std::string& initialDistance)
{
    ZoneArrangement r = plainZone(name, width);
    r.code = code;
    r.spacing = spacing;
    r.initialDistance = initialDistance;
    r.setback = "0.5";
    r.height = "8";
    r.arm = "1";
    r.tilt = "5";
    r.rotation = "0";
    r.maintenance = "0.8";
    r.flux = "10";
    r.factorF = "0.05";
    r.dimX = "600";
    r.dimY = "300";
    r.dimZ = "150";
    r.luminaireCode = "L-100";
    r.family = "Vial";
    r.lamp = "LED";
    r.powerText = "1x100 W";
    r.totalPower = 104;
    r.photometricFile = kTableFile;
    return r;
}

} // namespace norvak::test
