#include "gui/dialogs/Formdispreg.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/model/Estudio.h"
#include "core/photometry/Catalogue.h"
#include "core/photometry/CatalogueCodeCheck.h"
#include "gui/app/Formopciones.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/ScreenPlacement.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"
#include "gui/calc/FormCalculInclinacio.h"
#include "gui/photometry/Formbdlum.h"
#include "gui/photometry/Formverimagen.h"
#include "gui/requirements/Formfc.h"
#include "gui/requirements/Formtipovia.h"
#include "gui/view/Canvas.h"
#include "gui/view/Dibujos.h"

#include <QScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace norvak::gui {

namespace {

using T = ArrangementText;

const QString kAppTitle = QStringLiteral("NORVAK");

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}


// The control a refused field is typed in.
T textOf(ArrangementField field)
{
    using F = ArrangementField;
    switch (field) {
    case F::Width:
        return T::Width;
    case F::Q0:
        return T::Q0;
    case F::ObserverX:
        return T::ObserverX;
    case F::ObserverY:
        return T::ObserverY;
    case F::GridPointsY:
        return T::GridPointsY;
    case F::GridSpacingX:
    case F::GridPointsX:
        return T::GridSpacingX;
    case F::GridSpacingY:
        return T::GridSpacingY;
    case F::LaneCount:
        return T::LaneCount;
    case F::Spacing:
        return T::Spacing;
    case F::InitialDistance:
        return T::InitialDistance;
    case F::Setback:
        return T::Setback;
    case F::Height:
        return T::Height;
    case F::Arm:
        return T::Arm;
    case F::Tilt:
        return T::Tilt;
    case F::Rotation:
        return T::Rotation;
    case F::Maintenance:
        return T::Maintenance;
    case F::Flux:
        return T::Flux;
    case F::Surface:
        return T::Surface;
    default:
        return T::LuminaireCode;
    }
}

constexpr int kColourTexts[kZoneColourItems] = {633, 623, 624, 625, 626, 631, 632};

} // namespace

// The preview's drawing area: shows the last drawn image and asks for a new one when
// its size changes.
class PreviewArea : public QWidget
{
public:
    explicit PreviewArea(QWidget* parent) : QWidget(parent) {}

    std::function<void()> resized;
    QImage image;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (resized) {
            resized();
        }
    }
};

TfrmDispReg::TfrmDispReg(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmDispReg");
    setTag(this, 400);
    build();
    applyTexts();
}

TfrmDispReg::~TfrmDispReg() = default;

