// Whether a zone meets the lighting class assigned to it: one verdict per required
// value of the class, from the zone's stored requirements and its calculated figures.
//
// Which figure answers which requirement:
//   ME classes  Lm  >= required  the zone's average grid luminance
//               U0  >= required  the zone's luminance min/average
//               Ul  >= required  the lowest longitudinal uniformity of its lanes in use
//               TI  <= required  the zone's threshold increment
//               SR  >= required  the zone's surround ratio
//   S classes   Emed >= required the zone's average horizontal illuminance
//               Emin >= required its minimum horizontal illuminance
//   CE classes  Em  >= required  the zone's average horizontal illuminance
//               U0  >= required  its horizontal illuminance min/average
//
// Under the EN 13201-3 method the zone is judged by its EN 13201-2:2015 class, not its
// classic one: an M class like an ME class (Lav, Uo, Ul, fTI and REI, the edge
// illuminance ratio, in place of SR), a C class like a CE class, a P class like an S
// class (its Emin judged at two decimals, as its table gives it).
//
// With the study's figures computed on the standard's field, the luminance figures are
// the method's operative ones: Lav and U0 the lowest over the
// observer positions, Ul the lowest over the lanes, TI the highest over the glare
// observers, and the edge illuminance ratio EIR answers the class's SR column; the S
// and CE figures are the field's illuminances.
//
// A required value of 0 means the class sets no requirement on that figure (the ME6
// surround ratio, the longitudinal uniformity of the wet-road classes): it gets no
// verdict. A figure the calculation did not produce (a zone not calculated, TI or SR
// left at -1, Ul or TI of a zone without lanes) gives the verdict NotComputed.
//
// The comparison is made at the precision the results are shown with (two decimals;
// one for lux and for TI), so a mark never contradicts the figures beside it: a
// uniformity of 0.396 is shown as 0.40 and meets a required 0.40.
#pragma once

#include "core/model/OperatingProfile.h"

#include <optional>
#include <string>
#include <vector>

namespace norvak {

struct TZona;
struct TEstudio;
struct En13201ZoneFigures;

enum class Verdict
{
    Met,
    NotMet,
    NotComputed,
};

// Which side of the required value a figure must stay on.
enum class Bound
{
    AtLeast,
    AtMost,
};

// The quantity a requirement is about (also its key in the batch tool's JSON).
enum class RequiredFigure
{
    Lm,   // average luminance, cd/m2
    U0L,  // luminance overall uniformity
    Ul,   // longitudinal uniformity
    TI,   // threshold increment, %
    SR,   // surround ratio
    Emed, // average illuminance, lux (S and CE classes)
    Emin, // minimum illuminance, lux
    U0E,  // illuminance overall uniformity
    EIR,  // edge illuminance ratio (the SR column under the EN 13201-3 method)
};

struct Requirement
{
    std::string className; // the class that sets it ("ME3b")
    RequiredFigure figure = RequiredFigure::Lm;
    Bound bound = Bound::AtLeast;
    double required = 0;
    std::optional<double> value; // none when not computed
    int decimals = 2;            // precision of the comparison
    // The column of the class's requirement row that shows the required value
    // (1 = the first value after the class name).
    int column = 1;
    Verdict verdict = Verdict::NotComputed;
};

// The verdicts of one zone, in the order ME, S, CE and, within a class, the order of
// its requirement row; empty when the zone has no class with requirements.
// `calculated`: the zone's figures come from a current calculation (otherwise every
// verdict is NotComputed).
// `standard`: the zone's EN 13201-3 figures when the study was calculated by that
// method (nullptr: the classic figures).
std::vector<Requirement> ZoneCompliance(const TZona& zone, bool calculated = true,
                                        const En13201ZoneFigures* standard = nullptr);
// The same with the classes of `classes` (the classic or the EN 13201-2 class); the
// form above judges by the EN class exactly when it is given EN 13201-3 figures.
std::vector<Requirement> ZoneCompliance(const TZona& zone, bool calculated, const En13201ZoneFigures* standard,
                                        CalcMethod classes);
// The verdicts of a study's zone by the method its figures were calculated with (the
// study's method when it has none).
std::vector<Requirement> StudyZoneCompliance(const TEstudio& study, int slot, bool calculated = true);

// The figure that answers a requirement, by the method given as above; none when it
// was not computed.
std::optional<double> JudgedFigure(const TZona& zone, RequiredFigure figure,
                                   const En13201ZoneFigures* standard = nullptr);
// The zone's EN 13201-3 figures when the study was calculated by that method, else
// nullptr.
const En13201ZoneFigures* StandardFiguresOf(const TEstudio& study, int slot);

// The verdict of `value` against `required` at `decimals` decimals; NotComputed when
// there is no value.
Verdict Judge(std::optional<double> value, double required, Bound bound, int decimals);

// NotMet when any verdict is NotMet, else NotComputed when any is, else Met (also for
// an empty list).
Verdict Overall(const std::vector<Requirement>& requirements);

// The symbol of a verdict, readable without colour: "✔", "✘", "?".
const char* VerdictMark(Verdict verdict);
// " cd/m²", " %", " lux" or "" for a required figure.
const char* RequirementUnit(RequiredFigure figure);
// "Cumple", "No cumple", "Sin calcular" in the language.
std::string VerdictText(Verdict verdict, int language);

// The key of a figure: "Lm", "U0", "Ul", "TI", "SR", "EIR", "Em", "Emin" (the two overall
// uniformities are both "U0", the two average illuminances both "Em").
const char* FigureKey(RequiredFigure figure);

} // namespace norvak
