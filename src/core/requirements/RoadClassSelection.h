// The state of the road classification dialog, without the dialog: the chosen road
// type, project situation and traffic or use value, the lighting class they give with
// the requirement rows of its classes, the chosen light-pollution zone, and the
// operations that store a choice into the zones of a study.
//
// Lists hold the texts the dialog shows; a selection is an index into its list, -1
// when the list is empty. Choosing an item fills the lists below it and selects their
// first items, as the dialog does when the user picks from a list.
#pragma once

#include "core/requirements/RoadClassification.h"

#include <string>
#include <string_view>
#include <vector>

namespace norvak {

struct TZona;
struct TZonas;
struct TEstudio;
struct ZoneRequirements;

// The class table a requirement row was found in.
enum class ClassTable
{
    None,
    ME,
    S,
    CE
};

// One row of the requirements grid: the class name and its required values as shown
// (ME: name, Lm "0.00 cd/m²", U0, Ul "0.00", TI "0.00 %", SR "0.00"; S: name, Emed,
// Emin "0.0 lux"; CE: name, Em "0.0 lux", U0 "0.00"). A class found in no table gives
// a row without cells.
struct RequirementRow
{
    ClassTable table = ClassTable::None;
    std::vector<std::string> cells;
};

// Column headings of the rows of a table (texts 1037 to 1044 of the language); none
// for ClassTable::None.
std::vector<std::string> RequirementHeadings(ClassTable table, int language);

// The classes of a lighting-class text: its parts between "/" (the whole text when it
// has none).
std::vector<std::string> SplitClasses(std::string_view text);

// The requirement row of the class named `name` (exact name, looked up in the ME, then
// the S, then the CE table), its values shown in `language`.
RequirementRow RequirementRowFor(const RoadClassification& tables, const std::string& name, int language);

// The upward-light limit of a light-pollution item: the number that stands before its
// last "%" (0 when there is none).
double UpwardLightLimit(std::string_view pollutionText);

class RoadClassSelection
{
public:
    // Fills the road types and chooses the first. `language` sets the decimal separator
    // of the shown numbers and the texts of the headings and light-pollution items.
    RoadClassSelection(RoadClassification tables, int language);

    // Takes effect at the next choice of a value (every zone selection makes one).
    void setLanguage(int language) { language_ = language; }

    const RoadClassification& tables() const { return tables_; }

    const std::vector<std::string>& roadTypeItems() const { return roadTypeItems_; }
    const std::vector<std::string>& situationItems() const { return situationItems_; }
    const std::vector<std::string>& valueItems() const { return valueItems_; }
    const std::string& valueCaption() const { return valueCaption_; }
    // Sorted, as the dialog's list shows them.
    const std::vector<std::string>& pollutionItems() const { return pollutionItems_; }
    // The lighting class of the chosen value (the dialog's "Solución").
    const std::string& solution() const { return solution_; }
    const std::vector<RequirementRow>& rows() const { return rows_; }

    int roadType() const { return roadType_; }
    int situation() const { return situation_; }
    int value() const { return value_; }
    int pollution() const { return pollution_; }
    int selectedRow() const { return selectedRow_; }

    void chooseRoadType(int index);
    void chooseSituation(int index);
    // Sets the solution, rebuilds the light-pollution list (first item chosen) and the
    // requirement rows, one per "/"-separated class of the solution (first row chosen).
    void chooseValue(int index);
    void choosePollution(int index);
    void selectRow(int index);

    // Shows the choices stored in a zone: each of its texts is chosen in its list (the
    // first item when absent), the solution is its lighting class and the row of that
    // class is selected when there is one.
    void selectZone(const TZona& zone);

    // "Asignar a Zona": stores the chosen texts, the class of the selected row and its
    // required values in the zone in use named `zoneName`, and the chosen light-pollution
    // text and its limit in every zone slot. False, changing nothing, when no zone in
    // use has that name.
    bool assign(TZonas& zones, std::string_view zoneName) const;

private:
    RoadClassification tables_;
    int language_;
    std::vector<std::string> roadTypeItems_;
    std::vector<std::string> situationItems_;
    std::vector<std::string> valueItems_;
    std::string valueCaption_;
    std::vector<std::string> pollutionItems_;
    std::string solution_;
    std::vector<RequirementRow> rows_;
    int roadType_ = -1;
    int situation_ = -1;
    int value_ = -1;
    int pollution_ = -1;
    int selectedRow_ = -1;

    const Situation* currentSituation() const;
};

// Recomputes the required values of every zone in use of a study from its stored
// classification texts (after a study was read): the values of the zone's lighting
// class, as Assign stores them, and its upward-light limit. A class the tables no
// longer list gives 0 values.
void RecomputeRequirements(TEstudio& study, const RoadClassification& tables);

} // namespace norvak
