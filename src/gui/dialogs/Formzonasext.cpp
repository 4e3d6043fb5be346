#include "gui/dialogs/Formzonasext.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/model/Estudio.h"
#include "gui/app/Formopciones.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"
#include "gui/requirements/Formtipovia.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace norvak::gui {

namespace {

using F = ExteriorField;

const QString kAppTitle = QStringLiteral("NORVAK");
const QString kInfinite = QStringLiteral("± oo");

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}


} // namespace

TfrmZonasExt::TfrmZonasExt(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmZonasExt");
    setTag(this, 300);
    build();
    applyTexts();
}

TfrmZonasExt::~TfrmZonasExt() = default;

void TfrmZonasExt::build()
{
    const auto edit = [this](QWidget* parent, const char* name, F f, int width = 60) {
        auto* line = new QLineEdit(parent);
        line->setObjectName(name);
        line->setMinimumWidth(width);
        fields_[f] = line;
        connect(line, &QLineEdit::textEdited, this, [this, f](const QString& v) { fieldEdited(f, v); });
        return line;
    };

    // ---- the zone slots -----------------------------------------------------------------
    tabs_ = new QTabBar(this);
    tabs_->setObjectName("PageControl");
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    for (int slot = 0; slot < kMaxZones; ++slot) {
        tabs_->addTab(QString());
        tabs_->setTabVisible(slot, false);
    }
    connect(tabs_, &QTabBar::currentChanged, this, [this](int slot) {
        if (!syncing_ && slot >= 0) {
            state_.selectSlot(slot);
            sync();
        }
    });
    btAgregar_ = TaggedButton(this, "btAgregar", 314);
    connect(btAgregar_, &QPushButton::clicked, this, &TfrmZonasExt::btAgregarClick);
    btEliminar_ = TaggedButton(this, "btEliminar", 315);
    connect(btEliminar_, &QPushButton::clicked, this, &TfrmZonasExt::btEliminarClick);

    zonePanel_ = new QWidget(this);
    zonePanel_->setObjectName("pnZona");

    // ---- name, calculation and colours ---------------------------------------------------
    auto* nombre = edit(zonePanel_, "txtNombre", F::Name, 180);
    nombre->setMaxLength(static_cast<int>(kMaxZoneName));
    chkCalcular_ = new QCheckBox(zonePanel_);
    chkCalcular_->setObjectName("chkCalcular");
    setTag(chkCalcular_, 313);
    connect(chkCalcular_, &QCheckBox::clicked, this, [this](bool on) {
        state_.setCalculate(on);
        sync();
    });
    auto* colores = TaggedGroup(zonePanel_, "gbColores", 614);
    colores_ = new QComboBox(colores);
    colores_->setObjectName("cbColor");
    for (int i = 0; i < kExteriorColourItems; ++i) {
        colores_->addItem(QString());
    }
    connect(colores_, &QComboBox::activated, this, [this](int item) {
        state_.chooseColourItem(item);
        sync();
    });
    auto* cambiar = TaggedButton(colores, "btCambiar", 618);
    connect(cambiar, &QPushButton::clicked, this, &TfrmZonasExt::changeColourClick);
    auto* sinColor = TaggedButton(colores, "btSinColor", 617);
    connect(sinColor, &QPushButton::clicked, this, &TfrmZonasExt::noColourClick);
    auto* cg = new QGridLayout(colores);
    cg->addWidget(colores_, 0, 0, 1, 2);
    cg->addWidget(cambiar, 1, 0);
    cg->addWidget(sinColor, 1, 1);

    auto* nameColumn = new QVBoxLayout;
    nameColumn->addWidget(TaggedLabel(zonePanel_, "lblNombre", 504));
    nameColumn->addWidget(nombre);
    nameColumn->addWidget(chkCalcular_);
    nameColumn->addWidget(colores);
    nameColumn->addStretch(1);

    // ---- surface ------------------------------------------------------------------------
    gbPavimento_ = TaggedGroup(zonePanel_, "gbPavimento", 308);
    pavimento_ = new QComboBox(gbPavimento_);
    pavimento_->setObjectName("TPavComboBox");
    pavimento_->addItems({"R1", "R2", "R3", "R4"});
    connect(pavimento_, &QComboBox::activated, this, [this](int item) {
        if (!syncing_) {
            state_.edit(F::Surface, pavimento_->itemText(item).toStdString());
            sync();
        }
    });
    auto* pg = new QGridLayout(gbPavimento_);
    pg->addWidget(TaggedLabel(gbPavimento_, "lblTipoPav", 309), 0, 0);
    pg->addWidget(pavimento_, 0, 1);
    pg->addWidget(TaggedLabel(gbPavimento_, "lblCPav", 310), 1, 0);
    pg->addWidget(edit(gbPavimento_, "CPav", F::Q0), 1, 1);

    // ---- observers: luminance, and vertical illuminance with its "± oo" choices ----------
    gbObservador_ = TaggedGroup(zonePanel_, "gbObservador", 311);
    QGroupBox* observador = gbObservador_;
    auto* og = new QGridLayout(observador);
    og->addWidget(TaggedLabel(observador, "lblLuminancias", 316), 0, 0, 1, 5);
    og->addWidget(UnitLabel(observador, "X:"), 1, 0);
    og->addWidget(edit(observador, "ObsXL", F::LuminanceX), 1, 2);
    og->addWidget(UnitLabel(observador, "m"), 1, 3);
    og->addWidget(UnitLabel(observador, "Y:"), 2, 0);
    og->addWidget(edit(observador, "ObsYL", F::LuminanceY), 2, 2);
    og->addWidget(UnitLabel(observador, "m"), 2, 3);
    og->addWidget(TaggedLabel(observador, "lblIluminancias", 317), 3, 0, 1, 5);
    const auto verticalRow = [&](int row, bool x) {
        auto* value = new QRadioButton(observador);
        value->setObjectName(x ? "rbXValor" : "rbYValor");
        auto* infinite = new QRadioButton(kInfinite, observador);
        infinite->setObjectName(x ? "rbXInfinito" : "rbYInfinito");
        auto* pair = new QButtonGroup(observador);
        pair->addButton(value);
        pair->addButton(infinite);
        connect(infinite, &QRadioButton::toggled, this, [this, x](bool on) {
            if (syncing_) {
                return;
            }
            if (x) {
                state_.setAlongX(on);
            } else {
                state_.setAlongY(on);
            }
            sync();
        });
        og->addWidget(UnitLabel(observador, x ? "X:" : "Y:"), row, 0);
        og->addWidget(value, row, 1);
        og->addWidget(edit(observador, x ? "ObsXE" : "ObsYE", x ? F::VerticalX : F::VerticalY), row, 2);
        og->addWidget(UnitLabel(observador, "m"), row, 3);
        og->addWidget(infinite, row, 4);
        (x ? rbXValor_ : rbYValor_) = value;
        (x ? rbXInfinito_ : rbYInfinito_) = infinite;
    };
    verticalRow(4, true);
    verticalRow(5, false);
    og->setColumnStretch(5, 1);

    // ---- calculation grid ----------------------------------------------------------------
    gbMalla_ = TaggedGroup(zonePanel_, "gbMalla", 622);
    auto* mg = new QGridLayout(gbMalla_);
    nx_ = new QLabel(gbMalla_);
    nx_->setObjectName("NX");
    ny_ = new QLabel(gbMalla_);
    ny_->setObjectName("NY");
    for (QLabel* count : {nx_, ny_}) {
        count->setFrameShape(QFrame::StyledPanel);
        count->setMinimumWidth(40);
    }
    mg->addWidget(TaggedLabel(gbMalla_, "lblInterDistMalla", 426), 0, 0);
    mg->addWidget(UnitLabel(gbMalla_, "X:"), 0, 1);
    mg->addWidget(edit(gbMalla_, "aoEditInterDistX", F::GridSpacingX, 45), 0, 2);
    mg->addWidget(UnitLabel(gbMalla_, "Y:"), 0, 3);
    mg->addWidget(edit(gbMalla_, "aoEditInterDistY", F::GridSpacingY, 45), 0, 4);
    mg->addWidget(UnitLabel(gbMalla_, "m"), 0, 5);
    // The spacing the calculation will use, and a warning when the drawing area cuts
    // the zone or makes its grid coarser than typed.
    effective_ = new QLabel(gbMalla_);
    effective_->setObjectName("lblInterDistEfectiva");
    mg->addWidget(effective_, 0, 6);
    gridWarning_ = new QLabel(gbMalla_);
    gridWarning_->setObjectName("lblAvisoMalla");
    gridWarning_->setWordWrap(true);
    gridWarning_->setStyleSheet("color: #b00000");
    gridWarning_->setMinimumWidth(260);
    mg->addWidget(gridWarning_, 2, 0, 1, 7);
    mg->addWidget(TaggedLabel(gbMalla_, "lblNumPuntos", 318), 1, 0);
    mg->addWidget(UnitLabel(gbMalla_, "X:"), 1, 1);
    mg->addWidget(nx_, 1, 2);
    mg->addWidget(UnitLabel(gbMalla_, "Y:"), 1, 3);
    mg->addWidget(ny_, 1, 4);

    auto* dataColumn = new QVBoxLayout;
    dataColumn->addWidget(gbPavimento_);
    dataColumn->addWidget(observador);
    dataColumn->addStretch(1);
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(gbMalla_);
    gridColumn->addStretch(1);
    auto* panel = new QHBoxLayout(zonePanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(nameColumn);
    panel->addLayout(dataColumn);
    panel->addLayout(gridColumn);
    // A larger window gives the room to the right, not to the fields.
    panel->addStretch(1);

    // ---- the study's drawing area ---------------------------------------------------------
    auto* dibujo = TaggedGroup(this, "gbZonaDibujo", 301);
    auto* dg = new QGridLayout(dibujo);
    const auto areaRow = [&](int row, const char* label, int tag, const char* name, F f, int length) {
        dg->addWidget(TaggedLabel(dibujo, label, tag), row, 0);
        QLineEdit* line = edit(dibujo, name, f);
        line->setMaxLength(length);
        dg->addWidget(line, row, 1);
        dg->addWidget(UnitLabel(dibujo, "m"), row, 2);
    };
    areaRow(0, "lblXMax", 302, "XMAX", F::XMax, 6);
    areaRow(1, "lblYMax", 303, "YMAX", F::YMax, 6);
    areaRow(2, "lblDeltaX", 620, "DeltaX", F::GridStep, 4);

    // ---- buttons --------------------------------------------------------------------------
    btTV_ = TaggedButton(this, "btTV", 5403);
    connect(btTV_, &QPushButton::clicked, this, &TfrmZonasExt::btTVClick);

    auto* tabRow = new QHBoxLayout;
    tabRow->addWidget(tabs_, 1);
    tabRow->addWidget(btAgregar_);
    tabRow->addWidget(btEliminar_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btTV_);
    AddOkCancelHelp(this, buttons, [this] { AceptarBtnClick(); }, [this] { CancelarBtnClick(); },
                    QString::fromUtf8(HelpTopic::kExteriorZones));
    // The drawing area is the study's: it stays when no zone is left.
    auto* areaColumn = new QVBoxLayout;
    areaColumn->addWidget(dibujo);
    areaColumn->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(zonePanel_, 1);
    body->addLayout(areaColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tabRow);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}

void TfrmZonasExt::applyTexts()
{
    TranslateControls(this);
    for (int i = 0; i < kExteriorColourItems; ++i) {
        colores_->setItemText(i, Text(kExteriorColourTexts[i]));
    }
    rbXInfinito_->setToolTip(Text(5552));
    rbYInfinito_->setToolTip(Text(5553));
    // The classification is offered in every language.
    btTV_->setVisible(true);
}

QLineEdit* TfrmZonasExt::field(ExteriorField f) const
{
    const auto it = fields_.find(f);
    return it != fields_.end() ? it->second : nullptr;
}

QRadioButton* TfrmZonasExt::verticalButton(bool x, bool infinite) const
{
    if (x) {
        return infinite ? rbXInfinito_ : rbXValor_;
    }
    return infinite ? rbYInfinito_ : rbYValor_;
}

int TfrmZonasExt::runFor(TEstudio& study, int slot)
{
    study_ = &study;
    state_.setPreselected(slot);
    reload();
    return PromptService::runModal(*this);
}

void TfrmZonasExt::reload()
{
    accepted_ = false;
    applyTexts();
    if (study_ != nullptr) {
        state_.activate(*study_, TDatos::Instance().language);
    }
    colores_->setCurrentIndex(0);
    sync();
}

void TfrmZonasExt::sync()
{
    syncing_ = true;
    const ExteriorZonesState& s = state_;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        tabs_->setTabVisible(slot, s.inUse(slot));
        tabs_->setTabText(slot, qs(s.tabCaption(slot)));
    }
    if (s.shownSlot() >= 0) {
        tabs_->setCurrentIndex(s.shownSlot());
    }
    for (const auto& [f, line] : fields_) {
        const QString shown = qs(s.field(f).shown);
        if (line->text() != shown) {
            line->setText(shown);
            line->setCursorPosition(0);
        }
    }
    pavimento_->setCurrentIndex(pavimento_->findText(qs(s.field(F::Surface).value())));
    nx_->setText(qs(s.field(F::GridPointsX).shown));
    ny_->setText(qs(s.field(F::GridPointsY).shown));
    effective_->setText(qs(s.effectiveSpacingText()));
    const QString warning = qs(s.gridWarning());
    gridWarning_->setText(warning);
    gridWarning_->setVisible(!warning.isEmpty());
    chkCalcular_->setChecked(s.calculate());
    rbXInfinito_->setChecked(s.alongX());
    rbXValor_->setChecked(!s.alongX());
    rbYInfinito_->setChecked(s.alongY());
    rbYValor_->setChecked(!s.alongY());
    colores_->setCurrentIndex(s.colourItem());
    for (int i = 0; i < kExteriorColourItems; ++i) {
        colores_->setItemIcon(i, ColourSwatch(s.shownColour(i)));
    }

    zonePanel_->setVisible(s.zoneControlsVisible());
    btEliminar_->setEnabled(s.zoneControlsVisible());
    const bool calculated = s.calculationControlsEnabled();
    gbPavimento_->setEnabled(calculated);
    gbMalla_->setEnabled(calculated);
    gbObservador_->setEnabled(calculated);
    rbXValor_->setEnabled(s.verticalXEnabled());
    rbXInfinito_->setEnabled(s.verticalXEnabled());
    field(F::VerticalX)->setEnabled(s.verticalXValueEnabled());
    rbYValor_->setEnabled(s.verticalYEnabled());
    rbYInfinito_->setEnabled(s.verticalYEnabled());
    field(F::VerticalY)->setEnabled(s.verticalYValueEnabled());
    syncing_ = false;
}

