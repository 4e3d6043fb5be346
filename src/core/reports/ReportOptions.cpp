#include "core/reports/ReportOptions.h"

#include "core/app/DatPry.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <fmt/format.h>

namespace norvak {

namespace {

using S = ReportSection;

const std::vector<SectionInfo> kRoadSections = {
    {S::Cover, "ChkPortada", 812, "cover", false},
    {S::Index, "ChkIndice", 813, "index", false},
    {S::View3D, "ChkVistas", 802, "view", false},
    {S::GeneralData, "ChkDatGenerales", 810, "general", false},
    {S::ProposedSolution, "aoCheckBoxSolucioProposada", 1072, "solution", false},
    {S::Luminaires, "ChkLum", 807, "luminaires", true},
    {S::CalculationPoints, "ChkPuntosCalculo", 811, "points", true},
    {S::IsolinesEh, "ChkIsoE", 803, "iso-eh", true},
    {S::IsolinesL, "ChkIsoL", 804, "iso-l", true},
    {S::MeshEh, "ChkMallaE", 815, "mesh-eh", true},
    {S::MeshL, "ChkMallaL", 817, "mesh-l", true},
    {S::NumericEh, "ChkTabE", 805, "table-eh", true},
    {S::NumericL, "ChkTabL", 806, "table-l", true},
    {S::GlobalResults, "ChkResultatsGlobals", 571, "global", false},
    {S::Summary, "aoCheckBoxResumResultats", 572, "summary", false},
};

const std::vector<SectionInfo> kAreaSections = {
    {S::Cover, "ChkPortada", 812, "cover", false},
    {S::Index, "ChkIndice", 813, "index", false},
    {S::View3D, "ChkVistas", 802, "view", false},
    {S::GeneralData, "ChkDatGenerales", 810, "general", false},
    {S::Luminaires, "ChkLum", 807, "luminaires", true},
    {S::CalculationPoints, "ChkPuntosCalculo", 811, "points", true},
    {S::IsolinesEh, "ChkIsoEh", 803, "iso-eh", true},
    {S::IsolinesEv, "ChkIsoEv", 814, "iso-ev", true},
    {S::IsolinesL, "ChkIsoL", 804, "iso-l", true},
    {S::MeshEh, "ChkMallaEh", 815, "mesh-eh", true},
    {S::MeshEv, "ChkMallaEv", 816, "mesh-ev", true},
    {S::MeshL, "ChkMallaL", 817, "mesh-l", true},
    {S::NumericEh, "ChkTabEh", 805, "table-eh", true},
    {S::NumericEv, "ChkTabEv", 818, "table-ev", true},
    {S::NumericL, "ChkTabL", 806, "table-l", true},
    {S::GlobalResults, "ChkResultatsGlobals", 571, "global", false},
    {S::Summary, "aoCheckBoxResumResultats", 572, "summary", false},
};

constexpr size_t kSectionCount = static_cast<size_t>(S::Summary) + 1;

bool isIsoline(ReportSection s)
{
    return s == S::IsolinesEh || s == S::IsolinesEv || s == S::IsolinesL;
}

std::string trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

} // namespace

ReportKind ReportKindOf(int studyKind)
{
    return studyKind == kStudyArea ? ReportKind::Area : ReportKind::Road;
}

const std::vector<SectionInfo>& ReportSections(ReportKind kind)
{
    return kind == ReportKind::Area ? kAreaSections : kRoadSections;
}

const SectionInfo* SectionInfoOf(ReportKind kind, ReportSection section)
{
    for (const SectionInfo& info : ReportSections(kind)) {
        if (info.section == section) {
            return &info;
        }
    }
    return nullptr;
}

ReportOptions::ReportOptions(ReportKind kind) : kind_(kind), states_(kSectionCount)
{
    for (size_t i = 0; i < kSectionCount; ++i) {
        states_[i].ticked = SectionInfoOf(kind, static_cast<ReportSection>(i)) != nullptr;
    }
    updateGreyScreen();
}

ReportOptions::State& ReportOptions::state(ReportSection section)
{
    return states_[static_cast<size_t>(section)];
}

const ReportOptions::State& ReportOptions::state(ReportSection section) const
{
    return states_[static_cast<size_t>(section)];
}

void ReportOptions::activate(bool calculable, std::vector<std::string> zoneNames)
{
    for (const SectionInfo& info : ReportSections(kind_)) {
        if (!info.needsResults) {
            continue;
        }
        State& s = state(info.section);
        s.enabled = calculable;
        if (!calculable) {
            s.ticked = false;
        }
    }
    // The zone chosen before stays chosen while the list still offers it.
    const std::string chosen = summaryZoneName();
    zoneNames_ = std::move(zoneNames);
    const auto kept = std::find(zoneNames_.begin(), zoneNames_.end(), chosen);
    if (zoneNames_.empty()) {
        summaryZone_ = -1;
    } else if (!chosen.empty() && kept != zoneNames_.end()) {
        summaryZone_ = static_cast<int>(kept - zoneNames_.begin());
    } else {
        summaryZone_ = 0;
    }
    updateGreyScreen();
}

bool ReportOptions::ticked(ReportSection section) const
{
    return SectionInfoOf(kind_, section) != nullptr && state(section).ticked;
}

bool ReportOptions::enabled(ReportSection section) const
{
    return SectionInfoOf(kind_, section) != nullptr && state(section).enabled;
}

void ReportOptions::setTicked(ReportSection section, bool on)
{
    if (!enabled(section)) {
        return;
    }
    state(section).ticked = on;
    updateGreyScreen();
}

void ReportOptions::updateGreyScreen()
{
    greyScreenEnabled_ = false;
    for (const SectionInfo& info : ReportSections(kind_)) {
        if (isIsoline(info.section) && ticked(info.section) && enabled(info.section)) {
            greyScreenEnabled_ = true;
        }
    }
    if (!greyScreenEnabled_) {
        greyScreen_ = false;
    }
}

void ReportOptions::setGreyScreen(bool on)
{
    greyScreen_ = on && greyScreenEnabled_;
}

void ReportOptions::chooseSummaryZone(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < zoneNames_.size()) {
        summaryZone_ = index;
    }
}

