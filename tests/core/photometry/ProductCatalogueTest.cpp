// The catalogue the build lays beside the program (FOTOM/ under the binaries).
#include "core/app/AtomicFile.h"
#include "core/app/Company.h"
#include "core/photometry/Catalogue.h"
#include "core/photometry/Tabla.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace norvak;

namespace {

const std::filesystem::path kFotom = std::filesystem::path(NORVAK_BIN_DIR) / "FOTOM";

bool isJpeg(const std::filesystem::path& path)
{
    std::string bytes;
    return readWholeFile(path.string(), bytes) && bytes.size() > 1000 && bytes.rfind("\xFF\xD8\xFF", 0) == 0;
}

} // namespace

TEST(ProductCatalogue, EveryLanguageOffersTheSameLuminaires)
{
    std::vector<std::string> spanishCodes;
    for (int language = 1; language <= 4; ++language) {
        Catalogue catalogue;
        std::string error;
        const CatalogueTableNames names = catalogueTableNames(language);
        ASSERT_TRUE(catalogue.open({(kFotom / "Matrices").string(), names.lumi, names.lamp}, error)) << error;
        std::vector<std::string> codes;
        for (const auto& row : catalogue.query({})) {
            codes.push_back(row.codigo);
        }
        if (language == 1) {
            spanishCodes = codes;
            EXPECT_GE(codes.size(), 16u);
            EXPECT_GE(catalogue.familyList(kAllItemsText).size(), 1u + 5u);
        }
        EXPECT_EQ(codes, spanishCodes) << names.lumi;
    }
}

TEST(ProductCatalogue, EveryLuminaireHasItsTablePicturesAndDescriptions)
{
    Catalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.open({(kFotom / "Matrices").string()}, error)) << error;
    for (const auto& row : catalogue.query({})) {
        SCOPED_TRACE(row.codigo);
        std::string bytes;
        TablaPolar table;
        ASSERT_TRUE(readWholeFile((kFotom / "Matrices" / row.matriz).string(), bytes));
        ASSERT_TRUE(TablaPolar::fromFileBytes(bytes, kCompanyShortName, table, error)) << error;
        for (const auto& picture : {row.foto, row.esquema, row.matriz + ".jpg", row.codigo + ".jpg"}) {
            EXPECT_TRUE(isJpeg(kFotom / "Imagenes" / picture)) << picture;
        }
        for (int language : {1, 2, 4}) {
            const std::string path =
                descriptionPath((kFotom / "Descripciones").string(), row.descTxt, language);
            EXPECT_TRUE(readWholeFile(path, bytes) && bytes.rfind("{\\rtf1", 0) == 0) << path;
        }
        const double lor = std::stod(row.rendimiento);
        EXPECT_GE(lor, 70);
        EXPECT_LE(lor, 90);
        for (const auto* lampField : {&row.ilcos, &row.tc, &row.irc, &row.casquillo, &row.efic, &row.flujo}) {
            EXPECT_FALSE(lampField->empty());
        }

        // Road optics peak between 60° and 72° and cut off towards the horizontal.
        if (row.familia.rfind("Vial", 0) == 0) {
            float peak = 0;
            float peakGamma = 0;
            float nearHorizontal = 0;
            for (float c = 0; c < 360; c += 5) {
                for (float g = 0; g <= 90; g += 0.5f) {
                    const float v = intensity(table, c, g);
                    if (v > peak) {
                        peak = v;
                        peakGamma = g;
                    }
                    if (g >= 88) {
                        nearHorizontal = std::max(nearHorizontal, v);
                    }
                }
            }
            EXPECT_GE(peakGamma, 60);
            EXPECT_LE(peakGamma, 72);
            EXPECT_LT(nearHorizontal, 0.1f * peak);
        }
    }
}
