// The studies of a project side by side: one column per study with what sets the
// alternatives apart (luminaire, height, spacing, power per kilometre) and, zone by
// zone, each figure its lighting class judges with the verdict, then the energy rating
// and the EN 13201-5 indicators. The "Compare" window shows it and copies it; the
// report's results summary prints the rows of one zone.
//
// The verdicts are the results window's (StudyZoneCompliance for road and ambient
// studies, ZoneCompliance for area studies), so the three never disagree.
#pragma once

#include "core/model/Estudio.h"
#include "core/results/Compliance.h"

#include <optional>
#include <string>
#include <vector>

namespace norvak {

struct ComparisonCell
{
    std::string text;
    std::optional<Verdict> verdict; // a judged figure's mark
};

struct ComparisonRow
{
    std::string label;
    bool heading = false; // a zone's name over its rows (no cells)
    std::vector<ComparisonCell> cells; // one per study
};

// A study to compare: the study and whether its results are current (otherwise its
// figures are shown but every verdict is "not computed").
struct ComparedStudy
{
    const TEstudio* study = nullptr;
    bool current = true;
};

struct StudyComparison
{
    std::vector<std::string> studies; // column headings
    std::vector<ComparisonRow> rows;
};

// A study's heading: its name, or "Estudio 2" (its place, from 1) when it has none.
std::string StudyHeading(const TEstudio& study, size_t index, int language);

// The rows of the zone named `zone` in each study: its lighting class, the overall
// verdict, then every figure judged in any of the studies (a study that does not judge
// it shows "-"), in the order the compliance lists them.
std::vector<ComparisonRow> ZoneComparisonRows(const std::vector<ComparedStudy>& studies, const std::string& zone,
                                              bool areaStudies, int language);

// The whole comparison. `studyKind`: 1 area, 2 road, 3 ambient. Zones are taken by name,
// in order of first appearance, those with a lighting class in some study.
StudyComparison CompareStudies(const std::vector<ComparedStudy>& studies, int studyKind, int language);

// The comparison as tab-separated text: the heading row, then a row per line; a
// judged figure carries its mark after the value.
std::string ComparisonTsv(const StudyComparison& comparison);

} // namespace norvak
