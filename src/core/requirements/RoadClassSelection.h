// The state of the road classification dialog, without the dialog: the chosen road
// type, project situation and traffic or use value, the lighting class they give with
// the requirement rows of its classes, the chosen light-pollution zone, and the
// operations that store a choice into the zones of a study.
//
// Lists hold the texts the dialog shows; a selection is an index into its list, -1
// when the list is empty. Choosing an item fills the lists below it and selects their
// first items, as the dialog does when the user picks from a list.
#pragma once

#include "core/model/OperatingProfile.h"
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
    CE,
    M, // EN 13201-2:2015
    C,
    P
};

// One row of the requirements grid: the class name and its required values as shown
// (ME: name, Lm "0.00 cd/m²", U0, Ul "0.00", TI "0.00 %", SR "0.00"; S: name, Emed,
// Emin "0.0 lux"; CE: name, Em "0.0 lux", U0 "0.00"; M: name, Lav "0.00 cd/m²", Uo,
// Ul "0.00", fTI "0 %", REI "0.00"; C: name, Eav "0.0 lux", Uo "0.00"; P: name, Eav
// "0.0 lux", Emin "0.00 lux"; "-" where an EN class sets no value). A class found in no
// table gives a row without cells.
struct RequirementRow
{
    ClassTable table = ClassTable::None;
    std::vector<std::string> cells;
};

// Column headings of the rows of a table (texts 1037 to 1044 of the language, the EN
// tables' own symbols); none for ClassTable::None.
std::vector<std::string> RequirementHeadings(ClassTable table, int language);

// Rows of several class tables in one grid: one column per heading of any of them
// (a heading the tables share, such as "Emed" of the CE and S classes, is one column),
// each value under its own heading, empty where a class has none.
struct RequirementGrid
{
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
};
RequirementGrid GridOf(const std::vector<RequirementRow>& rows, int language);

// A text of the classification file (road type, situation, value caption or range word,
// in Spanish as the regulation writes them) in `language`; a text the program does not
// know stays as it is.
std::string RegulationText(const std::string& text, int language);

// How a zone's class is chosen: through the Spanish regulation's road type, situation
// and value; straight from the classic class tables; or, under the EN 13201-3 method,
// from the EN 13201-2:2015 classes.
enum class ClassWay
{
    RoadType,
    Table,
    En
};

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

    // Rebuilds the shown texts in `language`, keeping every choice.
    void setLanguage(int language);

    const RoadClassification& tables() const { return tables_; }

    const std::vector<std::string>& roadTypeItems() const { return roadTypeItems_; }
    const std::vector<std::string>& situationItems() const { return situationItems_; }
    const std::vector<std::string>& valueItems() const { return valueItems_; }
    const std::string& valueCaption() const { return valueCaption_; }
    // The same lists as shown in the language: the regulation's texts translated, the
    // speed and value ranges written out ("from 15000 to 25000", "25000 or more", "High").
    std::vector<std::string> roadTypeLabels() const;
    std::vector<std::string> situationLabels() const;
    std::vector<std::string> valueLabels() const;
    std::string valueCaptionLabel() const;
    // Sorted, as the dialog's list shows them.
    const std::vector<std::string>& pollutionItems() const { return pollutionItems_; }
    // The lighting class of the chosen way: the chosen value's (the dialog's "Solución"),
    // or the class chosen from the tables.
    const std::string& solution() const { return solution_; }
    const std::vector<RequirementRow>& rows() const { return rows_; }
    RequirementGrid grid() const { return GridOf(rows_, language_); }

    ClassWay way() const { return way_; }
    // Classic classes (the ME, S and CE tables) and EN 13201-2:2015 classes, by name.
    const std::vector<std::string>& classItems() const { return classItems_; }
    const std::vector<std::string>& enItems() const { return enItems_; }
    int tableClass() const { return tableClass_; }
    int enClass() const { return enClass_; }

    int roadType() const { return roadType_; }
    int situation() const { return situation_; }
    int value() const { return value_; }
    int pollution() const { return pollution_; }
    int selectedRow() const { return selectedRow_; }

    // The method of the study being classified: under the EN 13201-3 method the way is
    // the EN classes; under the classic method the road type (or the tables, when a
    // zone was given its class from them).
    void setMethod(CalcMethod method);
    CalcMethod method() const { return method_; }
    // Chooses a classic way (road type or tables) and shows its class.
    void chooseWay(ClassWay way);

    void chooseRoadType(int index);
    void chooseSituation(int index);
    // Sets the solution and the requirement rows, one per "/"-separated class of the
    // solution (first row chosen). The light-pollution choice stays.
    void chooseValue(int index);
    // A class straight from the classic tables, or from the EN classes; one row.
    void chooseTableClass(int index);
    void chooseEnClass(int index);
    void choosePollution(int index);
    void selectRow(int index);

    // Shows the choices stored in a zone: each of its texts is chosen in its list (the
    // first item when absent), the solution is its lighting class (the class the choices
    // give when it has none) and the row of that class is selected when there is one.
    // A zone whose class was chosen from the tables shows the tables' way; its EN class
    // is chosen in the EN list. The light-pollution zone is found by its name, so a text
    // stored in another language still finds it.
    void selectZone(const TZona& zone);

    // "Asignar a Zona", by the chosen way. Road type: stores the chosen texts, the class
    // of the selected row and its required values. Tables: the class and its values,
    // with empty road-type texts. EN: the EN class and its values, the classic class
    // kept. Each in the zone in use named `zoneName`, and the chosen light-pollution
    // text and its limit in every zone slot. False, changing nothing, when no zone in
    // use has that name.
    bool assign(TZonas& zones, std::string_view zoneName) const;
    // What assign stores, as a sentence in the language: the class, the zone and the
    // light-pollution zone written to every zone.
    std::string assignmentText(std::string_view zoneName) const;
    // The class assign stores (the selected row's, or the chosen EN class).
    std::string assignedClass() const;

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
    std::vector<std::string> classItems_;
    std::vector<std::string> enItems_;
    CalcMethod method_ = CalcMethod::Classic;
    ClassWay way_ = ClassWay::RoadType;
    int roadType_ = -1;
    int situation_ = -1;
    int value_ = -1;
    int pollution_ = -1;
    int selectedRow_ = -1;
    int tableClass_ = -1;
    int enClass_ = -1;

    const Situation* currentSituation() const;
    void buildPollutionItems();
    // Solution and rows of the chosen way.
    void showWay();
    void setRows(const std::string& classText);
};

// Recomputes the required values of every zone in use of a study from its stored
// classification texts (after a study was read): the values of the zone's lighting
// class, as Assign stores them, and its upward-light limit. A class the tables no
// longer list gives 0 values.
void RecomputeRequirements(TEstudio& study, const RoadClassification& tables);

} // namespace norvak
