#include "gui/lines/Formlin.h"

#include "core/app/Company.h"
#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "gui/app/HelpViewer.h"
#include "gui/app/Pictures.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/lines/Formsec.h"
#include "gui/lines/LineReport.h"
#include "gui/lines/LineScheme.h"
#include "gui/lines/MainLin.h"
#include "gui/lines/TramoForm.h"
#include "gui/reports/PrintJob.h"
#include "gui/view/Canvas.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace norvak::gui {

namespace {

constexpr int kCaption = 2001;         // "Cálculo de Líneas eléctricas"
constexpr int kOverwrite = 2411;       // "El Archivo ya existe. ¿Desea Sobreescribirlo?"
constexpr int kCalculationType = 2401; // "Tipo de cálculo"
constexpr int kHelp = 59;              // "Ayuda"
constexpr int kPendingHint = 5913;     // click the element the pending one joins
constexpr int kCircuitFiles = 5914;    // file-dialog filter name
constexpr int kPdfFiles = 5915;        // file-dialog filter name
constexpr int kPdfNotWritten = 5916;   // the PDF file could not be written
constexpr int kSaveCircuit = 7100;     // the circuit has unsaved changes: save them?
constexpr const char* kHelpTopic = "IDH_LINEAS";

// The toolbar: object name, icon, hint text id, handler.
struct Command
{
    const char* name;
    const char* icon;
    int hint;
    void (TLinForm::*handler)();
};

const Command kCommands[] = {
    {"NuevoBtn", "nuevo", 5900, &TLinForm::NuevoBtnClick},
    {"AbrirBtn", "abrir", 5901, &TLinForm::AbrirBtnClick},
    {"SalvarBtn", "salvar", 5902, &TLinForm::SalvarBtnClick},
    {"SalvarComoBtn", "salvarcomo", 5910, &TLinForm::SalvarComoBtnClick},
    {"ImprimirBtn", "imprimir", 5903, &TLinForm::ImprimirBtnClick},
    {"PdfBtn", "pdf", 5917, &TLinForm::PdfBtnClick},
    {nullptr, nullptr, 0, nullptr},
    {"DeshacerBtn", "deshacer", 5911, &TLinForm::DeshacerBtnClick},
    {"RehacerBtn", "rehacer", 5912, &TLinForm::RehacerBtnClick},
    {nullptr, nullptr, 0, nullptr},
    {"TramoBtn", "tramo", 5904, &TLinForm::TramoBtnClick},
    {"ArquetaBtn", "arqueta", 5905, &TLinForm::ArquetaBtnClick},
    {"CalculoBtn", "calcular", 5906, &TLinForm::CalculoBtnClick},
    {"PreVisBtn", "tipocalculo", kCalculationType, &TLinForm::PreVisBtnClick},
    {nullptr, nullptr, 0, nullptr},
    {"AyudaBtn", "ayuda", kHelp, &TLinForm::AyudaBtnClick},
    {"SalirBtn", "salir", 5909, &TLinForm::SalirBtnClick},
};

// The white paint box the schematic is drawn on.
class LineSurface : public QWidget
{
public:
    LineSurface(TLinForm& form, QWidget* parent) : QWidget(parent), form_(form)
    {
        setObjectName("Imagen");
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        QPainterCanvas canvas(painter);
        drawLineScheme(canvas, form_.editor().circuit(), 1.0, {0, 0}, width());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        form_.ImagenMouseDown(at.x(), at.y(), event->button() == Qt::RightButton);
    }

private:
    TLinForm& form_;
};

// A file name to write under; when the file exists the user is asked first (text
// 2411). Empty when the user cancelled either question.
QString askFileToWrite(const FileQuestion& question)
{
    const QString path = PromptService::askSaveFile(question);
    if (path.isEmpty()) {
        return {};
    }
    if (QFileInfo::exists(path) &&
        PromptService::ask(kCompanyShortName, Text(kOverwrite), QMessageBox::Ok | QMessageBox::Cancel,
                           QMessageBox::Question) != QMessageBox::Ok) {
        return {};
    }
    return path;
}

QString circuitFilter()
{
    return Text(kCircuitFiles) + QStringLiteral(" (*.lin *.LIN)");
}

} // namespace

