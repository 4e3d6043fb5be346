// The state of the road arrangement dialog, without the dialog: ten working copies of
// the zone slots held as the texts of the dialog's fields, the controls of the shown
// slot, and the rules that run when the user changes something (what a change
// recomputes, what a choice enables, what showing and storing a slot copy, what OK
// checks and writes). The dialog widget shows this state and forwards the user's
// actions; everything that decides lives here.
//
// Values are kept exactly: a number read from the study is shown in its display
// pattern ("0.00", or "0" for the tilt and grid counts) while the full value stays
// behind the text, and it is the full value that is stored and built, unless the user
// types into the field. So re-opening the dialog and pressing OK rebuilds the study
// with the values it had, not with their rounded display.
//
// Slots 0..4 are the upper sidewalk, upper carriageway, median, lower carriageway and
// lower sidewalk; only slots 1 and 3 carry lanes and a traffic direction.
#pragma once

#include "core/dialogs/ArrangementBuild.h"
#include "core/model/Zona.h"
#include "core/photometry/LuminaireTarget.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace norvak {

struct TEstudio;
struct CatalogueRow;

// The text fields of a slot, each edited by one field or label of the dialog.
enum class ArrangementText
{
    Surface,         // TPavComboBox
    Q0,              // CPav
    Width,           // Anchura
    ObserverX,       // ObsX
    ObserverY,       // ObsY
    Spacing,         // txtInterdist
    InitialDistance, // txtDistIni
    LaneCount,       // txtCarriles
    Height,          // Altura
    Arm,             // Saliente
    Tilt,            // Gamma
    Maintenance,     // CC
    Flux,            // Flujo
    FactorF,         // hidden label Factor_F
    Setback,         // DistCalzada
    LuminaireCode,   // label Codigo
    Family,          // label Familia
    Lamp,            // label Lampara
    Description,     // label Descripcion
    Scheme,          // hidden label Esquema
    Polar,           // hidden label Polar
    PhotometricFile, // hidden label Matriz
    Photo,           // hidden label Foto
    DimX,            // hidden labels dimx, dimy, dimz
    DimY,
    DimZ,
    PowerText,    // label Potencia
    GridPointsY,  // NY (read-only)
    GridSpacingX, // aoEditInterDistX
    GridSpacingY, // aoEditInterDistY
    Name,         // txtNombre
    Rotation,     // Giro: the row's turn about the vertical
    Count
};
inline constexpr int kArrangementTexts = static_cast<int>(ArrangementText::Count);

// A field's text and, while the text is the display of a number read from the study
// or computed by the dialog, the full value behind it.
struct HeldText
{
    std::string shown;
    std::string exact; // empty: the shown text is the value

    const std::string& value() const { return exact.empty() ? shown : exact; }
    bool operator==(const HeldText&) const = default;
};

// A number shown in its display pattern (`decimals` digits, the separator of
// `language`) with the full value `exact` behind it; a text that is not a number, or
// that the pattern shows as it is, is shown alone. A negative `decimals` shows the
// text as it is.
HeldText heldNumber(const std::string& exact, int decimals, int language);

// The row arrangement radio buttons.
enum class RowKind
{
    None,       // "Sin puntos de luz"
    Unilateral, // side boxes "Superior" / "Inferior"
    Bilateral,
    Staggered, // side boxes "Superior" / "Inferior"
    Central,
};

// The colour list's items, in order: fill, outline, lane lines, isolines, numbers,
// maximum value, minimum value (texts 633, 623, 624, 625, 626, 631, 632).
inline constexpr int kZoneColourItems = 7;
using ZoneColours = std::array<Colour, kZoneColourItems>;

// One working copy: a slot as the dialog holds it.
struct ArrangementSlot
{
    bool inUse = false;
    std::array<HeldText, kArrangementTexts> texts;
    std::string code = "S";      // "S", "US", "UI", "B", "TS", "TI", "C"
    std::string direction = "1"; // "1" or "2"
    HeldText length;             // the study length when the slot was last stored
    // The observer's y follows the middle of the zone wherever the zones below it put
    // it; a y typed by the user (or read from a study where it is not the middle)
    // stays as it is.
    bool observerFollows = true;
    float totalPower = 0;
    ZoneColours colours{};

    HeldText& operator[](ArrangementText t) { return texts[static_cast<size_t>(t)]; }
    const HeldText& operator[](ArrangementText t) const { return texts[static_cast<size_t>(t)]; }
};

