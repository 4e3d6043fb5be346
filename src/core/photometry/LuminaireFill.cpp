#include "core/photometry/LuminaireFill.h"

#include "core/app/Numbers.h"

#include <filesystem>

namespace norvak {

namespace {

// The column as a number, `fallback` when empty or unreadable.
float numberOf(const std::string& text, float fallback = 0)
{
    float value = fallback;
    return TryParseNumber(text, value) ? value : fallback;
}

} // namespace

std::string dialogPowerText(const CatalogueRow& row)
{
    return row.nLamp + "x" + row.potencia + " W";
}

float dialogFlux(const CatalogueRow& row)
{
    return numberOf(row.nLamp) * numberOf(row.flujo);
}

bool fillLightPoint(TPuntos& points, TPunto& point, const CatalogueRow& row, LuminaireFillVariant variant,
                    const std::string& matricesDir, std::string_view owner, std::string* error)
{
    const bool dialogs = variant == LuminaireFillVariant::Dialogs;
    point.code = row.codigo;
    point.family = row.familia;
    point.lamp = row.tipo;
    point.powerText = dialogs ? dialogPowerText(row) : row.potencia;
    point.description = row.desc;
    point.photo = row.foto;
    point.scheme = row.esquema;
    point.polar = (dialogs ? row.codigo : row.matriz) + ".jpg";
    point.dimensions = TVector(numberOf(row.dimX), numberOf(row.dimY), numberOf(row.dimZ));
    const float lampPower = numberOf(row.potencia) * (dialogs ? numberOf(row.nLamp, 1) : 1.0f);
    point.power = numberOf(row.potMax, lampPower);
    point.flashedArea = numberOf(row.f);
    return setPointTable(points, point, (std::filesystem::path(matricesDir) / row.matriz).string(), owner,
                         error);
}

} // namespace norvak
