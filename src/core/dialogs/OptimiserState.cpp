#include "core/dialogs/OptimiserState.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/model/Estudio.h"
#include "core/requirements/EnClasses.h"

#include <fmt/format.h>

#include <algorithm>

namespace norvak {

namespace {

constexpr int kTextPowerPerKm = 6218; // "W/km"
constexpr int kTextMeets = 6219;      // "Meets"
constexpr int kTextTightest = 6220;   // "Tightest requirement"
constexpr int kTextYes = 6127;
constexpr int kTextNo = 6128;
constexpr int kTextAll = 728; // "[Todas]"

} // namespace

std::vector<std::string> optimiserHeadings()
{
    return {CaptionOf(889), CaptionOf(203),     CaptionOf(426),          CaptionOf(417),
            CaptionOf(420), CaptionOf(418),     TextOf(kTextPowerPerKm), "PDI",
            "AECI",         TextOf(kTextMeets), TextOf(kTextTightest)};
}

std::vector<std::string> optimiserCells(const OptimiserCandidate& c, int language)
{
    const auto n = [language](double v, int d) { return FormatNumber(v, d, language); };
    std::string tightest = "-";
    if (c.tightest >= 0) {
        const RequirementCheck& r = c.checks[static_cast<size_t>(c.tightest)];
        tightest = fmt::format("{} {}: {} {} %", CaptionOf(20), r.slot + 1, r.figure, n(100 * r.margin, 1));
    }
    return {c.luminaire,
            n(c.height, 2),
            n(c.spacing, 2),
            n(c.arm, 2),
            n(c.setback, 2),
            n(c.tilt, 1),
            n(c.powerPerKm, 0),
            c.pdi < 0 ? "-" : n(c.pdi, 4),
            c.aeci < 0 ? "-" : n(c.aeci, 3),
            TextOf(c.meets ? kTextYes : kTextNo),
            tightest};
}

std::string optimiserChecksText(const OptimiserCandidate& c, int language)
{
    const auto n = [language](double v, int d) { return FormatNumber(v, d, language); };
    std::string out;
    for (const RequirementCheck& r : c.checks) {
        // Illuminances with one decimal, TI whole, the rest with two.
        const int decimals = r.figure == "Eav" || r.figure == "Emin" ? 1 : r.figure == "TI" ? 0 : 2;
        out += fmt::format("{}{} {}: {} {} {} {} ({}{} %)", out.empty() ? "" : "\n", CaptionOf(20), r.slot + 1,
                           r.figure, r.value == -1 ? "-" : n(r.value, decimals), r.maximum ? "≤" : "≥",
                           n(r.limit, decimals), r.margin >= 0 ? "+" : "", n(100 * r.margin, 1));
    }
    return out;
}

OptimiserState::OptimiserState(const TEstudio& study, const Catalogue& catalogue, int slot, int language)
    : study_(study), catalogue_(catalogue), rows_(catalogue.query(CatalogueFilter())), language_(language)
{
    const StudyArrangement a = arrangementFromStudy(study_);
    for (int s = 0; s < kMaxZones; ++s) {
        const ZoneArrangement& r = a.records[static_cast<size_t>(s)];
        if (r.inUse && !r.code.starts_with("S")) {
            zones_.push_back(s);
        }
    }
    filter_.allText = TextOf(kTextAll);
    filter_.family = filter_.lampType = filter_.power = filter_.allText;
    setFilter(filter_);
    chooseZone(std::find(zones_.begin(), zones_.end(), slot) != zones_.end() ? slot
               : zones_.empty()                                              ? -1
                                                                             : zones_.front());
}

std::vector<std::string> OptimiserState::zoneItems() const
{
    std::vector<std::string> items;
    for (int s : zones_) {
        items.push_back(
            fmt::format("{} {}: {}", CaptionOf(20), s + 1, study_.zonas.zonas[static_cast<size_t>(s)].name));
    }
    return items;
}

void OptimiserState::chooseZone(int slot)
{
    zone_ = std::find(zones_.begin(), zones_.end(), slot) != zones_.end() ? slot : -1;
    resetRanges();
}

void OptimiserState::resetRanges()
{
    height = spacing = arm = setback = tilt = "";
    checked_.clear();
    if (zone_ < 0) {
        return;
    }
    const ZoneArrangement r = arrangementFromStudy(study_).records[static_cast<size_t>(zone_)];
    // The arrangement holds exact values; the ranges start from them as the arrangement
    // dialog shows them.
    const auto shown = [this](const std::string& exact, int decimals) {
        return exact.empty() ? exact : FormatNumber(ParseNumber(exact), decimals, language_);
    };
    height = shown(r.height, 2);
    spacing = shown(r.spacing, 2);
    arm = shown(r.arm, 2);
    setback = shown(r.setback, 2);
    tilt = shown(r.tilt, 0);
    const bool known = std::any_of(rows_.begin(), rows_.end(),
                                   [&](const CatalogueRow& row) { return row.codigo == r.luminaireCode; });
    if (known) {
        checked_.insert(r.luminaireCode);
    }
}

std::vector<std::string> OptimiserState::classLines() const
{
    std::vector<std::string> lines;
    const auto n = [this](double v, int d) { return FormatNumber(v, d, language_); };
    const bool en = study_.method == CalcMethod::En13201;
    for (int s = 0; s < kMaxZones; ++s) {
        const TZona& z = study_.zonas.zonas[static_cast<size_t>(s)];
        if (!z.hasOutline() || !z.calculate) {
            continue;
        }
        // Under the EN method the zone's EN 13201-2 class, in the classic class's places.
        const ZoneRequirements q = JudgedRequirements(z.requirements, study_.method);
        std::vector<std::string> parts;
        const auto add = [&](const char* figure, const char* relation, double limit, int decimals,
                             const char* unit) {
            if (limit > 0) {
                parts.push_back(fmt::format("{} {} {}{}", figure, relation, n(limit, decimals), unit));
            }
        };
        std::string classes;
        if (!q.meClass.empty()) {
            classes = q.meClass;
            add("Lav", "≥", q.meLm, 2, " cd/m²");
            add("U0", "≥", q.meU0, 2, "");
            add("Ul", "≥", q.meUl, 2, "");
            add("TI", "≤", q.meTI, 0, " %");
            add(en ? "EIR" : "SR", "≥", q.meSR, 2, "");
        }
        if (!q.sClass.empty()) {
            classes += (classes.empty() ? "" : ", ") + q.sClass;
            add("Eav", "≥", q.sEmed, 1, " lux");
            add("Emin", "≥", q.sEmin, 1, " lux");
        }
        if (!q.ceClass.empty()) {
            classes += (classes.empty() ? "" : ", ") + q.ceClass;
            add("Eav", "≥", q.ceEm, 1, " lux");
            add("U0", "≥", q.ceU0, 2, "");
        }
        if (classes.empty()) {
            continue;
        }
        std::string line = fmt::format("{} {} ({}): {}", CaptionOf(20), s + 1, z.name, classes);
        for (size_t k = 0; k < parts.size(); ++k) {
            line += (k == 0 ? " — " : ", ") + parts[k];
        }
        lines.push_back(line);
    }
    return lines;
}

void OptimiserState::setFilter(const CatalogueFilter& filter)
{
    filter_ = filter;
    shown_.clear();
    for (const CatalogueRow& r : catalogue_.query(filter_)) {
        const auto at = std::find_if(rows_.begin(), rows_.end(),
                                     [&](const CatalogueRow& all) { return all.codigo == r.codigo; });
        if (at != rows_.end()) {
            shown_.push_back(static_cast<int>(at - rows_.begin()));
        }
    }
}

std::vector<std::string> OptimiserState::families() const
{
    return catalogue_.familyList(filter_.allText);
}

std::vector<std::string> OptimiserState::lampTypes() const
{
    return catalogue_.lampList(filter_);
}

std::vector<std::string> OptimiserState::powers() const
{
    return catalogue_.powerList(filter_);
}

bool OptimiserState::checked(int index) const
{
    return checked_.count(rows_[static_cast<size_t>(index)].codigo) > 0;
}

void OptimiserState::setChecked(int index, bool on)
{
    const std::string& code = rows_[static_cast<size_t>(index)].codigo;
    if (on) {
        checked_.insert(code);
    } else {
        checked_.erase(code);
    }
}

std::vector<std::string> OptimiserState::checkedCodes() const
{
    std::vector<std::string> out;
    for (const CatalogueRow& r : rows_) {
        if (checked_.count(r.codigo) > 0) {
            out.push_back(r.codigo);
        }
    }
    return out;
}

bool OptimiserState::makeJob(OptimiserJob& job, std::string& message, OptimiserField& field) const
{
    if (zone_ < 0) {
        message = TextOf(1017);
        field = OptimiserField::Luminaires;
        return false;
    }
    OptimiserSpace space;
    space.luminaires = checkedCodes();
    if (space.luminaires.empty()) {
        std::vector<std::string> none;
        parseOptimiserLuminaires("", none, message);
        field = OptimiserField::Luminaires;
        return false;
    }
    const struct
    {
        const std::string& text;
        OptimiserField field;
        std::vector<double>& values;
    } ranges[] = {
        {height, OptimiserField::Height, space.heights}, {spacing, OptimiserField::Spacing, space.spacings},
        {arm, OptimiserField::Arm, space.arms},          {setback, OptimiserField::Setback, space.setbacks},
        {tilt, OptimiserField::Tilt, space.tilts},
    };
    for (const auto& r : ranges) {
        // An emptied field is refused rather than read as the study's value: the dialog
        // shows that value to begin with.
        if (!parseOptimiserValues(r.text.empty() ? "?" : r.text, 0, r.field, r.values, message)) {
            field = r.field;
            return false;
        }
    }
    job.study = &study_;
    job.slot = zone_;
    job.space = std::move(space);
    job.top = top;
    job.rank = rank;
    return true;
}

long long OptimiserState::candidateCount() const
{
    OptimiserJob job;
    std::string message;
    OptimiserField field = OptimiserField::Luminaires;
    return makeJob(job, message, field) ? job.space.count() : 0;
}

std::vector<std::vector<std::string>> OptimiserState::table(const std::vector<OptimiserCandidate>& list) const
{
    std::vector<std::vector<std::string>> out;
    for (const OptimiserCandidate& c : list) {
        out.push_back(optimiserCells(c, language_));
    }
    return out;
}

ArrangementResult OptimiserState::apply(TEstudio& study, const OptimiserCandidate& candidate,
                                        const ArrangementSettings& settings) const
{
    const auto row = std::find_if(rows_.begin(), rows_.end(),
                                  [&](const CatalogueRow& r) { return r.codigo == candidate.luminaire; });
    if (row == rows_.end() || zone_ < 0) {
        ArrangementResult failure;
        failure.ok = false;
        failure.message = fmt::format("{}: \"{}\"", TextOf(1005), candidate.luminaire);
        return failure;
    }
    return applyCandidate(study, zone_, *row, candidate, settings);
}

} // namespace norvak