TLinForm::TLinForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("LinForm");
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName("ToolBar");
    toolBar_->setIconSize(QSize(30, 30));
    for (const Command& c : kCommands) {
        if (c.name == nullptr) {
            toolBar_->addSeparator();
            continue;
        }
        QAction* a = toolBar_->addAction(CommandIcon(QString::fromLatin1(c.icon)), QString());
        a->setObjectName(c.name);
        a->setProperty("hintId", c.hint);
        connect(a, &QAction::triggered, this, c.handler);
    }
    action("DeshacerBtn")->setShortcut(QKeySequence::Undo);
    // Redo answers the same keys as in the study window.
    action("RehacerBtn")->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    action("SalvarBtn")->setShortcut(QKeySequence::Save);
    action("AbrirBtn")->setShortcut(QKeySequence::Open);
    action("ImprimirBtn")->setShortcut(QKeySequence::Print);

    surface_ = new LineSurface(*this, this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("Panel1");
    scroll_->setWidget(surface_);
    scroll_->setBackgroundRole(QPalette::Dark);
    status_ = new QLabel(this);
    status_->setObjectName("StatusLabel");
    status_->setContentsMargins(6, 3, 6, 3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status_);

    tramoForm_ = new TTramoForm(this);
    seccion_ = new TfrmSeccion(this);
    mainLin_ = new TMainLin(editor_.circuit(), this);
    resize(1000, 640);
}

TLinForm::~TLinForm() = default;

QAction* TLinForm::action(const char* name) const
{
    return toolBar_->findChild<QAction*>(QString::fromLatin1(name));
}

void TLinForm::applyTexts()
{
    setWindowTitle(Text(kCaption));
    for (QAction* a : toolBar_->actions()) {
        const int hint = a->property("hintId").toInt();
        if (hint > 0) {
            a->setText(ShortHint(Text(hint)));
            a->setToolTip(ShortHint(Text(hint)));
            a->setStatusTip(LongHint(Text(hint)));
        }
    }
}

void TLinForm::showEvent(QShowEvent* event)
{
    applyTexts();
    editor_.show();
    changed();
    QDialog::showEvent(event);
}

void TLinForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitSurface();
}

void TLinForm::fitSurface()
{
    // The paint box covers the drawing and at least the visible part of the window.
    const QSize view = scroll_->viewport()->size();
    surface_->resize(std::max(editor_.surfaceWidth(), view.width()),
                     std::max(editor_.surfaceHeight(), view.height()));
}

void TLinForm::changed()
{
    fitSurface();
    surface_->update();
    action("DeshacerBtn")->setEnabled(editor_.canUndo());
    action("RehacerBtn")->setEnabled(editor_.canRedo());
    QString status;
    if (editor_.circuit().hasPending()) {
        status = Text(kPendingHint);
    }
    if (!editor_.fileName().empty()) {
        const QString file = QFileInfo(QString::fromStdString(editor_.fileName())).fileName();
        status = status.isEmpty() ? file : file + QStringLiteral("  \u2014  ") + status;
    }
    status_->setText(status);
    QString title = Text(kCaption);
    if (!editor_.fileName().empty()) {
        title += QStringLiteral(" - ") + QFileInfo(QString::fromStdString(editor_.fileName())).fileName();
    }
    // Unsaved changes are marked as the study windows mark them.
    if (editor_.modified()) {
        title += QStringLiteral(" *");
    }
    setWindowTitle(title);
}

bool TLinForm::confirmDropCircuit()
{
    if (!editor_.modified()) {
        return true;
    }
    switch (PromptService::ask(kCompanyShortName, Text(kSaveCircuit),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question)) {
    case QMessageBox::Yes:
        SalvarBtnClick();
        return !editor_.modified();
    case QMessageBox::No:
        editor_.discardChanges();
        changed();
        return true;
    default:
        return false;
    }
}

void TLinForm::done(int result)
{
    if (!confirmDropCircuit()) {
        return;
    }
    QDialog::done(result);
}

void TLinForm::warn(const std::string& message)
{
    PromptService::ask(kCompanyShortName, QString::fromStdString(message), QMessageBox::Ok,
                       QMessageBox::Warning);
}

// ---- commands -----------------------------------------------------------------------

void TLinForm::NuevoBtnClick()
{
    if (!confirmDropCircuit()) {
        return;
    }
    editor_.newCircuit();
    changed();
    PreVisBtnClick();
}

void TLinForm::AbrirBtnClick()
{
    if (!confirmDropCircuit()) {
        return;
    }
    FileQuestion question;
    question.filter = circuitFilter();
    question.defaultSuffix = QStringLiteral("lin");
    question.directory = QString::fromStdString(TDatos::Instance().StartFolder());
    const QString path = PromptService::askOpenFile(question);
    if (path.isEmpty()) {
        return;
    }
    TDatos::Instance().RememberFolder(path.toStdString());
    std::string message;
    if (!editor_.open(path.toStdString(), &message)) {
        warn(message);
        changed();
        return;
    }
    changed();
    PreVisBtnClick();
    CalculoBtnClick();
}

void TLinForm::SalvarBtnClick()
{
    if (editor_.fileName().empty()) {
        SalvarComoBtnClick();
        return;
    }
    saveTo(QString::fromStdString(editor_.fileName()));
}

