#include "core/photometry/LuminaireTarget.h"

#include "core/app/Numbers.h"
#include "core/photometry/LuminaireSheet.h"

#include <fmt/format.h>

namespace norvak {

ChosenLuminaire chosenLuminaireOf(const CatalogueRow& row, int language)
{
    ChosenLuminaire c;
    c.code = row.codigo;
    c.family = row.familia;
    c.description = row.desc;
    c.lamp = row.tipo;
    const std::string lamps = shownCatalogueNumber(row.nLamp, language);
    const std::string power = shownCatalogueNumber(row.potencia, language);
    if (!lamps.empty() && !power.empty()) {
        c.powerText = lamps + "x" + power + " W";
    }
    double lampCount = 0;
    double lampFlux = 0;
    if (TryParseDouble(row.nLamp, lampCount) && TryParseDouble(row.flujo, lampFlux)) {
        c.flux = shownCatalogueNumber(fmt::format("{:.6g}", lampCount * lampFlux), language);
    }
    c.totalPower = shownCatalogueNumber(row.potMax, language);
    c.factorF = shownCatalogueNumber(row.f, language);
    c.dimX = shownCatalogueNumber(row.dimX, language);
    c.dimY = shownCatalogueNumber(row.dimY, language);
    c.dimZ = shownCatalogueNumber(row.dimZ, language);
    c.photometricFile = row.matriz;
    c.photo = row.foto;
    c.scheme = row.esquema;
    c.polar = row.codigo.empty() ? std::string() : row.codigo + ".jpg";
    c.recommendedHeight = shownCatalogueNumber(row.alturaRecom, language);
    return c;
}

HeightRule lightPointHeightRule(char mode)
{
    return mode == 'A' ? HeightRule::Recommended : HeightRule::Keep;
}

void giveLuminaire(LuminaireTarget& target, const CatalogueRow& row, int language)
{
    const ChosenLuminaire chosen = chosenLuminaireOf(row, language);
    bool takeHeight = false;
    switch (target.heightRule()) {
    case HeightRule::Keep:
        break;
    case HeightRule::Recommended:
        takeHeight = true;
        break;
    case HeightRule::WhenZero: {
        float height = 0;
        takeHeight = !TryParseNumber(target.heightText(), height) || height == 0;
        break;
    }
    }
    target.takeLuminaire(chosen);
    if (takeHeight && !chosen.recommendedHeight.empty()) {
        target.takeHeight(chosen.recommendedHeight);
    }
}

} // namespace norvak
