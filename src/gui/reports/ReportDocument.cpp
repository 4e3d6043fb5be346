#include "gui/reports/ReportDocument.h"

#include "core/app/AtomicFile.h"
#include "core/app/Company.h"
#include "core/app/Control.h"
#include "core/calc/Calculate.h"
#include "core/photometry/Catalogue.h"
#include "core/reports/ReportLayout.h"
#include "gui/reports/PrintJob.h"
#include "gui/reports/ReportPages.h"
#include "gui/reports/ReportResults.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>
#include <QString>

#include <filesystem>
#include <fmt/format.h>

namespace norvak::gui {

namespace {

bool cancelled(const std::atomic<bool>* cancel)
{
    return cancel != nullptr && cancel->load();
}

void drawSection(ReportContext& c, ReportSection s, const std::vector<PlannedSection>& plan)
{
    switch (s) {
    case ReportSection::Cover:
        drawCover(c);
        break;
    case ReportSection::Index:
        drawIndex(c, plan);
        break;
    case ReportSection::View3D:
        drawView3D(c);
        break;
    case ReportSection::GeneralData:
        drawGeneralData(c);
        break;
    case ReportSection::ProposedSolution:
        drawProposedSolution(c);
        break;
    case ReportSection::Luminaires:
        drawLuminaires(c);
        break;
    case ReportSection::CalculationPoints:
        drawCalculationPoints(c);
        break;
    case ReportSection::IsolinesEh:
        drawIsolines(c, ResultKind::Eh);
        break;
    case ReportSection::IsolinesEv:
        drawIsolines(c, ResultKind::Ev);
        break;
    case ReportSection::IsolinesL:
        drawIsolines(c, ResultKind::L);
        break;
    case ReportSection::MeshEh:
        drawMesh(c, ResultKind::Eh);
        break;
    case ReportSection::MeshEv:
        drawMesh(c, ResultKind::Ev);
        break;
    case ReportSection::MeshL:
        drawMesh(c, ResultKind::L);
        break;
    case ReportSection::NumericEh:
        drawNumericResults(c, ResultKind::Eh);
        break;
    case ReportSection::NumericEv:
        drawNumericResults(c, ResultKind::Ev);
        break;
    case ReportSection::NumericL:
        drawNumericResults(c, ResultKind::L);
        break;
    case ReportSection::GlobalResults:
        drawGlobalResults(c);
        break;
    case ReportSection::Summary:
        break;
    }
}

} // namespace

ReportOutcome DrawReport(ReportJob& job, TImpresora& page, const ReportProgressFn& progress,
                         const std::atomic<bool>* cancel)
{
    ReportOutcome out;
    const auto report = [&](int percent, int study, std::string item) {
        if (progress) {
            progress({percent, study, std::move(item)});
        }
    };

    // Studies without current results are calculated first.
    for (size_t i = 0; i < job.studies.size(); ++i) {
        if (i < job.current.size() && job.current[i]) {
            continue;
        }
        TEstudio& study = job.studies[i];
        report(0, 0, study.name);
        CalcOptions options;
        options.dataDir = job.programDir;
        options.cancel = cancel;
        const CalcResult calc = calculate(study, job.studyKind, options);
        if (calc.cancelled || cancelled(cancel)) {
            out.cancelled = true;
            return out;
        }
        if (!calc.ok) {
            out.message = study.name.empty() ? calc.message : study.name + ": " + calc.message;
            return out;
        }
    }

    Catalogue catalogue;
    CatalogueConfig config;
    config.directory = job.luminairesDir;
    const CatalogueTableNames names = catalogueTableNames(job.language);
    config.lumiTable = names.lumi;
    config.lampTable = names.lamp;
    std::string catalogueError;
    const bool catalogueOpen = !names.lumi.empty() && catalogue.open(config, catalogueError);

    std::vector<std::string> created;
    for (const TEstudio& s : job.studies) {
        created.push_back(s.created);
    }
    const std::vector<size_t> order = PrintOrder(created);
    const std::vector<ReportSection> sections = job.options.studySections();
    const ReportKind kind = job.options.kind();
    const ReportPage size{static_cast<double>(page.width()), static_cast<double>(page.height())};
    const std::string family = kind == ReportKind::Area ? "Verdana" : "MS Sans Serif";
    int pageCounter = 0;

    const auto contextFor = [&](TEstudio& study) {
        ReportContext c{page, job.project, study, kind, job.studyKind, job.language, ReportFonts(family),
                        job.colours, job.options.greyScreen(), pageCounter, catalogueOpen ? &catalogue : nullptr,
                        job.photosDir, job.descriptionsDir, job.programDir + "EFICIENCIA.INI"};
        const auto index = static_cast<size_t>(&study - job.studies.data());
        c.showLayers = index >= job.layers.size() || job.layers[index];
        return c;
    };

    bool anySheet = false;
    for (size_t n = 0; n < order.size(); ++n) {
        TEstudio& study = job.studies[order[n]];
        // Every study starts on a sheet of its own, with its own page numbers.
        if (anySheet) {
            page.newSheet();
        }
        pageCounter = 0;
        ReportContext c = contextFor(study);
        const std::vector<PlannedSection> plan = PlanStudy(study, kind, sections, size, job.language);
        for (size_t k = 0; k < sections.size(); ++k) {
            if (cancelled(cancel)) {
                out.cancelled = true;
                return out;
            }
            const SectionInfo* info = SectionInfoOf(kind, sections[k]);
            report(static_cast<int>(100 * k / sections.size()), static_cast<int>(n) + 1,
                   info != nullptr ? TextOf(info->tag, job.language) : std::string());
            const int before = pageCounter;
            drawSection(c, sections[k], plan);
            // A section that printed nothing leaves the counter; the next one must not
            // eject a sheet that holds nothing.
            anySheet = anySheet || pageCounter != before;
        }
        report(100, static_cast<int>(n) + 1, {});
    }

    if (job.options.printsSummary() && !job.studies.empty()) {
        if (cancelled(cancel)) {
            out.cancelled = true;
            return out;
        }
        report(0, 0, TextOf(572, job.language));
        std::vector<TEstudio*> ordered;
        for (const size_t i : order) {
            ordered.push_back(&job.studies[i]);
        }
        ReportContext c = contextFor(*ordered.front());
        pageCounter = anySheet ? pageCounter : 0;
        drawSummary(c, ordered, job.options.summaryZoneName());
        report(100, 0, {});
    }
    out.ok = true;
    out.sheets = page.sheets();
    return out;
}

ReportOutcome ProduceReport(ReportJob& job, QPagedPaintDevice& device, const std::string& name,
                            const ReportProgressFn& progress, const std::atomic<bool>* cancel)
{
    ReportOutcome out;
    auto* printer = dynamic_cast<QPrinter*>(&device);
    if (printer != nullptr) {
        printer->setDocName(QString::fromStdString(job.documentTitle));
    }
    std::string message;
    std::unique_ptr<PrintJob> print = PrintJob::begin(device, name, message);
    if (!print) {
        out.message = message;
        return out;
    }
    out = DrawReport(job, print->page(), progress, cancel);
    if (!out.ok && printer != nullptr) {
        printer->abort();
    }
    if (!print->end() && out.ok) {
        out.ok = false;
        out.message = name;
    }
    return out;
}

ReportOutcome ExportReportPdf(ReportJob& job, const std::string& path, const ReportProgressFn& progress,
                              const std::atomic<bool>* cancel)
{
    // The document is made in memory and then written like a study: to a temporary
    // beside the file, every write and the flush checked, renamed over the old report
    // only when all of it reached the disk, a symbolic link followed.
    QByteArray bytes;
    ReportOutcome out;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        PreparePdfWriter(writer, QString::fromStdString(job.documentTitle),
                         QString::fromStdString(fmt::format("NORVAK - {}", kCompanyName)));
        out = ProduceReport(job, writer, path, progress, cancel);
    }
    // Exports before this one wrote "<file>.part" first; one that was killed left it.
    std::error_code ec;
    const std::filesystem::path stale = path + ".part";
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(stale, ec))) {
        std::filesystem::remove(stale, ec);
    }
    if (!out.ok) {
        return out;
    }
    std::string error;
    if (bytes.isEmpty() ||
        !writeFileAtomically(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                             &error)) {
        out.ok = false;
        out.message = error.empty() ? path : error;
    }
    return out;
}

} // namespace norvak::gui
