// The quality figures of a calculated study as the results windows and the batch tool
// show them: tables of texts in the interface language, a figure that was not
// computed (-1 in the model) shown as "-".
//
// Formats: illuminances "0.0 (lux)", luminances "0.00 (cd/m²)", uniformities "0.00",
// efficiencies "0.00 (m²·lux/W)", the energy index "0.00"; glare: veiling luminance
// "0.00 cd/m²", TI "0.0 %", G and SR "0.00". The decimal separator is the language's.
#pragma once

#include "core/model/Zona.h"

#include <string>
#include <string_view>
#include <vector>

namespace norvak {

// Rows of cells; row 0 is the heading row where a table has one.
using TextTable = std::vector<std::vector<std::string>>;

// `v` with `decimals` decimals and `unit` appended; "-" when it is -1 (not computed)
// or not a number.
std::string FigureText(double v, int decimals, int language, std::string_view unit = "");

// A column of a statistics table: its heading text id (551 horizontal illuminance, 892
// vertical illuminance, 552 luminance) and the block it shows.
struct StatisticsColumn
{
    int heading = 551;
    const Statistics* statistics = nullptr;
};

// Heading row ("", the column headings), then the rows "Máxima", "Media", "Mínima",
// "Uniformidad media", "Uniformidad extrema" (ids 554, 553, 555, 556, 557).
TextTable StatisticsTable(const std::vector<StatisticsColumn>& columns, int language);

// The study-wide table: horizontal illuminance, and for area studies also vertical.
TextTable GlobalTable(const TZonas& zones, bool areaStudy, int language);
// A zone: horizontal illuminance, vertical (area studies), luminance.
TextTable ZoneTable(const TZona& zone, bool areaStudy, int language);
// A lane: horizontal illuminance and luminance.
TextTable LaneTable(const TCarril& lane, int language);
// Heading row ("", "RESULTADOS GLOBALES"), then efficiency, minimum and recommended
// reference efficiency, index and rating (ids 566 to 570).
TextTable EnergyTable(const TParamEficiencia& energy, int language);

// The glare box of a zone with lanes.
struct GlareTexts
{
    std::string lv; // maximum veiling luminance
    std::string ti;
    std::string g;
    std::string sr;
};
GlareTexts GlareOf(const TZona& zone, int language);
// The box as a table of label and value rows ("L velo", "TI", "G", "SR").
TextTable GlareTable(const GlareTexts& glare);

// Cells joined by tabs, rows by line feeds (each row ends with one).
std::string ToTsv(const TextTable& table);

} // namespace norvak
