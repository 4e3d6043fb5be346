// File texts: whatever encoding the writer chooses, the reader gives back the same text.
#include "core/app/TextEncoding.h"

#include <gtest/gtest.h>

using namespace norvak;

TEST(TextEncoding, WrittenTextsReadBackUnchanged)
{
    const struct
    {
        const char* name;
        std::string text;
        bool cp1252; // written in Windows-1252
    } cases[] = {
        {"ASCII", "plain text", true},
        {"accents", "Peñíscola, Lleida", true},
        {"Windows-1252 bytes that are valid UTF-8", "Ã©", false},
        {"outside Windows-1252", "Łódź", false},
        {"begins with a byte-order mark",
         "\xEF\xBB\xBF"
         "Łódź",
         false},
        {"empty", "", true},
        // In Windows-1252 these bytes would begin like a byte-order mark and be dropped.
        {"begins with the characters of a byte-order mark", "ï»¿Peñíscola", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = encodeFileText(c.text);
        EXPECT_EQ(decodeFileText(bytes), c.text);
        std::string cp;
        EXPECT_EQ(utf8ToCp1252(c.text, cp) && bytes == cp, c.cp1252);
    }
}

// Files written in Windows-1252 by older systems whose text begins with "ï»¿": the three
// bytes are text there, not a byte-order mark, since what follows is not UTF-8.
TEST(TextEncoding, ByteOrderMarkOnlyBeforeUtf8)
{
    EXPECT_EQ(decodeFileText("\xEF\xBB\xBF"
                             "Pe\xF1"
                             "a"),
              "ï»¿Peña");
    EXPECT_EQ(decodeFileText("\xEF\xBB\xBF"
                             "Peña"),
              "Peña");
    EXPECT_EQ(decodeFileText("\xEF\xBB\xBF"), "");
}
