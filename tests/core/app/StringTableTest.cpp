// The string-table parser on damaged input, and the tables as built into the program.
#include "core/app/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace norvak;

namespace {

// `text` in a heap block of exactly its size, so that any read past it is caught.
StringTable parseExact(const std::string& text)
{
    const auto block = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), block.get());
    return parseStringTable(std::string_view(block.get(), text.size()));
}

} // namespace

TEST(StringTable, MalformedLinesAreSkippedWithoutReadingPastTheText)
{
    const struct
    {
        const char* name;
        std::string text;
        StringTable expected;
    } cases[] = {
        {"a last line without a tab", "5\tfive\n12", {{5, "five"}}},
        {"only digits", "123", {}},
        {"alignment padding", std::string("7\tseven\n\0\0\0", 11), {{7, "seven"}}},
        {"ids out of range or not numbers", "10000\tx\n-1\ty\nabc\tz\n3 \tw\n\tv\n", {}},
        {"escapes and line ends",
         "1\ta\\nb\\tc\\\\d\\q\r\n#2\tcomment\n\n2\t\n",
         {{1, "a\nb\tc\\d\\q"}, {2, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseExact(c.text), c.expected);
    }
}

TEST(StringTable, BuiltInTablesAreExactlyTheFiles)
{
    // The size the program reads covers the file and nothing after it (no padding).
    const char* const names[] = {"es", "en", "ca", "fr"};
    for (int language = 1; language <= 4; ++language) {
        SCOPED_TRACE(names[language - 1]);
        const auto path = std::filesystem::path(NORVAK_SOURCE_DIR) / "resources" / "lang" /
                          (std::string(names[language - 1]) + ".txt");
        const std::string_view table = builtInStringTable(language);
        EXPECT_EQ(table.size(), std::filesystem::file_size(path));
        EXPECT_EQ(table.data()[table.size()], '\0'); // and a NUL follows it
    }
    EXPECT_TRUE(builtInStringTable(5).empty());
}
