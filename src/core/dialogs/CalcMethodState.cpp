#include "core/dialogs/CalcMethodState.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/app/Strings.h"
#include "core/model/Estudio.h"

#include <fmt/format.h>

namespace norvak {

namespace {

constexpr int kTextSummary = 6138; // "Hours a year: {} h; at full power: {} h"

// A number as typed: as few decimals as it needs, the separator of the language.
std::string typed(double v, int language)
{
    std::string s = fmt::format("{}", v);
    if (const auto p = s.find('.'); p != std::string::npos) {
        s[p] = DecimalSeparatorFor(language);
    }
    return s;
}

bool blank(const std::string& s)
{
    return TrimBlanks(s).empty();
}

} // namespace

CalcMethodState::CalcMethodState(const TEstudio& study, int language)
    : method(study.method), constantLightOutput(study.profile.constantLightOutput), language_(language)
{
    for (const OperatingPeriod& p : study.profile.periods) {
        rows.push_back({typed(p.hours, language), typed(p.level, language)});
    }
}

void CalcMethodState::addRow()
{
    rows.push_back({"0", "100"});
}

void CalcMethodState::removeRow(int index)
{
    if (index >= 0 && index < static_cast<int>(rows.size())) {
        rows.erase(rows.begin() + index);
    }
}

CalcMethodState::Check CalcMethodState::check() const
{
    // The rows as the profile's text form, remembering which row each period came from;
    // a row holding the separators of that form is refused as it stands.
    Check out;
    std::string text;
    std::vector<int> rowOf;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const ProfileRow& r = rows[static_cast<size_t>(i)];
        if (blank(r.hours) && blank(r.level)) {
            continue;
        }
        for (int column : {0, 1}) {
            const std::string& field = column == 0 ? r.hours : r.level;
            if (field.find_first_of("@;") != std::string::npos) {
                out.message = profileErrorMessage(column == 0 ? ProfileError::Hours : ProfileError::Level,
                                                  static_cast<int>(rowOf.size()) + 1);
                out.row = i;
                out.column = column;
                return out;
            }
        }
        text += fmt::format("{}{}@{}", text.empty() ? "" : ";", blank(r.hours) ? "x" : r.hours,
                            blank(r.level) ? "x" : r.level);
        rowOf.push_back(i);
    }
    int period = 0;
    const ProfileError error = parseProfile(text, out.profile, &period);
    if (error != ProfileError::None) {
        out.message = profileErrorMessage(error, period);
        if (period > 0) {
            out.row = rowOf[static_cast<size_t>(period - 1)];
            out.column = error == ProfileError::Level ? 1 : 0;
        }
        return out;
    }
    out.profile.constantLightOutput = constantLightOutput;
    out.ok = true;
    return out;
}

std::string CalcMethodState::summary() const
{
    const Check c = check();
    if (!c.ok) {
        return {};
    }
    return fmt::format(fmt::runtime(TextOf(kTextSummary)), FormatNumber(c.profile.totalHours(), 0, language_),
                       FormatNumber(c.profile.fullPowerHours(), 0, language_));
}

bool CalcMethodState::apply(TEstudio& study) const
{
    const Check c = check();
    if (!c.ok) {
        return false;
    }
    const bool changed = study.method != method || study.profile != c.profile;
    study.method = method;
    study.profile = c.profile;
    return changed;
}

} // namespace norvak
