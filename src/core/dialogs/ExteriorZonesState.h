// The state of the exterior zones dialog ("Características de la zona") of area
// studies, without the dialog: which of the ten zone slots exist (one tab each), a
// working copy of every slot held as the texts of the dialog's fields, the fields of
// the shown slot, the study's drawing area, and the rules that run when the user
// changes something and when OK checks and writes. The outlines are not edited here:
// the user draws them in the study view.
//
// As in the road arrangement dialog, a number read from the study is shown in its
// display pattern ("0.00", "0" for the grid counts) while the full value stays behind
// the text, so that OK without changes writes back exactly what the study held.
#pragma once

#include "core/dialogs/RoadArrangementState.h"
#include "core/model/Zona.h"

#include <array>
#include <string>

namespace norvak {

struct TEstudio;

// The text fields of the dialog. The first ones belong to the shown slot, the last
// three (the drawing area) to the study.
enum class ExteriorField
{
    Name,         // txtNombre, at most 30 characters
    Surface,      // TPavComboBox, "R1".."R4"
    Q0,           // CPav
    LuminanceX,   // ObsXL: luminance observer x, m
    LuminanceY,   // ObsYL
    VerticalX,    // ObsXE: vertical-illuminance observer x, m
    VerticalY,    // ObsYE
    GridPointsX,  // NX (read-only, follows the drawing area and the interdistance)
    GridPointsY,  // NY
    GridSpacingX, // aoEditInterDistX, m
    GridSpacingY, // aoEditInterDistY
    XMax,         // XMAX: the drawing area's maximum corner, m
    YMax,         // YMAX
    GridStep,     // DeltaX: the snapping grid's step, m
    Count
};
inline constexpr int kExteriorFields = static_cast<int>(ExteriorField::Count);
inline constexpr int kExteriorSlotFields = static_cast<int>(ExteriorField::XMax);
inline constexpr size_t kMaxZoneName = 30; // characters

// The colour list's items, in order: fill, outline, isolines, numbers, maximum value,
// minimum value (texts 633, 623, 625, 626, 631, 632). An area zone's lane-line colour
// is not edited here.
inline constexpr int kExteriorColourItems = 6;
inline constexpr int kExteriorColourTexts[kExteriorColourItems] = {633, 623, 625, 626, 631, 632};

// One working copy: a zone slot as the dialog holds it.
struct ExteriorSlot
{
    bool inUse = false; // its tab is visible
    std::array<HeldText, kExteriorSlotFields> texts;
    bool alongX = false; // "± oo" beside X
    bool alongY = false; // "± oo" beside Y
    bool calculate = true;
    std::array<Colour, kExteriorColourItems> colours{};

    HeldText& operator[](ExteriorField f) { return texts[static_cast<size_t>(f)]; }
    const HeldText& operator[](ExteriorField f) const { return texts[static_cast<size_t>(f)]; }
};

// The outcome of OK (or of the road-type button). On a refusal `slot` is the slot
// shown for it (-1 when no zone exists), `field` the field to focus and `message` the
// text of the box, naming the zone and the field.
struct ExteriorResult
{
    bool ok = true;
    int slot = -1;
    ExteriorField field = ExteriorField::Name;
    std::string message;
};

// The grid the calculation will build for the shown zone: under the classic method
// the counts shown (which follow the drawing area) spread over the zone's extent,
// under EN 13201-3 the counts that method gives the zone. `known` is false while the
// zone has no outline yet or a spacing is not a number.
struct ZoneGridPreview
{
    bool known = false;
    int nx = 0, ny = 0;           // cells along x and y
    double dx = 0, dy = 0;        // the spacing calculated with, m
    double width = 0, height = 0; // the zone's extent, m
    bool coarser = false;         // a spacing more than 10 % above the one typed
    bool cut = false;             // the drawing area ends before the zone does
};

class ExteriorZonesState
{
public:
    explicit ExteriorZonesState(int language = 1) : language_(language) {}

    // ---- activation and the tabs ------------------------------------------------------

    // The slot the next activation shows (the study view's double click); -1 none.
    void setPreselected(int slot) { preselected_ = slot; }

    // Refills every working copy and the drawing area from `study` and shows the
    // preselected slot, else the first one in use. A study without zones gets one at
    // once ("Agregar"), so that OK has a zone unless the user removes them all.
    void activate(TEstudio& study, int language);

