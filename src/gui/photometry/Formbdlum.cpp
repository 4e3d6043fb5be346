#include "gui/photometry/Formbdlum.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/photometry/LuminaireTarget.h"
#include "gui/app/HelpViewer.h"
#include "gui/app/PromptService.h"
#include "gui/app/RichText.h"
#include "gui/app/ScreenPlacement.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"
#include "gui/photometry/Formimportlum.h"
#include "gui/photometry/Formverimagen.h"

#include <QScrollArea>
#include <QAbstractTableModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <filesystem>

namespace norvak::gui {

namespace {

QPointer<TfrmBDLum> sharedWindow;

void destroySharedWindow()
{
    delete sharedWindow.data();
}

// Caption ids of the grid's columns, in GridColumn order.
constexpr std::array<int, kGridColumns> kColumnTitles = {709, 710, 711, 713, 712};

constexpr int kPictureSize = 146;

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// The grid: a view of the browser's rows. Sorting by a column title sorts the
// browser, so the order stays through later filter changes.
class LuminaireGridModel : public QAbstractTableModel
{
public:
    explicit LuminaireGridModel(LuminaireBrowser& browser, QObject* parent)
        : QAbstractTableModel(parent), browser_(browser)
    {
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(browser_.rows().size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kGridColumns; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole) {
            return {};
        }
        const CatalogueRow& row = browser_.rows()[static_cast<size_t>(index.row())];
        const auto column = static_cast<GridColumn>(index.column());
        if (column == GridColumn::Power) {
            return qs(shownCatalogueNumber(luminairePower(row), TDatos::Instance().language));
        }
        return qs(gridCell(row, column));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < kGridColumns) {
            return Text(kColumnTitles[static_cast<size_t>(section)]);
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    void sort(int column, Qt::SortOrder order) override
    {
        if (column < 0 || column >= kGridColumns) {
            return;
        }
        emit layoutAboutToBeChanged();
        browser_.sortBy(static_cast<GridColumn>(column), order == Qt::DescendingOrder);
        emit layoutChanged();
    }

    // Runs `apply`, which changes the browser's rows, as a reset of the model.
    template <typename Apply> void resetWith(Apply&& apply)
    {
        beginResetModel();
        apply();
        endResetModel();
    }

    void retitle() { emit headerDataChanged(Qt::Horizontal, 0, kGridColumns - 1); }

private:
    LuminaireBrowser& browser_;
};

TfrmBDLum::TfrmBDLum(QWidget* parent)
    : QDialog(parent), cbFamilia_(new QComboBox), cbLampara_(new QComboBox), cbPotencia_(new QComboBox),
      txtBuscar_(new QLineEdit), grid_(new QTableView), model_(new LuminaireGridModel(browser_, this)),
      descripcion_(new QTextBrowser), aceptar_(new QPushButton), cancelar_(new QPushButton),
      ayuda_(new QPushButton), importar_(new QPushButton)
{
    setObjectName("frmBDLum");
    setTag(this, 700);
    setSizeGripEnabled(true);
    buildLayout();

    connect(cbFamilia_, &QComboBox::activated, this, &TfrmBDLum::chooseFamily);
    connect(cbLampara_, &QComboBox::activated, this, &TfrmBDLum::chooseLamp);
    connect(cbPotencia_, &QComboBox::activated, this, &TfrmBDLum::choosePower);
    connect(txtBuscar_, &QLineEdit::textEdited, this, &TfrmBDLum::setSearchText);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showCurrentRecord(); });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { showCurrentRecord(); });
    connect(grid_, &QTableView::doubleClicked, this, &TfrmBDLum::AceptarBtnClick);
    connect(aceptar_, &QPushButton::clicked, this, &TfrmBDLum::AceptarBtnClick);
    connect(cancelar_, &QPushButton::clicked, this, &TfrmBDLum::CancelarBtnClick);
    connect(ayuda_, &QPushButton::clicked, this, &TfrmBDLum::AyudaBtnClick);
    connect(importar_, &QPushButton::clicked, this, &TfrmBDLum::ImportarBtnClick);
}

TfrmBDLum::~TfrmBDLum() = default;

TfrmBDLum& TfrmBDLum::shared()
{
    if (sharedWindow.isNull()) {
        sharedWindow = new TfrmBDLum;
        qAddPostRoutine(destroySharedWindow);
    }
    return *sharedWindow;
}

