// The figures of the EN 13201-3 method and the EN 13201-5 energy indicators as the
// results windows, the reports and the batch tool show them: texts and tables in a
// language, a figure not computed (-1) shown as "-".
//
// Formats: luminances "0.00 cd/m²", veiling luminance "0.000 cd/m²", uniformities and
// EIR "0.00", TI "0.0 %", lengths "0.00 m", PDI "0.0000 W/(lx·m²)", AECI
// "0.000 kWh/(m²·a)", power and energy one decimal.
#pragma once

#include "core/model/Estudio.h"
#include "core/results/QualityTables.h"

#include <string>

namespace norvak {

// The method that produced a calculated study's figures: a road study's are the EN
// 13201-3 ones when its last calculation computed them; an area study's grids follow
// its method's point counts.
CalcMethod ResultsMethod(const TEstudio& study, bool areaStudy);
// "Clásico", "EN 13201-3 (2015)".
std::string MethodCaption(CalcMethod method, int language);
// "Método de cálculo: EN 13201-3 (2015)".
std::string MethodLine(CalcMethod method, int language);
// The caption of the study-wide figures ("Parámetros globales:"), naming the classic
// method when the zones' road figures came from the EN method: the study-wide ones
// always come from the zone grids.
std::string GlobalCaption(const TEstudio& study, int language);

// The separator between a label and its value: ": ", " : " in French.
std::string Colon(int language);

// "Campo de cálculo: x 0,00 – 30,00 m, 10 x 6 puntos".
std::string FieldText(const En13201ZoneFigures& zone, int language);
// "Fila de referencia: zona 1"; empty when the zone has no reference row.
std::string ReferenceRowText(const En13201ZoneFigures& zone, int language);
// The horizontal illuminances over the field (the statistics table's layout).
TextTable En13201ZoneTable(const En13201ZoneFigures& zone, int language);
// Heading row ("", "Lav", "U0", "Ul", "Lv", "TI"), a row per lane ("Carril: 1") with the
// observer in that lane, and the operative values of the carriageway; empty for a zone
// without lanes.
TextTable En13201LaneTable(const En13201ZoneFigures& zone, int language);
// The edge illuminance ratio (the carriageway's, then each edge's) and the glare
// observer's distance before the field; empty for a zone without lanes.
TextTable En13201EdgeTable(const En13201ZoneFigures& zone, int language);

// "Indicadores energéticos EN 13201-5 (2015) (Clásico)": the caption naming the method
// whose average illuminances the indicators use.
std::string IndicatorsCaption(const EnergyIndicators& indicators, int language);
// Label and value rows: PDI, AECI, power, lit area, annual energy, operating profile,
// hours at full power, constant light output.
TextTable IndicatorsTable(const EnergyIndicators& indicators, int language);
// Heading row ("", "Superficie iluminada", "Eav", "Potencia instalada", "PDI") and a
// row per lit area ("Zona 0: Calzada").
TextTable IndicatorAreasTable(const TEstudio& study, int language);

} // namespace norvak