    // The tab of `slot` is chosen: stores the shown slot, then shows that one.
    void selectSlot(int slot);
    // "Agregar": stores the shown slot and shows the first slot not in use as a new
    // zone. False when all ten are in use (nothing changes).
    bool add();
    // "Eliminar" asks first (text 1014) when the shown zone has an outline in the study.
    bool removeNeedsConfirmation() const;
    // "Eliminar": the shown slot is no longer in use; the next tab in use (else the
    // previous one) is shown. The study changes only on OK.
    void remove();

    // ---- fields -----------------------------------------------------------------------

    // The user typed `text` into a field (or chose a surface). The name keeps its first
    // 30 characters. A surface puts its class's q0 into the q0 field; the drawing
    // area's X (Y) maximum and the interdistance along x (y) recompute the grid points
    // along x (y) of the shown zone.
    void edit(ExteriorField field, const std::string& text);
    void setCalculate(bool calculate);
    // The "± oo" buttons (true) or their value buttons (false).
    void setAlongX(bool along);
    void setAlongY(bool along);

    void chooseColourItem(int item);
    // "Cambiar" / "Sin color" (kNoColour): the chosen item's colour of the shown slot.
    void setColour(Colour colour);
    Colour shownColour(int item) const;

    // ---- reading the state ------------------------------------------------------------

    int language() const { return language_; }
    int shownSlot() const { return shown_; }
    // The slot chosen in the dialog: set by OK, read by the caller afterwards.
    int selectedSlot() const { return selected_; }
    bool inUse(int slot) const;
    // The tab's caption: the name in its field for the shown slot, the working copy's
    // name for the others.
    std::string tabCaption(int slot) const;
    const HeldText& field(ExteriorField f) const { return fields_[static_cast<size_t>(f)]; }
    bool calculate() const { return controls_.calculate; }
    bool alongX() const { return controls_.alongX; }
    bool alongY() const { return controls_.alongY; }
    int colourItem() const { return colourItem_; }
    const ExteriorSlot& workingCopy(int slot) const { return copies_[static_cast<size_t>(slot)]; }

    // What the controls allow. The name, colours and "Calcular zona" show while a zone
    // is shown; the surface, observer and grid fields take input while it is
    // calculated; the X row of the vertical observer while Y "± oo" is not chosen (and
    // its value field while its own "± oo" is not), the Y row likewise.
    bool zoneControlsVisible() const { return shown_ >= 0; }
    bool calculationControlsEnabled() const { return shown_ >= 0 && controls_.calculate; }
    bool verticalXEnabled() const { return calculationControlsEnabled() && !controls_.alongY; }
    bool verticalYEnabled() const { return calculationControlsEnabled() && !controls_.alongX; }
    bool verticalXValueEnabled() const { return verticalXEnabled() && !controls_.alongX; }
    bool verticalYValueEnabled() const { return verticalYEnabled() && !controls_.alongY; }

    // The grid the calculation will use for the shown zone (see ZoneGridPreview).
    ZoneGridPreview gridPreview() const;
    // Beside the typed spacing: "Efectiva: 0,93 x 0,90 m"; empty when not known.
    std::string effectiveSpacingText() const;
    // Under the grid, when the drawing area cuts the zone or makes its grid coarser
    // than typed: what happens and what to do; empty otherwise.
    std::string gridWarning() const;

    // ---- OK -----------------------------------------------------------------------------

    // Stores the shown slot and checks every slot in slot order (the drawing area with
    // each); a failure shows that slot. Then writes the working copies and the drawing
    // area into the study: a slot in use gets its name, colours, calculate flag and,
    // when calculated, its observers, grid and surface (from `pavementsDir`); a slot not
    // in use is emptied. Outlines are kept. The selected slot becomes the shown one.
    ExteriorResult accept(const std::string& pavementsDir);

private:
    void showZone(int slot);
    void storeShownZone();
    void gridCountChanged(bool alongX);
    ExteriorResult validate(int slot, const std::string& pavementsDir) const;
    void apply(const std::string& pavementsDir);
    HeldText& at(ExteriorField f) { return fields_[static_cast<size_t>(f)]; }

    int language_;
    TEstudio* study_ = nullptr;
    std::array<ExteriorSlot, kMaxZones> copies_;
    // The fields as shown: the shown slot's and the drawing area's.
    std::array<HeldText, kExteriorFields> fields_;
    ExteriorSlot controls_; // flags and colours of the shown slot
    int colourItem_ = 0;
    int shown_ = -1;
    int selected_ = -1;
    int preselected_ = -1;
};

} // namespace norvak
