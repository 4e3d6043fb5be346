#include "gui/reports/Formimpr.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/model/Estudio.h"
#include "gui/app/HelpViewer.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"
#include "gui/reports/PrintJob.h"
#include "gui/reports/ReportDocument.h"
#include "gui/reports/ReportRun.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvak::gui {

namespace {

const QString kAppTitle = QStringLiteral("NORVAK");

// Text ids of the window's own controls and messages.
constexpr int kPreview = 5700;
constexpr int kExportPdf = 5701;
constexpr int kPdfFiles = 5702;
constexpr int kSummaryZone = 5703;
constexpr int kReportFailed = 5704;

bool calculable(const TEstudio* study)
{
    if (study == nullptr || study->puntos.points.empty()) {
        return false;
    }
    for (const TZona& z : study->zonas.zonas) {
        if (z.active && z.hasOutline()) {
            return true;
        }
    }
    return false;
}

} // namespace

ReportWindow::ReportWindow(ReportKind kind, TfrmProgreso& progress, QWidget* parent)
    : QDialog(parent), kind_(kind), progress_(progress), options_(kind)
{
    setObjectName(kind == ReportKind::Area ? "frmImprExterior" : "frmImprViario");
    setTag(this, 800);

    auto* sections = new QGroupBox(this);
    sections->setObjectName("GroupBoxSecciones");
    auto* grid = new QGridLayout(sections);
    const auto& infos = ReportSections(kind);
    const int rows = static_cast<int>((infos.size() + 1) / 2);
    int index = 0;
    for (const SectionInfo& info : infos) {
        auto* box = new QCheckBox(sections);
        box->setObjectName(info.control);
        setTag(box, info.tag);
        const ReportSection section = info.section;
        connect(box, &QCheckBox::toggled, this, [this, section](bool on) { sectionToggled(section, on); });
        boxes_[section] = box;
        grid->addWidget(box, index % rows, index / rows);
        ++index;
    }
    chkTrama_ = new QCheckBox(sections);
    chkTrama_->setObjectName("ChkTrama");
    setTag(chkTrama_, kGreyScreenTag);
    connect(chkTrama_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) {
            options_.setGreyScreen(on);
            refreshBoxes();
        }
    });
    grid->addWidget(chkTrama_, rows, 0);

    zoneLabel_ = new QLabel(this);
    zoneLabel_->setObjectName("lblZonaResumen");
    zonas_ = new QComboBox(this);
    zonas_->setObjectName("aoComboBoxZona");
    connect(zonas_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!filling_) {
            options_.chooseSummaryZone(i);
        }
    });
    auto* zoneRow = new QHBoxLayout;
    zoneRow->addWidget(zoneLabel_);
    zoneRow->addWidget(zonas_, 1);

    imprimir_ = TaggedButton(this, "ImprimirBtn", 898);
    preview_ = TaggedButton(this, "btVistaPrevia", kPreview);
    exportPdf_ = TaggedButton(this, "btExportarPDF", kExportPdf);
    cancelar_ = TaggedButton(this, "CancelarBtn", 96);
    ayuda_ = TaggedButton(this, "btAyuda", 59);
    imprimir_->setDefault(true);
    connect(imprimir_, &QPushButton::clicked, this, &ReportWindow::ImprimirBtnClick);
    connect(preview_, &QPushButton::clicked, this, &ReportWindow::previewClick);
    connect(exportPdf_, &QPushButton::clicked, this, &ReportWindow::exportPdfClick);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ayuda_, &QPushButton::clicked, this, &ReportWindow::btAyudaClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(imprimir_);
    buttons->addWidget(preview_);
    buttons->addWidget(exportPdf_);
    buttons->addStretch(1);
    buttons->addWidget(cancelar_);
    buttons->addWidget(ayuda_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sections);
    layout->addLayout(zoneRow);
    layout->addLayout(buttons);
    applyTexts();
}

ReportWindow::~ReportWindow() = default;

QCheckBox* ReportWindow::sectionBox(ReportSection section) const
{
    const auto it = boxes_.find(section);
    return it != boxes_.end() ? it->second : nullptr;
}

void ReportWindow::setStudies(std::vector<TEstudio*> studies, TEstudio* current, std::vector<bool> layers)
{
    studies_ = std::move(studies);
    layers_ = std::move(layers);
    current_ = current;
}

void ReportWindow::applyTexts()
{
    TranslateControls(this);
    setWindowTitle(Text(800));
    zoneLabel_->setText(Text(kSummaryZone));
}

void ReportWindow::showEvent(QShowEvent* event)
{
    reload();
    QDialog::showEvent(event);
}

void ReportWindow::reload()
{
    applyTexts();
    std::vector<std::string> zones;
    if (current_ != nullptr) {
        for (const TZona& z : current_->zonas.zonas) {
            if (z.active && z.hasOutline()) {
                zones.push_back(z.name);
            }
        }
    }
    options_.activate(calculable(current_), zones);
    filling_ = true;
    zonas_->clear();
    for (const std::string& z : zones) {
        zonas_->addItem(QString::fromStdString(z));
    }
    zonas_->setCurrentIndex(options_.summaryZone());
    filling_ = false;
    refreshBoxes();
}

