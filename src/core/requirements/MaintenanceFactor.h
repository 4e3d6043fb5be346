// The maintenance factor: a lamp factor (lamp type x operating hours) times a luminaire
// factor (IP class x pollution degree x cleaning interval), from the "FC" sections of
// "EFICIENCIA.INI", with the state of the dialog that chooses them.
//
// Table rows are written as one text per row, every number in exactly 4 characters
// followed by one separator character ("0.96 0.93 0.88 "). A number that is missing or
// unreadable leaves its cell empty, and a factor that needs it cannot be computed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace norvak {

class IniFile;
struct MaintenanceChoices;

struct MaintenanceTables
{
    std::vector<std::string> hours;     // "FC HORAS": H0, H1, ...
    std::vector<std::string> lampTypes; // "FC TIPO LAMPARAS": L0, L1, ...
    std::vector<std::string> pollution; // "FC CONTAMINACION": C0, C1, ...
    std::vector<std::string> ipClasses; // "FC IP": I0, I1, ...
    std::vector<std::string> cleaning;  // "FC LIMPLUM": T0, T1, ...
    // "FC LAMPARAS": [lamp type][operating hours].
    std::vector<std::vector<std::optional<double>>> lampFactors;
    // "FC LUMINARIAS": [IP class x pollution count + pollution][cleaning interval].
    std::vector<std::vector<std::optional<double>>> luminaireFactors;
};

// Reads the numbers of a table row: `columns` fields of 4 characters and a separator.
std::vector<std::optional<double>> ReadFactorRow(const std::string& text, size_t columns);

MaintenanceTables ReadMaintenanceTables(const IniFile& file);

// Reads the file at `path`; a missing file gives empty tables and true, an unreadable
// one empty tables, false and the reason.
bool ReadMaintenanceTables(const std::string& path, MaintenanceTables& out, std::string* error = nullptr);

// The lamp list offers, after the lamp types of the tables (the Spanish regulation's
// ITC-EA-06 Tablas 1 and 2, which have no LED row), two choices whose figure the user
// types, since no table gives it:
// - LED: the lamp factor FDFL x FSL from the maker's lumen-maintenance (Lx) and
//   survival (By, Cz) data at the operating hours; the luminaire factor comes from
//   the table (ITC-EA-06 Tabla 3) as for any lamp;
// - a maintenance factor typed by hand, taken as it is.
// The study keeps them under these texts, whatever the language.
inline constexpr const char* kLedLampType = "LED";
inline constexpr const char* kTypedFactorType = "MANUAL";

// The five lists of the maintenance-factor dialog and what is chosen in them. Indices
// are -1 when nothing is chosen.
class MaintenanceFactorSelection
{
public:
    // Chooses the defaults: the last operating hours, the first lamp type, the first
    // pollution degree, the last IP class and the last cleaning interval.
    explicit MaintenanceFactorSelection(MaintenanceTables tables);

    const MaintenanceTables& tables() const { return tables_; }

    int lampType = -1;
    int hours = -1;
    int cleaning = -1;
    int pollution = -1;
    int ipClass = -1;
    // The figure typed for LED (lamp factor) or by hand (the factor), as typed.
    std::string typedFactor;

    // The items of the lamp list: the tables' lamp types, then LED and "factor typed by
    // hand" in `language`.
    std::vector<std::string> lampItems(int language) const;
    int ledItem() const { return static_cast<int>(tables_.lampTypes.size()); }
    int typedItem() const { return ledItem() + 1; }
    // The chosen lamp item asks for a typed figure.
    bool needsTypedFactor() const { return lampType == ledItem() || lampType == typedItem(); }

    // Chooses the study's stored texts; a text that is not in its list leaves that
    // list without choice (so that showing picks its default).
    void preselect(const MaintenanceChoices& stored);
    // On show: every list without a valid choice gets its default.
    void chooseDefaults();
    // The chosen texts ("" for a list without choice) into the study's choices; the
    // factor is left alone.
    void storeChoices(MaintenanceChoices& stored) const;

    // Lamp factor x luminaire factor; none when a choice or a table cell is missing, or
    // when a typed figure is needed and is not a number in (0, 1].
    std::optional<double> compute() const;
    // The factor as the dialog shows it: "0.00" with the separator of `language`, or
    // "------" when it cannot be computed.
    std::string factorText(int language) const;

private:
    std::optional<double> luminaireFactor() const;

    MaintenanceTables tables_;
};

// Who opened the maintenance-factor dialog. The road arrangement dialog preselects the
// study's remembered choices and stores the new ones back; the light point dialog
// starts from the choices of the last showing and remembers nothing in the study.
enum class MaintenanceCaller
{
    RoadArrangement,
    LightPoint,
};

// Prepares the dialog for showing: the caller's preselection, then the default of
// every list left without a choice.
void prepareMaintenanceDialog(MaintenanceFactorSelection& selection, MaintenanceCaller caller,
                              const MaintenanceChoices& stored);

// What closing the dialog gives its caller: the text for the caller's maintenance
// field, which is the shown factor ("0.00"), or `fieldText` unchanged when the factor
// cannot be computed, so that a caller never receives "------" in a number field. A
// computed factor, as shown, becomes the study's factor in `stored`; the road
// arrangement caller also stores the five chosen texts.
std::string finishMaintenanceDialog(const MaintenanceFactorSelection& selection, MaintenanceCaller caller,
                                    MaintenanceChoices& stored, const std::string& fieldText, int language);

} // namespace norvak
