#include "ImportTestFiles.h"

#include "core/app/AtomicFile.h"
#include "core/app/Company.h"
#include "core/photometry/LuminaireFill.h"
#include "core/photometry/TabFile.h"

#include <gtest/gtest.h>

using namespace norvak;
using namespace norvak::testing;

namespace {

CatalogueRow sampleRow()
{
    CatalogueRow r;
    r.codigo = "VL-60";
    r.familia = "Vial";
    r.tipo = "LED";
    r.desc = "Road luminaire";
    r.nLamp = "2";
    r.potencia = "30";
    r.flujo = "4.5";
    r.potMax = "64";
    r.f = "0.0203";
    r.dimX = "280";
    r.dimY = "620";
    r.dimZ = "100";
    r.matriz = "VL-60.TAB";
    r.foto = "VL-60-F.jpg";
    return r;
}

std::string writeTable(const std::filesystem::path& dir, const std::string& name, std::string_view owner)
{
    LightDistribution d;
    d.c = {0};
    d.g = {0, 90, 180};
    d.values = {100, 50, 0};
    writeFileAtomically((dir / name).string(), tabFileBytes(d, owner));
    return dir.string();
}

} // namespace

TEST(LuminaireFill, StudyReaderAndDialogsFillThePointTheirWay)
{
    const auto dir = scratchDir("fill");
    writeTable(dir, "VL-60.TAB", kCompanyShortName);
    const CatalogueRow row = sampleRow();
    TPuntos points;
    points.points.resize(2);
    TPunto& reader = points.points[0];
    TPunto& dialog = points.points[1];
    ASSERT_TRUE(fillLightPoint(points, reader, row, LuminaireFillVariant::StudyReader, dir.string(),
                               kCompanyShortName));
    ASSERT_TRUE(
        fillLightPoint(points, dialog, row, LuminaireFillVariant::Dialogs, dir.string(), kCompanyShortName));

    for (const TPunto* p : {&reader, &dialog}) {
        EXPECT_EQ(p->code, "VL-60");
        EXPECT_EQ(p->family, "Vial");
        EXPECT_EQ(p->lamp, "LED");
        EXPECT_EQ(p->description, "Road luminaire");
        EXPECT_EQ(p->photo, "VL-60-F.jpg");
        EXPECT_EQ(p->scheme, "");
        EXPECT_EQ(p->power, 64);
        EXPECT_FLOAT_EQ(p->flashedArea, 0.0203f);
        EXPECT_EQ(p->dimensions.y, 620);
        ASSERT_NE(p->tabla, nullptr);
        EXPECT_EQ(intensity(*p->tabla, 0, 0), 100);
    }
    // One table shared by both points.
    EXPECT_EQ(reader.tabla, dialog.tabla);
    EXPECT_EQ(reader.powerText, "30");
    EXPECT_EQ(dialog.powerText, "2x30 W");
    EXPECT_EQ(reader.polar, "VL-60.TAB.jpg");
    EXPECT_EQ(dialog.polar, "VL-60.jpg");
    EXPECT_FLOAT_EQ(dialogFlux(row), 9);
}

TEST(LuminaireFill, MissingValuesAndRefusedTablesLeaveTheRestFilled)
{
    const auto dir = scratchDir("fill-missing");
    writeTable(dir, "OTHER.TAB", "SOMEONE");
    CatalogueRow row = sampleRow();
    row.potMax.clear();
    row.f.clear();
    row.matriz = "OTHER.TAB";
    TPuntos points;
    points.points.resize(2);
    std::string error;
    EXPECT_FALSE(fillLightPoint(points, points.points[0], row, LuminaireFillVariant::StudyReader,
                                dir.string(), kCompanyShortName, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(points.points[0].tabla, nullptr);
    EXPECT_EQ(points.points[0].code, "VL-60");
    // Without POTMAX the power is the power text's: one lamp for the reader, all for the dialogs.
    EXPECT_EQ(points.points[0].power, 30);
    EXPECT_EQ(points.points[0].flashedArea, 0);
    row.matriz = "MISSING.TAB";
    EXPECT_FALSE(fillLightPoint(points, points.points[1], row, LuminaireFillVariant::Dialogs, dir.string(),
                                kCompanyShortName));
    EXPECT_EQ(points.points[1].power, 60);
}
