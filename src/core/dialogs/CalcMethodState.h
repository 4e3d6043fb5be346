// The state of the calculation method dialog, without the dialog: the method of the
// study's road figures and the yearly operating profile of its installation as
// editable rows of hours and level, what OK checks (naming the row and the field
// refused) and what it writes into the study.
#pragma once

#include "core/model/OperatingProfile.h"

#include <string>
#include <vector>

namespace norvak {

struct TEstudio;

// One period as typed: hours a year and the level in percent of full power.
struct ProfileRow
{
    std::string hours;
    std::string level;

    bool operator==(const ProfileRow&) const = default;
};

class CalcMethodState
{
public:
    // The study's method and profile, numbers in the decimal separator of `language`.
    CalcMethodState(const TEstudio& study, int language);

    CalcMethod method = CalcMethod::Classic;
    std::vector<ProfileRow> rows;
    bool constantLightOutput = false;

    // Appends a period of no hours at 100 %.
    void addRow();
    // Removes row `index` (0-based); nothing for an index out of range.
    void removeRow(int index);

    // What OK finds: the profile the rows give, or the message of the first refusal
    // with the row (0-based, -1 for the whole profile) and the column (0 hours, 1 level,
    // -1 none) to show. Rows left wholly empty are ignored.
    struct Check
    {
        bool ok = false;
        OperatingProfile profile;
        std::string message;
        int row = -1;
        int column = -1;
    };
    Check check() const;

    // "Hours a year: 4 000 h; at full power: 4 000 h" for the rows as they stand; empty
    // while they are refused.
    std::string summary() const;

    // Writes the method and profile into the study when check() passes; true when
    // either changed (the caller then marks the project modified and its results not
    // current).
    bool apply(TEstudio& study) const;

private:
    int language_;
};

} // namespace norvak
