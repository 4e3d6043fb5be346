// The state of the light point dialog, without the dialog: the fields of one light
// point (or of several selected points edited together) held as the texts the dialog
// shows, the luminaire the database window hands over, and what OK checks and writes.
// The dialog widget shows this state and forwards the user's actions.
//
// Modes: 'A' edits a point the insert tool has just made, 'M' an existing point. In
// mode 'M' with a non-empty study selection every selected point is edited at once:
// a field on which the selected points differ is shown empty, and a field left empty
// leaves that value of each point as it was. Mode 'A' always edits the new point alone.
//
// Numbers read from a point are shown in their display pattern ("0.00", "0" for the
// angles) while the full value stays behind the text, so OK on an untouched field
// keeps the point exactly where it was; a typed text replaces the value.
//
// OK checks everything before it touches the study: a refusal leaves every point, the
// table cache and the study's maintenance factor as they were.
#pragma once

#include "core/dialogs/RoadArrangementState.h"
#include "core/model/Zona.h"
#include "core/photometry/LuminaireTarget.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace norvak {

struct TEstudio;
struct TPunto;
struct TPuntos;
struct TVector;

// The dialog's texts: the eight number fields first, in the order OK checks them, then
// the luminaire labels and the hidden luminaire fields.
enum class PointText
{
    X,           // XPto, m
    Y,           // YPto, m
    Height,      // ZPto, m
    Arm,         // Brazo, m
    Orientation, // alfa, degrees
    Tilt,        // gamma, degrees
    Maintenance, // CC
    Flux,        // Flujo, klm
    Code,        // labels Codigo, Familia, Descripcion, Lampara, Potencia, PTotal (W)
    Family,
    Description,
    Lamp,
    PowerText,
    TotalPower,
    PhotometricFile, // hidden Matriz: the table's file name in the luminaires directory
    Photo,           // hidden Foto, Esquema, Polar: file names in the photos directory
    Scheme,
    Polar,
    DimX, // hidden dimx, dimy, dimz, mm
    DimY,
    DimZ,
    FactorF, // hidden Factor_F, m2
    Count
};
inline constexpr int kPointTexts = static_cast<int>(PointText::Count);
inline constexpr int kPointNumberFields = static_cast<int>(PointText::Flux) + 1;

// The largest magnitude OK accepts for each number field; beyond it a value is a typing
// slip (a height of 8000 m, a flux of 1e6 klm), not a design. The lower limits are the
// positivity checks: height, maintenance factor and flux above 0, arm at least 0.
struct PointLimit
{
    PointText field;
    double maximum;
};
inline constexpr PointLimit kPointLimits[] = {
    {PointText::X, 100000},     {PointText::Y, 100000},          {PointText::Height, 200},
    {PointText::Arm, 50},       {PointText::Orientation, 360},   {PointText::Tilt, 180},
    {PointText::Maintenance, 1}, {PointText::Flux, 1000},
};

// The caption that names a number field in a refusal ("Altura", "Flujo", ...).
std::string pointFieldCaption(PointText field);

// What OK needs beyond the study: where the tables lie, the owner tag the photometric
// tables must carry, and whether a luminaire code is in the catalogue.
struct LightPointChecks
{
    std::string luminairesDir;
    std::string owner;
    std::function<bool(const std::string& code)> luminaireExists;
};

// OK's outcome: on refusal the message to show and the field to focus (`focus` false
// when none is named). `warning` asks for the warning icon.
struct LightPointResult
{
    bool ok = true;
    std::string message;
    PointText field = PointText::X;
    bool focus = false;
    bool warning = false;
};

// The insert tool's new point: a copy of the last point of `points` (its photometric
// table included) when there is one, else a point with default data; standing at the x
// and y of `at` (a first point takes `at` whole); appended. Returns its index.
int insertLightPoint(TPuntos& points, const TVector& at);

class LightPointState : public LuminaireTarget
{
public:
    explicit LightPointState(int language = 1) : language_(language) {}

    // Shows point `index` of `study` in `mode` ('A' or 'M'). False, with nothing
    // shown, when the index is out of range.
    bool activate(TEstudio& study, int index, char mode, int language);

    char mode() const { return mode_; }
    int index() const { return index_; }
    // The points OK writes: the selection in multiple mode, else the shown point.
    const std::vector<int>& targets() const { return targets_; }
    bool multiple() const { return multiple_; }

    // Text 200 ("Inserción de puntos de luz") when inserting, 7118 ("Modificación de
    // puntos de luz") when modifying, followed by " (n)" with the number of selected
    // points in multiple mode.
    std::string caption() const;

    const HeldText& field(PointText t) const { return fields_[static_cast<size_t>(t)]; }
    // The user typed `text` into a field; a text equal to the one shown changes nothing.
    void edit(PointText t, const std::string& text);

    // The maintenance dialog's choices and factor as they will be stored on OK (the
    // dialog works on this copy so that Cancel leaves the study's as they were).
    MaintenanceChoices& maintenanceChoices() { return maintenance_; }

    // The luminaire picture's file (photos directory + Foto); empty without a photo.
    std::string picturePath(const std::string& photosDir) const;

    // The luminaire database window's side.
    std::string luminaireCode() const override;
    HeightRule heightRule() const override;
    std::string heightText() const override;
    void takeLuminaire(const ChosenLuminaire& luminaire) override;
    void takeHeight(const std::string& height) override;

    // OK: checks the fields in the dialog's order (code, numbers, signs and limits,
    // photometric table) and, when all pass, writes them to the target points, orients
    // them, updates the bounding box and stores the maintenance choices in the study.
    LightPointResult accept(const LightPointChecks& checks);

    // Before OK: when the typed X and Y put the point further outside the study's
    // drawing area than the area's larger side (a slip of a digit, 500 m for 50 m), the
    // question that asks whether to keep it there; empty otherwise.
    std::string placementQuestion() const;

private:
    bool tested(PointText t) const;
    void applyTo(TPunto& point, const std::array<float, kPointNumberFields>& numbers, const std::string& table,
                 const LightPointChecks& checks);

    int language_;
    TEstudio* study_ = nullptr;
    int index_ = -1;
    char mode_ = 'M';
    bool multiple_ = false;
    std::vector<int> targets_;
    std::array<HeldText, kPointTexts> fields_{};
    MaintenanceChoices maintenance_;
};

} // namespace norvak