// The build record of a working copy (the values behind the texts).
ZoneArrangement recordOf(const ArrangementSlot& slot);
// The working copy of a build record, each number shown in its display pattern with
// the separator of `language`.
ArrangementSlot slotOf(const ZoneArrangement& record, int language);

// The standard average luminance coefficient of a road-surface class ("R1" 0.10,
// "R2" 0.07, "R3" 0.07, "R4" 0.08); 0 for another name.
double standardQ0(const std::string& surface);

// What validation needs beyond the records: where the tables lie, the owner tag of the
// photometric tables and whether a luminaire code is in the catalogue.
struct ArrangementChecks
{
    ArrangementSettings settings;
    std::function<bool(const std::string& code)> luminaireExists;
};

// Checks one working copy as OK does, in the order the dialog checks its fields; the
// first failure names the slot and the field. `nx` is the common grid count along the
// road (empty: not checked). A slot not in use is valid.
ArrangementResult validateSlot(int slot, const ArrangementSlot& copy, const std::string& nx,
                               const ArrangementChecks& checks);

// The dialog is the luminaire database window's target: the window locates the code of
// the shown slot, and its OK fills the luminaire fields and, when the height is 0 (or not
// a number), the recommended height.
class RoadArrangementState : public LuminaireTarget
{
public:
    explicit RoadArrangementState(int language = 1) : language_(language) {}

    // ---- activation and the zone list ------------------------------------------------

    // The slot the next activation shows (the study view's double click); -1 none.
    void setPreselected(int slot) { preselected_ = slot; }

    // Refills every working copy from `study` and shows the preselected slot, else the
    // first slot in use. The study is kept for the zone names, which the dialog writes
    // at once, and for OK.
    void activate(TEstudio& study, int language);

    // The list's item `slot` is chosen: stores the shown slot when it is ticked, then
    // shows the chosen one.
    void selectSlot(int slot);
    // The tick of item `slot` is changed (it becomes the selected item). Unticking
    // clears the slot's use and shows the first ticked slot. The dialog asks before
    // unticking (text 1014).
    void setTicked(int slot, bool ticked);

    // ---- fields -------------------------------------------------------------------

    // The user typed `text` into a field (or chose it in the surface list). A text
    // equal to the one shown changes nothing; another one replaces the value behind it
    // and runs the field's rule: the width and the initial distance recompute the
    // observer's y and the grid points across (and the observer follows the zone again
    // wherever it ends up; a y typed stays as typed); the spacing recomputes the study
    // length; the grid interdistances the grid counts; a surface its q0; the name is
    // written to the study at once and `nameChanged` is set.
    void edit(ArrangementText field, const std::string& text);

    void chooseRowKind(RowKind kind);
    // Ticks "Superior" (true) or "Inferior" of the side pair of `kind` (Unilateral or
    // Staggered); exactly one of a pair is ticked.
    void setUpperSide(RowKind kind, bool upper);
    // The direction buttons: the second one (towards the right) stands for "1".
    void setSecondDirection(bool second);

    void chooseColourItem(int item) { colourItem_ = item; }
    // "Cambiar" / "Sin color": the chosen item's colour of the shown slot.
    void setColour(Colour colour);
    Colour shownColour(int item) const;

    // The luminaire chosen in the catalogue: identity, files, power, flux and, when the
    // height is 0 (or not a number), the recommended height (the window's OK).
    void setLuminaire(const CatalogueRow& row);

    // The target side of the luminaire window. Numbers come as the window shows them;
    // the flux and the height show in their pattern ("0.00") with the full value behind.
    std::string luminaireCode() const override;
    HeightRule heightRule() const override { return HeightRule::WhenZero; }
    std::string heightText() const override;
    void takeLuminaire(const ChosenLuminaire& luminaire) override;
    void takeHeight(const std::string& height) override;
    // The text the maintenance dialog gives for the maintenance field.
    void setMaintenanceText(const std::string& text);
    // The five maintenance choices remembered for the study, written to it on OK.
    MaintenanceChoices& maintenanceChoices() { return maintenance_; }

    // ---- reading the state --------------------------------------------------------

    int language() const { return language_; }
    int shownSlot() const { return shown_; }
    int selectedSlot() const { return selected_; }
    bool ticked(int slot) const { return ticked_[static_cast<size_t>(slot)]; }
    const ArrangementSlot& workingCopy(int slot) const { return copies_[static_cast<size_t>(slot)]; }
    // The study zone's name of each slot (the list's items).
    std::string slotName(int slot) const;

