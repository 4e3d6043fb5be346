#include "gui/dialogs/CalcMethodDialog.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/model/Estudio.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace norvak::gui {

namespace {

constexpr int kTextMethod = 6100;       // "Calculation method:"
constexpr int kTextClassic = 6101;      // "Classic"
constexpr int kTextEn13201 = 6102;      // "EN 13201-3 (2015)"
constexpr int kTextClo = 6118;          // "Constant light output"
constexpr int kTextClassicHint = 6131;  // what the classic method computes on
constexpr int kTextEnHint = 6132;       // what the EN method computes on
constexpr int kTextProfileGroup = 6133; // "Yearly operating profile (EN 13201-5)"
constexpr int kTextHours = 6134;        // "Hours a year"
constexpr int kTextLevel = 6135;        // "Level (%)"
constexpr int kTextAdd = 6136;          // "Add period"
constexpr int kTextRemove = 6137;       // "Remove period"
constexpr int kTextOk = 95;
constexpr int kTextCancel = 96;

} // namespace

CalcMethodDialog::CalcMethodDialog(QWidget* parent)
    : QDialog(parent), rbClassic_(new QRadioButton(this)), rbEn_(new QRadioButton(this)),
      periods_(new QTableWidget(0, 2, this)), btAdd_(new QPushButton(this)), btRemove_(new QPushButton(this)),
      chkClo_(new QCheckBox(this)), lblSummary_(new QLabel(this)), aceptar_(new QPushButton(this)),
      cancelar_(new QPushButton(this))
{
    setObjectName("frmMetodoCalculo");
    rbClassic_->setObjectName("rbClasico");
    rbEn_->setObjectName("rbEN13201");
    periods_->setObjectName("sgPeriodos");
    btAdd_->setObjectName("btAnadirPeriodo");
    btRemove_->setObjectName("btQuitarPeriodo");
    chkClo_->setObjectName("chkFlujoConstante");
    lblSummary_->setObjectName("lblResumen");
    aceptar_->setObjectName("OKBtn");
    cancelar_->setObjectName("CancelBtn");

    auto* methods = new QButtonGroup(this);
    methods->addButton(rbClassic_);
    methods->addButton(rbEn_);
    auto* methodGroup = new QGroupBox(this);
    methodGroup->setObjectName("gbMetodo");
    auto* methodLayout = new QVBoxLayout(methodGroup);
    for (auto [button, hint] : {std::pair{rbClassic_, kTextClassicHint}, std::pair{rbEn_, kTextEnHint}}) {
        auto* explanation = new QLabel(methodGroup);
        explanation->setObjectName(button->objectName() + "Hint");
        explanation->setWordWrap(true);
        explanation->setIndent(24);
        setTag(explanation, hint);
        methodLayout->addWidget(button);
        methodLayout->addWidget(explanation);
    }
    connect(rbClassic_, &QRadioButton::toggled, this, [this](bool on) {
        if (state_ && on) {
            state_->method = CalcMethod::Classic;
        }
    });
    connect(rbEn_, &QRadioButton::toggled, this, [this](bool on) {
        if (state_ && on) {
            state_->method = CalcMethod::En13201;
        }
    });

    periods_->verticalHeader()->setVisible(false);
    periods_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    periods_->setSelectionBehavior(QAbstractItemView::SelectRows);
    periods_->setSelectionMode(QAbstractItemView::SingleSelection);
    periods_->setMinimumHeight(140);
    connect(periods_, &QTableWidget::cellChanged, this, &CalcMethodDialog::cellEdited);
    connect(btAdd_, &QPushButton::clicked, this, &CalcMethodDialog::addPeriod);
    connect(btRemove_, &QPushButton::clicked, this, &CalcMethodDialog::removePeriod);
    connect(chkClo_, &QCheckBox::toggled, this, [this](bool on) {
        if (state_) {
            state_->constantLightOutput = on;
        }
    });
    auto* profileGroup = new QGroupBox(this);
    profileGroup->setObjectName("gbPerfil");
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(btAdd_);
    rowButtons->addWidget(btRemove_);
    rowButtons->addStretch(1);
    auto* profileLayout = new QVBoxLayout(profileGroup);
    profileLayout->addWidget(periods_, 1);
    profileLayout->addLayout(rowButtons);
    profileLayout->addWidget(chkClo_);
    profileLayout->addWidget(lblSummary_);

    aceptar_->setDefault(true);
    connect(aceptar_, &QPushButton::clicked, this, &CalcMethodDialog::accept);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(aceptar_);
    buttons->addWidget(cancelar_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(methodGroup);
    layout->addWidget(profileGroup, 1);
    layout->addLayout(buttons);
    resize(460, 460);
    reload();
}

void CalcMethodDialog::reload()
{
    setWindowTitle(QString::fromStdString(CaptionOf(kTextMethod)));
    findChild<QGroupBox*>("gbMetodo")->setTitle(QString::fromStdString(CaptionOf(kTextMethod)));
    findChild<QGroupBox*>("gbPerfil")->setTitle(Text(kTextProfileGroup));
    rbClassic_->setText(Text(kTextClassic));
    rbEn_->setText(Text(kTextEn13201));
    for (QLabel* label : findChildren<QLabel*>()) {
        if (tagOf(label) > 0) {
            label->setText(Text(tagOf(label)));
        }
    }
    periods_->setHorizontalHeaderLabels({Text(kTextHours), Text(kTextLevel)});
    btAdd_->setText(Text(kTextAdd));
    btRemove_->setText(Text(kTextRemove));
    chkClo_->setText(Text(kTextClo));
    aceptar_->setText(Text(kTextOk));
    cancelar_->setText(Text(kTextCancel));
}

void CalcMethodDialog::load(const TEstudio& study)
{
    state_.emplace(study, TDatos::Instance().language);
    reload();
    filling_ = true;
    rbClassic_->setChecked(state_->method == CalcMethod::Classic);
    rbEn_->setChecked(state_->method == CalcMethod::En13201);
    chkClo_->setChecked(state_->constantLightOutput);
    filling_ = false;
    fillRows();
}

void CalcMethodDialog::fillRows()
{
    filling_ = true;
    periods_->setRowCount(static_cast<int>(state_->rows.size()));
    for (int r = 0; r < periods_->rowCount(); ++r) {
        const ProfileRow& row = state_->rows[static_cast<size_t>(r)];
        periods_->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.hours)));
        periods_->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(row.level)));
    }
    filling_ = false;
    btRemove_->setEnabled(periods_->rowCount() > 0);
    refreshSummary();
}

