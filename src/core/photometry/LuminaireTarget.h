// The exchange between the luminaire database window and the dialog that opened it
// (the road arrangement dialog or the light point dialog): the window locates the
// dialog's luminaire when it opens, and on OK hands over every field of the chosen
// row as the texts the dialog shows; the dialog's mounting height follows its own rule.
//
// A dialog takes part by implementing LuminaireTarget; giveLuminaire is the window's
// OK, so the rule is the same for every dialog and tested once.
#pragma once

#include "core/photometry/Catalogue.h"

#include <string>

namespace norvak {

// The chosen luminaire as the dialogs show it. Numbers use the decimal separator of
// the interface language; a column that is empty or cannot be read gives an empty
// text, each field on its own.
struct ChosenLuminaire
{
    std::string code;              // CODIGO
    std::string family;            // FAMILIA
    std::string description;       // DESC
    std::string lamp;              // TIPO
    std::string powerText;         // NLAMP "x" POTENCIA " W", e.g. "1x100 W"
    std::string flux;              // NLAMP x FLUJO, klm
    std::string totalPower;        // POTMAX, W
    std::string factorF;           // F, flashed area in m2
    std::string dimX;              // DIMX, mm
    std::string dimY;              // DIMY, mm
    std::string dimZ;              // DIMZ, mm
    std::string photometricFile;   // MATRIZ, a file name in the luminaires directory
    std::string photo;             // FOTO, a file name in the photos directory
    std::string scheme;            // ESQUEMA, a file name in the photos directory
    std::string polar;             // CODIGO ".jpg", a file name in the photos directory
    std::string recommendedHeight; // ALTURA_RECOM, m

    bool operator==(const ChosenLuminaire&) const = default;
};

// The row as the dialogs take it, numbers written for `language`.
ChosenLuminaire chosenLuminaireOf(const CatalogueRow& row, int language);

// What OK does with the dialog's mounting height.
enum class HeightRule
{
    Keep,        // the light point dialog on an existing point (mode "M")
    Recommended, // the light point dialog on a new point (mode "A")
    WhenZero,    // the road arrangement dialog: a height of 0 (or none) takes the recommended one
};

// The light point dialog's rule for its mode letter ("A" new point, "M" existing).
HeightRule lightPointHeightRule(char mode);

class LuminaireTarget
{
public:
    virtual ~LuminaireTarget() = default;

    // The luminaire code the dialog shows; the window selects the first row whose code
    // begins with it.
    virtual std::string luminaireCode() const = 0;
    // The dialog's rule for its height, and the height it shows.
    virtual HeightRule heightRule() const = 0;
    virtual std::string heightText() const = 0;
    // OK fills the luminaire fields (labels, flux, the hidden fields) ...
    virtual void takeLuminaire(const ChosenLuminaire& luminaire) = 0;
    // ... and, when the rule says so, the height.
    virtual void takeHeight(const std::string& height) = 0;
};

// The window's OK: gives `target` the luminaire of `row`, then the recommended height
// when the target's rule asks for it. A row without a recommended height leaves the
// height as it was.
void giveLuminaire(LuminaireTarget& target, const CatalogueRow& row, int language);

} // namespace norvak
