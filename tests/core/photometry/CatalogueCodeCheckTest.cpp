// The dialogs' luminaire-code check: codes of the shipped catalogue, and a catalogue
// that cannot be opened (every code refused, the reason kept for the message).
#include "core/photometry/CatalogueCodeCheck.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace norvak;

TEST(CatalogueCodeCheck, FindsCodesAndReportsACatalogueThatCannotBeOpened)
{
    CatalogueConfig config;
    config.directory = (std::filesystem::path(NORVAK_BIN_DIR) / "FOTOM" / "Matrices").string() + "/";
    CatalogueCodeCheck shipped(config);
    EXPECT_FALSE(shipped.failed()); // nothing asked yet
    EXPECT_TRUE(shipped.contains("PF-L150"));
    EXPECT_FALSE(shipped.contains("PF-L15")); // whole codes only
    EXPECT_FALSE(shipped.contains(""));
    EXPECT_FALSE(shipped.failed());

    config.directory = (std::filesystem::path(NORVAK_BIN_DIR) / "no-such-folder").string() + "/";
    CatalogueCodeCheck missing(config);
    EXPECT_FALSE(missing.failed());
    EXPECT_FALSE(missing.contains("PF-L150"));
    EXPECT_TRUE(missing.failed());
    EXPECT_NE(missing.error().find("no-such-folder"), std::string::npos) << missing.error();
}