void TLinForm::SalvarComoBtnClick()
{
    FileQuestion question;
    question.filter = circuitFilter();
    question.defaultSuffix = QStringLiteral("lin");
    question.fileName = QString::fromStdString(editor_.fileName());
    question.directory = QString::fromStdString(TDatos::Instance().StartFolder());
    const QString path = askFileToWrite(question);
    if (path.isEmpty()) {
        return;
    }
    TDatos::Instance().RememberFolder(path.toStdString());
    saveTo(path);
}

bool TLinForm::saveTo(const QString& path)
{
    std::string message;
    if (!editor_.save(path.toStdString(), &message)) {
        warn(message);
        return false;
    }
    changed();
    return true;
}

void TLinForm::ImprimirBtnClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromLatin1(kCompanyShortName) + QStringLiteral(" - ") + Text(kCaption));
    if (!PromptService::askPrinter(printer)) {
        return;
    }
    std::string message;
    auto job = PrintJob::begin(printer, printer.printerName().toStdString(), message);
    if (!job) {
        warn(message);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printLineReport(job->page(), editor_.circuit(), TDatos::Instance().project);
    job->end();
    QApplication::restoreOverrideCursor();
}

void TLinForm::PdfBtnClick()
{
    FileQuestion question;
    question.filter = Text(kPdfFiles) + QStringLiteral(" (*.pdf *.PDF)");
    question.defaultSuffix = QStringLiteral("pdf");
    question.directory = QString::fromStdString(TDatos::Instance().StartFolder());
    if (!editor_.fileName().empty()) {
        QFileInfo lin(QString::fromStdString(editor_.fileName()));
        question.fileName = lin.path() + '/' + lin.completeBaseName() + QStringLiteral(".pdf");
    }
    const QString path = askFileToWrite(question);
    if (path.isEmpty()) {
        return;
    }
    TDatos::Instance().RememberFolder(path.toStdString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool written = false;
    std::string message;
    {
        QPdfWriter writer(path);
        PreparePdfWriter(writer,
                         QString::fromLatin1(kCompanyShortName) + QStringLiteral(" - ") + Text(kCaption),
                         QString::fromLatin1(kCompanyName));
        if (auto job = PrintJob::begin(writer, path.toStdString(), message)) {
            printLineReport(job->page(), editor_.circuit(), TDatos::Instance().project);
            written = job->end();
        }
    }
    QApplication::restoreOverrideCursor();
    if (!written) {
        warn(message.empty() ? Text(kPdfNotWritten).toStdString() + "\n" + path.toStdString() : message);
    }
}

void TLinForm::TramoBtnClick()
{
    addElement(Linaux::Kind::Section);
}

void TLinForm::ArquetaBtnClick()
{
    addElement(Linaux::Kind::Box);
}

void TLinForm::addElement(Linaux::Kind kind)
{
    std::string message;
    if (!editor_.beginAdd(kind, &message)) {
        warn(message);
        return;
    }
    const int n = editor_.circuit().NT();
    tramoForm_->load(TramoDialogState(editor_.circuit(), n, true));
    if (PromptService::runModal(*tramoForm_) == QDialog::Accepted) {
        editor_.commitAdd(tramoForm_->state());
    }
    changed();
}

void TLinForm::editElement(int k)
{
    tramoForm_->load(TramoDialogState(editor_.circuit(), k, false));
    const int result = PromptService::runModal(*tramoForm_);
    if (result == QDialog::Accepted) {
        editor_.updateElement(tramoForm_->state());
    } else if (result == TTramoForm::kDeleted) {
        editor_.deleteElement(k);
    }
    changed();
}

void TLinForm::ImagenMouseDown(int x, int y, bool rightButton)
{
    const SchemePress r = editor_.press(x, y, rightButton);
    switch (r.action) {
    case SchemePress::Action::OpenElement:
        editElement(r.element);
        break;
    case SchemePress::Action::Refused:
        warn(r.message);
        break;
    case SchemePress::Action::Attached:
        changed();
        break;
    case SchemePress::Action::None:
        break;
    }
}

void TLinForm::CalculoBtnClick()
{
    editor_.circuit().buildBranches();
    editor_.beginOutsideEdit();
    mainLin_->load();
    PromptService::runModal(*mainLin_);
    editor_.endOutsideEdit();
    changed();
}

void TLinForm::PreVisBtnClick()
{
    editor_.beginOutsideEdit();
    seccion_->load(editor_.circuit().Params);
    PromptService::runModal(*seccion_);
    editor_.endOutsideEdit();
    changed();
}

void TLinForm::AyudaBtnClick()
{
    ShowHelpTopic(QString::fromLatin1(kHelpTopic));
}

void TLinForm::SalirBtnClick()
{
    accept();
}

void TLinForm::DeshacerBtnClick()
{
    editor_.undo();
    changed();
}

void TLinForm::RehacerBtnClick()
{
    editor_.redo();
    changed();
}

} // namespace norvak::gui