    const HeldText& field(ArrangementText t) const { return controls_[t]; }
    RowKind rowKind() const { return kind_; }
    bool upperSide(RowKind kind) const;
    bool secondDirection() const { return secondDirection_; }
    int colourItem() const { return colourItem_; }
    const HeldText& nx() const { return nx_; }
    const HeldText& studyLength() const { return length_; } // lblDist
    const std::string& totalWidth() const { return totalWidth_; }
    // Text 400 + " - " + the shown zone's name (text 400 alone when none is shown).
    std::string caption() const;

    // What the controls allow (RefreshZoneControls and the arrangement buttons).
    bool zoneControlsEnabled() const { return enabled_; }
    bool lightPointControlsEnabled() const { return enabled_ && kind_ != RowKind::None; }
    bool lanesEnabled() const { return enabled_ && (shown_ == kCarriagewayUpper || shown_ == kCarriagewayLower); }
    bool sideBoxesEnabled(RowKind kind) const { return enabled_ && kind_ == kind; }
    // The luminaire picture is shown with a row of light points and a photo file.
    bool pictureShown() const;

    // Set by a name typed into the dialog (the study was changed, whatever the
    // outcome); cleared at activation.
    bool nameChanged() const { return nameChanged_; }

    // ---- preview, tilt search and OK ----------------------------------------------

    // Stores the shown slot when it is ticked (so the working copies follow the
    // fields), then gives the records the build reads, the study length and the grid
    // count along the road. False, with the refusal, when the length or the grid
    // count cannot be read.
    ArrangementResult currentRecords(ArrangementRecords& records, float& length, int& nx);

    // The temporary zones and light points of the preview, built from the working copies
    // after storing the shown slot: no tables, only the points within the study length
    // and only zones whose values read.
    TEstudio preview(const ColourSet& colours);

    // Writes `tilt` into the tilt field (the tilt search's result).
    void setTilt(const std::string& tilt) { edit(ArrangementText::Tilt, tilt); }

    // Rebuilds the study from the working copies without validating them (the road-type
    // button, the tilt search); a value that does not read refuses and changes nothing.
    ArrangementResult apply(const ArrangementSettings& settings);

    // ---- the optimiser ----------------------------------------------------------------
    // The optimiser opened from the dialog designs the study as the dialog's fields would
    // build it, edits not yet applied included, on a copy: the study itself changes only
    // when the optimiser applies an arrangement. Then the dialog shows that arrangement,
    // so that OK keeps it and Cancel leaves the study as the optimiser wrote it (as the
    // tilt search does).

    // Builds `target` (a copy of the study) from the working copies as apply() builds
    // the study; a value that does not read refuses and leaves `target` as it was.
    ArrangementResult applyTo(TEstudio& target, const ArrangementSettings& settings);
    // The study was rebuilt outside the dialog (the optimiser's Apply): every working copy
    // is read again from it and `slot` is shown. The maintenance choices not yet written
    // and a name typed meanwhile are kept.
    void reactivate(int slot);

    // OK: stores the shown slot when ticked, validates every slot in use in slot order
    // (a failure selects and shows that slot), refuses when no slot has light points
    // (text 1017), and rebuilds the study. The study's maintenance choices are
    // written too.
    ArrangementResult accept(const ArrangementChecks& checks);

private:
    void showZone(int slot);
    void storeShownZone();
    void refreshControls(bool enabled) { enabled_ = enabled; }
    void kindChanged();
    void widthChanged();
    void lengthChanged();
    void gridXChanged();
    void gridYChanged();
    void surfaceChanged();
    void updateTotalWidth();
    void followObservers();
    void setNumber(ArrangementText field, double value, int decimals);
    std::string pattern(double value, int decimals) const;
    std::string rowCode() const;
    void setRowKindFromCode(const std::string& code);

    int language_;
    TEstudio* study_ = nullptr;
    std::array<ArrangementSlot, kMaxZones> copies_;
    std::array<bool, kMaxZones> ticked_{};
    MaintenanceChoices maintenance_;

    // The controls of the shown slot.
    ArrangementSlot controls_;
    RowKind kind_ = RowKind::None;
    bool unilateralUpper_ = false;
    bool staggeredUpper_ = false;
    bool secondDirection_ = true;
    int colourItem_ = 0;
    HeldText nx_;
    HeldText length_;
    std::string totalWidth_ = "0";

    int shown_ = -1;
    int selected_ = -1;
    int preselected_ = -1;
    bool enabled_ = false;
    bool ready_ = false;
    bool nameChanged_ = false;
};

} // namespace norvak
