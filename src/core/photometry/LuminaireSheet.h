// What the luminaire database window shows of the current row besides the grid: the
// luminaire and lamp figures with their units and classes, the three pictures and the
// description file in the interface language.
#pragma once

#include "core/photometry/Catalogue.h"

#include <string>

namespace norvak {

struct SheetDirectories
{
    std::string photos;       // the pictures
    std::string descriptions; // the rich-text descriptions
};

// Texts in the interface language with its decimal separator; a figure whose column is
// empty shows as an empty text (not as a unit alone).
struct LuminaireSheet
{
    // Picture files (photograph FOTO, scheme ESQUEMA, polar diagram MATRIZ ".jpg");
    // empty when the column is empty or the file does not exist (the frame is hidden).
    std::string photo, scheme, polar;
    // The description file for the language; empty when there is none or it is missing.
    std::string description;

    std::string dimensions;        // "DIMX x DIMY x DIMZ", empty unless all three are set
    std::string photometricFile;   // MATRIZ
    std::string recommendedHeight; // "8 m"
    std::string fhs;               // "0,5 %"
    std::string efficiency;        // "78,2 %"
    std::string throwText;         // "65 - Intermedio"
    std::string spreadText;        // "50 - Media"
    std::string controlText;       // "3 - Medio"

    std::string lampType; // DESC1
    std::string ilcos;
    std::string flux;              // "10,7 Klm", "0,00 lm" when FLUJO is empty
    std::string power;             // "1x100 W"
    std::string colourTemperature; // "2000 K"
    std::string irc;
    std::string colourIndex;
    std::string cap;
    std::string efficacy; // "107 lm/W"
};

LuminaireSheet luminaireSheet(const CatalogueRow& row, const SheetDirectories& dirs, int language);

// A number column in its shortest form with the separator of `language`; empty when
// the column is empty or not a number.
std::string shownCatalogueNumber(const std::string& column, int language);

} // namespace norvak
