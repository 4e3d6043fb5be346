// The operating profile's text form: what it reads, what it refuses and why.
#include "core/model/OperatingProfile.h"

#include "core/app/Control.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

// Parsing tolerates spaces, a comma decimal, empty periods, and clo in any case and position.
// Full-power hours weight each period by its level: 1500 + 2500 × 0.5 = 2750, and 3000 × 0.7 =
// 2100.
TEST(OperatingProfile, ReadsPeriodsLevelsAndConstantLightOutput)
{
    struct Case
    {
        const char* text;
        std::vector<OperatingPeriod> periods;
        bool clo;
        double fullPowerHours;
        const char* written;
    };
    const Case cases[] = {
        {"4000@100", {{4000, 100}}, false, 4000, "4000@100"},
        {"4100", {{4100, 100}}, false, 4100, "4100@100"},
        {" 1500 @ 100 ; 2500@50 ", {{1500, 100}, {2500, 50}}, false, 2750, "1500@100;2500@50"},
        {"1000,5@100;clo", {{1000.5, 100}}, true, 1000.5, "1000.5@100;clo"},
        {"CLO;3000@70;;", {{3000, 70}}, true, 2100, "3000@70;clo"},
        {"8760@0", {{8760, 0}}, false, 0, "8760@0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        OperatingProfile p;
        ASSERT_EQ(parseProfile(k.text, p), ProfileError::None);
        EXPECT_EQ(p.periods, k.periods);
        EXPECT_EQ(p.constantLightOutput, k.clo);
        EXPECT_DOUBLE_EQ(p.fullPowerHours(), k.fullPowerHours);
        // The written form is canonical: each period carries an explicit @LEVEL, periods are
        // joined by ';', and clo comes last.
        EXPECT_EQ(profileText(p), k.written);
    }
    // A default profile writes as 4000 hours at full level.
    EXPECT_EQ(profileText(OperatingProfile()), "4000@100");
}

// Each refusal returns its error and reports the period index, counted from 1, or 0 when the fault
// is in the whole profile. The profile passed in stays unchanged.
TEST(OperatingProfile, RefusalsNameTheFieldAndKeepTheProfile)
{
    // Messages are compared as English text, so the interface language is set first.
    SetInterfaceLanguage(kEnglish);
    struct Case
    {
        const char* text;
        ProfileError error;
        int period;
        const char* message;
    };
    // In the last case the periods add up to 5000 + 4000 = 9000 h, over the 8760 h year, although
    // each period is valid alone.
    const Case cases[] = {
        {"", ProfileError::Empty, 0, "Operating profile: give at least one period"},
        {"clo", ProfileError::Empty, 0, "Operating profile: give at least one period"},
        {"100@50;x@20", ProfileError::Hours, 2,
         "Operating profile, period 2: the hours must be a number from 0 to 8760"},
        {"-1@50", ProfileError::Hours, 1,
         "Operating profile, period 1: the hours must be a number from 0 to 8760"},
        {"100@101", ProfileError::Level, 1,
         "Operating profile, period 1: the level must be a number from 0 to 100 %"},
        {"100@", ProfileError::Level, 1,
         "Operating profile, period 1: the level must be a number from 0 to 100 %"},
        {"@50", ProfileError::Format, 1, "Operating profile, period 1: write each period as HOURS@LEVEL"},
        {"10@20@30", ProfileError::Format, 1,
         "Operating profile, period 1: write each period as HOURS@LEVEL"},
        {"5000;4000@50", ProfileError::TotalHours, 0,
         "Operating profile: the periods add up to more than 8760 h a year"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        OperatingProfile p;
        p.periods = {{1234, 50}};
        int period = -1;
        EXPECT_EQ(parseProfile(k.text, p, &period), k.error);
        EXPECT_EQ(period, k.period);
        EXPECT_EQ(profileErrorMessage(k.error, period), k.message);
        // The 1234@50 set before parsing survives every refusal.
        EXPECT_EQ(p.periods, (std::vector<OperatingPeriod>{{1234, 50}}));
    }
}

// Method names are read after trimming and without regard to case. An unknown name returns false
// and leaves the method as it was.
TEST(CalcMethod, NamesReadBothWays)
{
    CalcMethod m = CalcMethod::Classic;
    EXPECT_TRUE(methodFromName(" En13201 ", m));
    EXPECT_EQ(m, CalcMethod::En13201);
    EXPECT_EQ(methodName(m), "en13201");
    EXPECT_TRUE(methodFromName("classic", m));
    EXPECT_EQ(m, CalcMethod::Classic);
    EXPECT_FALSE(methodFromName("en 13201", m));
    EXPECT_EQ(m, CalcMethod::Classic);
}

} // namespace
} // namespace norvak
