// The DXF dialog's rules without the dialog: lists, units, removal, what OK writes.
#include "core/dxf/DxfSelection.h"

#include "core/app/Control.h"
#include "core/dxf/DxfReader.h"
#include "core/model/Estudio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace norvak {
namespace {

using Names = std::vector<std::string>;

const std::string kData = NORVAK_TEST_DATA "/dxf/";

class DxfDialog : public ::testing::Test
{
protected:
    void SetUp() override { SetInterfaceLanguage(kSpanish); }
    DxfSelection dialog;
    TEstudio study;
};

TEST_F(DxfDialog, OpeningListsTheStudysLayersAndTheRestOfTheFile)
{
    study.superficie.dxfFile = kData + "r12-site.dxf";
    study.superficie.dxfLayers = {"trees", "KERBS", "GONE"};
    dialog.activate(study.superficie);
    EXPECT_EQ(dialog.file(), kData + "r12-site.dxf");
    EXPECT_TRUE(dialog.problem().empty());
    // Compared and sorted without regard to case; a chosen layer no longer in the file
    // stays chosen.
    EXPECT_EQ(dialog.chosen(), (Names{"GONE", "KERBS", "trees"}));
    EXPECT_EQ(dialog.available(), (Names{"0", "TEXTS"}));
    EXPECT_EQ(dialog.dimensions(kSpanish), "(50,0, 25,0)");

    dialog.addLayers({1, 0});
    EXPECT_EQ(dialog.chosen(), (Names{"0", "GONE", "KERBS", "TEXTS", "trees"}));
    EXPECT_TRUE(dialog.available().empty());
    dialog.removeLayers({4, 0});
    EXPECT_EQ(dialog.available(), (Names{"0", "trees"}));
    dialog.removeAll();
    EXPECT_EQ(dialog.available(), (Names{"0", "GONE", "KERBS", "TEXTS", "trees"}));
    dialog.addAll();
    EXPECT_EQ(dialog.chosen().size(), 5u);

    // Another file offers all its layers; those chosen before stay chosen where the
    // new file has them.
    dialog.browse(kData + "r2018-site.dxf");
    EXPECT_EQ(dialog.chosen(), Names{"0"});
    EXPECT_EQ(dialog.available(), (Names{"Edificios", "Mobiliario"}));
    // Nothing reached the study.
    EXPECT_EQ(study.superficie.dxfLayers, (Names{"trees", "KERBS", "GONE"}));
}

TEST_F(DxfDialog, AMissingFileShowsItsPathAndReasonAndOkKeepsTheReference)
{
    const std::string gone = kData + "moved-away.dxf";
    study.superficie.dxfFile = gone;
    study.superficie.dxfLayers = {"EJES"};
    dialog.activate(study.superficie);
    EXPECT_EQ(dialog.file(), gone);
    EXPECT_EQ(dialog.problem(), LoadDxf(gone).message);
    EXPECT_EQ(dialog.chosen(), Names{"EJES"});
    EXPECT_TRUE(dialog.available().empty());
    EXPECT_EQ(dialog.drawing(), nullptr);

    const DxfAcceptance ok = dialog.accept(study);
    EXPECT_TRUE(ok.accepted);
    EXPECT_FALSE(ok.changed);
    EXPECT_EQ(study.superficie.dxfFile, gone);
    EXPECT_EQ(study.superficie.dxfLayers, Names{"EJES"});
}

TEST_F(DxfDialog, AMovedDrawingChosenAgainKeepsItsLayers)
{
    // The study's drawing was moved: chosen again from its new place, it keeps the
    // layer choice (case aside, the file's spelling); a layer the file no longer has is
    // let go.
    const std::string moved = ::testing::TempDir() + "moved-site.dxf";
    std::filesystem::copy_file(kData + "r12-site.dxf", moved, std::filesystem::copy_options::overwrite_existing);
    study.superficie.dxfFile = kData + "gone/r12-site.dxf";
    study.superficie.dxfLayers = {"kerbs", "TREES", "GONE"};
    dialog.activate(study.superficie);
    EXPECT_FALSE(dialog.problem().empty());
    dialog.browse(moved);
    EXPECT_TRUE(dialog.problem().empty());
    EXPECT_EQ(dialog.chosen(), (Names{"KERBS", "TREES"}));
    EXPECT_EQ(dialog.available(), (Names{"0", "TEXTS"}));
    const DxfAcceptance ok = dialog.accept(study);
    EXPECT_TRUE(ok.accepted);
    EXPECT_EQ(study.superficie.dxfFile, moved);
    EXPECT_EQ(study.superficie.dxfLayers, (Names{"KERBS", "TREES"}));
    std::filesystem::remove(moved);
}

TEST_F(DxfDialog, OkIsRefusedWhileTheChosenFileCouldNotBeRead)
{
    study.superficie.dxfFile = kData + "r12-site.dxf";
    study.superficie.dxfLayers = {"KERBS"};
    dialog.activate(study.superficie);
    const std::string text = ::testing::TempDir() + "notes.dxf";
    {
        std::ofstream(text) << "Meeting notes, not a drawing\n";
    }
    dialog.browse(text);
    ASSERT_FALSE(dialog.problem().empty());
    const DxfAcceptance refused = dialog.accept(study);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.message, dialog.problem());
    EXPECT_EQ(refused.message, TextOf(7119) + text + "\n" + TextOf(5802));
    // The study keeps its background and its layers.
    EXPECT_EQ(study.superficie.dxfFile, kData + "r12-site.dxf");
    EXPECT_EQ(study.superficie.dxfLayers, Names{"KERBS"});
    // Choosing a readable file again lets OK through.
    dialog.browse(kData + "r12-site.dxf");
    EXPECT_TRUE(dialog.accept(study).accepted);
    std::filesystem::remove(text);
}