void TfrmDispReg::build()
{
    const auto edit = [this](QWidget* parent, const char* name, T text, int width = 60) {
        auto* line = new QLineEdit(parent);
        line->setObjectName(name);
        line->setMinimumWidth(width);
        fields_[text] = line;
        connect(line, &QLineEdit::textEdited, this, [this, text](const QString& v) { fieldEdited(text, v); });
        return line;
    };

    // ---- zones and their data --------------------------------------------------------
    auto* zonas = TaggedGroup(this, "gbZonas", 401);
    lista_ = new QListWidget(zonas);
    lista_->setObjectName("ListaZonas");
    for (int slot = 0; slot < kMaxZones; ++slot) {
        auto* item = new QListWidgetItem(lista_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lista_->setMinimumHeight(lista_->sizeHintForRow(0) * kMaxZones + 6);
    connect(lista_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_ && row >= 0) {
            state_.selectSlot(row);
            changed();
        }
    });
    connect(lista_, &QListWidget::itemChanged, this, &TfrmDispReg::itemChanged);
    (new QVBoxLayout(zonas))->addWidget(lista_);

    zoneGroup_ = new QGroupBox(this);
    zoneGroup_->setObjectName("gbZona");
    auto* zg = new QGridLayout(zoneGroup_);
    auto* nombre = edit(zoneGroup_, "txtNombre", T::Name, 120);
    nombre->setMaxLength(30);
    zg->addWidget(TaggedLabel(zoneGroup_, "lblNombre", 504), 0, 0);
    zg->addWidget(nombre, 0, 1, 1, 3);
    colores_ = new QComboBox(zoneGroup_);
    colores_->setObjectName("cbColor");
    for (int i = 0; i < kZoneColourItems; ++i) {
        colores_->addItem(QString());
    }
    connect(colores_, &QComboBox::activated, this, [this](int item) {
        state_.chooseColourItem(item);
        changed();
    });
    auto* cambiar = new QPushButton(zoneGroup_);
    cambiar->setObjectName("btCambiar");
    setTag(cambiar, 618);
    connect(cambiar, &QPushButton::clicked, this, &TfrmDispReg::changeColourClick);
    auto* sinColor = new QPushButton(zoneGroup_);
    sinColor->setObjectName("btSinColor");
    setTag(sinColor, 617);
    connect(sinColor, &QPushButton::clicked, this, &TfrmDispReg::noColourClick);
    zg->addWidget(TaggedLabel(zoneGroup_, "lblColores", 614), 1, 0);
    zg->addWidget(colores_, 1, 1, 1, 3);
    auto* colourButtons = new QHBoxLayout;
    colourButtons->addWidget(cambiar);
    colourButtons->addWidget(sinColor);
    zg->addLayout(colourButtons, 2, 1, 1, 3);
    zg->addWidget(TaggedLabel(zoneGroup_, "lblAnchura", 422), 3, 0);
    zg->addWidget(edit(zoneGroup_, "Anchura", T::Width), 3, 1);
    zg->addWidget(UnitLabel(zoneGroup_, "m"), 3, 2);
    auto* lblCarriles = TaggedLabel(zoneGroup_, "lblCarriles", 427);
    carriles_ = new QSpinBox(zoneGroup_);
    carriles_->setObjectName("txtCarriles");
    carriles_->setRange(0, kMaxLanes);
    connect(carriles_, &QSpinBox::valueChanged, this, [this](int lanes) {
        if (!syncing_) {
            state_.edit(T::LaneCount, std::to_string(lanes));
            changed();
        }
    });
    zg->addWidget(lblCarriles, 4, 0);
    zg->addWidget(carriles_, 4, 1);
    laneControls_ = {lblCarriles, carriles_};
    zg->setColumnStretch(1, 1);

    // ---- the row arrangement -----------------------------------------------------------
    auto* disposicion = TaggedGroup(this, "gbDisposicion", 402);
    auto* dg = new QGridLayout(disposicion);
    const std::pair<RowKind, std::pair<const char*, int>> kinds[] = {
        {RowKind::None, {"rbSinPuntos", 423}},      {RowKind::Unilateral, {"rbUnilateral", 404}},
        {RowKind::Bilateral, {"rbBilateral", 405}}, {RowKind::Staggered, {"rbTresbolillo", 406}},
        {RowKind::Central, {"rbCentral", 407}},
    };
    int row = 0;
    for (const auto& [kind, control] : kinds) {
        auto* rb = new QRadioButton(disposicion);
        rb->setObjectName(control.first);
        setTag(rb, control.second);
        rows_[kind] = rb;
        connect(rb, &QRadioButton::clicked, this, [this, kind = kind] {
            state_.chooseRowKind(kind);
            changed();
        });
        dg->addWidget(rb, row++, 0);
    }
    const auto sideBox = [this, disposicion](const char* name, int tag, RowKind kind, bool upper) {
        auto* box = new QCheckBox(disposicion);
        box->setObjectName(name);
        setTag(box, tag);
        connect(box, &QCheckBox::clicked, this, [this, kind, upper](bool ticked) {
            state_.setUpperSide(kind, upper == ticked);
            changed();
        });
        return box;
    };
    uniSuperior_ = sideBox("chkUniSuperior", 424, RowKind::Unilateral, true);
    uniInferior_ = sideBox("chkUniInferior", 425, RowKind::Unilateral, false);
    tresSuperior_ = sideBox("chkTresSuperior", 424, RowKind::Staggered, true);
    tresInferior_ = sideBox("chkTresInferior", 425, RowKind::Staggered, false);
    dg->addWidget(uniSuperior_, 1, 1);
    dg->addWidget(uniInferior_, 1, 2);
    dg->addWidget(tresSuperior_, 3, 1);
    dg->addWidget(tresInferior_, 3, 2);
    auto* lblInterdist = TaggedLabel(disposicion, "lblInterdist", 426);
    auto* lblDistIni = TaggedLabel(disposicion, "lblDistIni", 428);
    auto* interdist = edit(disposicion, "txtInterdist", T::Spacing);
    auto* distIni = edit(disposicion, "txtDistIni", T::InitialDistance);
    auto* interdistUnit = UnitLabel(disposicion, "m");
    auto* distIniUnit = UnitLabel(disposicion, "m");
    dg->addWidget(lblInterdist, 5, 0);
    dg->addWidget(interdist, 5, 1);
    dg->addWidget(interdistUnit, 5, 2);
    dg->addWidget(lblDistIni, 6, 0);
    dg->addWidget(distIni, 6, 1);
    dg->addWidget(distIniUnit, 6, 2);

    // ---- calculation grid --------------------------------------------------------------
    auto* malla = TaggedGroup(this, "gbMalla", 622);
    auto* mg = new QGridLayout(malla);
    nx_ = new QLabel(malla);
    nx_->setObjectName("NX");
    ny_ = new QLabel(malla);
    ny_->setObjectName("NY");
    for (QLabel* count : {nx_, ny_}) {
        count->setFrameShape(QFrame::StyledPanel);
        count->setMinimumWidth(40);
    }
    mg->addWidget(TaggedLabel(malla, "lblInterDistMalla", 426), 0, 0);
    mg->addWidget(UnitLabel(malla, "X:"), 0, 1);
    mg->addWidget(edit(malla, "aoEditInterDistX", T::GridSpacingX, 45), 0, 2);
    mg->addWidget(UnitLabel(malla, "Y:"), 0, 3);
    mg->addWidget(edit(malla, "aoEditInterDistY", T::GridSpacingY, 45), 0, 4);
    mg->addWidget(TaggedLabel(malla, "lblNumPuntos", 318), 1, 0);
    mg->addWidget(UnitLabel(malla, "X:"), 1, 1);
    mg->addWidget(nx_, 1, 2);
    mg->addWidget(UnitLabel(malla, "Y:"), 1, 3);
    mg->addWidget(ny_, 1, 4);

    // ---- luminance -----------------------------------------------------------------------
    auto* luminancias = TaggedGroup(this, "gbLuminancias", 435);
    auto* lg = new QGridLayout(luminancias);
    pavimento_ = new QComboBox(luminancias);
    pavimento_->setObjectName("TPavComboBox");
    pavimento_->addItems({"R1", "R2", "R3", "R4"});
    connect(pavimento_, &QComboBox::activated, this, [this](int) {
        state_.edit(T::Surface, pavimento_->currentText().toStdString());
        changed();
    });
    lg->addWidget(TaggedLabel(luminancias, "lblPavimento", 409), 0, 0);
    lg->addWidget(pavimento_, 0, 1, 1, 2);
    lg->addWidget(TaggedLabel(luminancias, "lblCPav", 410), 1, 0);
    lg->addWidget(edit(luminancias, "CPav", T::Q0), 1, 1, 1, 2);
    lg->addWidget(TaggedLabel(luminancias, "lblObservador", 403), 2, 0, 1, 3);
    auto* observer = new QHBoxLayout;
    observer->addWidget(UnitLabel(luminancias, "X:"));
    observer->addWidget(edit(luminancias, "ObsX", T::ObserverX, 50));
    observer->addWidget(UnitLabel(luminancias, "Y:"));
    observer->addWidget(edit(luminancias, "ObsY", T::ObserverY, 50));
    observer->addWidget(UnitLabel(luminancias, "m"));
    lg->addLayout(observer, 3, 0, 1, 3);
    auto* lblDireccion = TaggedLabel(luminancias, "lblDireccion", 434);
    direction1_ = new QPushButton(QString::fromUtf8("\u2190"), luminancias);
    direction1_->setObjectName("btDireccion1");
    direction2_ = new QPushButton(QString::fromUtf8("\u2192"), luminancias);
    direction2_->setObjectName("btDireccion2");
    auto* directions = new QButtonGroup(this);
    for (QPushButton* b : {direction1_, direction2_}) {
        b->setCheckable(true);
        b->setFixedWidth(40);
        directions->addButton(b);
        connect(b, &QPushButton::clicked, this, [this, b] {
            state_.setSecondDirection(b == direction2_);
            changed();
        });
    }
    lg->addWidget(lblDireccion, 4, 0);
    auto* directionRow = new QHBoxLayout;
    directionRow->addWidget(direction1_);
    directionRow->addWidget(direction2_);
    directionRow->addStretch(1);
    lg->addLayout(directionRow, 4, 1, 1, 2);
    directionControls_ = {lblDireccion, direction1_, direction2_};

    // ---- the light point -------------------------------------------------------------------
    auto* punto = TaggedGroup(this, "gbPunto", 411);
    auto* pg = new QGridLayout(punto);
    const auto value = [this, punto](const char* name, T text) {
        auto* label = new QLabel(punto);
        label->setObjectName(name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long catalogue text must not widen the dialog: it is cut, and shown whole
        // as the label's tooltip.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setMinimumWidth(120);
        labels_[text] = label;
        return label;
    };
    std::vector<QWidget*> pointWidgets;
    int pr = 0;
    for (const auto& [tag, name, text] :
         std::initializer_list<std::tuple<int, const char*, T>>{{206, "Codigo", T::LuminaireCode},
                                                               {210, "Familia", T::Family},
                                                               {207, "Descripcion", T::Description},
                                                               {208, "Lampara", T::Lamp}}) {
        auto* c = TaggedLabel(punto, (std::string("lbl") + name).c_str(), tag);
        auto* v = value(name, text);
        pg->addWidget(c, pr, 0);
        pg->addWidget(v, pr++, 1, 1, 3);
        pointWidgets.insert(pointWidgets.end(), {c, v});
    }
    auto* potencia = value("Potencia", T::PowerText);
    pg->addWidget(potencia, pr++, 1, 1, 3);
    btFC_ = new QPushButton(punto);
    btFC_->setObjectName("btFC");
    setTag(btFC_, 209);
    connect(btFC_, &QPushButton::clicked, this, &TfrmDispReg::btFCClick);
    pg->addWidget(btFC_, pr, 0);
    pg->addWidget(edit(punto, "CC", T::Maintenance, 50), pr++, 1);
    auto* lblFlujo = TaggedLabel(punto, "lblFlujo", 211);
    pg->addWidget(lblFlujo, pr, 0);
    pg->addWidget(edit(punto, "Flujo", T::Flux, 50), pr, 1);
    auto* klm = UnitLabel(punto, "kLm");
    pg->addWidget(klm, pr++, 2);
    btBD_ = new QPushButton(punto);
    btBD_->setObjectName("btBD");
    setTag(btBD_, 97);
    connect(btBD_, &QPushButton::clicked, this, &TfrmDispReg::btBDClick);
    pg->addWidget(btBD_, pr++, 0, 1, 2);
    struct Numeric
    {
        int tag;
        const char* name;
        T text;
        const char* unit;
    };
    for (const Numeric& n : {Numeric{203, "Altura", T::Height, "m"}, Numeric{417, "Saliente", T::Arm, "m"},
                             Numeric{418, "Gamma", T::Tilt, "°"}, Numeric{6706, "Giro", T::Rotation, "°"},
                             Numeric{420, "DistCalzada", T::Setback, "m"}}) {
        auto* c = TaggedLabel(punto, (std::string("lbl") + n.name).c_str(), n.tag);
        auto* e = edit(punto, n.name, n.text, 50);
        auto* u = UnitLabel(punto, QString::fromUtf8(n.unit));
        pg->addWidget(c, pr, 0);
        pg->addWidget(e, pr, 1);
        pg->addWidget(u, pr, 2);
        if (n.text == T::Tilt) {
            btInclinacio_ = new QToolButton(punto);
            btInclinacio_->setObjectName("btInclinacio");
            btInclinacio_->setText(QString::fromUtf8("\u2026"));
            btInclinacio_->setFocusPolicy(Qt::NoFocus);
            connect(btInclinacio_, &QToolButton::clicked, this, &TfrmDispReg::tiltToolClick);
            pg->addWidget(btInclinacio_, pr, 3);
        }
        ++pr;
        pointWidgets.insert(pointWidgets.end(), {c, e, u});
    }
    imagenPto_ = new QLabel(punto);
    imagenPto_->setObjectName("ImagenPto");
    imagenPto_->setFixedSize(133, 133);
    imagenPto_->setAlignment(Qt::AlignCenter);
    imagenPto_->installEventFilter(this);
    // Its room stays when it is hidden, so that choosing a luminaire does not resize the dialog.
    QSizePolicy keep = imagenPto_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    imagenPto_->setSizePolicy(keep);
    pg->addWidget(imagenPto_, 4, 4, pr - 4, 1, Qt::AlignTop);
    pg->setColumnStretch(1, 1);
    pointWidgets.insert(pointWidgets.end(),
                        {potencia, btFC_, fields_[T::Maintenance], lblFlujo, fields_[T::Flux], klm, btInclinacio_});
    pointControls_ = pointWidgets;
    pointControls_.insert(pointControls_.end(),
                          {lblInterdist, interdist, interdistUnit, lblDistIni, distIni, distIniUnit});

    // ---- preview and buttons ---------------------------------------------------------------
    auto* dimensiones = TaggedGroup(this, "gbDimensiones", 421);
    auto* vg = new QVBoxLayout(dimensiones);
    imagen_ = new PreviewArea(dimensiones);
    imagen_->setObjectName("Imagen");
    imagen_->setMinimumSize(170, 240);
    imagen_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    imagen_->resized = [this] { redrawPreview(); };
    anchoTotal_ = new QLabel(dimensiones);
    anchoTotal_->setObjectName("lblAnchoTotal");
    lblDist_ = new QLabel(dimensiones);
    lblDist_->setObjectName("lblDist");
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addStretch(1);
    sizeRow->addWidget(anchoTotal_);
    sizeRow->addWidget(UnitLabel(dimensiones, "x"));
    sizeRow->addWidget(lblDist_);
    sizeRow->addWidget(UnitLabel(dimensiones, "m"));
    sizeRow->addStretch(1);
    vg->addWidget(imagen_, 1);
    vg->addLayout(sizeRow);

    btTV_ = new QPushButton(this);
    btTV_->setObjectName("btTV");
    setTag(btTV_, 5403);
    connect(btTV_, &QPushButton::clicked, this, &TfrmDispReg::btTVClick);
    btOptimizar_ = new QPushButton(this);
    btOptimizar_->setObjectName("btOptimizar");
    setTag(btOptimizar_, 6250);
    connect(btOptimizar_, &QPushButton::clicked, this, &TfrmDispReg::optimiseClick);
    pointControls_.push_back(btOptimizar_);

    auto* left = new QVBoxLayout;
    left->addWidget(zonas);
    left->addWidget(zoneGroup_);
    left->addWidget(disposicion);
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(malla);
    middle->addWidget(luminancias);
    middle->addWidget(punto);
    middle->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addWidget(dimensiones, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btTV_);
    buttons->addWidget(btOptimizar_);
    AddOkCancelHelp(this, buttons, [this] { AceptarBtnClick(); }, [this] { CancelarBtnClick(); },
                    QString::fromUtf8(HelpTopic::kRoadArrangement));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ScrollingContents(*this, columns), 1);
    layout->addLayout(buttons);

    zoneControls_ = {zoneGroup_, disposicion, malla, luminancias};
    resize(1240, 640);
    tilt_ = new TaoFormCalculInclinacio(this);
}