void CalcMethodDialog::cellEdited(int row, int column)
{
    if (filling_ || !state_ || row < 0 || row >= static_cast<int>(state_->rows.size())) {
        return;
    }
    ProfileRow& r = state_->rows[static_cast<size_t>(row)];
    (column == 0 ? r.hours : r.level) = periods_->item(row, column)->text().toStdString();
    refreshSummary();
}

void CalcMethodDialog::refreshSummary()
{
    lblSummary_->setText(state_ ? QString::fromStdString(state_->summary()) : QString());
}

void CalcMethodDialog::addPeriod()
{
    if (!state_) {
        return;
    }
    state_->addRow();
    fillRows();
    periods_->setCurrentCell(periods_->rowCount() - 1, 0);
}

void CalcMethodDialog::removePeriod()
{
    if (!state_) {
        return;
    }
    state_->removeRow(periods_->currentRow());
    fillRows();
}

void CalcMethodDialog::accept()
{
    if (!state_) {
        return;
    }
    const CalcMethodState::Check c = state_->check();
    if (!c.ok) {
        if (c.row >= 0) {
            periods_->setCurrentCell(c.row, std::max(c.column, 0));
        }
        PromptService::ask(Text(100), QString::fromStdString(c.message), QMessageBox::Ok,
                           QMessageBox::Warning);
        periods_->setFocus();
        return;
    }
    QDialog::accept();
}

bool CalcMethodDialog::run(TEstudio& study)
{
    load(study);
    if (PromptService::runModal(*this) != QDialog::Accepted) {
        return false;
    }
    return state_->apply(study);
}

} // namespace norvak::gui