void ReportWindow::refreshBoxes()
{
    filling_ = true;
    for (const auto& [section, box] : boxes_) {
        box->setEnabled(options_.enabled(section));
        box->setChecked(options_.ticked(section));
    }
    chkTrama_->setEnabled(options_.greyScreenEnabled());
    chkTrama_->setChecked(options_.greyScreen());
    filling_ = false;
}

void ReportWindow::sectionToggled(ReportSection section, bool on)
{
    if (filling_) {
        return;
    }
    options_.setTicked(section, on);
    refreshBoxes();
}

std::unique_ptr<ReportJob> ReportWindow::makeJob() const
{
    const TDatos& datos = TDatos::Instance();
    auto job = std::make_unique<ReportJob>(kind_);
    job->options = options_;
    job->layers = layers_;
    job->studyKind = datos.project.studyKind;
    job->language = datos.language;
    job->project = datos.project;
    for (const TEstudio* s : studies_) {
        job->studies.push_back(s->clone());
        job->current.push_back(s->resultsValid());
    }
    job->programDir = datos.ProgramDir();
    job->luminairesDir = datos.luminairesDir;
    job->photosDir = datos.photosDir;
    job->descriptionsDir = datos.descriptionsDir;
    job->colours = datos.colours;
    const std::string file =
        datos.currentFile.empty() ? datos.project.code : QFileInfo(QString::fromStdString(datos.currentFile)).fileName().toStdString();
    job->documentTitle = "NORVAK - " + file;
    return job;
}

bool ReportWindow::produce(const ReportWork& work)
{
    lastOutcome_ = RunReport(progress_, work);
    if (!lastOutcome_.ok && !lastOutcome_.cancelled) {
        PromptService::ask(kAppTitle, Text(kReportFailed) + '\n' + QString::fromStdString(lastOutcome_.message),
                           QMessageBox::Ok, QMessageBox::Warning);
    }
    return lastOutcome_.ok;
}

void ReportWindow::ImprimirBtnClick()
{
    if (options_.tickedCount() == 0) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!PromptService::askPrinter(printer)) {
        return;
    }
    const std::unique_ptr<ReportJob> job = makeJob();
    const std::string name = printer.printerName().toStdString();
    if (produce([&](const ReportProgressFn& report, const std::atomic<bool>* cancel) {
            return ProduceReport(*job, printer, name, report, cancel);
        })) {
        accept();
    }
}

void ReportWindow::exportPdfClick()
{
    if (options_.tickedCount() == 0) {
        return;
    }
    TDatos& datos = TDatos::Instance();
    FileQuestion question;
    question.caption = ShortHint(Text(kExportPdf));
    question.directory = QString::fromStdString(datos.StartFolder());
    question.filter = Text(kPdfFiles) + " (*.pdf *.PDF)";
    QString proposed = QString::fromStdString(datos.project.code).remove('"');
    question.fileName = proposed.isEmpty() ? QStringLiteral("report.pdf") : proposed + ".pdf";
    question.defaultSuffix = "pdf";
    const QString path = PromptService::askSaveFile(question);
    if (path.isEmpty()) {
        return;
    }
    datos.RememberFolder(path.toStdString());
    const std::unique_ptr<ReportJob> job = makeJob();
    if (produce([&](const ReportProgressFn& report, const std::atomic<bool>* cancel) {
            return ExportReportPdf(*job, path.toStdString(), report, cancel);
        })) {
        accept();
    }
}

void ReportWindow::previewClick()
{
    if (options_.tickedCount() == 0) {
        return;
    }
    const std::unique_ptr<ReportJob> job = makeJob();
    // A report that cannot be made is never shown: it is made first, off screen (the
    // studies calculated, every page drawn into a document in memory), and the preview
    // opens only when that worked. The preview's own pages are never aborted: they
    // belong to the preview, which plays them after its request returns.
    {
        QByteArray scratch;
        QBuffer buffer(&scratch);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter trial(&buffer);
        if (!produce([&](const ReportProgressFn& report, const std::atomic<bool>* cancel) {
                return ProduceReport(*job, trial, Text(kPreview).toStdString(), report, cancel);
            })) {
            return;
        }
    }
    // Calculated once: every drawing of the preview uses the same results.
    job->current.assign(job->studies.size(), true);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(Text(kPreview));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
        lastOutcome_ = RunReport(progress_, [&](const ReportProgressFn& report, const std::atomic<bool>* cancel) {
            std::string message;
            const std::unique_ptr<PrintJob> print = PrintJob::begin(*target, Text(kPreview).toStdString(), message);
            if (!print) {
                ReportOutcome refused;
                refused.message = message;
                return refused;
            }
            return DrawReport(*job, print->page(), report, cancel);
        });
    });
    PromptService::runModal(preview);
}

void ReportWindow::btAyudaClick()
{
    ShowHelpTopic(kind_ == ReportKind::Area ? HelpTopic::kAreaReportOptions : HelpTopic::kRoadReportOptions);
}

} // namespace norvak::gui