void TfrmDispReg::applyTexts()
{
    TranslateControls(this);
    for (int i = 0; i < kZoneColourItems; ++i) {
        colores_->setItemText(i, Text(kColourTexts[i]));
    }
    btInclinacio_->setToolTip(Text(5437));
    btOptimizar_->setToolTip(Text(6251));
    field(T::Rotation)->setToolTip(Text(6707));
    // The classification is offered in every language.
    btTV_->setVisible(true);
}

QLineEdit* TfrmDispReg::field(ArrangementText text) const
{
    const auto it = fields_.find(text);
    return it != fields_.end() ? it->second : nullptr;
}

QLabel* TfrmDispReg::luminaireLabel(ArrangementText text) const
{
    const auto it = labels_.find(text);
    return it != labels_.end() ? it->second : nullptr;
}

QRadioButton* TfrmDispReg::rowButton(RowKind kind) const
{
    return rows_.at(kind);
}

QCheckBox* TfrmDispReg::sideBox(RowKind kind, bool upper) const
{
    if (kind == RowKind::Staggered) {
        return upper ? tresSuperior_ : tresInferior_;
    }
    return upper ? uniSuperior_ : uniInferior_;
}

QPushButton* TfrmDispReg::directionButton(bool second) const
{
    return second ? direction2_ : direction1_;
}

