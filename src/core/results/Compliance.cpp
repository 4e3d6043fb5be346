#include "core/results/Compliance.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/model/Estudio.h"
#include "core/model/Zona.h"
#include "core/requirements/EnClasses.h"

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

std::optional<double> JudgedFigure(const TZona& zone, RequiredFigure f, const En13201ZoneFigures* standard)
{
    const bool lanes = zone.laneCount > 0;
    if (standard != nullptr) {
        if (!standard->computed) {
            return std::nullopt;
        }
        const En13201ZoneFigures& s = *standard;
        switch (f) {
        case RequiredFigure::Lm:
            return figure(s.lav);
        case RequiredFigure::U0L:
            return figure(s.uo);
        case RequiredFigure::Ul:
            return figure(s.ul);
        case RequiredFigure::TI:
            return figure(s.ti);
        case RequiredFigure::SR:
        case RequiredFigure::EIR:
            return figure(s.eir);
        case RequiredFigure::Emed:
            return figure(s.eh.avg);
        case RequiredFigure::Emin:
            return figure(s.eh.min);
        case RequiredFigure::U0E:
            return figure(s.eh.minOverAvg);
        }
        return std::nullopt;
    }
    switch (f) {
    case RequiredFigure::Lm:
        return zone.lum.avg;
    case RequiredFigure::U0L:
        return zone.lum.minOverAvg;
    case RequiredFigure::Ul:
        return lowestLaneUniformity(zone);
    case RequiredFigure::TI:
        // The glare figures belong to zones with lanes; elsewhere they hold no result.
        return lanes ? figure(zone.ti) : std::nullopt;
    case RequiredFigure::SR:
        return figure(zone.sr);
    case RequiredFigure::EIR:
        return std::nullopt;
    case RequiredFigure::Emed:
        return zone.eh.avg;
    case RequiredFigure::Emin:
        return zone.eh.min;
    case RequiredFigure::U0E:
        return zone.eh.minOverAvg;
    }
    return std::nullopt;
}

const En13201ZoneFigures* StandardFiguresOf(const TEstudio& study, int slot)
{
    if (!study.en13201.computed || slot < 0 || slot >= kMaxZones) {
        return nullptr;
    }
    return &study.en13201.zones[static_cast<size_t>(slot)];
}

std::vector<Requirement> ZoneCompliance(const TZona& zone, bool calculated, const En13201ZoneFigures* standard)
{
    return ZoneCompliance(zone, calculated, standard,
                          standard != nullptr ? CalcMethod::En13201 : CalcMethod::Classic);
}

std::vector<Requirement> ZoneCompliance(const TZona& zone, bool calculated, const En13201ZoneFigures* standard,
                                        CalcMethod classes)
{
    const bool computed = calculated && zone.calculate && !zone.grid.empty();
    const bool en = classes == CalcMethod::En13201;
    const ZoneRequirements r = JudgedRequirements(zone.requirements, classes);

    std::vector<Requirement> out;
    const auto add = [&](const std::string& cls, RequiredFigure f, Bound bound, double required, int decimals,
                         int column) {
        if (required == 0) {
            return;
        }
        Requirement q;
        q.className = cls;
        q.figure = f;
        q.bound = bound;
        q.required = required;
        q.value = computed ? JudgedFigure(zone, f, standard) : std::nullopt;
        q.decimals = decimals;
        q.column = column;
        q.verdict = Judge(q.value, required, bound, decimals);
        out.push_back(std::move(q));
    };

    if (!r.meClass.empty()) {
        add(r.meClass, RequiredFigure::Lm, Bound::AtLeast, r.meLm, 2, 1);
        add(r.meClass, RequiredFigure::U0L, Bound::AtLeast, r.meU0, 2, 2);
        add(r.meClass, RequiredFigure::Ul, Bound::AtLeast, r.meUl, 2, 3);
        add(r.meClass, RequiredFigure::TI, Bound::AtMost, r.meTI, 1, 4);
        add(r.meClass, standard != nullptr || en ? RequiredFigure::EIR : RequiredFigure::SR, Bound::AtLeast,
            r.meSR, 2, 5);
    }
    if (!r.sClass.empty()) {
        add(r.sClass, RequiredFigure::Emed, Bound::AtLeast, r.sEmed, 1, 1);
        add(r.sClass, RequiredFigure::Emin, Bound::AtLeast, r.sEmin, en ? 2 : 1, 2);
    }
    if (!r.ceClass.empty()) {
        add(r.ceClass, RequiredFigure::Emed, Bound::AtLeast, r.ceEm, 1, 1);
        add(r.ceClass, RequiredFigure::U0E, Bound::AtLeast, r.ceU0, 2, 2);
    }
    return out;
}

std::vector<Requirement> StudyZoneCompliance(const TEstudio& study, int slot, bool calculated)
{
    if (slot < 0 || slot >= kMaxZones) {
        return {};
    }
    return ZoneCompliance(study.zonas.zonas[static_cast<size_t>(slot)], calculated, StandardFiguresOf(study, slot),
                          JudgedMethod(study));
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

const char* RequirementUnit(RequiredFigure figure)
{
    switch (figure) {
    case RequiredFigure::Lm:
        return " cd/m²";
    case RequiredFigure::TI:
        return " %";
    case RequiredFigure::Emed:
    case RequiredFigure::Emin:
        return " lux";
    default:
        return "";
    }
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
    case RequiredFigure::EIR:
        return "EIR";
    case RequiredFigure::Emed:
        return "Em";
    case RequiredFigure::Emin:
        return "Emin";
    }
    return "";
}

} // namespace norvak
