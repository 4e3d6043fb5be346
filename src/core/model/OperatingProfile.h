// The calculation method a study is computed with, and the operating profile of its
// installation over a year, from which the annual energy indicators are derived. Both
// are per-study options saved with the study.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norvak {

// How the road figures of a study are obtained:
// - Classic: on the zone grids the user set, observers as entered in the zones.
// - En13201: the field of calculation, point grid, observers and glare of
//   EN 13201-3 (2015), with the edge illuminance ratio in place of the surround
//   ratio; area studies take the standard's grid spacing rule.
enum class CalcMethod
{
    Classic,
    En13201,
};

// "classic" or "en13201", the names of the batch tools and the study file.
std::string_view methodName(CalcMethod method);
// The method of one of those names (any letter case); false for any other text.
bool methodFromName(std::string_view name, CalcMethod& method);

// One period of the year: so many hours at a power level (percent of full power).
struct OperatingPeriod
{
    double hours = 0;
    double level = 100; // %

    bool operator==(const OperatingPeriod&) const = default;
};

inline constexpr double kHoursPerYear = 8760;
inline constexpr double kDefaultOperatingHours = 4000;

// The yearly operation of the installation: its periods (hours at a level), and
// whether the luminaires hold a constant light output, drawing less power while new
// and more as their flux depreciates.
struct OperatingProfile
{
    std::vector<OperatingPeriod> periods;
    bool constantLightOutput = false;

    // 4000 h a year at full power.
    OperatingProfile() : periods(1, OperatingPeriod{kDefaultOperatingHours, 100}) {}

    bool operator==(const OperatingProfile&) const = default;

    // Hours of operation per year, whatever the level.
    double totalHours() const;
    // Hours at full power giving the same energy: sum of hours x level / 100.
    double fullPowerHours() const;
};

// The profile as one line of text: periods "HOURS@LEVEL" separated by ";", followed by
// ";clo" when the light output is kept constant; numbers with "." and as few decimals
// as they need. The default profile is "4000@100".
std::string profileText(const OperatingProfile& profile);

// Which part of a profile text was refused.
enum class ProfileError
{
    None,
    Empty,      // no period at all
    Hours,      // a period's hours are not a number or lie outside 0..8760
    Level,      // a level is not a number or lies outside 0..100
    Format,     // a period is not "HOURS@LEVEL" (or "HOURS" alone, at 100 %)
    TotalHours, // the periods add up to more than 8760 h
};

// Reads a profile written as profileText writes it; a period may also be the hours
// alone (full power), either decimal separator is accepted, blanks are ignored and
// "clo" in any letter case. On failure `profile` is left as it was and the error (and
// the 1-based period it concerns, 0 for the whole text) is returned.
ProfileError parseProfile(std::string_view text, OperatingProfile& profile, int* period = nullptr);

// The message for a refused profile in the interface language, naming the field.
std::string profileErrorMessage(ProfileError error, int period);

} // namespace norvak
