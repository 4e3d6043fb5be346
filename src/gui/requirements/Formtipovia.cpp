#include "gui/requirements/Formtipovia.h"

#include "core/app/Datos.h"
#include "core/model/Estudio.h"
#include "core/requirements/EnClasses.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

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

QComboBox* combo(QWidget* parent, const char* name, int length = 30)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(length);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

QLabel* note(QWidget* parent, const char* name, int tag)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (tag > 0) {
        setTag(label, tag);
    }
    return label;
}

// A group holding one control, captioned by its Tag.
QGroupBox* around(QWidget* parent, QWidget* control, int tag)
{
    auto* box = new QGroupBox(parent);
    setTag(box, tag);
    (new QVBoxLayout(box))->addWidget(control);
    return box;
}

// Fills a list with its items, each item's whole text also its tip, and lets the open
// list be as wide as its longest item within the screen, so that no item is cut there.
void fill(QComboBox* box, const std::vector<std::string>& items, int chosen)
{
    box->clear();
    for (const std::string& item : items) {
        box->addItem(qs(item));
        box->setItemData(box->count() - 1, qs(item), Qt::ToolTipRole);
    }
    box->setCurrentIndex(chosen);
    const QScreen* screen = box->screen() != nullptr ? box->screen() : QGuiApplication::primaryScreen();
    const int room = screen != nullptr ? screen->availableGeometry().width() - 40 : 1000;
    const int widest = box->view()->sizeHintForColumn(0) + box->view()->verticalScrollBar()->sizeHint().width() + 8;
    box->view()->setMinimumWidth(std::clamp(widest, 0, std::max(room, 200)));
}

constexpr int kRoadTypePage = 0;
constexpr int kTablePage = 1;
constexpr int kEnPage = 2;

int pageOf(ClassWay way)
{
    return way == ClassWay::En ? kEnPage : way == ClassWay::Table ? kTablePage : kRoadTypePage;
}

} // namespace

TfrmTVia::TfrmTVia(RoadClassification tables, QWidget* parent)
    : QDialog(parent), selection_(std::move(tables), TDatos::Instance().language), zonas_(combo(this, "CBZonas")),
      ways_(new QTabWidget(this)), velocidad_(combo(this, "CBVelocidad")), situacion_(combo(this, "CBSituacion", 50)),
      situacionTexto_(note(this, "LbSituacion", 0)), valor_(combo(this, "CBValor")), clase_(combo(this, "CBClase")),
      claseEn_(combo(this, "CBClaseEN")), claseClasica_(note(this, "LbClaseClasica", 0)),
      contaminacion_(combo(this, "CBCL", 44)), solucion_(new QLabel(this)), grid_(new QTableWidget(this)),
      valueGroup_(nullptr), asignado_(note(this, "LbAsignado", 0))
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
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    ways_->setObjectName("PCForma");

    connect(zonas_, &QComboBox::activated, this, &TfrmTVia::chooseZone);
    connect(velocidad_, &QComboBox::activated, this, &TfrmTVia::chooseRoadType);
    connect(situacion_, &QComboBox::activated, this, &TfrmTVia::chooseSituation);
    connect(valor_, &QComboBox::activated, this, &TfrmTVia::chooseValue);
    connect(clase_, &QComboBox::activated, this, &TfrmTVia::chooseTableClass);
    connect(claseEn_, &QComboBox::activated, this, &TfrmTVia::chooseEnClass);
    connect(contaminacion_, &QComboBox::activated, this, &TfrmTVia::choosePollution);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!syncing_) {
            selectRow(row);
        }
    });
    connect(ways_, &QTabWidget::currentChanged, this, &TfrmTVia::chooseWayPage);

    auto* asignar = TaggedButton(this, "btAsignar", 5410);
    connect(asignar, &QPushButton::clicked, this, &TfrmTVia::AsignarClick);
    auto* aceptar = TaggedButton(this, "AceptarBtn", 95);
    aceptar->setDefault(true);
    connect(aceptar, &QPushButton::clicked, this, &TfrmTVia::AceptarClick);
    auto* cancelar = TaggedButton(this, "CancelarBtn", 96);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The Spanish regulation's way.
    auto* roadPage = new QWidget(ways_);
    setTag(roadPage, 6470);
    auto* roadLayout = new QVBoxLayout(roadPage);
    roadLayout->addWidget(note(roadPage, "LbReglamento", 6471));
    roadLayout->addWidget(around(roadPage, velocidad_, 5405));
    auto* situationBox = around(roadPage, situacion_, 5406);
    situationBox->layout()->addWidget(situacionTexto_);
    roadLayout->addWidget(situationBox);
    valueGroup_ = around(roadPage, valor_, 0);
    roadLayout->addWidget(valueGroup_);
    roadLayout->addStretch(1);
    ways_->addTab(roadPage, QString());

    // A class straight from the classic tables.
    auto* tablePage = new QWidget(ways_);
    setTag(tablePage, 6472);
    auto* tableLayout = new QVBoxLayout(tablePage);
    tableLayout->addWidget(note(tablePage, "LbTablas", 6475));
    tableLayout->addWidget(around(tablePage, clase_, 1037));
    tableLayout->addStretch(1);
    ways_->addTab(tablePage, QString());

    // EN 13201-2:2015, under the EN 13201-3 method.
    auto* enPage = new QWidget(ways_);
    setTag(enPage, 6473);
    auto* enLayout = new QVBoxLayout(enPage);
    enLayout->addWidget(note(enPage, "LbNorma", 6474));
    enLayout->addWidget(around(enPage, claseEn_, 1037));
    enLayout->addWidget(claseClasica_);
    enLayout->addStretch(1);
    ways_->addTab(enPage, QString());

    // Two columns, so that the dialog fits a small screen: the choice on the left, what
    // it gives on the right.
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* choice = new QVBoxLayout;
    choice->addWidget(around(this, zonas_, 5404));
    choice->addWidget(ways_, 1);
    ways_->setMinimumWidth(480);
    auto* result = new QVBoxLayout;
    result->addWidget(around(this, solucion_, 5407));
    result->addWidget(around(this, grid_, 5408));
    result->addWidget(around(this, contaminacion_, 5409));
    result->addWidget(asignado_);
    result->addStretch(1);
    columns->addLayout(choice, 3);
    columns->addLayout(result, 2);
    layout->addLayout(columns, 1);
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
        // Missing or unreadable files leave the lists empty.
        ReadClassificationTables(TDatos::Instance().ProgramDir(), tables);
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
    selection_.setMethod(study.method);
    applyTexts();
    asignado_->clear();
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
    adjustSize();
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
                const std::string& classic = zone.requirements.lightingClass;
                claseClasica_->setText(classic.empty() ? QString() : Text(6480).replace("%1", qs(classic)));
                break;
            }
        }
    }
    sync();
}

