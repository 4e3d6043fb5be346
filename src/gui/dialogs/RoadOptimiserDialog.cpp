#include "gui/dialogs/RoadOptimiserDialog.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/app/Numbers.h"
#include "core/model/Estudio.h"
#include "gui/app/PromptService.h"
#include "gui/app/ScreenPlacement.h"
#include "gui/app/Texts.h"

#include <fmt/format.h>

#include <QScrollArea>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace norvak::gui {

namespace {

constexpr int kTextCaption = 6222;
constexpr int kTextClasses = 6223;
constexpr int kTextValues = 6224;
constexpr int kTextRangeHint = 6225;
constexpr int kTextBest = 6226;
constexpr int kTextRankBy = 6227;
constexpr int kTextPowerPerKm = 6228;
constexpr int kTextPdi = 6229;
constexpr int kTextAeci = 6230;
constexpr int kTextCount = 6231;
constexpr int kTextStart = 6232;
constexpr int kTextApply = 6233;
constexpr int kTextClose = 6234;
constexpr int kTextCalculating = 6235;
constexpr int kTextCancelled = 6236;
constexpr int kTextNearest = 6237;
constexpr int kTextChooseRow = 6238;
constexpr int kTextArrangements = 6212;
constexpr int kTextEvaluated = 6213;
constexpr int kTextPruned = 6214;
constexpr int kTextMeeting = 6215;
constexpr int kTextRefused = 6216;
constexpr int kTextLuminaires = 6200;
constexpr int kTextFilters = 704;
constexpr int kTextFamily = 701;
constexpr int kTextLamp = 702;
constexpr int kTextPower = 703;
constexpr int kTextCancel = 96;
constexpr int kTextProduct = 100;

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

QString caption(int id)
{
    return qs(CaptionOf(id)) + ':';
}

void fillList(QComboBox* combo, const std::vector<std::string>& items, const std::string& chosen)
{
    combo->clear();
    for (const std::string& item : items) {
        combo->addItem(qs(item));
    }
    combo->setCurrentIndex(std::max(0, combo->findText(qs(chosen))));
}

} // namespace

