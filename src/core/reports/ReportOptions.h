// The choices of a printed report without its window: which sections the road and the
// area reports offer, in their printing order with the caption (text id) and control of
// each, which of them are ticked and enabled, the grey-screen option and the zone of
// the results summary; the order in which the studies of a project are printed.
//
// Sections that print results (luminaires, calculation points, isolines, meshes,
// numeric results) are offered only for a study that can be calculated: the report
// calculates every study whose results are not current before printing it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvak {

enum class ReportKind
{
    Road, // road and ambient studies
    Area, // area studies
};

// The report kind of a study kind (1 area, 2 road, 3 ambient).
ReportKind ReportKindOf(int studyKind);

enum class ReportSection
{
    Cover,
    Index,
    View3D,
    GeneralData, // area reports: followed by the list of light points
    ProposedSolution,
    Luminaires,
    CalculationPoints,
    IsolinesEh,
    IsolinesEv,
    IsolinesL,
    MeshEh,
    MeshEv,
    MeshL,
    NumericEh,
    NumericEv,
    NumericL,
    GlobalResults,
    Summary, // after every study, for one zone
};

struct SectionInfo
{
    ReportSection section;
    const char* control; // the check box of the options window
    int tag;             // its caption's text id
    const char* key;     // its name on the command line ("iso-eh", ...)
    bool needsResults;
};

// The sections of a report kind, in printing order.
const std::vector<SectionInfo>& ReportSections(ReportKind kind);
// The entry of a section (nullptr when the kind has no such section).
const SectionInfo* SectionInfoOf(ReportKind kind, ReportSection section);

// The grey-screen option: text 808, control "ChkTrama", key "grey".
inline constexpr int kGreyScreenTag = 808;

class ReportOptions
{
public:
    // Every section ticked and enabled, the grey screen unticked, no summary zone.
    explicit ReportOptions(ReportKind kind);

    ReportKind kind() const { return kind_; }

    // The window is shown for a study: result sections are enabled (and keep their
    // ticks) when `calculable`, else disabled and unticked; the zone list is
    // `zoneNames`, the summary zone chosen before kept when the list still holds its
    // name, else the first entry chosen.
    void activate(bool calculable, std::vector<std::string> zoneNames);

    bool ticked(ReportSection section) const;
    bool enabled(ReportSection section) const;
    // Ticks or unticks an enabled section of the kind (others are ignored). An isoline
    // section enables the grey screen while at least one isoline section is ticked;
    // disabled, it is also unticked.
    void setTicked(ReportSection section, bool on);

    bool greyScreen() const { return greyScreen_; }
    bool greyScreenEnabled() const { return greyScreenEnabled_; }
    void setGreyScreen(bool on);

    const std::vector<std::string>& zoneNames() const { return zoneNames_; }
    int summaryZone() const { return summaryZone_; }
    void chooseSummaryZone(int index);
    std::string summaryZoneName() const;

    // Ticked sections, the grey screen excepted (the progress step is 100 / this).
    int tickedCount() const;
    // The ticked sections of each study, in printing order, without the summary.
    std::vector<ReportSection> studySections() const;
    // The summary is ticked and has a zone.
    bool printsSummary() const;

private:
    struct State
    {
        bool ticked = true;
        bool enabled = true;
    };
    State& state(ReportSection section);
    const State& state(ReportSection section) const;
    void updateGreyScreen();

    ReportKind kind_;
    std::vector<State> states_; // by ReportSection
    bool greyScreen_ = false;
    bool greyScreenEnabled_ = true;
    std::vector<std::string> zoneNames_;
    int summaryZone_ = -1;
};

// Reads a command-line list of section keys separated by commas ("all" for every
// section) into `options`: the listed sections ticked, the others unticked; "grey"
// ticks the grey screen, "summary=NAME" the summary of the zone NAME. False with the
// reason for an unknown key, a section the kind does not have or an unknown zone.
bool ParseSections(std::string_view list, ReportOptions& options, std::string& error);

// The order in which the studies are printed: by creation date and time (stored as
// "dd/mm/yyyy hh:mm:ss"), earliest first; equal or unreadable times keep the studies'
// own order, unreadable ones first.
std::vector<size_t> PrintOrder(const std::vector<std::string>& created);

// The sortable key "yyyymmddhhnnss" of a creation text; empty when unreadable.
std::string CreationKey(std::string_view created);

} // namespace norvak