void TfrmZonasExt::fieldEdited(ExteriorField f, const QString& text)
{
    if (syncing_) {
        return;
    }
    state_.edit(f, text.toStdString());
    sync();
}

void TfrmZonasExt::btAgregarClick()
{
    if (state_.add()) {
        sync();
        field(F::Name)->setFocus();
        field(F::Name)->selectAll();
    }
}

void TfrmZonasExt::btEliminarClick()
{
    if (state_.shownSlot() < 0) {
        return;
    }
    if (state_.removeNeedsConfirmation() &&
        PromptService::ask(QString(), Text(1014), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) !=
            QMessageBox::Yes) {
        return;
    }
    state_.remove();
    sync();
}

void TfrmZonasExt::changeColourClick()
{
    QColor colour = ToQColor(state_.shownColour(state_.colourItem()));
    if (PromptService::askColour(colour)) {
        state_.setColour(FromQColor(colour));
    }
    sync();
}

void TfrmZonasExt::noColourClick()
{
    state_.setColour(kNoColour);
    sync();
}

void TfrmZonasExt::btTVClick()
{
    if (study_ == nullptr) {
        return;
    }
    // The classification works on the study's zones: they are written first, checked
    // as OK checks them.
    const ExteriorResult written = state_.accept(TDatos::Instance().pavementsDir);
    sync();
    if (!written.ok) {
        showRefusal(written);
        return;
    }
    if (studyChanged_) {
        studyChanged_();
    }
    if (activeZoneCount(study_->zonas) > 0) {
        TfrmTVia::shared().showForZone(*study_, state_.field(F::Name).value());
    }
}