void TfrmTVia::chooseWayPage(int page)
{
    if (syncing_) {
        return;
    }
    if (page == kRoadTypePage) {
        selection_.chooseWay(ClassWay::RoadType);
    } else if (page == kTablePage) {
        selection_.chooseWay(ClassWay::Table);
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

void TfrmTVia::chooseTableClass(int index)
{
    selection_.chooseTableClass(index);
    sync();
}

void TfrmTVia::chooseEnClass(int index)
{
    selection_.chooseEnClass(index);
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
    if (study_ == nullptr) {
        return;
    }
    const std::string zone = zonas_->currentText().toStdString();
    if (selection_.assign(study_->zonas, zone)) {
        asignado_->setText(qs(selection_.assignmentText(zone)));
        sync();
    }
}

void TfrmTVia::AceptarClick()
{
    AsignarClick();
    accept();
}

void TfrmTVia::sync()
{
    syncing_ = true;
    const RoadClassSelection& s = selection_;
    const bool en = s.method() == CalcMethod::En13201;
    ways_->setTabVisible(kRoadTypePage, !en);
    ways_->setTabVisible(kTablePage, !en);
    ways_->setTabVisible(kEnPage, en);
    ways_->setCurrentIndex(pageOf(s.way()));
    fill(velocidad_, s.roadTypeLabels(), s.roadType());
    fill(situacion_, s.situationLabels(), s.situation());
    situacionTexto_->setText(situacion_->currentText());
    fill(valor_, s.valueLabels(), s.value());
    fill(clase_, s.classItems(), s.tableClass());
    fill(claseEn_, s.enItems(), s.enClass());
    fill(contaminacion_, s.pollutionItems(), s.pollution());
    valueGroup_->setTitle(qs(s.valueCaptionLabel()));
    solucion_->setText(qs(s.solution()));

    // One column per heading of the rows' tables, each value under its own heading.
    const RequirementGrid g = s.grid();
    grid_->clear();
    grid_->setColumnCount(static_cast<int>(g.headings.size()));
    grid_->setRowCount(static_cast<int>(g.rows.size()));
    QStringList labels;
    for (const std::string& h : g.headings) {
        labels << qs(h);
    }
    grid_->setHorizontalHeaderLabels(labels);
    for (size_t r = 0; r < g.rows.size(); ++r) {
        for (size_t c = 0; c < g.rows[r].size(); ++c) {
            grid_->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(qs(g.rows[r][c])));
        }
    }
    const int selected = s.selectedRow();
    if (selected >= 0) {
        grid_->setCurrentCell(selected, 0);
        grid_->selectRow(selected);
    }
    // The whole table shows at its natural size: no column or row behind a scroll bar.
    grid_->resizeColumnsToContents();
    int gridWidth = 2 * grid_->frameWidth();
    for (int c = 0; c < grid_->columnCount(); ++c) {
        gridWidth += grid_->columnWidth(c);
    }
    int gridHeight = 2 * grid_->frameWidth() + grid_->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < grid_->rowCount(); ++r) {
        gridHeight += grid_->rowHeight(r);
    }
    grid_->setMinimumSize(gridWidth, std::max(gridHeight, grid_->horizontalHeader()->sizeHint().height() * 3));

    // Wrapped texts (the notes, the situation in full, the Assign line) keep the height
    // their lines need at the dialog's width; the pages do not ask for it themselves.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->wordWrap()) {
            // Before the first show a label has no width of its own yet: its column's least.
            const int textWidth = label->isVisible() && label->width() > 200 ? label->width() : 360;
            label->setMinimumHeight(label->text().isEmpty() ? 0 : label->heightForWidth(textWidth));
        }
    }
    if (isVisible()) {
        resize(width() > sizeHint().width() ? width() : sizeHint().width(), std::max(height(), sizeHint().height()));
    }
    syncing_ = false;
}

} // namespace norvak::gui
