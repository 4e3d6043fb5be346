#include "core/results/Compliance.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/model/Zona.h"

#include <algorithm>
#include <cmath>

namespace norvak {

namespace {

// A quality figure as the calculation left it: none when it was not computed (-1).
std::optional<double> figure(float v)
{
    if (v == -1 || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// The lowest longitudinal uniformity of the lanes in use; none without lanes.
std::optional<double> lowestLaneUniformity(const TZona& zone)
{
    std::optional<double> lowest;
    for (int k = 0; k < std::min(zone.laneCount, kMaxLanes); ++k) {
        const TCarril& lane = zone.lanes[static_cast<size_t>(k)];
        if (lane.outline.empty()) {
            continue;
        }
        const std::optional<double> ul = figure(lane.longitudinalUniformity);
        if (!ul) {
            return std::nullopt;
        }
        lowest = lowest ? std::min(*lowest, *ul) : *ul;
    }
    return lowest;
}

} // namespace

Verdict Judge(std::optional<double> value, double required, Bound bound, int decimals)
{
    if (!value) {
        return Verdict::NotComputed;
    }
    // Both sides as whole units of the last shown decimal, the value rounded exactly as
    // it is shown, so that equality on the screen is equality here.
    const double scale = std::pow(10.0, decimals);
    double shown = 0;
    if (!TryParseDouble(FormatFixed(*value, decimals), shown)) {
        return Verdict::NotComputed;
    }
    const long long v = std::llround(shown * scale);
    const long long r = std::llround(required * scale);
    const bool met = bound == Bound::AtLeast ? v >= r : v <= r;
    return met ? Verdict::Met : Verdict::NotMet;
}

std::vector<Requirement> ZoneCompliance(const TZona& zone, bool calculated)
{
    const bool computed = calculated && zone.calculate && !zone.grid.empty();
    const bool lanes = zone.laneCount > 0;
    const ZoneRequirements& r = zone.requirements;

    std::vector<Requirement> out;
    const auto add = [&](const std::string& cls, RequiredFigure f, Bound bound, double required,
                         std::optional<double> value, int decimals, int column) {
        if (required == 0) {
            return;
        }
        Requirement q;
        q.className = cls;
        q.figure = f;
        q.bound = bound;
        q.required = required;
        q.value = computed ? value : std::nullopt;
        q.decimals = decimals;
        q.column = column;
        q.verdict = Judge(q.value, required, bound, decimals);
        out.push_back(std::move(q));
    };

    if (!r.meClass.empty()) {
        add(r.meClass, RequiredFigure::Lm, Bound::AtLeast, r.meLm, zone.lum.avg, 2, 1);
        add(r.meClass, RequiredFigure::U0L, Bound::AtLeast, r.meU0, zone.lum.minOverAvg, 2, 2);
        add(r.meClass, RequiredFigure::Ul, Bound::AtLeast, r.meUl, lowestLaneUniformity(zone), 2, 3);
        // The glare figures belong to zones with lanes; elsewhere they hold no result.
        add(r.meClass, RequiredFigure::TI, Bound::AtMost, r.meTI,
            lanes ? figure(zone.ti) : std::nullopt, 1, 4);
        add(r.meClass, RequiredFigure::SR, Bound::AtLeast, r.meSR, figure(zone.sr), 2, 5);
    }
    if (!r.sClass.empty()) {
        add(r.sClass, RequiredFigure::Emed, Bound::AtLeast, r.sEmed, zone.eh.avg, 1, 1);
        add(r.sClass, RequiredFigure::Emin, Bound::AtLeast, r.sEmin, zone.eh.min, 1, 2);
    }
    if (!r.ceClass.empty()) {
        add(r.ceClass, RequiredFigure::Emed, Bound::AtLeast, r.ceEm, zone.eh.avg, 1, 1);
        add(r.ceClass, RequiredFigure::U0E, Bound::AtLeast, r.ceU0, zone.eh.minOverAvg, 2, 2);
    }
    return out;
}

Verdict Overall(const std::vector<Requirement>& requirements)
{
    const auto any = [&](Verdict v) {
        return std::any_of(requirements.begin(), requirements.end(),
                           [v](const Requirement& q) { return q.verdict == v; });
    };
    if (any(Verdict::NotMet)) {
        return Verdict::NotMet;
    }
    return any(Verdict::NotComputed) ? Verdict::NotComputed : Verdict::Met;
}

const char* VerdictMark(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Met:
        return "✔";
    case Verdict::NotMet:
        return "✘";
    case Verdict::NotComputed:
        return "?";
    }
    return "";
}

std::string VerdictText(Verdict verdict, int language)
{
    switch (verdict) {
    case Verdict::Met:
        return TextOf(5602, language);
    case Verdict::NotMet:
        return TextOf(5603, language);
    case Verdict::NotComputed:
        return TextOf(5604, language);
    }
    return {};
}

const char* FigureKey(RequiredFigure figure)
{
    switch (figure) {
    case RequiredFigure::Lm:
        return "Lm";
    case RequiredFigure::U0L:
    case RequiredFigure::U0E:
        return "U0";
    case RequiredFigure::Ul:
        return "Ul";
    case RequiredFigure::TI:
        return "TI";
    case RequiredFigure::SR:
        return "SR";
    case RequiredFigure::Emed:
        return "Em";
    case RequiredFigure::Emin:
        return "Emin";
    }
    return "";
}

} // namespace norvak
