#include "core/app/Numbers.h"

#include <clocale>
#include <gtest/gtest.h>

using namespace norvak;

TEST(ParseNumber, AcceptsCommaAndPointWhateverTheLocale)
{
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may not exist; the parser must not care
    struct Case
    {
        const char* text;
        float value;
    } cases[] = {{"1,5", 1.5f}, {"1.5", 1.5f}, {" -2,25 ", -2.25f}, {"+3", 3.0f}, {"1e3", 1000.0f},
                 {",5", 0.5f},  {"0.1", 0.1f}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
    }
    std::setlocale(LC_ALL, "C");
}

TEST(ParseNumber, RejectsWhatIsNotANumber)
{
    for (const char* text : {"", "  ", "abc", "1,5x", "1.2.3", "1,2,3", "nan", "inf", "--1", "+-1", "1e999"}) {
        EXPECT_THROW(ParseNumber(text), NumberFormatError) << text;
        float v = 7;
        EXPECT_FALSE(TryParseNumber(text, v)) << text;
        EXPECT_EQ(v, 7);
    }
}

TEST(FormatNumber, UsesTheLanguageSeparator)
{
    EXPECT_EQ(FormatNumber(12.345, 2, 1), "12,35");
    EXPECT_EQ(FormatNumber(12.345, 2, 2), "12.35");
    EXPECT_EQ(FormatNumber(12.5, 0, 3), "12");
    EXPECT_EQ(FormatNumber(-0.001, 2, 4), "0,00");
    EXPECT_EQ(FormatNumber(-1.5, 1, 4), "-1,5");
    EXPECT_EQ(FormatFixed(0.5, 3), "0.500");
}