ArrangementSettings TfrmDispReg::settings() const
{
    return arrangementSettingsOf(TDatos::Instance());
}

int TfrmDispReg::runFor(TEstudio& study, int slot)
{
    study_ = &study;
    opened_ = std::make_unique<TEstudio>(study.clone());
    rebuilt_ = false;
    state_.setPreselected(slot);
    reload();
    const int result = PromptService::runModal(*this);
    opened_.reset();
    return result;
}

void TfrmDispReg::reload()
{
    accepted_ = false;
    applyTexts();
    if (study_ != nullptr) {
        state_.activate(*study_, TDatos::Instance().language);
    }
    changed();
}

void TfrmDispReg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Within the available screen, buttons in view; the fields scroll when it is small.
    FitScrollingDialog(*this);
    redrawPreview();
}

void TfrmDispReg::sync()
{
    syncing_ = true;
    const RoadArrangementState& s = state_;
    setWindowTitle(qs(s.caption()));
    for (int slot = 0; slot < kMaxZones; ++slot) {
        QListWidgetItem* item = lista_->item(slot);
        item->setText(qs(s.slotName(slot)));
        item->setCheckState(s.ticked(slot) ? Qt::Checked : Qt::Unchecked);
    }
    lista_->setCurrentRow(s.selectedSlot());
    zoneGroup_->setTitle(s.shownSlot() >= 0 ? qs(s.field(T::Name).shown) : QString());

    for (const auto& [text, line] : fields_) {
        const QString shown = qs(s.field(text).shown);
        if (line->text() != shown) {
            line->setText(shown);
            line->setCursorPosition(0);
        }
    }
    for (const auto& [text, label] : labels_) {
        label->setText(qs(s.field(text).shown));
        label->setToolTip(label->text());
    }
    pavimento_->setCurrentIndex(pavimento_->findText(qs(s.field(T::Surface).value())));
    carriles_->setValue(QString::fromStdString(s.field(T::LaneCount).shown).toInt());
    for (const auto& [kind, button] : rows_) {
        button->setChecked(s.rowKind() == kind);
    }
    for (const RowKind kind : {RowKind::Unilateral, RowKind::Staggered}) {
        sideBox(kind, true)->setChecked(s.upperSide(kind));
        sideBox(kind, false)->setChecked(!s.upperSide(kind));
        sideBox(kind, true)->setEnabled(s.sideBoxesEnabled(kind));
        sideBox(kind, false)->setEnabled(s.sideBoxesEnabled(kind));
    }
    direction2_->setChecked(s.secondDirection());
    direction1_->setChecked(!s.secondDirection());
    nx_->setText(qs(s.nx().shown));
    ny_->setText(qs(s.field(T::GridPointsY).shown));
    lblDist_->setText(qs(s.studyLength().shown));
    anchoTotal_->setText(qs(s.totalWidth()));
    colores_->setCurrentIndex(s.colourItem());
    for (int i = 0; i < kZoneColourItems; ++i) {
        colores_->setItemIcon(i, ColourSwatch(s.shownColour(i)));
    }

    for (QWidget* w : zoneControls_) {
        w->setEnabled(s.zoneControlsEnabled());
    }
    for (QWidget* w : pointControls_) {
        w->setEnabled(s.lightPointControlsEnabled());
    }
    btBD_->setEnabled(s.lightPointControlsEnabled());
    btBD_->setVisible(s.zoneControlsEnabled());
    for (QWidget* w : laneControls_) {
        w->setEnabled(s.lanesEnabled());
    }
    for (QWidget* w : directionControls_) {
        w->setEnabled(s.zoneControlsEnabled());
    }
    loadPicture();
    syncing_ = false;
}

