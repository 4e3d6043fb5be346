// The report of a project as a PDF file from the command line: the same pages the
// desktop program prints, drawn with an off-screen Qt.
#pragma once

#include "core/app/Datos.h"
#include "core/model/Estudio.h"

#include <optional>
#include <string>
#include <vector>

namespace norvak::cli {

// Whether this build of the tool can write reports (it is built with the desktop
// program's libraries).
bool ReportPdfAvailable();

// Writes the report of the calculated `studies` of the project in `datos` to `path`:
// every section, or those of `sections` (keys separated by commas, see --help).
// Returns the exit status: 0, 1 (the file could not be written) or 2 (a wrong section
// list); the reason goes to standard error.
int WriteReportPdf(const std::string& path, const std::optional<std::string>& sections, const TDatos& datos,
                   std::vector<TEstudio>& studies, const std::string& file);

} // namespace norvak::cli