std::string ReportOptions::summaryZoneName() const
{
    return summaryZone_ >= 0 ? zoneNames_[static_cast<size_t>(summaryZone_)] : std::string();
}

int ReportOptions::tickedCount() const
{
    int n = 0;
    for (const SectionInfo& info : ReportSections(kind_)) {
        n += ticked(info.section) ? 1 : 0;
    }
    return n;
}

std::vector<ReportSection> ReportOptions::studySections() const
{
    std::vector<ReportSection> out;
    for (const SectionInfo& info : ReportSections(kind_)) {
        if (info.section != S::Summary && ticked(info.section)) {
            out.push_back(info.section);
        }
    }
    return out;
}

bool ReportOptions::printsSummary() const
{
    return ticked(S::Summary) && summaryZone_ >= 0;
}

bool ParseSections(std::string_view list, ReportOptions& options, std::string& error)
{
    const ReportKind kind = options.kind();
    std::vector<std::string> keys;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (std::string key = trimmed(list.substr(start, comma - start)); !key.empty()) {
            keys.push_back(std::move(key));
        }
        start = comma + 1;
    }
    if (keys.empty()) {
        error = "no section named";
        return false;
    }

    std::vector<bool> wanted(kSectionCount, false);
    bool grey = false;
    std::optional<std::string> zone;
    for (const std::string& key : keys) {
        if (key == "all") {
            for (const SectionInfo& info : ReportSections(kind)) {
                wanted[static_cast<size_t>(info.section)] = true;
            }
            continue;
        }
        if (key == "grey") {
            grey = true;
            continue;
        }
        std::string name = key;
        if (key.starts_with("summary=")) {
            name = "summary";
            zone = key.substr(8);
        }
        const auto& sections = ReportSections(kind);
        const auto it = std::find_if(sections.begin(), sections.end(),
                                     [&](const SectionInfo& info) { return name == info.key; });
        if (it == sections.end()) {
            error = fmt::format("unknown section \"{}\" for {} reports", key,
                                kind == ReportKind::Area ? "area" : "road");
            return false;
        }
        wanted[static_cast<size_t>(it->section)] = true;
    }

    for (const SectionInfo& info : ReportSections(kind)) {
        options.setTicked(info.section, wanted[static_cast<size_t>(info.section)]);
    }
    if (zone) {
        const auto& names = options.zoneNames();
        const auto it = std::find(names.begin(), names.end(), *zone);
        if (it == names.end()) {
            error = fmt::format("no zone named \"{}\"", *zone);
            return false;
        }
        options.chooseSummaryZone(static_cast<int>(it - names.begin()));
    }
    options.setGreyScreen(grey);
    if (grey && !options.greyScreen()) {
        error = "\"grey\" needs an isoline section";
        return false;
    }
    return true;
}

std::string CreationKey(std::string_view created)
{
    int d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    const std::string text(created);
    const int n = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%c", &d, &mo, &y, &h, &mi, &s, &tail);
    if (n < 3 || n == 7 || d < 1 || d > 31 || mo < 1 || mo > 12 || y < 1 || y > 9999 || h < 0 || h > 23 ||
        mi < 0 || mi > 59 || s < 0 || s > 59) {
        return {};
    }
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", y, mo, d, h, mi, s);
}

std::vector<size_t> PrintOrder(const std::vector<std::string>& created)
{
    std::vector<std::string> keys;
    keys.reserve(created.size());
    for (const std::string& c : created) {
        keys.push_back(CreationKey(c));
    }
    std::vector<size_t> order(created.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    return order;
}

} // namespace norvak