void TfrmBDLum::buildLayout()
{
    const auto caption = [this](int tag, const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        setTag(label, tag);
        return label;
    };
    const auto value = [this](const char* name, std::string LuminaireSheet::*field) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values_.emplace_back(label, field);
        return label;
    };

    // Filters and search.
    auto* filters = new QGroupBox(this);
    filters->setObjectName("gbFiltros");
    setTag(filters, 704);
    cbFamilia_->setObjectName("cbFamilia");
    cbLampara_->setObjectName("cbLampara");
    cbPotencia_->setObjectName("cbPotencia");
    txtBuscar_->setObjectName("txtBuscar");
    txtBuscar_->setClearButtonEnabled(true);
    for (QComboBox* list : {cbFamilia_, cbLampara_, cbPotencia_}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        list->setMinimumContentsLength(8);
    }
    auto* filterRow = new QHBoxLayout(filters);
    const std::pair<QLabel*, QWidget*> filterItems[] = {{caption(701, "lblFamilia"), cbFamilia_},
                                                        {caption(702, "lblLampara"), cbLampara_},
                                                        {caption(703, "lblPotencia"), cbPotencia_},
                                                        {caption(5201, "lblBuscar"), txtBuscar_}};
    for (const auto& [label, field] : filterItems) {
        label->setBuddy(field);
        filterRow->addWidget(label);
        filterRow->addWidget(field, field == txtBuscar_ ? 2 : 0);
        if (field != txtBuscar_) {
            filterRow->addSpacing(8);
        }
    }

    // The grid.
    grid_->setObjectName("DBGrid");
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSortingEnabled(true);
    grid_->sortByColumn(0, Qt::AscendingOrder);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setSectionResizeMode(static_cast<int>(GridColumn::Description),
                                                    QHeaderView::Stretch);
    grid_->setMinimumHeight(150);

    // The luminaire: figures beside its description.
    auto* luminaire = new QGroupBox(this);
    luminaire->setObjectName("gbLuminaria");
    setTag(luminaire, 629);
    auto* luminaireFields = new QFormLayout;
    luminaireFields->addRow(caption(884, "lblDimCap"), value("lblDimensiones", &LuminaireSheet::dimensions));
    luminaireFields->addRow(caption(717, "lblMatrizCap"),
                            value("lblMatriz", &LuminaireSheet::photometricFile));
    luminaireFields->addRow(caption(730, "lblFHSCap"), value("lblFHS", &LuminaireSheet::fhs));
    luminaireFields->addRow(caption(731, "lblRendCap"), value("lblRendimiento", &LuminaireSheet::efficiency));
    luminaireFields->addRow(caption(732, "lblAlcanceCap"), value("lblAlcance", &LuminaireSheet::throwText));
    luminaireFields->addRow(caption(733, "lblDispCap"), value("lblDispersion", &LuminaireSheet::spreadText));
    luminaireFields->addRow(caption(734, "lblControlCap"), value("lblControl", &LuminaireSheet::controlText));
    luminaireFields->addRow(caption(744, "lblAlturaCap"),
                            value("lblAltura", &LuminaireSheet::recommendedHeight));
    descripcion_->setObjectName("Descripcion");
    descripcion_->setReadOnly(true);
    descripcion_->setOpenLinks(false);
    descripcion_->setMinimumWidth(260);
    auto* luminaireRow = new QHBoxLayout(luminaire);
    luminaireRow->addLayout(luminaireFields);
    luminaireRow->addWidget(descripcion_, 1);

    // The lamp.
    auto* lampGroup = new QGroupBox(this);
    lampGroup->setObjectName("gbLampara");
    setTag(lampGroup, 719);
    auto* lampFields = new QFormLayout(lampGroup);
    lampFields->addRow(caption(720, "lblTipoCap"), value("lblTipo", &LuminaireSheet::lampType));
    lampFields->addRow(caption(729, "lblILCOSCap"), value("lblILCOS", &LuminaireSheet::ilcos));
    lampFields->addRow(caption(718, "lblFlujoCap"), value("lblFlujo", &LuminaireSheet::flux));
    lampFields->addRow(caption(721, "lblPotCap"), value("lblPotenciaLamp", &LuminaireSheet::power));
    lampFields->addRow(caption(726, "lblEficCap"), value("lblEficacia", &LuminaireSheet::efficacy));
    lampFields->addRow(caption(722, "lblTCCap"), value("lblTC", &LuminaireSheet::colourTemperature));
    lampFields->addRow(caption(724, "lblIRCCap"), value("lblIRC", &LuminaireSheet::irc));
    lampFields->addRow(caption(725, "lblCasqCap"), value("lblCasquillo", &LuminaireSheet::cap));
    lampFields->addRow(caption(723, "lblCICap"), value("lblCI", &LuminaireSheet::colourIndex));

    // The three pictures.
    auto* pictures = new QHBoxLayout;
    const std::array<std::pair<int, const char*>, 3> pictureTags = {
        {{705, "Foto"}, {706, "Esquema"}, {707, "Polar"}}};
    for (size_t i = 0; i < frames_.size(); ++i) {
        auto* box = new QGroupBox(this);
        box->setObjectName(QString("gb") + pictureTags[i].second);
        setTag(box, pictureTags[i].first);
        auto* frame = new QLabel(box);
        frame->setObjectName(QString("Img") + pictureTags[i].second);
        frame->setFixedSize(kPictureSize, kPictureSize);
        frame->setAlignment(Qt::AlignCenter);
        frame->installEventFilter(this);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(4, 4, 4, 4);
        boxLayout->addWidget(frame);
        box->setMinimumHeight(kPictureSize + 30);
        frames_[i] = frame;
        pictures->addWidget(box);
    }
    pictures->addStretch(1);

    // Buttons.
    aceptar_->setObjectName("AceptarBtn");
    setTag(aceptar_, 95);
    aceptar_->setDefault(true);
    cancelar_->setObjectName("CancelarBtn");
    setTag(cancelar_, 96);
    ayuda_->setObjectName("AyudaBtn");
    setTag(ayuda_, 59);
    importar_->setObjectName("btImportar");
    setTag(importar_, 5200);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(importar_);
    buttons->addStretch(1);
    buttons->addWidget(aceptar_);
    buttons->addWidget(cancelar_);
    buttons->addWidget(ayuda_);
    pictures->addLayout(buttons);

    auto* details = new QHBoxLayout;
    details->addWidget(luminaire, 3);
    details->addWidget(lampGroup, 2);

    // The table and the details scroll on a small screen; the pictures and the buttons
    // beside them stay in view.
    auto* fields = new QVBoxLayout;
    fields->addWidget(filters);
    fields->addWidget(grid_, 1);
    fields->addLayout(details);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ScrollingContents(*this, fields), 1);
    layout->addLayout(pictures);
    resize(980, 760);
}