void TfrmDispReg::changed()
{
    // The preview first: it stores the shown slot, as the working copies follow the fields.
    redrawPreview();
    sync();
}

void TfrmDispReg::redrawPreview()
{
    const TDatos& datos = TDatos::Instance();
    const ColourSet& colours = datos.colours;
    const QSize size = imagen_->size().boundedTo(QSize(4000, 4000)).expandedTo(QSize(16, 16));
    const TEstudio model = state_.preview(colours);

    preview_ = QImage(size, QImage::Format_RGB32);
    preview_.fill(ToQColor(colours[kColFondo]));
    QPainter painter(&preview_);
    QPainterCanvas canvas(painter);
    TObservador camera;
    camera.setWindow(size.width(), size.height());
    camera.setAngles(240, 30);
    camera.resetExtent();
    extendByZones(camera, model.zonas);
    extendByPoints(camera, model.puntos);
    camera.fit();
    ZonesStyle style;
    style.highlighted = state_.selectedSlot();
    style.roadStudy = true;
    drawZones(canvas, camera, colours, model.zonas, style);
    drawLightPoints(canvas, camera, colours, model.puntos, PenMode::Copy);
    painter.end();
    imagen_->image = preview_;
    imagen_->update();
}

void TfrmDispReg::loadPicture()
{
    const QString path = qs(TDatos::Instance().photosDir + state_.field(T::Photo).value());
    const bool exists = state_.pictureShown() && QFileInfo(path).isFile();
    QPixmap picture;
    if (exists) {
        picture.load(path);
    }
    if (picture.isNull()) {
        imagenPto_->clear();
        imagenPto_->setVisible(false);
        return;
    }
    imagenPto_->setPixmap(picture.scaled(imagenPto_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imagenPto_->setToolTip(path);
    imagenPto_->setVisible(true);
}

void TfrmDispReg::fieldEdited(ArrangementText text, const QString& value)
{
    if (syncing_) {
        return;
    }
    state_.edit(text, value.toStdString());
    changed();
}

void TfrmDispReg::itemChanged(QListWidgetItem* item)
{
    if (syncing_) {
        return;
    }
    const int slot = lista_->row(item);
    const bool ticked = item->checkState() == Qt::Checked;
    if (ticked == state_.ticked(slot)) {
        return;
    }
    if (!ticked && PromptService::ask(QString(), Text(1014), QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::Question) != QMessageBox::Yes) {
        sync();
        return;
    }
    state_.setTicked(slot, ticked);
    changed();
}

void TfrmDispReg::changeColourClick()
{
    QColor colour = ToQColor(state_.shownColour(state_.colourItem()));
    if (PromptService::askColour(colour)) {
        state_.setColour(static_cast<Colour>(colour.red() | (colour.green() << 8) | (colour.blue() << 16)));
    }
    changed();
}

void TfrmDispReg::noColourClick()
{
    state_.setColour(kNoColour);
    changed();
}

void TfrmDispReg::btBDClick()
{
    if (TfrmBDLum::chooseFor(state_)) {
        changed();
    }
}

void TfrmDispReg::showLuminairePicture()
{
    if (!imagenPto_->isHidden() && !imagenPto_->toolTip().isEmpty()) {
        TfrmVerImagen::shared().showPicture(imagenPto_->toolTip());
    }
}

bool TfrmDispReg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imagenPto_ && event->type() == QEvent::MouseButtonDblClick) {
        showLuminairePicture();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmDispReg::btFCClick()
{
    const QString text = TfrmFCons::shared().run(MaintenanceCaller::RoadArrangement, state_.maintenanceChoices(),
                                                 qs(state_.field(T::Maintenance).shown));
    state_.setMaintenanceText(text.toStdString());
    changed();
}

void TfrmDispReg::btTVClick()
{
    if (study_ == nullptr) {
        return;
    }
    const ArrangementResult built = state_.apply(settings());
    changed();
    if (!built.ok) {
        showRefusal(built);
        return;
    }
    rebuilt_ = true;
    if (host_.studyRebuilt) {
        host_.studyRebuilt(false);
    }
    if (activeZoneCount(study_->zonas) > 0) {
        TfrmTVia::shared().showForZone(*study_, state_.field(T::Name).value());
    }
}

void TfrmDispReg::tiltToolClick()
{
    if (study_ == nullptr || state_.shownSlot() < 0) {
        return;
    }
    TaoFormCalculInclinacio::Host host;
    host.studyKind = host_.studyKind;
    host.progress = host_.progress;
    host.studyRebuilt = [this](bool recalculated) {
        // The tilt field shows the result at once, behind the search dialog.
        rebuilt_ = true;
        changed();
        if (host_.studyRebuilt) {
            host_.studyRebuilt(recalculated);
        }
    };
    tilt_->runFor(*study_, state_, settings(), host);
    changed();
}

void TfrmDispReg::optimiseClick()
{
    if (study_ == nullptr || !state_.lightPointControlsEnabled()) {
        return;
    }
    if (!host_.optimise) {
        PromptService::ask(kAppTitle, Text(1016), QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    TEstudio copy = study_->clone();
    const ArrangementResult built = state_.applyTo(copy, settings());
    changed();
    if (!built.ok) {
        showRefusal(built);
        return;
    }
    int slot = state_.shownSlot();
    if (!host_.optimise(copy, slot)) {
        return;
    }
    *study_ = std::move(copy);
    rebuilt_ = true;
    state_.reactivate(slot);
    changed();
    if (host_.studyRebuilt) {
        host_.studyRebuilt(false);
    }
}

void TfrmDispReg::showRefusal(const ArrangementResult& refusal)
{
    PromptService::ask(refusal.caption.empty() ? kAppTitle : qs(refusal.caption), qs(refusal.message),
                       QMessageBox::Ok, QMessageBox::Warning);
    if (refusal.slot < 0) {
        return;
    }
    const T text = textOf(refusal.field);
    QWidget* target = text == T::Surface       ? static_cast<QWidget*>(pavimento_)
                      : text == T::LaneCount   ? static_cast<QWidget*>(carriles_)
                      : text == T::LuminaireCode ? static_cast<QWidget*>(btBD_)
                                                 : static_cast<QWidget*>(field(text));
    if (target != nullptr && target->isEnabled()) {
        target->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(target)) {
            line->selectAll();
        }
    }
}

void TfrmDispReg::AceptarBtnClick()
{
    accepted_ = true;
    done(QDialog::Accepted);
}

void TfrmDispReg::CancelarBtnClick()
{
    accepted_ = false;
    done(QDialog::Rejected);
}

void TfrmDispReg::done(int result)
{
    if (!accepted_ || study_ == nullptr) {
        if (rebuilt_ && opened_ != nullptr && study_ != nullptr) {
            // Cancel: the study as it was when the dialog opened, with the zone names
            // typed meanwhile (they are written at once, whatever the outcome).
            for (size_t z = 0; z < study_->zonas.zonas.size(); ++z) {
                opened_->zonas.zonas[z].name = study_->zonas.zonas[z].name;
            }
            *study_ = std::move(*opened_);
            opened_ = std::make_unique<TEstudio>(study_->clone());
            rebuilt_ = false;
            if (host_.studyRestored) {
                host_.studyRestored();
            }
        }
        QDialog::done(QDialog::Rejected);
        return;
    }
    CatalogueCodeCheck catalogue(catalogueConfigOf(TDatos::Instance()));
    ArrangementChecks checks;
    checks.settings = settings();
    checks.luminaireExists = [&catalogue](const std::string& code) { return catalogue.contains(code); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ArrangementResult outcome = state_.accept(checks);
    QApplication::restoreOverrideCursor();
    if (!outcome.ok) {
        accepted_ = false;
        if (catalogue.failed()) {
            outcome.message = TextOf(1013) + "\n" + catalogue.error();
            outcome.caption = "Error";
        }
        changed();
        showRefusal(outcome);
        return;
    }
    QDialog::done(result);
}

void TfrmDispReg::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Shift+F shows or hides the tilt search button.
    if (event->key() == Qt::Key_F && event->modifiers().testFlag(Qt::ControlModifier) &&
        event->modifiers().testFlag(Qt::ShiftModifier)) {
        btInclinacio_->setVisible(btInclinacio_->isHidden());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}


} // namespace norvak::gui