RoadOptimiserDialog::RoadOptimiserDialog(QWidget* parent)
    : QDialog(parent), cbZona_(new QComboBox(this)), lblClases_(new QLabel(this)),
      cbFamilia_(new QComboBox(this)), cbLampara_(new QComboBox(this)), cbPotencia_(new QComboBox(this)),
      lstLuminarias_(new QListWidget(this)), edAltura_(new QLineEdit(this)),
      edInterdist_(new QLineEdit(this)), edSaliente_(new QLineEdit(this)),
      edDistCalzada_(new QLineEdit(this)), edInclinacion_(new QLineEdit(this)),
      spMejores_(new QSpinBox(this)), cbOrden_(new QComboBox(this)), lblCuenta_(new QLabel(this)),
      btIniciar_(new QPushButton(this)), btCancelar_(new QPushButton(this)),
      progreso_(new QProgressBar(this)), lblEstado_(new QLabel(this)), sgRanking_(new QTableWidget(this)),
      btAplicar_(new QPushButton(this)), btCerrar_(new QPushButton(this))
{
    setObjectName("frmOptimizador");
    const std::pair<QWidget*, const char*> names[] = {{cbZona_, "cbZona"},
                                                      {lblClases_, "lblClases"},
                                                      {cbFamilia_, "cbFamilia"},
                                                      {cbLampara_, "cbLampara"},
                                                      {cbPotencia_, "cbPotencia"},
                                                      {lstLuminarias_, "lstLuminarias"},
                                                      {edAltura_, "edAltura"},
                                                      {edInterdist_, "edInterdist"},
                                                      {edSaliente_, "edSaliente"},
                                                      {edDistCalzada_, "edDistCalzada"},
                                                      {edInclinacion_, "edInclinacion"},
                                                      {spMejores_, "spMejores"},
                                                      {cbOrden_, "cbOrden"},
                                                      {lblCuenta_, "lblCuenta"},
                                                      {btIniciar_, "btIniciar"},
                                                      {btCancelar_, "btCancelar"},
                                                      {progreso_, "pbProgreso"},
                                                      {lblEstado_, "lblEstado"},
                                                      {sgRanking_, "sgRanking"},
                                                      {btAplicar_, "btAplicar"},
                                                      {btCerrar_, "btCerrar"}};
    for (const auto& [widget, name] : names) {
        widget->setObjectName(name);
    }

    // Zone and classes.
    auto* top = new QFormLayout;
    auto* zoneLabel = new QLabel(this);
    zoneLabel->setObjectName("lblZona");
    top->addRow(zoneLabel, cbZona_);
    auto* classesGroup = new QGroupBox(this);
    classesGroup->setObjectName("gbClases");
    auto* classesLayout = new QVBoxLayout(classesGroup);
    lblClases_->setWordWrap(true);
    lblClases_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    classesLayout->addWidget(lblClases_);
    connect(cbZona_, &QComboBox::currentIndexChanged, this, &RoadOptimiserDialog::chooseZone);

    // Luminaires with the luminaire window's filters.
    auto* lumGroup = new QGroupBox(this);
    lumGroup->setObjectName("gbLuminarias");
    auto* filters = new QFormLayout;
    for (auto [combo, name] : {std::pair{cbFamilia_, "lblFamilia"}, std::pair{cbLampara_, "lblLampara"},
                               std::pair{cbPotencia_, "lblPotencia"}}) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setBuddy(combo);
        filters->addRow(label, combo);
        connect(combo, &QComboBox::currentIndexChanged, this, &RoadOptimiserDialog::filterChanged);
    }
    lstLuminarias_->setMinimumHeight(160);
    connect(lstLuminarias_, &QListWidget::itemChanged, this, &RoadOptimiserDialog::luminaireToggled);
    auto* lumLayout = new QVBoxLayout(lumGroup);
    lumLayout->addLayout(filters);
    lumLayout->addWidget(lstLuminarias_, 1);

    // Ranges.
    auto* rangeGroup = new QGroupBox(this);
    rangeGroup->setObjectName("gbValores");
    auto* ranges = new QFormLayout;
    for (auto [edit, name] :
         {std::pair{edAltura_, "lblAltura"}, std::pair{edInterdist_, "lblInterdist"},
          std::pair{edSaliente_, "lblSaliente"}, std::pair{edDistCalzada_, "lblDistCalzada"},
          std::pair{edInclinacion_, "lblInclinacion"}}) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setBuddy(edit);
        ranges->addRow(label, edit);
        connect(edit, &QLineEdit::textEdited, this, &RoadOptimiserDialog::rangeEdited);
    }
    auto* hint = new QLabel(this);
    hint->setObjectName("lblFormato");
    hint->setWordWrap(true);
    spMejores_->setRange(1, 200);
    spMejores_->setValue(20);
    auto* bestLabel = new QLabel(this);
    bestLabel->setObjectName("lblMejores");
    ranges->addRow(bestLabel, spMejores_);
    auto* rankLabel = new QLabel(this);
    rankLabel->setObjectName("lblOrden");
    ranges->addRow(rankLabel, cbOrden_);
    auto* rangeLayout = new QVBoxLayout(rangeGroup);
    rangeLayout->addLayout(ranges);
    rangeLayout->addWidget(hint);
    rangeLayout->addWidget(lblCuenta_);
    rangeLayout->addStretch(1);

    // Running.
    connect(btIniciar_, &QPushButton::clicked, this, &RoadOptimiserDialog::start);
    connect(btCancelar_, &QPushButton::clicked, this, &RoadOptimiserDialog::cancel);
    progreso_->setRange(0, 1000);
    progreso_->setValue(0);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(btIniciar_);
    runRow->addWidget(btCancelar_);
    runRow->addWidget(progreso_, 1);

    sgRanking_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgRanking_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgRanking_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgRanking_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sgRanking_->horizontalHeader()->setStretchLastSection(false);
    sgRanking_->setWordWrap(false);
    sgRanking_->setMinimumHeight(180);
    connect(sgRanking_, &QTableWidget::itemSelectionChanged, this, [this] {
        btAplicar_->setEnabled(!running() && sgRanking_->currentRow() >= 0 && !shownRows_.empty());
    });
    connect(sgRanking_, &QTableWidget::cellDoubleClicked, this, &RoadOptimiserDialog::applySelected);
    connect(btAplicar_, &QPushButton::clicked, this, &RoadOptimiserDialog::applySelected);
    connect(btCerrar_, &QPushButton::clicked, this, &RoadOptimiserDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btAplicar_);
    buttons->addWidget(btCerrar_);
    lblEstado_->setWordWrap(true);

    auto* middle = new QHBoxLayout;
    middle->addWidget(lumGroup, 3);
    middle->addWidget(rangeGroup, 2);
    // Everything but the buttons scrolls on a small screen.
    auto* fields = new QVBoxLayout;
    fields->addLayout(top);
    fields->addWidget(classesGroup);
    fields->addLayout(middle, 2);
    fields->addLayout(runRow);
    fields->addWidget(sgRanking_, 3);
    fields->addWidget(lblEstado_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ScrollingContents(*this, fields), 1);
    layout->addLayout(buttons);
    resize(980, 760);

    auto* timer = new QTimer(this);
    timer->setInterval(100);
    connect(timer, &QTimer::timeout, this, [this] {
        if (running()) {
            const long long total = total_.load();
            progreso_->setValue(total > 0 ? static_cast<int>(1000 * done_.load() / total) : 0);
            lblEstado_->setText(qs(fmt::format(fmt::runtime(TextOf(kTextCalculating)), done_.load(), total)));
        }
    });
    timer->start();
    setRunning(false);
    reload();
}

