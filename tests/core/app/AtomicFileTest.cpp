// Atomic saves: through symbolic links, and what killed saves left behind.
#include "core/app/AtomicFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace norvak;
namespace fs = std::filesystem;

namespace {

std::string contents(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(readWholeFile(path, bytes)) << path;
    return bytes;
}

} // namespace

TEST(AtomicFile, SavingThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    const test::TempDir dir("atomic-link");
    fs::create_directory(dir.file("projects"));
    ASSERT_TRUE(writeFileAtomically(dir.file("projects/real.psb"), "old"));
    fs::create_symlink("projects/real.psb", dir.file("link.psb"));   // relative to the link's folder
    fs::create_symlink(dir.file("link.psb"), dir.file("chain.psb")); // a link to a link

    ASSERT_TRUE(writeFileAtomically(dir.file("chain.psb"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.file("chain.psb")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link.psb")));
    EXPECT_EQ(contents(dir.file("projects/real.psb")), "new");

    // A dangling link gets its target created.
    fs::create_symlink("missing.psb", dir.file("dangling.psb"));
    ASSERT_TRUE(writeFileAtomically(dir.file("dangling.psb"), "made"));
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling.psb")));
    EXPECT_EQ(contents(dir.file("missing.psb")), "made");

    // A loop of links is refused and changes nothing.
    fs::create_symlink("b.psb", dir.file("a.psb"));
    fs::create_symlink("a.psb", dir.file("b.psb"));
    std::string error;
    EXPECT_FALSE(writeFileAtomically(dir.file("a.psb"), "x", &error));
    EXPECT_NE(error.find("a.psb"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(dir.file("a.psb")));
}

TEST(AtomicFile, TemporariesOfKilledSavesAreRemovedByTheNextSave)
{
    const test::TempDir dir("atomic-stale");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct
    {
        const char* name;
        bool old;
        bool removed;
    } files[] = {
        {".study.psb.Ab12Cd", true, true},   // a save of this file, killed an hour ago
        {".study.psb.Zz99Yy", false, false}, // possibly a save still running
        {".other.psb.Ab12Cd", true, false},  // another file's
        {".study.psb.Ab12Cd7", true, false}, // not the shape of ours
        {"study.psb.Ab12Cd", true, false},
    };
    for (const auto& f : files) {
        ASSERT_TRUE(writeFileAtomically(dir.file(f.name), "partial"));
        if (f.old) {
            fs::last_write_time(dir.file(f.name), old);
        }
    }
    ASSERT_TRUE(writeFileAtomically(dir.file("study.psb"), "saved"));
    for (const auto& f : files) {
        EXPECT_EQ(fs::exists(dir.file(f.name)), !f.removed) << f.name;
    }
    EXPECT_EQ(contents(dir.file("study.psb")), "saved");
}
