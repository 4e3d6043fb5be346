// The companion file with a luminaire's whole distribution: what the import writes,
// how loading a table uses it, and the fallback to the .TAB when it cannot be used.
#include "core/app/AtomicFile.h"
#include "core/app/Company.h"
#include "core/app/Control.h"
#include "core/photometry/FullTable.h"
#include "core/photometry/TabFile.h"

#include "core/model/TabFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace norvak {
namespace {

// 361 C planes (0..360 every degree) and gamma every half degree: a street-lighting
// distribution, brighter towards C 90 and falling to nothing at the horizon.
LightDistribution streetDistribution()
{
    LightDistribution d;
    for (int c = 0; c <= 360; ++c) {
        d.c.push_back(c);
    }
    for (int g = 0; g <= 360; ++g) {
        d.g.push_back(0.5 * g);
    }
    for (double c : d.c) {
        for (double g : d.g) {
            const double fall = g < 88 ? std::cos(g * std::numbers::pi / 180 * 0.95) : 0.0;
            d.values.push_back(200 * fall * (1.3 + std::sin(c * std::numbers::pi / 180)) + (g < 75 ? 0.01 * c : 0.0));
        }
    }
    return d;
}

// The bytes of a companion with its check sum made right again after an edit.
std::string resealed(std::string bytes)
{
    const std::uint64_t h = fnv1a64(std::string_view(bytes).substr(0, bytes.size() - 8));
    for (int i = 0; i < 8; ++i) {
        bytes[bytes.size() - 8 + static_cast<size_t>(i)] = static_cast<char>((h >> (8 * i)) & 0xFF);
    }
    return bytes;
}

void putF32(std::string& b, std::size_t at, float v)
{
    std::memcpy(b.data() + at, &v, 4); // little-endian machines only, as the files are
}

TEST(FullTable, AFileWrittenToTheDocumentedLayoutReads)
{
    // Written by a separate script from the layout in FullTable.h: 12 C planes every 30
    // degrees, gamma every 15, I = 100 + C / 10 + (200 - 2 gamma below 90), belonging
    // to a .TAB of 12 564 zero bytes.
    std::string bytes;
    ASSERT_TRUE(readWholeFile(std::string(NORVAK_SOURCE_DIR) + "/tests/fuzz/seeds/fulltable/small.FTB", bytes));
    TablaPolar t;
    std::string error;
    FullTableRefusal refusal = FullTableRefusal::None;
    ASSERT_TRUE(decodeFullTable(bytes, std::string(kTablaFileSize, '\0'), t, error, refusal)) << error;
    EXPECT_EQ(t.nC(), 13); // C = 360 appended
    EXPECT_EQ(t.nG(), 13);
    EXPECT_FLOAT_EQ(intensity(t, 30, 15), 273);
    EXPECT_FLOAT_EQ(intensity(t, 345, 90), (133 + 100) / 2.0f); // halfway back to C 0
    EXPECT_FALSE(decodeFullTable(bytes, std::string(kTablaFileSize, '\1'), t, error, refusal));
    EXPECT_EQ(refusal, FullTableRefusal::Stale);
}

class FullTableFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        tab = tabFileBytes(fitTabGrid(d), kCompanyShortName);
        full = fullTableBytes(d, tab);
        test::writeBytes(tabPath, tab);
    }

    // Loads the table with the companion `bytes` beside it.
    const TablaPolar* load(const std::string& bytes)
    {
        test::writeBytes(companionPathOf(tabPath), bytes);
        cache = TablaCache();
        return acquireTable(cache, tabPath, kCompanyShortName);
    }

    LightDistribution d = streetDistribution();
    test::TempDir dir{"fulltable"};
    std::string tabPath = dir.file("ST-1.TAB");
    std::string tab;
    std::string full;
    TablaCache cache;
};

TEST_F(FullTableFiles, TheCompanionGivesTheWholeDistributionExactly)
{
    EXPECT_EQ(companionPathOf(tabPath), dir.file("ST-1.FTB"));
    const TablaPolar* t = load(full);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->fullResolution());
    EXPECT_EQ(t->loadWarning(), "");
    EXPECT_EQ(t->key(), "ST-1.TAB");
    EXPECT_EQ(t->owner(), kCompanyShortName);
    ASSERT_EQ(t->nC(), 361); // the file's 360 already closes the circle
    ASSERT_EQ(t->nG(), 361);
    for (size_t ic = 0; ic < d.c.size(); ic += 7) {
        for (size_t ig = 0; ig < d.g.size(); ig += 5) {
            EXPECT_EQ(intensity(*t, static_cast<float>(d.c[ic]), static_cast<float>(d.g[ig])),
                      static_cast<float>(d.at(ic, ig)))
                << d.c[ic] << " " << d.g[ig];
        }
    }
    // Without a companion the .TAB's 54 angles serve.
    std::filesystem::remove(companionPathOf(tabPath));
    cache = TablaCache();
    const TablaPolar* plain = acquireTable(cache, tabPath, kCompanyShortName);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->fullResolution());
    EXPECT_LE(plain->nC(), kTablaMaxAngles);
}

TEST_F(FullTableFiles, ACompanionThatCannotBeUsedLeavesTheTableWithAWarning)
{
    SetInterfaceLanguage(kEnglish);
    const size_t angles = 36; // where the C angles begin
    const size_t values = angles + 4 * (361 + 361);
    std::string notAscending = full;
    putF32(notAscending, angles + 4 * 10, 5);
    std::string nan = full;
    putF32(nan, values + 4 * 1000, std::numeric_limits<float>::quiet_NaN());
    std::string negative = full;
    putF32(negative, values + 4 * 2000, -3);
    std::string counts = full;
    counts[12] = static_cast<char>(0x40); // nC 0x140 = 320 with the bytes of 361
    std::string tooMany = full;
    std::memset(tooMany.data() + 16, 0xFF, 4);
    std::string otherTab = tab;
    otherTab[500] ^= 1;
    const struct
    {
        const char* name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"empty", "", "holds 0 bytes and is not a full photometric table"},
        {"short", full.substr(0, full.size() - 100), "not the"},
        {"wrong counts", resealed(counts), "not the"},
        {"too many angles", resealed(tooMany), "each must be 1 to 3601"},
        {"not ascending", resealed(notAscending), "C angles are not ascending at angle 11"},
        {"not a number", resealed(nan), "not a number"},
        {"negative", resealed(negative), "negative"},
        {"damaged", notAscending, "check sum"},
        {"wrong version", resealed(std::string(full).replace(8, 1, "\x02")), "version 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TablaPolar* t = load(c.bytes);
        ASSERT_NE(t, nullptr); // the study goes on with the .TAB
        EXPECT_FALSE(t->fullResolution());
        EXPECT_LE(t->nC(), kTablaMaxAngles);
        const std::string& w = t->loadWarning();
        EXPECT_EQ(w.rfind("The full photometric table " + companionPathOf(tabPath) + " cannot be used (", 0), 0u)
            << w;
        EXPECT_NE(w.find(c.reason), std::string::npos) << w;
        EXPECT_NE(w.find("; the table " + tabPath + " is used instead."), std::string::npos) << w;
    }
    // A companion of another version of the .TAB: the .TAB was replaced since.
    const TablaPolar* t = load(fullTableBytes(d, otherTab));
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->fullResolution());
    EXPECT_EQ(t->loadWarning(), "The full photometric table " + companionPathOf(tabPath) +
                                    " belongs to another version of the table " + tabPath +
                                    "; the table is used instead.");
    SetInterfaceLanguage(kSpanish);
}

} // namespace
} // namespace norvak