TEST_F(DxfDialog, UnitsComeFromTheFileAndOnlyAnotherScaleIsKept)
{
    dialog.browse(kData + "r2018-site.dxf");
    EXPECT_EQ(dialog.fileUnits(), 4);
    EXPECT_EQ(dxfUnits()[static_cast<size_t>(dialog.unitItem())].textId, 5825); // millimetres
    EXPECT_EQ(dialog.scaleText(), "0,001");
    EXPECT_EQ(dialog.dimensions(kEnglish), "(30.0, 14.0)");

    dialog.chooseUnit(2); // centimetres: ten times larger
    EXPECT_EQ(dialog.dimensions(kEnglish), "(300.0, 140.0)");
    dialog.addAll();
    DxfAcceptance ok = dialog.accept(study);
    EXPECT_TRUE(ok.accepted);
    EXPECT_TRUE(ok.changed);
    EXPECT_DOUBLE_EQ(study.superficie.dxfScale, 0.01);
    EXPECT_FLOAT_EQ(study.superficie.dxf.size.x, 300);
    EXPECT_EQ(study.superficie.dxfLayers, (Names{"0", "Edificios", "Mobiliario"}));

    dialog.setScaleText("0.001");
    EXPECT_EQ(dxfUnits()[static_cast<size_t>(dialog.unitItem())].textId, 5825);
    ASSERT_TRUE(dialog.accept(study).accepted);
    EXPECT_EQ(study.superficie.dxfScale, 0); // the file's own units again
    EXPECT_FLOAT_EQ(study.superficie.dxf.size.x, 30);

    dialog.setScaleText("2,5");
    EXPECT_EQ(dxfUnits()[static_cast<size_t>(dialog.unitItem())].textId, 5831); // another scale
    EXPECT_EQ(dialog.dimensions(kEnglish), "(75000.0, 35000.0)");
    for (const char* bad : {"0", "-1", "x"}) {
        dialog.setScaleText(bad);
        ok = dialog.accept(study);
        EXPECT_FALSE(ok.accepted) << bad;
        EXPECT_EQ(ok.message, TextOf(5833));
        EXPECT_EQ(study.superficie.dxfScale, 0);
    }
}

TEST_F(DxfDialog, ALargeDrawingSwitchesTheGridsOff)
{
    // The drawing is 30 x 14 m: more than 30 steps of 0.5 m, fewer than 30 of 2 m.
    for (const auto& [step, large] : {std::pair{0.5f, true}, std::pair{2.0f, false}}) {
        study.superficie.gridStep = step;
        dialog.browse(kData + "r2018-site.dxf");
        EXPECT_EQ(dialog.accept(study).largeDrawing, large) << step;
    }
}

TEST_F(DxfDialog, RemovingTheDrawingShrinksTheAreaToTheStudyOnOk)
{
    dialog.browse(kData + "r12-site.dxf");
    dialog.addAll();
    ASSERT_TRUE(dialog.accept(study).accepted);
    study.superficie.fitSurfaceToDxf();
    EXPECT_FLOAT_EQ(study.superficie.areaMax.x, 50);

    TZona& zone = study.zonas.zonas[0];
    zone.outline = {{2, 3, 0}, {12, 3, 0}, {12, 8, 0}, {2, 8, 0}};
    TPunto point;
    resetPoint(point, TVector(15, 1, 0)); // support, luminaire and aim all at (15, 1)
    study.puntos.points.push_back(point);

    dialog.activate(study.superficie);
    dialog.remove();
    EXPECT_TRUE(dialog.file().empty());
    EXPECT_TRUE(dialog.chosen().empty());
    EXPECT_FLOAT_EQ(study.superficie.areaMax.x, 50); // not before OK
    const DxfAcceptance ok = dialog.accept(study);
    EXPECT_TRUE(ok.changed);
    EXPECT_FALSE(ok.largeDrawing);
    EXPECT_TRUE(study.superficie.dxfFile.empty());
    EXPECT_TRUE(study.superficie.dxfLayers.empty());
    EXPECT_EQ(study.superficie.dxf.drawing, nullptr);
    EXPECT_FLOAT_EQ(study.superficie.areaMin.x, 2);
    EXPECT_FLOAT_EQ(study.superficie.areaMin.y, 1);
    EXPECT_FLOAT_EQ(study.superficie.areaMax.x, 15);
    EXPECT_FLOAT_EQ(study.superficie.areaMax.y, 8);
}

} // namespace
} // namespace norvak
