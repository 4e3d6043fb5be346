#include "gui/requirements/Formfc.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvak::gui {

namespace {

QPointer<TfrmFCons> sharedDialog;

void destroySharedDialog()
{
    delete sharedDialog.data();
}

QComboBox* list(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setMinimumContentsLength(24);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return combo;
}

void fill(QComboBox* combo, const std::vector<std::string>& items, int chosen)
{
    combo->clear();
    for (const std::string& item : items) {
        combo->addItem(QString::fromStdString(item));
    }
    combo->setCurrentIndex(chosen);
}

} // namespace

TfrmFCons::TfrmFCons(MaintenanceTables tables, QWidget* parent)
    : QDialog(parent), selection_(std::move(tables)), cbLamp_(list(this, "CBLamp")),
      cbHoras_(list(this, "CBHoras")), cbLimp_(list(this, "CBLimp")), cbIP_(list(this, "CBIP")),
      cbCont_(list(this, "CBCont")), lbFC_(new QLabel(this)), txtFactor_(new QLineEdit(this)),
      lblTyped_(new QLabel(this)), lblFuente_(new QLabel(this)), aceptar_(new QPushButton(this))
{
    setObjectName("frmFCons");
    setTag(this, 5350);
    lbFC_->setObjectName("LbFC");
    QFont big = lbFC_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lbFC_->setFont(big);
    lbFC_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    aceptar_->setObjectName("OKBtn");
    setTag(aceptar_, 95);
    aceptar_->setDefault(true);
    connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);

    auto* fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    const std::pair<int, QComboBox*> rows[] = {
        {1061, cbLamp_}, {1062, cbHoras_}, {1064, cbLimp_}, {1063, cbIP_}, {1065, cbCont_}};
    for (const auto& [tag, combo] : rows) {
        auto* label = new QLabel(this);
        label->setObjectName(combo->objectName() + "Label");
        setTag(label, tag);
        label->setBuddy(combo);
        fields->addRow(label, combo);
        connect(combo, &QComboBox::currentIndexChanged, this, &TfrmFCons::listChanged);
    }
    txtFactor_->setObjectName("txtFactor");
    lblTyped_->setObjectName("lblTyped");
    lblTyped_->setBuddy(txtFactor_);
    fields->addRow(lblTyped_, txtFactor_);
    connect(txtFactor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        selection_.typedFactor = text.trimmed().toStdString();
        showFactor();
    });
    auto* factorCaption = new QLabel(this);
    factorCaption->setObjectName("lblFC");
    setTag(factorCaption, 958);
    fields->addRow(factorCaption, lbFC_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(aceptar_);
    lblFuente_->setObjectName("lblFuente");
    lblFuente_->setWordWrap(true);
    lblFuente_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lblFuente_);
    layout->addStretch(1);
    layout->addLayout(buttons);
    reload();
}

TfrmFCons& TfrmFCons::shared()
{
    if (sharedDialog.isNull()) {
        MaintenanceTables tables;
        // A missing or unreadable file leaves the lists empty: the factor shows "------".
        ReadMaintenanceTables(TDatos::Instance().ProgramDir() + "EFICIENCIA.INI", tables);
        sharedDialog = new TfrmFCons(std::move(tables));
        qAddPostRoutine(destroySharedDialog);
    }
    return *sharedDialog;
}

void TfrmFCons::reload()
{
    setWindowTitle(Text(tagOf(this)));
    aceptar_->setText(Text(95));
    for (QLabel* label : findChildren<QLabel*>()) {
        if (tagOf(label) > 0) {
            QString text = Text(tagOf(label)).trimmed();
            label->setText(text.endsWith(':') ? text : text + ':');
        }
    }
    filling_ = true;
    const MaintenanceTables& t = selection_.tables();
    fill(cbLamp_, selection_.lampItems(TDatos::Instance().language), selection_.lampType);
    fill(cbHoras_, t.hours, selection_.hours);
    fill(cbLimp_, t.cleaning, selection_.cleaning);
    fill(cbIP_, t.ipClasses, selection_.ipClass);
    fill(cbCont_, t.pollution, selection_.pollution);
    txtFactor_->setText(QString::fromStdString(selection_.typedFactor));
    filling_ = false;
    lblFuente_->setText(Text(6705));
    showFactor();
}

void TfrmFCons::showFactor()
{
    // The typed figure is asked for only by LED (the lamp factor) and by hand (the
    // factor); the other lists do not count for a factor typed by hand.
    const bool typed = selection_.needsTypedFactor();
    const bool byHand = selection_.lampType == selection_.typedItem();
    txtFactor_->setEnabled(typed);
    lblTyped_->setEnabled(typed);
    lblTyped_->setText(Text(byHand ? 6704 : 6703));
    for (QComboBox* combo : {cbHoras_, cbLimp_, cbIP_, cbCont_}) {
        combo->setEnabled(!byHand);
    }
    lbFC_->setText(QString::fromStdString(selection_.factorText(TDatos::Instance().language)));
}

void TfrmFCons::showEvent(QShowEvent* event)
{
    reload();
    QDialog::showEvent(event);
}

void TfrmFCons::listChanged()
{
    if (filling_) {
        return;
    }
    selection_.lampType = cbLamp_->currentIndex();
    selection_.hours = cbHoras_->currentIndex();
    selection_.cleaning = cbLimp_->currentIndex();
    selection_.ipClass = cbIP_->currentIndex();
    selection_.pollution = cbCont_->currentIndex();
    showFactor();
}

QString TfrmFCons::run(MaintenanceCaller caller, MaintenanceChoices& stored, const QString& fieldText)
{
    prepareMaintenanceDialog(selection_, caller, stored);
    reload();
    // The dialog has only OK: closing it in any way takes the factor shown.
    PromptService::runModal(*this);
    return QString::fromStdString(finishMaintenanceDialog(selection_, caller, stored, fieldText.toStdString(),
                                                          TDatos::Instance().language));
}

} // namespace norvak::gui
