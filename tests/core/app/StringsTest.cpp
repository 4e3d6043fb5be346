// Quoting file content in messages.
#include "core/app/Strings.h"

#include <gtest/gtest.h>

using namespace norvak;

TEST(PrintableExcerpt, ShowsTextAndEscapesEverythingElse)
{
    const struct
    {
        std::string text;
        std::string shown;
    } cases[] = {
        {"0,0x7", "0,0x7"},
        {"Peñíscola → Łódź", "Peñíscola → Łódź"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x01\x1f\x7f", "\\x01\\x1F\\x7F"},
        {"\xc2\x85", "\\xC2\\x85"},          // a C1 control
        {"\xff\xfe", "\\xFF\\xFE"},          // not UTF-8
        {"\xe2\x82", "\\xE2\\x82"},          // cut short
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"}, // a surrogate
        {std::string(45, 'x'), std::string(40, 'x') + "..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintableExcerpt(c.text), c.shown);
    }
    EXPECT_EQ(PrintableExcerpt("ñandú", 3), "ñan...");
}