void TfrmBDLum::applyTexts()
{
    TranslateControls(this);
    txtBuscar_->setPlaceholderText(Text(5202));
    model_->retitle();
}

bool TfrmBDLum::openCatalogue()
{
    const TDatos& datos = TDatos::Instance();
    CatalogueConfig config;
    config.directory = datos.luminairesDir;
    config.lumiTable = datos.luminaireTable;
    config.lampTable = datos.lampTable;
    if (catalogue_.isOpen() && config.directory == openConfig_.directory &&
        config.lumiTable == openConfig_.lumiTable && config.lampTable == openConfig_.lampTable &&
        datos.language == openLanguage_) {
        return true;
    }
    std::string error;
    openConfig_ = config;
    openLanguage_ = datos.language;
    const bool opened = catalogue_.open(config, error);
    // A catalogue that cannot be opened shows empty lists and an empty grid.
    browser_.load(catalogue_, TextOf(728));
    return opened;
}

void TfrmBDLum::fillLists()
{
    const std::array<std::pair<QComboBox*, std::pair<const std::vector<std::string>*, int>>, 3> lists = {{
        {cbFamilia_, {&browser_.families(), browser_.family()}},
        {cbLampara_, {&browser_.lamps(), browser_.lamp()}},
        {cbPotencia_, {&browser_.powers(), browser_.power()}},
    }};
    for (const auto& [combo, content] : lists) {
        const QSignalBlocker block(combo);
        combo->clear();
        for (const std::string& item : *content.first) {
            combo->addItem(qs(item));
        }
        combo->setCurrentIndex(content.second);
    }
}

template <typename Change> void TfrmBDLum::change(Change&& apply)
{
    // A change made while another one is being applied is ignored.
    if (changing_) {
        return;
    }
    changing_ = true;
    const CatalogueRow* before = currentRow();
    const std::string code = before ? before->codigo : std::string();
    model_->resetWith(apply);
    fillLists();
    int row = browser_.indexOf(code);
    if (row < 0 && !browser_.rows().empty()) {
        row = 0;
    }
    changing_ = false;
    selectRow(row);
}

void TfrmBDLum::activate()
{
    applyTexts();
    change([this] { openCatalogue(); });
    if (target_) {
        const int located = browser_.locate(target_->luminaireCode());
        if (located >= 0) {
            selectRow(located);
        }
    }
    showCurrentRecord();
    grid_->setFocus();
}

void TfrmBDLum::showEvent(QShowEvent* event)
{
    activate();
    QDialog::showEvent(event);
    FitScrollingDialog(*this);
}

void TfrmBDLum::chooseFamily(int index)
{
    change([this, index] { browser_.chooseFamily(catalogue_, index); });
}

void TfrmBDLum::chooseLamp(int index)
{
    change([this, index] { browser_.chooseLamp(catalogue_, index); });
}

void TfrmBDLum::choosePower(int index)
{
    change([this, index] { browser_.choosePower(catalogue_, index); });
}

void TfrmBDLum::setSearchText(const QString& text)
{
    if (txtBuscar_->text() != text) {
        txtBuscar_->setText(text);
    }
    change([this, text] { browser_.setSearch(catalogue_, text.toStdString()); });
}

