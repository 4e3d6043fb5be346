#include "gui/results/CompareWindow.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "gui/app/PromptService.h"
#include "gui/app/ScreenPlacement.h"
#include "gui/app/Texts.h"
#include "gui/reports/PrintJob.h"
#include "gui/reports/ReportResults.h"
#include "gui/results/ResultsGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace norvak::gui {

namespace {

// Text ids of the window's own texts.
constexpr int kCaption = 6906;
constexpr int kPrint = 6908;
constexpr int kNotCurrent = 6909;
constexpr int kCopy = 5605;
constexpr int kClose = 98;

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CompareWindow::CompareWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("CompareWindow");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    note_ = new QLabel(this);
    note_->setObjectName("LabelNotCurrent");
    note_->setWordWrap(true);
    layout->addWidget(note_);
    grid_ = new ResultsGrid;
    grid_->setObjectName("GridComparar");
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(grid_);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    copy_ = new QPushButton(this);
    copy_->setObjectName("btCopiar");
    print_ = new QPushButton(this);
    print_->setObjectName("btImprimir");
    close_ = new QPushButton(this);
    close_->setObjectName("AceptarBtn");
    close_->setDefault(true);
    buttons->addWidget(copy_);
    buttons->addWidget(print_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    connect(copy_, &QPushButton::clicked, this, &CompareWindow::copyTable);
    connect(print_, &QPushButton::clicked, this, &CompareWindow::printTable);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

void CompareWindow::setStudies(std::vector<ComparedStudy> studies, int studyKind)
{
    studies_ = std::move(studies);
    kind_ = studyKind;
    const int language = TDatos::Instance().language;
    comparison_ = CompareStudies(studies_, kind_, language);

    setWindowTitle(Text(kCaption));
    copy_->setText(Text(kCopy));
    print_->setText(Text(kPrint));
    close_->setText(Text(kClose));
    const bool stale = std::any_of(studies_.begin(), studies_.end(), [](const ComparedStudy& s) { return !s.current; });
    note_->setText(stale ? Text(kNotCurrent) : QString());
    note_->setVisible(stale);

    QVector<ResultsGrid::Row> rows;
    ResultsGrid::Row head{true, {{QString(), std::nullopt}}};
    for (const std::string& s : comparison_.studies) {
        head.cells.push_back({fromUtf8(s), std::nullopt});
    }
    rows.push_back(head);
    for (const ComparisonRow& r : comparison_.rows) {
        ResultsGrid::Row row{r.heading, {{fromUtf8(r.label), std::nullopt}}};
        for (const ComparisonCell& cell : r.cells) {
            row.cells.push_back({fromUtf8(cell.text), cell.verdict});
        }
        rows.push_back(std::move(row));
    }
    grid_->setRows(std::move(rows));
    // As wide as the table needs, within the screen.
    const QSize table = grid_->sizeHint();
    resize(std::max(480, table.width() + 40), std::min(table.height() + 110, 760));
    PlaceOnScreen(*this, true);
}

void CompareWindow::copyTable()
{
    QApplication::clipboard()->setText(fromUtf8(ComparisonTsv(comparison_)));
}

void CompareWindow::printTable()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("NORVAK - ") + Text(kCaption));
    if (!PromptService::askPrinter(printer)) {
        return;
    }
    std::string message;
    auto job = PrintJob::begin(printer, printer.printerName().toStdString(), message);
    if (!job) {
        PromptService::ask(QStringLiteral("NORVAK"), fromUtf8(message), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TDatPry& project = TDatos::Instance().project;
    std::string title = Text(kCaption).toUpper().toStdString();
    int pages = 0;
    drawComparisonTable(job->page(), project, pages, ReportFonts(), title, project.code, comparison_.studies,
                        comparison_.rows);
    job->end();
    QApplication::restoreOverrideCursor();
}

} // namespace norvak::gui
