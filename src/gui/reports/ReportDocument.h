// A whole report: every study of the project, each with its own page numbers and the
// sections chosen, in the order of their creation, then the results summary. The
// report works on copies of the studies, so nothing the user does meanwhile can change
// it; studies whose results are not current are calculated first. It draws on any
// page model, so the same pages go to a printer, a PDF file, the preview and the tests,
// and it may run off the interface thread.
#pragma once

#include "core/app/Colours.h"
#include "core/app/DatPry.h"
#include "core/model/Estudio.h"
#include "core/reports/ReportOptions.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class QPagedPaintDevice;

namespace norvak::gui {

class TImpresora;

struct ReportJob
{
    explicit ReportJob(ReportKind kind) : options(kind) {}

    ReportOptions options;
    int studyKind = 2; // 1 area, 2 road, 3 ambient
    int language = 1;
    TDatPry project;
    std::vector<TEstudio> studies; // copies, in the order of their windows
    std::vector<bool> current;     // per study: its results are current
    // Per study: its view shows the drawing background ("Dibuix capes"), which area
    // reports then draw under their plans; a study without an entry shows it.
    std::vector<bool> layers;
    std::string programDir;        // where "EFICIENCIA.INI" is
    std::string luminairesDir;     // the catalogue
    std::string photosDir;
    std::string descriptionsDir;
    ColourSet colours{};
    std::string documentTitle; // the printer's document name / the PDF's title
};

struct ReportProgress
{
    int percent = 0; // of the current study (0..100)
    int study = 0;   // 1-based, in printing order; 0 while calculating
    std::string item; // the section being printed, or the study being calculated
};

struct ReportOutcome
{
    bool ok = false;
    bool cancelled = false;
    std::string message; // why it failed, in the interface language
    int sheets = 0;
};

using ReportProgressFn = std::function<void(const ReportProgress&)>;

// Calculates the studies whose results are not current (a study that cannot be
// calculated ends the report with the reason), then draws every page on `page`.
ReportOutcome DrawReport(ReportJob& job, TImpresora& page, const ReportProgressFn& progress = {},
                         const std::atomic<bool>* cancel = nullptr);

// The same on a printer or PDF writer (`name` names it in messages); the device's
// document title is the job's. A cancelled printer job is aborted.
ReportOutcome ProduceReport(ReportJob& job, QPagedPaintDevice& device, const std::string& name,
                            const ReportProgressFn& progress = {}, const std::atomic<bool>* cancel = nullptr);

// Writes the report as a PDF file: A4, fonts embedded, title from the job, author the
// project's author, creator the program and its company. The file is written beside
// `path` and put in place only when complete, so a cancelled or failed export leaves
// a previous file untouched.
ReportOutcome ExportReportPdf(ReportJob& job, const std::string& path, const ReportProgressFn& progress = {},
                              const std::atomic<bool>* cancel = nullptr);

} // namespace norvak::gui