RoadOptimiserDialog::~RoadOptimiserDialog()
{
    cancel_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

QLineEdit* RoadOptimiserDialog::range(OptimiserField field) const
{
    switch (field) {
    case OptimiserField::Height:
        return edAltura_;
    case OptimiserField::Spacing:
        return edInterdist_;
    case OptimiserField::Arm:
        return edSaliente_;
    case OptimiserField::Setback:
        return edDistCalzada_;
    case OptimiserField::Tilt:
        return edInclinacion_;
    case OptimiserField::Luminaires:
        break;
    }
    return nullptr;
}

void RoadOptimiserDialog::reload()
{
    setWindowTitle(Text(kTextCaption));
    findChild<QLabel*>("lblZona")->setText(caption(20));
    findChild<QGroupBox*>("gbClases")->setTitle(Text(kTextClasses));
    findChild<QGroupBox*>("gbLuminarias")->setTitle(Text(kTextLuminaires));
    findChild<QLabel*>("lblFamilia")->setText(caption(kTextFamily));
    findChild<QLabel*>("lblLampara")->setText(caption(kTextLamp));
    findChild<QLabel*>("lblPotencia")->setText(caption(kTextPower));
    findChild<QGroupBox*>("gbValores")->setTitle(Text(kTextValues));
    findChild<QLabel*>("lblAltura")->setText(caption(203));
    findChild<QLabel*>("lblInterdist")->setText(caption(426));
    findChild<QLabel*>("lblSaliente")->setText(caption(417));
    findChild<QLabel*>("lblDistCalzada")->setText(caption(420));
    findChild<QLabel*>("lblInclinacion")->setText(caption(418));
    findChild<QLabel*>("lblFormato")->setText(Text(kTextRangeHint));
    findChild<QLabel*>("lblMejores")->setText(caption(kTextBest));
    findChild<QLabel*>("lblOrden")->setText(caption(kTextRankBy));
    const int rank = std::max(0, cbOrden_->currentIndex());
    cbOrden_->clear();
    cbOrden_->addItems({Text(kTextPowerPerKm), Text(kTextPdi), Text(kTextAeci)});
    cbOrden_->setCurrentIndex(rank);
    btIniciar_->setText(Text(kTextStart));
    btCancelar_->setText(Text(kTextCancel));
    btAplicar_->setText(Text(kTextApply));
    btCerrar_->setText(Text(kTextClose));
    sgRanking_->setColumnCount(12);
    QStringList headings = {"#"};
    for (const std::string& h : optimiserHeadings()) {
        headings << qs(h);
    }
    sgRanking_->setHorizontalHeaderLabels(headings);
    sgRanking_->verticalHeader()->setVisible(false);
}

bool RoadOptimiserDialog::load(TEstudio& study, int kind, int slot)
{
    if (running()) {
        return false;
    }
    TDatos& datos = TDatos::Instance();
    study_ = &study;
    kind_ = kind;
    applied_ = false;
    result_.reset();
    shownRows_.clear();
    state_.reset();
    catalogue_ = std::make_unique<Catalogue>();
    CatalogueConfig config;
    config.directory = datos.luminairesDir;
    const CatalogueTableNames names = catalogueTableNames(datos.language);
    if (!names.lumi.empty()) {
        config.lumiTable = names.lumi;
        config.lampTable = names.lamp;
    }
    std::string error;
    if (!catalogue_->open(config, error)) {
        PromptService::ask(Text(kTextProduct), Text(1013) + "\n" + qs(error), QMessageBox::Ok,
                           QMessageBox::Warning);
        return false;
    }
    state_.emplace(study, *catalogue_, slot, datos.language);
    reload();
    filling_ = true;
    cbZona_->clear();
    for (const std::string& item : state_->zoneItems()) {
        cbZona_->addItem(qs(item));
    }
    const auto& zones = state_->zones();
    cbZona_->setCurrentIndex(
        static_cast<int>(std::find(zones.begin(), zones.end(), state_->zone()) - zones.begin()));
    filling_ = false;
    QStringList lines;
    for (const std::string& line : state_->classLines()) {
        lines << qs(line);
    }
    lblClases_->setText(lines.join('\n'));
    fillFilters();
    fillRanges();
    sgRanking_->setRowCount(0);
    progreso_->setValue(0);
    lblEstado_->clear();
    setRunning(false);
    return true;
}

void RoadOptimiserDialog::fillFilters()
{
    filling_ = true;
    const CatalogueFilter& f = state_->filter();
    fillList(cbFamilia_, state_->families(), f.family);
    fillList(cbLampara_, state_->lampTypes(), f.lampType);
    fillList(cbPotencia_, state_->powers(), f.power);
    filling_ = false;
    fillLuminaires();
}

void RoadOptimiserDialog::fillLuminaires()
{
    filling_ = true;
    lstLuminarias_->clear();
    for (int i : state_->shown()) {
        const CatalogueRow& r = state_->row(i);
        auto* item = new QListWidgetItem(
            qs(fmt::format("{} — {} — {} {} W", r.codigo, r.familia, r.tipo, r.potencia)), lstLuminarias_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(state_->checked(i) ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, i);
    }
    filling_ = false;
    // The first luminaire chosen in view.
    for (int r = 0; r < lstLuminarias_->count(); ++r) {
        if (lstLuminarias_->item(r)->checkState() == Qt::Checked) {
            lstLuminarias_->scrollToItem(lstLuminarias_->item(r));
            break;
        }
    }
    refreshCount();
}

void RoadOptimiserDialog::fillRanges()
{
    edAltura_->setText(qs(state_->height));
    edInterdist_->setText(qs(state_->spacing));
    edSaliente_->setText(qs(state_->arm));
    edDistCalzada_->setText(qs(state_->setback));
    edInclinacion_->setText(qs(state_->tilt));
    refreshCount();
}

void RoadOptimiserDialog::chooseZone(int index)
{
    if (filling_ || !state_ || index < 0 || index >= static_cast<int>(state_->zones().size())) {
        return;
    }
    state_->chooseZone(state_->zones()[static_cast<size_t>(index)]);
    fillLuminaires();
    fillRanges();
}

void RoadOptimiserDialog::filterChanged()
{
    if (filling_ || !state_) {
        return;
    }
    CatalogueFilter f = state_->filter();
    f.family = cbFamilia_->currentText().toStdString();
    f.lampType = cbLampara_->currentText().toStdString();
    f.power = cbPotencia_->currentText().toStdString();
    state_->setFilter(f);
    // The lamp and power lists follow the family, as in the luminaire window.
    fillFilters();
}

void RoadOptimiserDialog::luminaireToggled(QListWidgetItem* item)
{
    if (filling_ || !state_) {
        return;
    }
    state_->setChecked(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    refreshCount();
}

void RoadOptimiserDialog::rangeEdited()
{
    if (filling_ || !state_) {
        return;
    }
    state_->height = edAltura_->text().toStdString();
    state_->spacing = edInterdist_->text().toStdString();
    state_->arm = edSaliente_->text().toStdString();
    state_->setback = edDistCalzada_->text().toStdString();
    state_->tilt = edInclinacion_->text().toStdString();
    refreshCount();
}

void RoadOptimiserDialog::refreshCount()
{
    if (!state_) {
        return;
    }
    const long long n = state_->candidateCount();
    lblCuenta_->setText(n > 0 ? qs(fmt::format(fmt::runtime(TextOf(kTextCount)), n)) : QString());
}

void RoadOptimiserDialog::setRunning(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             cbZona_, cbFamilia_, cbLampara_, cbPotencia_, lstLuminarias_, edAltura_, edInterdist_,
             edSaliente_, edDistCalzada_, edInclinacion_, spMejores_, cbOrden_, btIniciar_, btCerrar_}) {
        w->setEnabled(!on);
    }
    btCancelar_->setEnabled(on);
    btAplicar_->setEnabled(!on && sgRanking_->currentRow() >= 0 && !shownRows_.empty());
}

void RoadOptimiserDialog::start()
{
    if (!state_ || running()) {
        return;
    }
    rangeEdited();
    state_->top = spMejores_->value();
    state_->rank = static_cast<OptimiserRank>(std::clamp(cbOrden_->currentIndex(), 0, 2));
    OptimiserJob job;
    std::string message;
    OptimiserField field = OptimiserField::Luminaires;
    if (!state_->makeJob(job, message, field)) {
        PromptService::ask(Text(kTextProduct), qs(message), QMessageBox::Ok, QMessageBox::Warning);
        QWidget* focus = range(field) != nullptr ? static_cast<QWidget*>(range(field)) : lstLuminarias_;
        focus->setFocus();
        return;
    }
    TDatos& datos = TDatos::Instance();
    job.kind = kind_;
    job.catalogue = catalogue_.get();
    job.settings = arrangementSettingsOf(datos);
    job.dataDir = datos.ProgramDir();
    job.cancel = &cancel_;
    job.progress = [this](long long done, long long total) {
        done_ = done;
        total_ = total;
    };
    cancel_ = false;
    done_ = 0;
    total_ = job.space.count();
    sgRanking_->setRowCount(0);
    shownRows_.clear();
    result_.reset();
    progreso_->setValue(0);
    setRunning(true);
    started_ = std::chrono::steady_clock::now();
    lblEstado_->setText(qs(fmt::format(fmt::runtime(TextOf(kTextCalculating)), 0, total_.load())));
    worker_ = std::thread([this, job = std::move(job)] {
        pending_ = optimiseRoad(job);
        QMetaObject::invokeMethod(this, &RoadOptimiserDialog::searchEnded, Qt::QueuedConnection);
    });
}

void RoadOptimiserDialog::cancel()
{
    cancel_ = true;
}

void RoadOptimiserDialog::waitForSearch()
{
    searchEnded();
}

void RoadOptimiserDialog::searchEnded()
{
    if (!worker_.joinable()) {
        return;
    }
    worker_.join();
    result_ = std::move(pending_);
    pending_ = OptimiserResult();
    setRunning(false);
    showResult();
}

void RoadOptimiserDialog::showResult()
{
    const OptimiserResult& r = *result_;
    if (!r.ok && !r.cancelled) {
        lblEstado_->clear();
        PromptService::ask(Text(kTextProduct), qs(r.message), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    const int language = TDatos::Instance().language;
    shownRows_ = r.ranked.empty() ? r.nearest : r.ranked;
    sgRanking_->setRowCount(static_cast<int>(shownRows_.size()));
    for (int row = 0; row < static_cast<int>(shownRows_.size()); ++row) {
        const OptimiserCandidate& candidate = shownRows_[static_cast<size_t>(row)];
        std::vector<std::string> cells = optimiserCells(candidate, language);
        cells.insert(cells.begin(), std::to_string(row + 1));
        // Every requirement with its figure, over the whole row.
        const QString checks = qs(optimiserChecksText(candidate, language));
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(qs(cells[static_cast<size_t>(c)]));
            item->setToolTip(checks);
            item->setTextAlignment(c == 1 || c == 11 ? Qt::AlignLeft | Qt::AlignVCenter
                                                     : Qt::AlignRight | Qt::AlignVCenter);
            sgRanking_->setItem(row, c, item);
        }
    }
    progreso_->setValue(r.cancelled ? progreso_->value() : 1000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    QString status = qs(fmt::format("{}: {}, {} {}, {} {}, {} {} ({} s)", TextOf(kTextArrangements), r.total,
                                    r.evaluated, TextOf(kTextEvaluated), r.pruned, TextOf(kTextPruned),
                                    r.meeting, TextOf(kTextMeeting), FormatNumber(seconds, 1, language)));
    if (r.refused > 0) {
        status += qs(fmt::format(", {} {}: {}", r.refused, TextOf(kTextRefused), r.refusal));
    }
    if (r.cancelled) {
        status = Text(kTextCancelled) + ' ' + status;
    } else if (r.ranked.empty()) {
        status = Text(kTextNearest) + ' ' + status;
    }
    lblEstado_->setText(status);
    if (!shownRows_.empty()) {
        sgRanking_->selectRow(0);
    }
    btAplicar_->setEnabled(!shownRows_.empty());
}

void RoadOptimiserDialog::applySelected()
{
    if (running() || study_ == nullptr || !state_) {
        return;
    }
    const int row = sgRanking_->currentRow();
    if (row < 0 || row >= static_cast<int>(shownRows_.size())) {
        PromptService::ask(Text(kTextProduct), Text(kTextChooseRow), QMessageBox::Ok,
                           QMessageBox::Information);
        return;
    }
    const ArrangementResult r = state_->apply(*study_, shownRows_[static_cast<size_t>(row)],
                                              arrangementSettingsOf(TDatos::Instance()));
    if (!r.ok) {
        PromptService::ask(Text(kTextProduct), qs(r.message), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    applied_ = true;
    accept();
}

void RoadOptimiserDialog::reject()
{
    // Closing while the search runs stops it first.
    if (running()) {
        cancel_ = true;
        searchEnded();
    }
    QDialog::reject();
}

void RoadOptimiserDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Within the available screen, buttons in view.
    FitScrollingDialog(*this);
}

bool RoadOptimiserDialog::run(TEstudio& study, int kind, int slot)
{
    if (!load(study, kind, slot)) {
        return false;
    }
    PromptService::runModal(*this);
    if (running()) {
        cancel_ = true;
        searchEnded();
    }
    return applied_;
}

} // namespace norvak::gui
