#include "cli/norvak-calc/ReportPdf.h"

#ifdef NORVAK_CALC_PDF

#include "gui/app/Resources.h"
#include "gui/reports/ReportDocument.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace norvak::cli {

bool ReportPdfAvailable()
{
    return true;
}

int WriteReportPdf(const std::string& path, const std::optional<std::string>& sections, const TDatos& datos,
                   std::vector<TEstudio>& studies, const std::string& file)
{
    // Pages are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "norvak-calc";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    gui::EnsureResources();

    gui::ReportJob job(ReportKindOf(datos.project.studyKind));
    std::vector<std::string> zones;
    bool calculable = false;
    if (!studies.empty()) {
        for (const TZona& z : studies.front().zonas.zonas) {
            if (z.active && z.hasOutline()) {
                zones.push_back(z.name);
                calculable = calculable || !studies.front().puntos.points.empty();
            }
        }
    }
    job.options.activate(calculable, zones);
    if (sections) {
        std::string error;
        if (!ParseSections(*sections, job.options, error)) {
            std::fprintf(stderr, "norvak-calc: --sections: %s\n", error.c_str());
            return 2;
        }
    }
    job.studyKind = datos.project.studyKind;
    job.language = datos.language;
    job.project = datos.project;
    for (TEstudio& s : studies) {
        job.studies.push_back(std::move(s));
        job.current.push_back(true);
    }
    job.programDir = datos.ProgramDir();
    job.luminairesDir = datos.luminairesDir;
    job.photosDir = datos.photosDir;
    job.descriptionsDir = datos.descriptionsDir;
    job.colours = datos.colours;
    job.documentTitle = "NORVAK - " + QFileInfo(QString::fromStdString(file)).fileName().toStdString();
    const gui::ReportOutcome outcome = gui::ExportReportPdf(job, path);
    for (size_t i = 0; i < job.studies.size(); ++i) {
        studies[i] = std::move(job.studies[i]);
    }
    if (!outcome.ok) {
        std::fprintf(stderr, "norvak-calc: %s\n", outcome.message.c_str());
        return 1;
    }
    return 0;
}

} // namespace norvak::cli

#else

#include <cstdio>

namespace norvak::cli {

bool ReportPdfAvailable()
{
    return false;
}

int WriteReportPdf(const std::string&, const std::optional<std::string>&, const TDatos&, std::vector<TEstudio>&,
                   const std::string&)
{
    std::fputs("norvak-calc: this build writes no reports (it was built without the desktop program)\n", stderr);
    return 2;
}

} // namespace norvak::cli

#endif
