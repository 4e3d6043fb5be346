#include "gui/requirements/Formtipovia.h"

#include "core/app/Datos.h"
#include "core/model/Estudio.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace norvak::gui {

namespace {

QPointer<TfrmTVia> sharedDialog;

void destroySharedDialog()
{
    delete sharedDialog.data();
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QComboBox* combo(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(30);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

// A group holding one control, captioned by its Tag.
QGroupBox* around(QWidget* parent, QWidget* control, int tag)
{
    auto* box = new QGroupBox(parent);
    setTag(box, tag);
    (new QVBoxLayout(box))->addWidget(control);
    return box;
}

void fill(QComboBox* box, const std::vector<std::string>& items, int chosen)
{
    box->clear();
    for (const std::string& item : items) {
        box->addItem(qs(item));
    }
    box->setCurrentIndex(chosen);
}

} // namespace

TfrmTVia::TfrmTVia(RoadClassification tables, QWidget* parent)
    : QDialog(parent), selection_(std::move(tables), TDatos::Instance().language), zonas_(combo(this, "CBZonas")),
      velocidad_(combo(this, "CBVelocidad")), situacion_(combo(this, "CBSituacion")), valor_(combo(this, "CBValor")),
      contaminacion_(combo(this, "CBCL")), solucion_(new QLabel(this)), grid_(new QTableWidget(this)),
      valueGroup_(nullptr)
{
    setObjectName("frmTVia");
    setTag(this, 5403);
    solucion_->setObjectName("LbSolucion");
    QFont bold = solucion_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    solucion_->setFont(bold);
    grid_->setObjectName("SGParamViario");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->setMinimumHeight(110);

    connect(zonas_, &QComboBox::activated, this, &TfrmTVia::chooseZone);
    connect(velocidad_, &QComboBox::activated, this, &TfrmTVia::chooseRoadType);
    connect(situacion_, &QComboBox::activated, this, &TfrmTVia::chooseSituation);
    connect(valor_, &QComboBox::activated, this, &TfrmTVia::chooseValue);
    connect(contaminacion_, &QComboBox::activated, this, &TfrmTVia::choosePollution);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!syncing_) {
            selectRow(row);
        }
    });

    auto* asignar = TaggedButton(this, "btAsignar", 5410);
    connect(asignar, &QPushButton::clicked, this, &TfrmTVia::AsignarClick);
    auto* aceptar = TaggedButton(this, "AceptarBtn", 95);
    aceptar->setDefault(true);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancelar = TaggedButton(this, "CancelarBtn", 96);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    valueGroup_ = around(this, valor_, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(around(this, zonas_, 5404));
    layout->addWidget(around(this, velocidad_, 5405));
    layout->addWidget(around(this, situacion_, 5406));
    layout->addWidget(valueGroup_);
    layout->addWidget(around(this, solucion_, 5407));
    layout->addWidget(around(this, grid_, 5408), 1);
    layout->addWidget(around(this, contaminacion_, 5409));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(asignar);
    buttons->addStretch(1);
    buttons->addWidget(aceptar);
    buttons->addWidget(cancelar);
    layout->addLayout(buttons);
    applyTexts();
    sync();
}

TfrmTVia& TfrmTVia::shared()
{
    if (sharedDialog.isNull()) {
        RoadClassification tables;
        // A missing or unreadable file leaves the lists empty.
        ReadRoadClassification(TDatos::Instance().ProgramDir() + "EFICIENCIA.INI", tables);
        sharedDialog = new TfrmTVia(std::move(tables));
        qAddPostRoutine(destroySharedDialog);
    }
    return *sharedDialog;
}

void TfrmTVia::applyTexts()
{
    TranslateControls(this);
}

void TfrmTVia::prepare(TEstudio& study, const std::string& zoneName)
{
    study_ = &study;
    selection_.setLanguage(TDatos::Instance().language);
    applyTexts();
    syncing_ = true;
    zonas_->clear();
    for (const TZona& zone : study.zonas.zonas) {
        if (zone.active) {
            zonas_->addItem(qs(zone.name));
        }
    }
    zonas_->setCurrentIndex(zonas_->count() > 0 ? 0 : -1);
    if (!zoneName.empty()) {
        zonas_->setCurrentIndex(zonas_->findText(qs(zoneName)));
    }
    zonas_->setEnabled(zoneName.empty());
    syncing_ = false;
    chooseZone(zonas_->currentIndex());
}

int TfrmTVia::showForZone(TEstudio& study, const std::string& zoneName)
{
    prepare(study, zoneName);
    return PromptService::runModal(*this);
}

void TfrmTVia::chooseZone(int index)
{
    if (study_ != nullptr && index >= 0) {
        const std::string name = zonas_->itemText(index).toStdString();
        for (const TZona& zone : study_->zonas.zonas) {
            if (zone.active && zone.name == name) {
                selection_.selectZone(zone);
                break;
            }
        }
    }
    sync();
}

void TfrmTVia::chooseRoadType(int index)
{
    selection_.chooseRoadType(index);
    sync();
}

void TfrmTVia::chooseSituation(int index)
{
    selection_.chooseSituation(index);
    sync();
}

void TfrmTVia::chooseValue(int index)
{
    selection_.chooseValue(index);
    sync();
}

void TfrmTVia::choosePollution(int index)
{
    selection_.choosePollution(index);
}

void TfrmTVia::selectRow(int row)
{
    selection_.selectRow(row);
    sync();
}

void TfrmTVia::AsignarClick()
{
    if (study_ != nullptr) {
        selection_.assign(study_->zonas, zonas_->currentText().toStdString());
    }
}

void TfrmTVia::sync()
{
    syncing_ = true;
    const RoadClassSelection& s = selection_;
    fill(velocidad_, s.roadTypeItems(), s.roadType());
    fill(situacion_, s.situationItems(), s.situation());
    fill(valor_, s.valueItems(), s.value());
    fill(contaminacion_, s.pollutionItems(), s.pollution());
    valueGroup_->setTitle(qs(s.valueCaption()));
    solucion_->setText(qs(s.solution()));

    // The headings are those of the class table of the selected row.
    const std::vector<RequirementRow>& rows = s.rows();
    const int selected = s.selectedRow();
    const ClassTable table = selected >= 0 ? rows[static_cast<size_t>(selected)].table : ClassTable::None;
    std::vector<std::string> headings = RequirementHeadings(table, TDatos::Instance().language);
    size_t columns = headings.size();
    for (const RequirementRow& row : rows) {
        columns = std::max(columns, row.cells.size());
    }
    grid_->clear();
    grid_->setColumnCount(static_cast<int>(columns));
    grid_->setRowCount(static_cast<int>(rows.size()));
    QStringList labels;
    for (const std::string& h : headings) {
        labels << qs(h);
    }
    grid_->setHorizontalHeaderLabels(labels);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].cells.size(); ++c) {
            grid_->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(qs(rows[r].cells[c])));
        }
    }
    if (selected >= 0) {
        grid_->setCurrentCell(selected, 0);
        grid_->selectRow(selected);
    }
    syncing_ = false;
}

} // namespace norvak::gui
