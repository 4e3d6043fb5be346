// The state of the road design optimiser dialog, without the dialog: the zone whose row
// is designed, the candidate luminaires picked from the catalogue through a filter, the
// ranges of the varied values as typed, the classes the arrangements must meet, what
// Start checks and the job it makes, the ranked table as shown, and what Apply writes.
#pragma once

#include "core/calc/RoadOptimiser.h"
#include "core/photometry/Catalogue.h"

#include <set>
#include <string>
#include <vector>

namespace norvak {

// The columns of a table of ranked arrangements: luminaire, height, spacing, arm,
// setback, tilt, W/km, PDI, AECI, whether it meets the classes, and its tightest
// requirement ("Zone 3: SR -3.2 %", the margin in percent).
std::vector<std::string> optimiserHeadings();
std::vector<std::string> optimiserCells(const OptimiserCandidate& candidate, int language);
// Every requirement of a candidate against its figure, one line each: "Zone 3: Lav
// 0.82 ≥ 0.75 (+9.3 %)"; a figure not computed shows "-".
std::string optimiserChecksText(const OptimiserCandidate& candidate, int language);

class OptimiserState
{
public:
    // `catalogue` (open, in the interface language) gives the luminaires and their
    // filter lists, `language` the decimal separator of the shown numbers. The zone
    // first chosen is `slot` when it has a row of light points, else the first zone that
    // has one. Both must outlive the state.
    OptimiserState(const TEstudio& study, const Catalogue& catalogue, int slot, int language);

    // The zones with a row of light points, as listed ("Zone 3: Calzada").
    const std::vector<int>& zones() const { return zones_; }
    std::vector<std::string> zoneItems() const;
    int zone() const { return zone_; }
    // Chooses the zone and resets the ranges and the checked luminaire to its row's.
    void chooseZone(int slot);

    // The lighting classes the arrangements are checked against, one line per
    // calculated zone with a class ("Zone 4: S3: Eav ≥ 7.5 lux, Emin ≥ 1.5 lux").
    std::vector<std::string> classLines() const;

    // Luminaires, through the luminaire window's filters: family, lamp type and power,
    // each list headed by `allText` (no condition).
    void setFilter(const CatalogueFilter& filter);
    const CatalogueFilter& filter() const { return filter_; }
    std::vector<std::string> families() const;
    std::vector<std::string> lampTypes() const;
    std::vector<std::string> powers() const;
    // The catalogue rows the filter lets through (indices into the whole catalogue, in
    // code order).
    const std::vector<int>& shown() const { return shown_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const CatalogueRow& row(int index) const { return rows_[static_cast<size_t>(index)]; }
    bool checked(int index) const;
    void setChecked(int index, bool on);
    // The checked codes, in catalogue order (checked rows hidden by the filter too).
    std::vector<std::string> checkedCodes() const;

    // The ranges as typed ("MIN:MAX:STEP", "A;B;C" or one value).
    std::string height;
    std::string spacing;
    std::string arm;
    std::string setback;
    std::string tilt;
    int top = 20;
    OptimiserRank rank = OptimiserRank::PowerPerKm;

    // Start: the job for the chosen zone, or false with the message naming the field
    // refused (and that field).
    bool makeJob(OptimiserJob& job, std::string& message, OptimiserField& field) const;
    // The number of arrangements the ranges give (0 while a range is refused).
    long long candidateCount() const;

    // One row of optimiserCells per candidate of `list`.
    std::vector<std::vector<std::string>> table(const std::vector<OptimiserCandidate>& list) const;

    // Apply: builds `study` with the candidate in the chosen zone's row.
    ArrangementResult apply(TEstudio& study, const OptimiserCandidate& candidate,
                            const ArrangementSettings& settings) const;

private:
    void resetRanges();

    const TEstudio& study_;
    const Catalogue& catalogue_;
    std::vector<CatalogueRow> rows_; // the whole catalogue
    CatalogueFilter filter_;
    int language_;
    std::vector<int> zones_;
    int zone_ = -1;
    std::vector<int> shown_;
    std::set<std::string> checked_;
};

} // namespace norvak
