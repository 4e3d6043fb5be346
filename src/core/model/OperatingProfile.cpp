/*
 * Converts calculation methods to and from their names, sums a profile's hours, writes a profile
 * as one line of text and reads it back with checks, and turns a refused read into a message.
 * parseProfile fills a fresh profile and moves it into the caller's only when every check passes,
 * so a failed read leaves the old profile. The error and period index it returns are what
 * profileErrorMessage takes.
 */
#include "core/model/OperatingProfile.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/app/Strings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace norvak {

namespace {

// Text ids of the profile messages.
constexpr int kTextProfile = 6110;    // "Operating profile"
constexpr int kTextPeriod = 6111;     // "period"
constexpr int kTextEmpty = 6112;      // "give at least one period"
constexpr int kTextHours = 6113;      // "hours must be a number from 0 to 8760"
constexpr int kTextLevel = 6114;      // "level must be a number from 0 to 100 %"
constexpr int kTextFormat = 6115;     // "write each period as HOURS@LEVEL"
constexpr int kTextTotalHours = 6116; // "the periods add up to more than 8760 h a year"

std::string lower(std::string_view s)
{
    // Each byte is passed to std::tolower as unsigned char, the range that function accepts, so
    // only single-byte letters change case.
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A number in its shortest form with ".".
std::string shortest(double v)
{
    // fmt's "{}" for a double writes the shortest text that reads back to the same value and
    // ignores the locale: 4000.0 gives "4000", 0.5 gives "0.5".
    return fmt::format("{}", v);
}

} // namespace

std::string_view methodName(CalcMethod method)
{
    return method == CalcMethod::En13201 ? "en13201" : "classic";
}

bool methodFromName(std::string_view name, CalcMethod& method)
{
    // Blanks are trimmed before the comparison, so " EN13201 " also names En13201.
    const std::string n = lower(TrimBlanks(name));
    if (n == "en13201") {
        method = CalcMethod::En13201;
        return true;
    }
    if (n == "classic") {
        method = CalcMethod::Classic;
        return true;
    }
    return false;
}

double OperatingProfile::totalHours() const
{
    double h = 0;
    for (const OperatingPeriod& p : periods) {
        h += p.hours;
    }
    return h;
}

double OperatingProfile::fullPowerHours() const
{
    double h = 0;
    for (const OperatingPeriod& p : periods) {
        // Level is a percentage: 2000 h at 100 % plus 4000 h at 50 % gives 2000 + 2000 = 4000
        // full-power hours.
        h += p.hours * p.level / 100;
    }
    return h;
}

std::string profileText(const OperatingProfile& profile)
{
    std::string out;
    for (const OperatingPeriod& p : profile.periods) {
        // The ";" goes only between periods: one period of 4000 h at 100 % gives "4000@100", and
        // with constant light output "4000@100;clo".
        out += (out.empty() ? "" : ";") + shortest(p.hours) + "@" + shortest(p.level);
    }
    if (profile.constantLightOutput) {
        out += ";clo";
    }
    return out;
}

ProfileError parseProfile(std::string_view text, OperatingProfile& profile, int* period)
{
    OperatingProfile read;
    // The default profile holds one 4000 h period, so it is cleared to let only the parsed periods
    // count.
    read.periods.clear();
    int index = 0;
    const auto fail = [&](ProfileError e, int at) {
        if (period != nullptr) {
            *period = at;
        }
        return e;
    };
    size_t start = 0;
    // The test is "<=" so the text after the last ";" (or the whole text when there is none) is
    // read. find returns npos when no ";" follows, and min clamps that to the end; start then
    // passes the end and the loop stops.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string_view part = TrimBlanks(text.substr(start, end - start));
        start = end + 1;
        // Empty parts, from ";;" or a trailing ";", are skipped without counting as a period.
        if (part.empty()) {
            continue;
        }
        if (lower(part) == "clo") {
            read.constantLightOutput = true;
            continue;
        }
        // Only period parts are counted, so in "clo;100@50" the period is number 1.
        ++index;
        const size_t at = part.find('@');
        if (at != std::string_view::npos && part.find('@', at + 1) != std::string_view::npos) {
            return fail(ProfileError::Format, index);
        }
        OperatingPeriod p;
        // With no "@", substr(0, npos) is the whole part: hours alone, with the level left at 100.
        // The range test is negated so that a NaN, whose comparisons are all false, also fails.
        if (!TryParseDouble(part.substr(0, at), p.hours) || !(p.hours >= 0 && p.hours <= kHoursPerYear)) {
            // A part that starts with "@" has no hours at all and is reported as a format error,
            // not as bad hours.
            return fail(at == 0 ? ProfileError::Format : ProfileError::Hours, index);
        }
        if (at != std::string_view::npos &&
            (!TryParseDouble(part.substr(at + 1), p.level) || !(p.level >= 0 && p.level <= 100))) {
            return fail(ProfileError::Level, index);
        }
        read.periods.push_back(p);
    }
    // Reached by a text of blanks, separators or "clo" only.
    if (read.periods.empty()) {
        return fail(ProfileError::Empty, 0);
    }
    // A little tolerance for periods typed with rounded decimals.
    if (read.totalHours() > kHoursPerYear + 1e-6) {
        return fail(ProfileError::TotalHours, 0);
    }
    profile = std::move(read);
    if (period != nullptr) {
        *period = 0;
    }
    return ProfileError::None;
}

std::string profileErrorMessage(ProfileError error, int period)
{
    int id = 0;
    switch (error) {
    case ProfileError::None:
        return {};
    case ProfileError::Empty:
        id = kTextEmpty;
        break;
    case ProfileError::Hours:
        id = kTextHours;
        break;
    case ProfileError::Level:
        id = kTextLevel;
        break;
    case ProfileError::Format:
        id = kTextFormat;
        break;
    case ProfileError::TotalHours:
        id = kTextTotalHours;
        break;
    }
    // The period is named only when the error concerns one, for example ", <period text> 2";
    // whole-text errors pass 0 and get no position.
    const std::string where = period > 0 ? fmt::format(", {} {}", TextOf(kTextPeriod), period) : "";
    return fmt::format("{}{}: {}", TextOf(kTextProfile), where, TextOf(id));
}

} // namespace norvak