const CatalogueRow* TfrmBDLum::currentRow() const
{
    const int row = grid_->currentIndex().row();
    if (row < 0 || row >= static_cast<int>(browser_.rows().size())) {
        return nullptr;
    }
    return &browser_.rows()[static_cast<size_t>(row)];
}

void TfrmBDLum::selectRow(int row)
{
    if (row < 0 || row >= model_->rowCount({})) {
        grid_->setCurrentIndex({});
        grid_->clearSelection();
    } else {
        const QModelIndex index = model_->index(row, 0);
        grid_->setCurrentIndex(index);
        grid_->selectRow(row);
        grid_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    showCurrentRecord();
}

void TfrmBDLum::showCurrentRecord()
{
    if (changing_) {
        return;
    }
    const CatalogueRow* row = currentRow();
    aceptar_->setEnabled(row != nullptr);
    const TDatos& datos = TDatos::Instance();
    const LuminaireSheet sheet =
        row ? luminaireSheet(*row, {datos.photosDir, datos.descriptionsDir}, datos.language)
            : LuminaireSheet{};
    for (const auto& [label, field] : values_) {
        label->setText(qs(sheet.*field));
    }
    const std::array<const std::string*, 3> paths = {&sheet.photo, &sheet.scheme, &sheet.polar};
    for (size_t i = 0; i < frames_.size(); ++i) {
        const QString path = qs(*paths[i]);
        QPixmap pixmap;
        if (!path.isEmpty()) {
            pixmap.load(path);
        }
        framePaths_[i] = pixmap.isNull() ? QString() : path;
        frames_[i]->setVisible(!pixmap.isNull());
        frames_[i]->setToolTip(framePaths_[i]);
        frames_[i]->setPixmap(pixmap.isNull() ? QPixmap()
                                              : pixmap.scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio,
                                                              Qt::SmoothTransformation));
    }
    if (sheet.description.empty()) {
        descripcion_->clear();
    } else {
        LoadRtfFile(*descripcion_->document(), qs(sheet.description));
    }
}

bool TfrmBDLum::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (size_t i = 0; i < frames_.size(); ++i) {
            if (watched == frames_[i]) {
                showPicture(static_cast<int>(i));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBDLum::showPicture(int index)
{
    if (index < 0 || index >= static_cast<int>(framePaths_.size()) ||
        framePaths_[static_cast<size_t>(index)].isEmpty()) {
        return;
    }
    TfrmVerImagen::shared().showPicture(framePaths_[static_cast<size_t>(index)]);
}

void TfrmBDLum::AceptarBtnClick()
{
    const CatalogueRow* row = currentRow();
    if (!row) {
        return;
    }
    // The luminaire is handed over only when its photometric table is there to use.
    const std::string path = (std::filesystem::path(TDatos::Instance().luminairesDir) / row->matriz).string();
    std::error_code ec;
    if (row->matriz.empty() || !std::filesystem::is_regular_file(path, ec)) {
        PromptService::ask("Error", Text(1012) + ":\n\n" + qs(path), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    if (target_) {
        giveLuminaire(*target_, *row, TDatos::Instance().language);
    }
    accept();
}

void TfrmBDLum::CancelarBtnClick()
{
    reject();
}

void TfrmBDLum::AyudaBtnClick()
{
    ShowHelpTopic(HelpTopic::kLuminaireDatabase);
}

void TfrmBDLum::ImportarBtnClick()
{
    if (!importer_) {
        importer_ = new TfrmImportLum(this);
    }
    importer_->reset(catalogue_);
    if (PromptService::runModal(*importer_) != QDialog::Accepted || importer_->importedCodes().empty()) {
        return;
    }
    // The files were replaced: read them again, every luminaire shown.
    catalogue_.close();
    txtBuscar_->clear();
    change([this] {
        openCatalogue();
        browser_.setSearch(catalogue_, {});
    });
    selectRow(browser_.indexOf(importer_->importedCodes().front()));
}

bool TfrmBDLum::chooseFor(LuminaireTarget& target)
{
    const TDatos& datos = TDatos::Instance();
    const std::string table = (std::filesystem::path(datos.luminairesDir) / datos.luminaireTable).string();
    std::error_code ec;
    if (datos.luminaireTable.empty() || !std::filesystem::is_regular_file(table, ec)) {
        PromptService::ask("Error", Text(1012) + " " + qs(table), QMessageBox::Ok, QMessageBox::Critical);
        return false;
    }
    TfrmBDLum& window = shared();
    window.setTarget(&target);
    const bool chosen = PromptService::runModal(window) == QDialog::Accepted;
    window.setTarget(nullptr);
    return chosen;
}

} // namespace norvak::gui
