// The colour that contrasts with a background.
#include "core/app/Colours.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

TEST(Colours, ContrastingColourIsBlackOnLightAndWhiteOnDark)
{
    struct Case
    {
        Colour background; // 0x00BBGGRR
        Colour expected;
    };
    const Case cases[] = {
        {0xFFFFFF, 0x000000},  // white
        {0x000000, 0xFFFFFF},  // black
        {0x808080, 0x000000},  // mid grey (luminance 0.22)
        {0x595959, 0xFFFFFF},  // darker grey (luminance 0.10)
        {0x00FFFF, 0x000000},  // yellow
        {0x800000, 0xFFFFFF},  // navy (blue 0x80)
        {0x008000, 0xFFFFFF},  // green 0x80 (luminance 0.15)
        {kNoColour, 0x000000}, // no colour: the light window base shows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContrastingColour(c.background), c.expected) << std::hex << c.background;
    }
}

TEST(Colours, ReadableColourKeepsAColourThatStandsOutAndReplacesOneThatDoesNot)
{
    struct Case
    {
        Colour colour, background, expected;
    };
    const Case cases[] = {
        {0xFFFFFF, 0xFFFFFF, 0x000000},  // white aiming lines on the white default background
        {0x0000FF, 0xFFFFFF, 0x0000FF},  // red on white: ratio 4, kept
        {0x00FFFF, 0xFFFFFF, 0x000000},  // yellow on white: ratio 1.07
        {0xFFFFFF, 0x000000, 0xFFFFFF},  // white on black, kept
        {0x202020, 0x000000, 0xFFFFFF},  // near black on black
        {kNoColour, 0x000000, 0xFFFFFF}, // no colour: the contrasting one
        {0xFFFFFF, kNoColour, 0x000000}, // no background shows the light base
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadableColour(c.colour, c.background), c.expected)
            << std::hex << c.colour << " on " << c.background;
    }
}

TEST(Colours, HaloIsWhiteAroundDarkAndStrongTextsAndBlackAroundLightOnes)
{
    EXPECT_EQ(HaloColour(0x000000), 0xFFFFFFu);
    EXPECT_EQ(HaloColour(0x0000FF), 0xFFFFFFu); // red
    EXPECT_EQ(HaloColour(0xFF0000), 0xFFFFFFu); // blue
    EXPECT_EQ(HaloColour(0x808080), 0xFFFFFFu); // mid grey
    EXPECT_EQ(HaloColour(0x00FFFF), 0x000000u); // yellow
    EXPECT_EQ(HaloColour(0xFFFFFF), 0x000000u); // white
}

} // namespace
} // namespace norvak
