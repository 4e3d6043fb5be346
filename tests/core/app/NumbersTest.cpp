#include "core/app/Numbers.h"

#include <clocale>
#include <cmath>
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

TEST(StepCount, CountsWholeStepsAndForgivesSinglePrecisionRounding)
{
    const struct
    {
        double length;
        double step;
        int expected;
    } cases[] = {
        {35, static_cast<double>(35.0f / 12), 12}, // the float step rounds up: 11.9999997
        {100, 10, 10},
        {100, 30, 3},         // a real fraction of a step is cut off
        {9.999, 10.0 / 3, 2}, // 2.9997: further from 3 than rounding can explain
        {0.5, 1, 0},
        {10, 0, 0},
        {10, -1, 0},
        {10, std::nan(""), 0},
        {1e12, 1e-3, 1000000}, // capped
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.length << " / " << k.step);
        EXPECT_EQ(StepCount(k.length, k.step), k.expected);
    }
}
