#include "core/app/DatPry.h"

#include <gtest/gtest.h>

using namespace norvak;

TEST(DatPry, LineEndsBecomeCrLf)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"a\nb\nc", "a\r\nb\r\nc"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb\n", "a\r\nb\r\n"},
        {"a\n\r\nb", "a\r\n\r\nb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithCrLf(c.in), c.out) << c.in;
    }
}

TEST(DatPry, ShortDatesAreDayMonthYear)
{
    EXPECT_EQ(ShortDateText(2024, 3, 7), "07/03/2024");
    int y = 0, m = 0, d = 0;
    ASSERT_TRUE(ParseShortDate(TodayShortDateText(), y, m, d));
    EXPECT_EQ(ShortDateText(y, m, d), TodayShortDateText());

    const struct
    {
        const char* text;
        bool ok;
        int year, month, day;
    } cases[] = {
        {"07/03/2024", true, 2024, 3, 7},  {"7/3/2024", true, 2024, 3, 7},
        {"29-02-2024", true, 2024, 2, 29}, {"31.12.1999", true, 1999, 12, 31},
        {"29/02/2023", false, 0, 0, 0},    {"31/04/2024", false, 0, 0, 0},
        {"07/13/2024", false, 0, 0, 0},    {"07/03/24", false, 0, 0, 0},
        {"07/03/2024 ", false, 0, 0, 0},   {"", false, 0, 0, 0},
        {"007/03/2024", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int year = 0, month = 0, day = 0;
        EXPECT_EQ(ParseShortDate(c.text, year, month, day), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(year, c.year) << c.text;
            EXPECT_EQ(month, c.month) << c.text;
            EXPECT_EQ(day, c.day) << c.text;
        }
    }
}
