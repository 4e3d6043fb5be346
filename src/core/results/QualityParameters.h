// The state of the results windows ("Parámetros de calidad") without the windows: which
// zone and lane pages exist and which are chosen, the texts of every table for the
// choice, the requirements of the chosen zone's lighting class with the verdict of
// each required figure, and the shown tables as tab-separated text.
//
// Road and ambient studies show per zone the horizontal illuminance and luminance,
// the lanes and the glare box; area studies also the vertical illuminance, and no
// lanes or glare. The energy page (the Spanish regulation's rating) shows in every
// interface language, labelled as Spanish law.
//
// A road study calculated by the EN 13201-3 method shows each zone's figures on the
// method's field: its illuminances, one table of all lanes with the observer in each
// and the operative values, the edge illuminance ratio and the glare observer; the
// class is judged on them (EIR in place of SR). Road and ambient studies also show
// their EN 13201-5 energy indicators, whichever the method.
#pragma once

#include "core/model/En13201Figures.h"
#include "core/requirements/RoadClassSelection.h"
#include "core/results/Compliance.h"
#include "core/results/QualityTables.h"

#include <string>
#include <vector>

namespace norvak {

struct TEstudio;

// One line of the requirements table.
struct RequirementLine
{
    enum class Kind
    {
        Heading,  // the column headings of the class rows below it
        Class,    // a class with its required values
        Computed, // the zone's figures for the class above, with their verdicts
    };
    Kind kind = Kind::Class;
    std::vector<std::string> cells;
    // Computed lines: one per cell; NotComputed with an empty cell where the class sets
    // no requirement, and for cell 0 (the label).
    std::vector<Verdict> verdicts;
    std::vector<bool> judged; // which cells carry a verdict
};

class QualityParameters
{
public:
    // `kind`: 1 area, 2 road, 3 ambient. `calculated`: the study's results are current
    // (otherwise every verdict is "not computed").
    QualityParameters(const TEstudio& study, int kind, RoadClassification tables, int language,
                      bool calculated = true);

    bool areaStudy() const { return area_; }
    // The method that produced the figures, and the line naming it.
    CalcMethod method() const;
    std::string methodLine() const;
    // The method whose classes judge the zones (the EN 13201-2:2015 class under the EN
    // method, the classic class otherwise), and the class text a zone is judged by.
    CalcMethod classesMethod() const;
    const std::string& classText(const TZona& zone) const;
    // Whether the zones show the EN 13201-3 figures (a road study calculated by it).
    bool standardFigures() const;
    // The caption of the study-wide table.
    std::string globalCaption() const;
    bool showsEnergy() const;
    int language() const { return language_; }

    // Slots of the zones that have a page: an outline and the "calculate zone" flag.
    const std::vector<int>& zonePages() const { return zonePages_; }
    // The chosen zone slot (-1 when no zone has a page).
    int zone() const { return zone_; }
    // Chooses a zone that has a page (others are ignored) and its first lane page.
    void chooseZone(int slot);
    // The caption of a zone's page: its name.
    std::string zoneCaption(int slot) const;

    // Whether the chosen zone has lanes (road and ambient studies only): the glare box,
    // lane pages and lane table show.
    bool showsLanes() const;
    // Lane indexes (0..4) of the chosen zone that have a page: in use with an outline;
    // none under the EN method, whose lane table holds every lane.
    std::vector<int> lanePages() const;
    // The chosen lane index, -1 when the chosen zone has no lanes.
    int lane() const { return lane_; }
    // Chooses a lane that has a page (others are ignored).
    void chooseLane(int index);
    // "Carril: " and the lane number (index + 1).
    std::string laneCaption(int index) const;

    TextTable globalTable() const;
    TextTable energyTable() const;
    // The chosen zone's and lane's tables (empty when there is none); under the EN
    // method the zone's field illuminances and the table of all its lanes.
    TextTable zoneTable() const;
    TextTable laneTable() const;
    GlareTexts glare() const;
    // The glare box as label and value rows: "L velo", "TI", "G", "SR"; under the EN
    // method TI, "L velo", "EIR" and each edge's ratio.
    TextTable glareTable() const;
    // Under the EN method the chosen zone's field of calculation, its reference row and,
    // for zones with lanes, where the glare observer stands, one a line; else empty.
    std::string fieldLine() const;

    // The EN 13201-5 indicators (road and ambient studies that have them).
    bool showsIndicators() const;
    std::string indicatorsCaption() const;
    TextTable indicatorsTable() const;
    TextTable indicatorAreasTable() const;

    // The requirements of the chosen zone's lighting class: for each class of its text
    // (parts between "/") a class line, preceded by a heading line whenever the class
    // table changes, and after the class the zone was judged against a computed line.
    std::vector<RequirementLine> requirementLines() const;
    // The verdicts of a zone (see ZoneCompliance).
    std::vector<Requirement> compliance(int slot) const;
    // Whether the zone's class has any requirement, and the overall verdict of it.
    bool judged(int slot) const;
    Verdict verdict(int slot) const;
    // A line for the chosen zone: "✔ ME3b: Cumple" (each class the zone is judged
    // against, separated by "; "), or the text saying it has no lighting class.
    std::string verdictLine() const;

    // Every table the window shows for the current choice, as tab-separated text with a
    // title line before each table and an empty line between tables.
    std::string tsv() const;

private:
    const TZona* chosenZone() const;
    const En13201ZoneFigures* chosenStandardFigures() const;

    const TEstudio& study_;
    RoadClassification tables_;
    int language_;
    bool area_;
    bool calculated_;
    std::vector<int> zonePages_;
    int zone_ = -1;
    int lane_ = -1;
};

} // namespace norvak
