// The shipped luminaire descriptions read as rich text in every language: the file the
// window picks for the language, headed by the luminaire's description in bold.
// Catalan has no files of its own and reads the Spanish ones.
#include "core/app/RtfReader.h"
#include "core/photometry/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace norvak;

TEST(DescriptionFiles, EachLanguageReadsItsOwnFileHeadedByTheDescription)
{
    const std::filesystem::path fotom = std::filesystem::path(NORVAK_BIN_DIR) / "FOTOM";
    std::map<std::string, std::string> spanish;
    for (int language = 1; language <= 4; ++language) {
        Catalogue catalogue;
        std::string error;
        const CatalogueTableNames names = catalogueTableNames(language);
        ASSERT_TRUE(catalogue.open({(fotom / "Matrices").string(), names.lumi, names.lamp}, error)) << error;
        int described = 0;
        for (const auto& row : catalogue.query({})) {
            if (row.descTxt.empty()) {
                continue;
            }
            SCOPED_TRACE(row.codigo + " in language " + std::to_string(language));
            const std::string path =
                descriptionPath((fotom / "Descripciones").string(), row.descTxt, language);
            RtfDocument doc;
            ASSERT_TRUE(readRtfFile(path, doc, error)) << error;
            EXPECT_TRUE(doc.complete);
            ASSERT_FALSE(doc.paragraphs.empty());
            if (language == 1) {
                spanish[row.codigo] = row.desc;
            }
            EXPECT_EQ(doc.paragraphs[0].text(), language == 3 ? spanish[row.codigo] : row.desc);
            EXPECT_TRUE(doc.paragraphs[0].runs.at(0).format.bold);
            EXPECT_EQ(doc.paragraphs[0].runs.at(0).format.family, "Arial");
            ++described;
        }
        EXPECT_GT(described, 10);
    }
}
