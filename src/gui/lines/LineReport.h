// The printed report of an electrical-line circuit: a header with the cabinet and the
// supply, conductor, lamps and power factor; for every branch its table of sections
// with currents and voltage drops and its final drop; and the schematic of the circuit
// on a last page. Drawn on the page model, so printers, PDF files and tests get the
// same pages.
#pragma once

#include "core/app/DatPry.h"
#include "core/lines/Linaux.h"
#include "gui/reports/Impresora.h"

namespace norvak::gui {

// Prints the report of `circuit` (a copy is calculated; the circuit is not changed)
// with the frame of `project`. Returns the number of pages.
int printLineReport(TImpresora& page, const Linaux& circuit, const TDatPry& project);

} // namespace norvak::gui
