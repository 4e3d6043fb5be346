// A luminaire chosen from the catalogue, given to a light point: its catalogue texts,
// dimensions, powers, flashed area and photometric table.
#pragma once

#include "core/model/Punto.h"
#include "core/photometry/Catalogue.h"

#include <string>
#include <string_view>

namespace norvak {

// The study reader and the dialogs fill a point slightly differently.
enum class LuminaireFillVariant
{
    StudyReader, // power text POTENCIA, polar picture MATRIZ + ".jpg"
    Dialogs      // power text NLAMP "x" POTENCIA " W", polar picture CODIGO + ".jpg"
};

// The power text the dialogs show: NLAMP, "x", POTENCIA, " W".
std::string dialogPowerText(const CatalogueRow& row);

// The flux the dialogs take from a row: NLAMP × FLUJO (klm); 0 when unreadable.
float dialogFlux(const CatalogueRow& row);

// Fills the catalogue fields of `point` from `row`: code, family, lamp, power text,
// description, photograph, scheme and polar picture; dimensions from DIMX, DIMY and
// DIMZ (mm); total power POTMAX, or when that cannot be read the power the power text
// stands for (POTENCIA for the study reader, NLAMP × POTENCIA for the dialogs); the
// flashed area F (0 when null). Then gives the point the table MATRIZ in
// `matricesDir`, which must carry `owner` as owner tag. False with a reason when the
// table cannot be loaded; the point then has no table but keeps the texts.
bool fillLightPoint(TPuntos& points, TPunto& point, const CatalogueRow& row, LuminaireFillVariant variant,
                    const std::string& matricesDir, std::string_view owner, std::string* error = nullptr);

} // namespace norvak