void TfrmZonasExt::showRefusal(const ExteriorResult& refusal)
{
    PromptService::ask(kAppTitle, qs(refusal.message), QMessageBox::Ok, QMessageBox::Warning);
    QWidget* target = refusal.slot < 0                 ? static_cast<QWidget*>(btAgregar_)
                      : refusal.field == F::Surface    ? static_cast<QWidget*>(pavimento_)
                      : refusal.field == F::GridPointsX ? static_cast<QWidget*>(field(F::GridSpacingX))
                      : refusal.field == F::GridPointsY ? static_cast<QWidget*>(field(F::GridSpacingY))
                                                        : static_cast<QWidget*>(field(refusal.field));
    if (target != nullptr && target->isEnabled()) {
        target->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(target)) {
            line->selectAll();
        }
    }
}

void TfrmZonasExt::AceptarBtnClick()
{
    accepted_ = true;
    done(QDialog::Accepted);
}

void TfrmZonasExt::CancelarBtnClick()
{
    accepted_ = false;
    done(QDialog::Rejected);
}

void TfrmZonasExt::done(int result)
{
    if (!accepted_ || study_ == nullptr) {
        QDialog::done(QDialog::Rejected);
        return;
    }
    const ExteriorResult outcome = state_.accept(TDatos::Instance().pavementsDir);
    sync();
    if (!outcome.ok) {
        accepted_ = false;
        showRefusal(outcome);
        return;
    }
    QDialog::done(result);
}

} // namespace norvak::gui
