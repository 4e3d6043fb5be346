#include "core/photometry/LuminaireSheet.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"

#include <fmt/format.h>

#include <filesystem>

namespace norvak {

namespace {

// The file `name` in `directory` when the name is set and the file exists.
std::string existingFile(const std::string& directory, const std::string& name)
{
    if (name.empty()) {
        return {};
    }
    const std::string path = (std::filesystem::path(directory) / name).string();
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

std::string withUnit(const std::string& number, const char* unit)
{
    return number.empty() ? std::string() : number + unit;
}

// "value - class", the class text chosen by `classOf`.
std::string classed(const std::string& column, int (*classOf)(double), int language)
{
    double value = 0;
    if (!TryParseDouble(column, value)) {
        return {};
    }
    return shownCatalogueNumber(column, language) + " - " + TextOf(classOf(value), language);
}

} // namespace

std::string shownCatalogueNumber(const std::string& column, int language)
{
    double value = 0;
    if (!TryParseDouble(column, value)) {
        return {};
    }
    std::string text = fmt::format("{:.6g}", value);
    if (const size_t point = text.find('.'); point != std::string::npos) {
        text[point] = DecimalSeparatorFor(language);
    }
    return text;
}

LuminaireSheet luminaireSheet(const CatalogueRow& row, const SheetDirectories& dirs, int language)
{
    const auto number = [language](const std::string& column) {
        return shownCatalogueNumber(column, language);
    };
    LuminaireSheet s;
    s.photo = existingFile(dirs.photos, row.foto);
    s.scheme = existingFile(dirs.photos, row.esquema);
    s.polar = row.matriz.empty() ? std::string() : existingFile(dirs.photos, row.matriz + ".jpg");
    const std::string description = descriptionPath(dirs.descriptions, row.descTxt, language);
    std::error_code ec;
    if (!description.empty() && std::filesystem::is_regular_file(description, ec)) {
        s.description = description;
    }

    if (!number(row.dimX).empty() && !number(row.dimY).empty() && !number(row.dimZ).empty()) {
        s.dimensions = number(row.dimX) + " x " + number(row.dimY) + " x " + number(row.dimZ);
    }
    s.photometricFile = row.matriz;
    s.recommendedHeight = withUnit(number(row.alturaRecom), " m");
    s.fhs = withUnit(number(row.fhs), " %");
    s.efficiency = withUnit(number(row.rendimiento), " %");
    s.throwText = classed(row.alcance, throwClassText, language);
    s.spreadText = classed(row.dispersion, spreadClassText, language);
    s.controlText = classed(row.control, controlClassText, language);

    s.lampType = row.desc1;
    s.ilcos = row.ilcos;
    s.flux = number(row.flujo).empty() ? FormatNumber(0, 2, language) + " lm" : number(row.flujo) + " Klm";
    if (!number(row.nLamp).empty() && !number(row.potencia).empty()) {
        s.power = number(row.nLamp) + "x" + number(row.potencia) + " W";
    }
    s.colourTemperature = withUnit(number(row.tc), " K");
    s.irc = row.irc;
    s.colourIndex = row.ci;
    s.cap = row.casquillo;
    s.efficacy = withUnit(number(row.efic), " lm/W");
    return s;
}

} // namespace norvak
