#include "gui/view/Formvista.h"

#include "core/app/Company.h"
#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/app/Numbers.h"
#include "core/view/ViewEditing.h"
#include "gui/app/FormEditDescripcio.h"
#include "gui/app/Pictures.h"
#include "gui/app/PromptService.h"
#include "gui/view/Canvas.h"
#include "gui/view/Dibujos.h"
#include "gui/view/DxfPainting.h"
#include "gui/view/FormvistaUi.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QRubberBand>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace norvak::gui {

namespace {

constexpr int kButtonSize = 39;
constexpr int kAxesSize = 73;
constexpr int kPanelWidth = 113;
// Texts of the window beyond the captions by Tag.
constexpr int kTextCalculateAll = 5100;  // "Calcular todo"
constexpr int kTextCompare = 6907;       // "Comparar..."
constexpr int kTextNotCalculated = 5101; // the note over a study without current results
constexpr int kTextFit = 5102;           // the fit button's hint
constexpr int kTextMenuKinds = 5103;     // the three result kinds of the menu
constexpr int kTextMenuStyles = 5106;    // the five result styles
constexpr int kTextMenuBars = 5111;      // the panel and the three bars of "Ver"
constexpr int kTextEditMenu = 5500;      // "&Edición"
constexpr int kTextUndo = 5501;          // "&Deshacer"
constexpr int kTextRedo = 5502;          // "&Rehacer"
constexpr int kTextMenuViews = 5115;     // plan, elevation, profile
constexpr int kTextAngleH = 5118;
constexpr int kTextAngleV = 5119;
constexpr int kTextCreated = 5120;
constexpr int kTextDrawLayers = 5121;

// How the creation date and time are kept in the study (short date, long time).
const QString kCreatedFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Item data of the zone selector.
constexpr int kBorderRole = Qt::UserRole;
constexpr int kFillRole = Qt::UserRole + 1;
constexpr int kCalculateRole = Qt::UserRole + 2;

QColor toQColor(Colour c)
{
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>((c >> 16) & 0xFF)};
}

Colour toColour(const QColor& c)
{
    return static_cast<Colour>(c.red()) | static_cast<Colour>(c.green()) << 8 |
           static_cast<Colour>(c.blue()) << 16;
}

QString qs(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The zone selector's items: a swatch in the zone's colours, the "calculate zone" mark
// and the zone name at the bottom of the item.
class ZoneItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QRect r = option.rect;
        p->save();
        p->fillRect(r, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        const auto border = static_cast<Colour>(index.data(kBorderRole).toUInt());
        const auto fill = static_cast<Colour>(index.data(kFillRole).toUInt());
        const int h = r.height();
        const QRect swatch(r.left() + 2, r.top() + 2, h - 4, h - 4);
        if (fill != kNoColour) {
            p->fillRect(swatch, toQColor(fill));
        }
        if (border != kNoColour) {
            p->setPen(toQColor(border));
            p->setBrush(Qt::NoBrush);
            p->drawRect(swatch.adjusted(0, 0, -1, -1));
        }
        // The mark: a tick when the zone is calculated, an empty box when not.
        const QRect mark(r.left() + h, r.top() + 2, h - 4, h - 4);
        p->setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p->drawRect(mark.adjusted(0, 0, -1, -1));
        if (index.data(kCalculateRole).toBool()) {
            p->setPen(QPen(QColor(0, 0x80, 0), 2));
            p->drawLine(mark.left() + 2, mark.center().y(), mark.center().x(), mark.bottom() - 2);
            p->drawLine(mark.center().x(), mark.bottom() - 2, mark.right() - 2, mark.top() + 2);
        }
        p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(r.adjusted(2 * h + 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignBottom, index.data().toString());
        p->restore();
    }
};

} // namespace

OverlayPainter TfrmVista::overlayPainter_;
ViewDialogs TfrmVista::dialogs_;

void TfrmVista::setDialogs(ViewDialogs dialogs)
{
    dialogs_ = std::move(dialogs);
}

QMenu* TfrmVista::editMenu() const
{
    return ui_->editMenu;
}

void TfrmVista::setOverlayPainter(OverlayPainter painter)
{
    overlayPainter_ = std::move(painter);
}

TfrmVista::TfrmVista(std::unique_ptr<TEstudio> estudio, QWidget* parent)
    : QWidget(parent), estudio_(std::move(estudio)), ui_(std::make_unique<Ui>())
{
    TDatos& datos = TDatos::Instance();
    TZonas& zonas = estudio_->zonas;
    // A new study takes the colours of the settings; a study read from a file has them.
    const bool fresh = estudio_->puntos.points.empty() &&
                       std::none_of(zonas.zonas.begin(), zonas.zonas.end(),
                                    [](const TZona& z) { return z.active || z.hasOutline(); });
    if (fresh) {
        resetZones(zonas, -1, datos.colours);
    }
    for (int slot = 0; slot < 5; ++slot) {
        TZona& zone = zonas.zonas[static_cast<size_t>(slot)];
        if (zone.name.empty()) {
            zone.name = TextOf(429 + slot);
        }
    }

    repaintTimer_ = new QTimer(this);
    repaintTimer_->setSingleShot(true);
    repaintTimer_->setInterval(0);
    connect(repaintTimer_, &QTimer::timeout, this, [this] { paintScene(); });

    buildPanel();
    buildBars();
    buildMenus();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ui_->panelArea);
    layout->addWidget(ui_->frame, 1);

    setWindowTitle(qs(estudio_->name));
    const QDateTime stored = QDateTime::fromString(qs(estudio_->created), kCreatedFormat);
    if (stored.isValid()) {
        setCreation(stored);
    } else {
        setCreation(QDateTime::currentDateTime());
    }

    TObservador& camera = estudio_->drawingCamera;
    {
        const QSignalBlocker blockH(ui_->barraH);
        const QSignalBlocker blockV(ui_->barraV);
        ui_->barraH->setValue(static_cast<int>(camera.azimuth));
        ui_->barraV->setValue(static_cast<int>(camera.elevation));
    }
    estudio_->axesCamera.setAngles(camera.azimuth, camera.elevation);
    estudio_->axesCamera.setWindow(kAxesSize, kAxesSize);
    paintAxes();
    history_.reset(*estudio_);
    applyTexts();
    refreshControls();
    resize(900, 600);
}

TfrmVista::~TfrmVista() = default;

QMenu* TfrmVista::resultsMenu() const
{
    return ui_->resultsMenu;
}

QMenu* TfrmVista::viewMenu() const
{
    return ui_->viewMenu;
}

bool TfrmVista::areaStudy() const
{
    return TDatos::Instance().project.studyKind == kStudyArea;
}

ViewTool TfrmVista::defaultTool() const
{
    return areaStudy() ? ViewTool::Select : ViewTool::None;
}

ResultStyle TfrmVista::resultStyle() const
{
    for (size_t i = 0; i < ui_->styles.size(); ++i) {
        if (ui_->styles[i]->isChecked()) {
            return static_cast<ResultStyle>(i);
        }
    }
    return ResultStyle::None;
}

uint8_t TfrmVista::chosenKind() const
{
    return ui_->kinds[0]->isChecked() ? 0 : ui_->kinds[1]->isChecked() ? 1 : 2;
}

// ---- building ----------------------------------------------------------------------

void TfrmVista::buildPanel()
{
    Ui& ui = *ui_;
    // The panel scrolls inside its area when the window is too short for it, so its
    // controls never lie over each other.
    ui.panelArea = new QScrollArea(this);
    ui.panelArea->setObjectName("Panel3Area");
    ui.panelArea->setFrameShape(QFrame::NoFrame);
    ui.panelArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.panelArea->setWidgetResizable(true);
    ui.panelArea->installEventFilter(this);
    ui.panel = new QWidget;
    ui.panel->setObjectName("Panel3");
    ui.panel->setFixedWidth(kPanelWidth);
    ui.panelArea->setWidget(ui.panel);
    ui.panelArea->setFixedWidth(kPanelWidth);
    auto* v = new QVBoxLayout(ui.panel);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);

    auto* image2 = new QToolButton(ui.panel);
    image2->setObjectName("Image2");
    image2->setAutoRaise(true);
    image2->setCursor(Qt::PointingHandCursor);
    image2->setIconSize(QSize(94, 34));
    image2->setFixedSize(101, 40);
    image2->setIcon(PictureOf(Picture::CompanyLogo, image2->iconSize()));
    connect(image2, &QToolButton::clicked, this, [] {
        const std::string& web = TDatos::Instance().company.web;
        if (!web.empty()) {
            QDesktopServices::openUrl(QUrl::fromUserInput(qs(web)));
        }
    });
    v->addWidget(image2, 0, Qt::AlignHCenter);

    auto* angles = new QVBoxLayout;
    angles->setSpacing(2);
    ui.barraV = new QSlider(Qt::Vertical, ui.panel);
    ui.barraV->setObjectName("BarraV");
    ui.barraV->setRange(0, 90);
    ui.barraV->setValue(90);
    ui.barraH = new QSlider(Qt::Horizontal, ui.panel);
    ui.barraH->setObjectName("BarraH");
    ui.barraH->setRange(90, 450);
    ui.barraH->setValue(270);
    for (QSlider* bar : {ui.barraH, ui.barraV}) {
        bar->setSingleStep(5);
        bar->setPageStep(15);
        connect(bar, &QSlider::valueChanged, this, [this] { angleBarsChanged(); });
    }
    ui.imgEjes = new QLabel(ui.panel);
    ui.imgEjes->setObjectName("imgEjes");
    ui.imgEjes->setFixedSize(kAxesSize, kAxesSize);
    // The vertical bar beside the thumbnail, the horizontal one under both.
    ui.barraV->setFixedHeight(kAxesSize);
    auto* thumbnail = new QHBoxLayout;
    thumbnail->setSpacing(2);
    thumbnail->addWidget(ui.barraV);
    thumbnail->addWidget(ui.imgEjes);
    thumbnail->addStretch(1);
    angles->addLayout(thumbnail);
    angles->addWidget(ui.barraH);
    v->addLayout(angles);

    auto* labels = new QGridLayout;
    labels->setSpacing(2);
    ui.lblAngH = new QLabel(ui.panel);
    ui.lblAngH->setObjectName("lblAngH");
    ui.lblAngV = new QLabel(ui.panel);
    ui.lblAngV->setObjectName("lblAngV");
    ui.lblAngHCaption = new QLabel(ui.panel);
    labels->addWidget(ui.lblAngHCaption, 0, 0);
    labels->addWidget(ui.lblAngH, 0, 1);
    ui.lblAngVCaption = new QLabel(ui.panel);
    labels->addWidget(ui.lblAngVCaption, 1, 0);
    labels->addWidget(ui.lblAngV, 1, 1);
    ui.lblPosicion = new QLabel(ui.panel);
    ui.lblPosicion->setObjectName("lblPosicion");
    labels->addWidget(ui.lblPosicion, 2, 0, 1, 2);
    ui.lblPosX = new QLabel(ui.panel);
    ui.lblPosX->setObjectName("lblPosX");
    ui.lblPosY = new QLabel(ui.panel);
    ui.lblPosY->setObjectName("lblPosY");
    labels->addWidget(new QLabel("X:", ui.panel), 3, 0);
    labels->addWidget(ui.lblPosX, 3, 1);
    labels->addWidget(new QLabel("Y:", ui.panel), 4, 0);
    labels->addWidget(ui.lblPosY, 4, 1);
    v->addLayout(labels);

    auto* image4 = new QToolButton(ui.panel);
    image4->setObjectName("Image4");
    image4->setAutoRaise(true);
    image4->setCursor(Qt::PointingHandCursor);
    image4->setIconSize(QSize(100, 56));
    image4->setIcon(PictureOf(Picture::StreetLamp, image4->iconSize()));
    connect(image4, &QToolButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kProductInfoWeb))); });
    v->addWidget(image4, 0, Qt::AlignHCenter);

    ui.btNomEstudi = new QPushButton(ui.panel);
    ui.btNomEstudi->setObjectName("aoBitBtnNomEstudi");
    connect(ui.btNomEstudi, &QPushButton::clicked, this, [this] { editStudyName(); });
    ui.btDescripcio = new QPushButton(ui.panel);
    ui.btDescripcio->setObjectName("aoBitBtnDescripcioEstudi");
    connect(ui.btDescripcio, &QPushButton::clicked, this, [this] { editDescription(); });
    v->addWidget(ui.btNomEstudi);
    v->addWidget(ui.btDescripcio);

    ui.lblCreacion = new QLabel(ui.panel);
    v->addWidget(ui.lblCreacion);
    ui.pickerDate = new QDateEdit(ui.panel);
    ui.pickerDate->setObjectName("aoDateTimePickerDataCreacio");
    ui.pickerDate->setDisplayFormat("dd/MM/yyyy");
    ui.pickerDate->setCalendarPopup(true);
    ui.pickerTime = new QTimeEdit(ui.panel);
    ui.pickerTime->setObjectName("aoDateTimePickerHoraCreacio");
    ui.pickerTime->setDisplayFormat("HH:mm:ss");
    connect(ui.pickerDate, &QDateEdit::dateChanged, this, [this] { creationEdited(); });
    connect(ui.pickerTime, &QTimeEdit::timeChanged, this, [this] { creationEdited(); });
    v->addWidget(ui.pickerDate);
    v->addWidget(ui.pickerTime);

    ui.chkCapes = new QCheckBox(ui.panel);
    ui.chkCapes->setObjectName("aoCheckBoxDibuixarCapes");
    ui.chkCapes->setChecked(true);
    connect(ui.chkCapes, &QCheckBox::toggled, this, [this] { paintScene(); });
    v->addWidget(ui.chkCapes);

    v->addStretch(1);
    auto* image1 = new QLabel(ui.panel);
    image1->setObjectName("Image1");
    image1->setPixmap(PictureOf(Picture::ProductLogo, QSize(100, 36)));
    v->addWidget(image1, 0, Qt::AlignHCenter);
}

void TfrmVista::buildBars()
{
    Ui& ui = *ui_;
    ui.frame = new QMainWindow(this);
    ui.frame->setWindowFlags(Qt::Widget);
    ui.imagen = new DrawingArea(*this);
    ui.frame->setCentralWidget(ui.imagen);
    ui.rubber = new QRubberBand(QRubberBand::Rectangle, ui.imagen);

    const auto makeBar = [&](const char* name, Qt::ToolBarArea area, bool movable) {
        auto* bar = new QToolBar(ui.frame);
        bar->setObjectName(name);
        bar->setIconSize(QSize(kButtonSize - 7, kButtonSize - 7));
        bar->setMovable(movable);
        bar->setFloatable(movable);
        ui.frame->addToolBar(area, bar);
        return bar;
    };
    ui.barra2 = makeBar("Barra2", Qt::TopToolBarArea, false);
    ui.toolBar1 = makeBar("ToolBar1", Qt::RightToolBarArea, true);
    ui.toolBar2 = makeBar("ToolBar2", Qt::BottomToolBarArea, false);

    const auto button = [&](QToolBar* bar, const char* name, int tag, const char* icon, bool checkable) {
        auto* action = new QAction(CommandIcon(QString::fromLatin1(icon)), QString(), this);
        action->setObjectName(name);
        action->setCheckable(checkable);
        bar->addAction(action);
        if (QWidget* w = bar->widgetForAction(action)) {
            w->setObjectName(name);
            w->setFixedSize(kButtonSize, kButtonSize);
        }
        ui.tagged.emplace_back(action, tag);
        return action;
    };

    // Results bar.
    auto* kindGroup = new QActionGroup(this);
    ui.kinds = {button(ui.barra2, "btLux", 81, "vista-eh", true),
                button(ui.barra2, "btLuxV", 107, "vista-ev", true),
                button(ui.barra2, "btCandelas", 82, "vista-l", true)};
    for (int k = 0; k < 3; ++k) {
        kindGroup->addAction(ui.kinds[static_cast<size_t>(k)]);
        connect(ui.kinds[static_cast<size_t>(k)], &QAction::triggered, this,
                [this, k] { resultKindClicked(k); });
    }
    ui.kinds[0]->setChecked(true);
    ui.barra2->addSeparator();
    auto* styleGroup = new QActionGroup(this);
    ui.styles = {button(ui.barra2, "btNada", 83, "vista-nada", true),
                 button(ui.barra2, "btValores", 84, "vista-valores", true),
                 button(ui.barra2, "btCurvas", 85, "vista-curvas", true),
                 button(ui.barra2, "btTrama", 86, "vista-trama", true),
                 button(ui.barra2, "btMalla3D", 88, "vista-malla3d", true)};
    for (QAction* style : ui.styles) {
        styleGroup->addAction(style);
        connect(style, &QAction::triggered, this, [this] { paintScene(); });
    }
    ui.styles[static_cast<size_t>(ResultStyle::Values)]->setChecked(true);

    // View bar.
    ui.btSnapON = button(ui.toolBar1, "btSnapON", 79, "vista-snap", true);
    connect(ui.btSnapON, &QAction::triggered, this, [this](bool on) { estudio_->drawingCamera.snap = on; });
    ui.btVerSnap = button(ui.toolBar1, "btVerSnap", 80, "vista-rejilla", true);
    connect(ui.btVerSnap, &QAction::triggered, this, [this](bool on) {
        estudio_->drawingCamera.gridVisible = on;
        paintScene();
    });
    connect(button(ui.toolBar1, "btPlanta", 75, "vista-planta", false), &QAction::triggered, this,
            &TfrmVista::showPlan);
    connect(button(ui.toolBar1, "btAlzado", 76, "vista-alzado", false), &QAction::triggered, this,
            &TfrmVista::showElevation);
    connect(button(ui.toolBar1, "btPerfil", 77, "vista-perfil", false), &QAction::triggered, this,
            &TfrmVista::showProfile);
    connect(button(ui.toolBar1, "bt3D", 78, "vista-3d", false), &QAction::triggered, this,
            &TfrmVista::show3D);
    ui.btPan = button(ui.toolBar1, "btPan", 106, "vista-pan", true);
    ui.zoomOut = button(ui.toolBar1, "ZoomOutBtn", 70, "vista-zoom-menos", false);
    ui.zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(ui.zoomOut, &QAction::triggered, this, [this] { zoomStep(false); });
    ui.zoomIn = button(ui.toolBar1, "ZoomInBtn", 69, "vista-zoom-mas", true);
    ui.btAjustar = button(ui.toolBar1, "btAjustar", kTextFit, "vista-ajustar", false);
    ui.btAjustar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(ui.btAjustar, &QAction::triggered, this, [this] {
        tool_ = defaultTool();
        fitToExtents();
    });
    // Zooming in one step has a key but no button (the button draws a zoom window).
    auto* zoomInStep = new QAction(this);
    zoomInStep->setObjectName("ZoomInStep");
    zoomInStep->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomInStep, &QAction::triggered, this, [this] { zoomStep(true); });
    addAction(zoomInStep);
    for (QAction* action : {ui.zoomOut, ui.btAjustar, zoomInStep}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }

    // Drawing bar.
    ui.btSeleccionar = button(ui.toolBar2, "btSeleccionar", 89, "vista-seleccionar", true);
    ui.insPto = button(ui.toolBar2, "InsPtoBtn", 71, "vista-insertar-punto", true);
    ui.btElimPto = button(ui.toolBar2, "btElimPto", 72, "vista-eliminar-punto", true);
    ui.btMoverEnf = button(ui.toolBar2, "btMoverEnf", 73, "vista-enfoque", true);
    ui.btInform = button(ui.toolBar2, "btInform", 74, "vista-informacion", true);
    ui.cbZona = new QComboBox(ui.toolBar2);
    ui.cbZona->setObjectName("cbZona");
    ui.cbZona->setItemDelegate(new ZoneItemDelegate(ui.cbZona));
    ui.cbZona->setMinimumWidth(160);
    connect(ui.cbZona, &QComboBox::activated, this, &TfrmVista::selectZoneItem);
    ui.toolBar2->addWidget(ui.cbZona);
    ui.btRectangulo = button(ui.toolBar2, "btRectangulo", 90, "vista-rectangulo", true);
    ui.btPoliLinea = button(ui.toolBar2, "btPoliLinea", 91, "vista-poligono", true);
    ui.btElipse = button(ui.toolBar2, "btElipse", 92, "vista-elipse", true);
    ui.btMoverZona = button(ui.toolBar2, "btMoverZona", 93, "vista-mover-zona", true);
    ui.btNuevoPunto = button(ui.toolBar2, "btNuevoPunto", 94, "vista-nuevo-nodo", true);
    ui.btQuitarPunto = button(ui.toolBar2, "btQuitarPunto", 99, "vista-quitar-nodo", true);

    ui.tools = {{ui.btSeleccionar, ViewTool::Select},
                {ui.insPto, ViewTool::InsertPoint},
                {ui.btElimPto, ViewTool::DeletePoint},
                {ui.btMoverEnf, ViewTool::MoveAiming},
                {ui.btInform, ViewTool::Info},
                {ui.btRectangulo, ViewTool::Rectangle},
                {ui.btPoliLinea, ViewTool::Polygon},
                {ui.btElipse, ViewTool::Ellipse},
                {ui.btMoverZona, ViewTool::MoveZone},
                {ui.btNuevoPunto, ViewTool::AddNode},
                {ui.btQuitarPunto, ViewTool::RemoveNode},
                {ui.btPan, ViewTool::Pan},
                {ui.zoomIn, ViewTool::ZoomWindow}};
    for (const auto& [action, tool] : ui.tools) {
        const ViewTool t = tool;
        connect(action, &QAction::triggered, this, [this, t](bool down) { toolToggled(t, down); });
    }
}

void TfrmVista::buildMenus()
{
    Ui& ui = *ui_;
    ui.resultsMenu = new QMenu(this);
    ui.resultsMenu->setObjectName("mnResultados");
    ui.mnCalcular = ui.resultsMenu->addAction(QString());
    ui.mnCalcular->setObjectName("mnCalcular");
    ui.mnCalcular->setShortcut(Qt::Key_F5);
    connect(ui.mnCalcular, &QAction::triggered, this, &TfrmVista::calculateRequested);
    ui.mnCalcularTodo = ui.resultsMenu->addAction(QString());
    ui.mnCalcularTodo->setObjectName("mnCalcularTodo");
    ui.mnCalcularTodo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
    connect(ui.mnCalcularTodo, &QAction::triggered, this, &TfrmVista::calculateAllRequested);
    ui.mnParametros = ui.resultsMenu->addAction(QString());
    ui.mnParametros->setObjectName("mnParametros");
    connect(ui.mnParametros, &QAction::triggered, this, &TfrmVista::qualityParametersRequested);
    ui.mnComparar = ui.resultsMenu->addAction(QString());
    ui.mnComparar->setObjectName("mnComparar");
    connect(ui.mnComparar, &QAction::triggered, this, &TfrmVista::compareRequested);

    // Mirrors of the result buttons: choosing one presses its button and acts as it.
    const auto mirror = [&](QActionGroup* group, int text, QAction* button) {
        QAction* item = ui.resultsMenu->addAction(QString());
        ui.menuTexts.emplace_back(item, text);
        item->setObjectName(QStringLiteral("mn") + button->objectName());
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, button, &QAction::trigger);
        return item;
    };
    ui.resultsMenu->addSeparator();
    auto* kinds = new QActionGroup(this);
    ui.mnKinds = {mirror(kinds, kTextMenuKinds, ui.kinds[0]), mirror(kinds, kTextMenuKinds + 1, ui.kinds[1]),
                  mirror(kinds, kTextMenuKinds + 2, ui.kinds[2])};
    ui.resultsMenu->addSeparator();
    auto* styles = new QActionGroup(this);
    for (size_t i = 0; i < ui.mnStyles.size(); ++i) {
        ui.mnStyles[i] = mirror(styles, kTextMenuStyles + static_cast<int>(i), ui.styles[i]);
    }

    // "Edición": undo and redo of the study's edits.
    ui.editMenu = new QMenu(this);
    ui.editMenu->setObjectName("mnEdicion");
    ui.mnDeshacer = ui.editMenu->addAction(QString());
    ui.mnDeshacer->setObjectName("mnDeshacer");
    ui.mnDeshacer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ui.menuTexts.emplace_back(ui.mnDeshacer, kTextUndo);
    connect(ui.mnDeshacer, &QAction::triggered, this, &TfrmVista::undo);
    ui.mnRehacer = ui.editMenu->addAction(QString());
    ui.mnRehacer->setObjectName("mnRehacer");
    ui.mnRehacer->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    ui.menuTexts.emplace_back(ui.mnRehacer, kTextRedo);
    connect(ui.mnRehacer, &QAction::triggered, this, &TfrmVista::redo);

    ui.viewMenu = new QMenu(this);
    ui.viewMenu->setObjectName("mnVer");
    const auto toggle = [&](int text, QWidget* target) {
        QAction* item = ui.viewMenu->addAction(QString());
        ui.menuTexts.emplace_back(item, text);
        item->setCheckable(true);
        item->setChecked(true);
        connect(item, &QAction::triggered, this, [this, target](bool on) {
            target->setVisible(on);
            refreshControls();
        });
        return item;
    };
    ui.mnPanel = toggle(kTextMenuBars, ui.panelArea);
    ui.mnBarraResultados = toggle(kTextMenuBars + 1, ui.barra2);
    ui.mnBarraVista = toggle(kTextMenuBars + 2, ui.toolBar1);
    ui.mnBarraDibujo = toggle(kTextMenuBars + 3, ui.toolBar2);
    ui.viewMenu->addSeparator();
    const std::array<void (TfrmVista::*)(), 3> views = {&TfrmVista::showPlan, &TfrmVista::showElevation,
                                                        &TfrmVista::showProfile};
    for (size_t i = 0; i < views.size(); ++i) {
        QAction* item = ui.viewMenu->addAction(QString());
        ui.menuTexts.emplace_back(item, kTextMenuViews + static_cast<int>(i));
        connect(item, &QAction::triggered, this, views[i]);
    }
}

// ---- texts ---------------------------------------------------------------------------

void TfrmVista::applyTexts()
{
    Ui& ui = *ui_;
    for (const auto& [action, tag] : ui.tagged) {
        // "short|long": the short part is the button's text and tip, the long part goes
        // to the status line.
        const QString text = qs(TextOf(tag));
        const QString shortHint = text.section('|', 0, 0);
        QString longHint = text.section('|', 1);
        while (longHint.startsWith('|')) {
            longHint.remove(0, 1);
        }
        while (longHint.endsWith('|')) {
            longHint.chop(1);
        }
        action->setText(shortHint);
        action->setToolTip(action->shortcut().isEmpty()
                               ? shortHint
                               : shortHint + " (" + action->shortcut().toString(QKeySequence::NativeText) +
                                     ")");
        action->setStatusTip(longHint.isEmpty() ? shortHint : longHint);
    }
    for (const auto& [item, text] : ui.menuTexts) {
        item->setText(qs(TextOf(text)));
    }
    ui.lblAngHCaption->setText(qs(TextOf(kTextAngleH)));
    ui.lblAngVCaption->setText(qs(TextOf(kTextAngleV)));
    ui.lblCreacion->setText(qs(TextOf(kTextCreated)));
    ui.chkCapes->setText(qs(TextOf(kTextDrawLayers)));
    ui.resultsMenu->setTitle(qs(TextOf(30)));
    ui.mnCalcular->setText(qs(TextOf(31)));
    ui.mnCalcularTodo->setText(qs(TextOf(kTextCalculateAll)));
    ui.mnParametros->setText(qs(TextOf(32)));
    ui.mnComparar->setText(qs(TextOf(kTextCompare)));
    ui.viewMenu->setTitle(qs(TextOf(212)));
    ui.editMenu->setTitle(qs(TextOf(kTextEditMenu)));
    ui.lblPosicion->setText(qs(TextOf(108)));
    ui.btNomEstudi->setText(qs(TextOf(512)));
    ui.btDescripcio->setText(qs(TextOf(828)));
    fitPanelToTexts();
    const int language = InterfaceLanguage();
    ui.lblAngH->setText(qs(FormatNumber(ui.barraH->value() - 270, 0, language)) + QString::fromUtf8(" º"));
    ui.lblAngV->setText(qs(FormatNumber(ui.barraV->value(), 0, language)) + QString::fromUtf8(" º"));
}

// ---- drawing -------------------------------------------------------------------------

void TfrmVista::paintScene()
{
    const QSize size = ui_->imagen->size();
    const TObservador& camera = estudio_->drawingCamera;
    if (size.width() > 0 && size.height() > 0 &&
        (camera.width != size.width() || camera.height != size.height())) {
        drawingResized(); // the camera takes the drawing's size first, then paints
        return;
    }
    if (size.width() > 0 && size.height() > 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TDatos& datos = TDatos::Instance();
        // Painted at the screen's own resolution, so that texts stay sharp at 200 %.
        const qreal ratio = ui_->imagen->devicePixelRatioF();
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        QPainterCanvas canvas(painter);

        const ResultStyle style = resultStyle();
        StudyViewOptions options;
        options.studyKind = datos.project.studyKind;
        options.resultsValid = estudio_->resultsValid();
        if (!options.resultsValid && hasZoneInUse() && !estudio_->puntos.points.empty()) {
            options.notCalculatedNote = TextOf(kTextNotCalculated);
        }
        options.showLayers = ui_->chkCapes->isChecked();
        options.overlayShown = style != ResultStyle::None;
        options.selectedZone = selectedZone_;
        options.laneLabel = TextOf(109);
        options.baseColour = toColour(ui_->imagen->palette().color(QPalette::Base));
        options.dxfBackground = [&] {
            drawDxfBackground(canvas, camera, datos.colours, estudio_->superficie);
        };
        if (overlayPainter_) {
            options.resultOverlay = [&] {
                overlayPainter_({canvas, camera, datos.colours, *estudio_, options.studyKind,
                                 shownResult_ != 255 ? shownResult_ : chosenKind(), style, datos.drawing});
            };
        }
        drawStudyView(canvas, camera, datos.colours, *estudio_, options);
        painter.end();
        scene_ = std::move(image);
        sceneOffset_ = {camera.offsetX, camera.offsetY};
        repaintTimer_->stop();
        ui_->imagen->update();
        QApplication::restoreOverrideCursor();
    }
    refreshControls();
}

void TfrmVista::paintAxes()
{
    QImage image(kAxesSize, kAxesSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    drawAxes(canvas, estudio_->axesCamera, toColour(ui_->panel->palette().color(QPalette::Window)));
    painter.end();
    ui_->imgEjes->setPixmap(QPixmap::fromImage(image));
}

bool TfrmVista::showsLayers() const
{
    return ui_->chkCapes->isChecked();
}

void TfrmVista::refreshAll()
{
    paintScene();
}

void TfrmVista::fitToExtents()
{
    TObservador& camera = estudio_->drawingCamera;
    updatePointBounds(estudio_->puntos);
    updateBounds(estudio_->zonas);
    camera.resetExtent();
    extendByPoints(camera, estudio_->puntos);
    extendByZones(camera, estudio_->zonas);
    extendBySurface(camera, estudio_->superficie);
    camera.fit();
    paintScene();
}

void TfrmVista::fitPanelToTexts()
{
    // The panel keeps its width unless a caption of the language needs more.
    Ui& ui = *ui_;
    int needed = kPanelWidth;
    const QMargins margins = ui.panel->layout()->contentsMargins();
    for (QWidget* control : {static_cast<QWidget*>(ui.btNomEstudi), static_cast<QWidget*>(ui.btDescripcio),
                             static_cast<QWidget*>(ui.chkCapes), static_cast<QWidget*>(ui.lblCreacion),
                             static_cast<QWidget*>(ui.lblPosicion)}) {
        needed = std::max(needed, control->sizeHint().width() + margins.left() + margins.right());
    }
    if (needed != ui.panel->width()) {
        ui.panel->setFixedWidth(needed);
        ui.panelArea->setFixedWidth(needed);
        QResizeEvent resized(ui.panelArea->size(), ui.panelArea->size());
        eventFilter(ui.panelArea, &resized);
    }
}

bool TfrmVista::eventFilter(QObject* watched, QEvent* event)
{
    // The panel's area widens by a scroll bar exactly while the panel needs one.
    if (watched == ui_->panelArea && event->type() == QEvent::Resize) {
        const bool scrolls = ui_->panel->minimumSizeHint().height() > ui_->panelArea->height();
        const int bar =
            ui_->panelArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ui_->panelArea);
        ui_->panelArea->setFixedWidth(ui_->panel->width() + (scrolls ? bar : 0));
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmVista::drawingResized()
{
    const QSize size = ui_->imagen->size();
    estudio_->drawingCamera.setWindow(size.width(), size.height());
    fitToExtents();
}

// ---- angles --------------------------------------------------------------------------

void TfrmVista::showPlan()
{
    setViewAngles(270, 90);
}

void TfrmVista::showElevation()
{
    setViewAngles(270, 0);
}

void TfrmVista::showProfile()
{
    setViewAngles(180, 0);
}

void TfrmVista::show3D()
{
    setViewAngles(240, 30);
}

void TfrmVista::setViewAngles(int horizontal, int vertical)
{
    if (ui_->barraH->value() == horizontal && ui_->barraV->value() == vertical) {
        return;
    }
    suppressAngleChange_ = true;
    ui_->barraH->setValue(horizontal);
    ui_->barraV->setValue(vertical);
    suppressAngleChange_ = false;
    angleBarsChanged();
}

void TfrmVista::angleBarsChanged()
{
    if (suppressAngleChange_) {
        return;
    }
    const auto h = static_cast<float>(ui_->barraH->value());
    const auto v = static_cast<float>(ui_->barraV->value());
    TObservador& camera = estudio_->drawingCamera;
    if (h == camera.azimuth && v == camera.elevation) {
        return;
    }
    camera.setAngles(h, v);
    estudio_->axesCamera.setAngles(h, v);
    paintAxes();
    const int language = InterfaceLanguage();
    ui_->lblAngH->setText(qs(FormatNumber(h - 270, 0, language)) + QString::fromUtf8(" º"));
    ui_->lblAngV->setText(qs(FormatNumber(v, 0, language)) + QString::fromUtf8(" º"));
    fitToExtents();
}

// ---- controls ------------------------------------------------------------------------

void TfrmVista::refillZoneSelector()
{
    Ui& ui = *ui_;
    const QSignalBlocker block(ui.cbZona);
    ui.cbZona->clear();
    ui.zoneSlots.clear();
    int selectedItem = -1;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const TZona& zone = estudio_->zonas.zonas[static_cast<size_t>(slot)];
        if (!zone.active) {
            continue;
        }
        if (slot == selectedZone_) {
            selectedItem = static_cast<int>(ui.zoneSlots.size());
        }
        ui.cbZona->addItem(qs(zone.name));
        const int item = ui.cbZona->count() - 1;
        ui.cbZona->setItemData(item, zone.colBorder, kBorderRole);
        ui.cbZona->setItemData(item, zone.colFill, kFillRole);
        ui.cbZona->setItemData(item, zone.calculate, kCalculateRole);
        ui.zoneSlots.push_back(slot);
    }
    const int count = ui.cbZona->count();
    ui.cbZona->setEnabled(count > 0);
    // The zone the selector shows is the one the tools work on: without a choice (or
    // when the chosen zone went), the first zone in use.
    if (count > 0 && selectedItem < 0) {
        selectedItem = 0;
        selectedZone_ = ui.zoneSlots[0];
    } else if (count == 0 && !polygonInProgress_) {
        // No zone in use (an undo went back before the zones were defined): none to
        // draw into, so the drawing tools wait for the zones dialog.
        selectedZone_ = -1;
    }
    ui.cbZona->setCurrentIndex(selectedItem);
}

void TfrmVista::refreshControls()
{
    Ui& ui = *ui_;
    TDatos& datos = TDatos::Instance();
    const bool area = areaStudy();

    // The window starts with, and tools return to, the default tool of the study kind.
    if (tool_ == ViewTool::None || (tool_ == ViewTool::Select && !area)) {
        tool_ = defaultTool();
    }

    // 1. Tool buttons follow the current tool.
    for (const auto& [action, tool] : ui.tools) {
        action->setChecked(tool_ == tool);
    }
    refreshEditMenu();

    // 2. Grid buttons and the drawing bar belong to area studies.
    ui.btSnapON->setVisible(area);
    ui.btVerSnap->setVisible(area);
    ui.toolBar2->setVisible(area && ui.mnBarraDibujo->isChecked());

    // 3. The zone selector and light point insertion.
    refillZoneSelector();
    const bool zoneSelected = selectedZone_ >= 0 && selectedZone_ < kMaxZones;
    const bool zoneExists = zoneSelected && estudio_->zonas.zonas[static_cast<size_t>(selectedZone_)].active;
    ui.insPto->setEnabled(zoneExists);

    // 4. Editing tools.
    const bool pointsExist = !estudio_->puntos.points.empty();
    ui.btSeleccionar->setEnabled(ui.cbZona->isEnabled() || pointsExist);
    ui.btNuevoPunto->setEnabled(zoneExists);
    ui.btQuitarPunto->setEnabled(zoneExists);
    for (QAction* action : {ui.btMoverEnf, ui.btElimPto, ui.btInform}) {
        action->setEnabled(pointsExist);
    }
    for (QAction* action : {ui.btPoliLinea, ui.btRectangulo, ui.btMoverZona, ui.btElipse}) {
        action->setEnabled(zoneSelected);
    }

    // 5. View commands need a project.
    const bool project = datos.project.hasProject();
    for (QAction* action :
         {ui.zoomIn, ui.zoomOut, ui.btAjustar, ui.btPan, ui.mnCalcular, ui.mnCalcularTodo}) {
        action->setEnabled(project);
    }

    // 6. Results need valid results; the menu mirrors follow their buttons.
    const bool valid = estudio_->resultsValid();
    ui.mnParametros->setEnabled(valid);
    for (QAction* action : ui.kinds) {
        action->setEnabled(valid);
    }
    for (size_t i = 1; i < ui.styles.size(); ++i) {
        ui.styles[i]->setEnabled(valid);
    }
    if (!valid) {
        ui.styles[static_cast<size_t>(ResultStyle::Values)]->setChecked(true);
        shownResult_ = 255;
    } else if (shownResult_ == 255) {
        // Fresh results show the kind whose button is down.
        shownResult_ = chosenKind();
    }
    ui.kinds[1]->setVisible(area);
    ui.mnKinds[1]->setVisible(area);
    for (size_t i = 0; i < ui.kinds.size(); ++i) {
        ui.mnKinds[i]->setEnabled(ui.kinds[i]->isEnabled());
        ui.mnKinds[i]->setChecked(ui.kinds[i]->isChecked());
    }
    for (size_t i = 0; i < ui.styles.size(); ++i) {
        ui.mnStyles[i]->setEnabled(ui.styles[i]->isEnabled());
        ui.mnStyles[i]->setChecked(ui.styles[i]->isChecked());
    }

    // 7. The view menu and the grid buttons show the state they stand for.
    ui.mnPanel->setChecked(!ui.panelArea->isHidden());
    ui.mnBarraResultados->setChecked(!ui.barra2->isHidden());
    ui.mnBarraVista->setChecked(!ui.toolBar1->isHidden());
    ui.mnBarraDibujo->setChecked(!ui.toolBar2->isHidden());
    ui.btSnapON->setChecked(estudio_->drawingCamera.snap);
    ui.btVerSnap->setChecked(estudio_->drawingCamera.gridVisible);

    emit commandsChanged();
}

void TfrmVista::toolToggled(ViewTool tool, bool down)
{
    chooseTool(tool, down);
}

void TfrmVista::chooseTool(ViewTool tool, bool down)
{
    // A polygon under way ends as the right button would end it.
    if (polygonInProgress_) {
        finishPolygon();
    }
    const bool drawsZone =
        tool == ViewTool::Rectangle || tool == ViewTool::Polygon || tool == ViewTool::Ellipse;
    if (down && drawsZone && selectedZone_ >= 0 &&
        estudio_->zonas.zonas[static_cast<size_t>(selectedZone_)].hasOutline() &&
        PromptService::ask(QString::fromLatin1(kCompanyShortName), qs(TextOf(1015)),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes) {
        refreshControls(); // the button comes back up; the tool stays as it was
        return;
    }
    tool_ = down ? tool : defaultTool();
    dragging_ = false;
    rubber_.clear();
    ui_->rubber->hide();
    ui_->imagen->update();
    refreshControls();
}

void TfrmVista::resultKindClicked(int kind)
{
    ui_->kinds[static_cast<size_t>(kind)]->setChecked(true);
    if (!estudio_->resultsValid()) {
        shownResult_ = 255;
    }
    const uint8_t wanted = chosenKind();
    const bool changed = wanted != shownResult_;
    if (changed) {
        estudio_->zonas.malla.clear();
        shownResult_ = wanted;
    }
    for (TZona& zone : estudio_->zonas.zonas) {
        zone.grid.shown = wanted;
    }
    if (changed) {
        paintScene();
    }
}

void TfrmVista::selectZoneItem(int item)
{
    const auto& zoneSlots = ui_->zoneSlots;
    selectedZone_ =
        item >= 0 && item < static_cast<int>(zoneSlots.size()) ? zoneSlots[static_cast<size_t>(item)] : -1;
    paintScene();
}

// ---- study name, description, creation ------------------------------------------------

void TfrmVista::markEdited()
{
    TDatos::Instance().modified = true;
    emit commandsChanged();
}

void TfrmVista::markStudyChanged()
{
    showStudyChanged();
    recordStep();
}

void TfrmVista::showStudyChanged()
{
    estudio_->invalidateResults();
    TDatos::Instance().modified = true;
    emit modified();
    paintScene();
}

void TfrmVista::recordStep()
{
    if (actionDepth_ > 0) {
        stepPending_ = true;
        return;
    }
    history_.commit(*estudio_);
    refreshEditMenu();
}

void TfrmVista::undo()
{
    stepHistory(&StudyHistory::undo);
}

void TfrmVista::redo()
{
    stepHistory(&StudyHistory::redo);
}

void TfrmVista::stepHistory(bool (StudyHistory::*step)(TEstudio&))
{
    if (!(history_.*step)(*estudio_)) {
        return;
    }
    hitPoint_ = -1;
    hitNode_ = -1;
    emit historyMoved();
    refreshEditMenu();
    paintScene();
}

void TfrmVista::refreshEditMenu()
{
    ui_->mnDeshacer->setEnabled(history_.canUndo());
    ui_->mnRehacer->setEnabled(history_.canRedo());
}

bool TfrmVista::runZoneDialog(int slot)
{
    if (!dialogs_.zone) {
        return false;
    }
    ++actionDepth_;
    const bool ok = dialogs_.zone(*this, slot);
    --actionDepth_;
    if (ok || std::exchange(stepPending_, false)) {
        stepPending_ = false;
        markStudyChanged();
        return true;
    }
    paintScene();
    return false;
}

bool TfrmVista::runLightPointDialog(char mode, const TVector* at, int index)
{
    if (!dialogs_.lightPoint) {
        return false;
    }
    ++actionDepth_;
    const bool ok = dialogs_.lightPoint(*this, mode, at, index);
    --actionDepth_;
    if (ok || std::exchange(stepPending_, false)) {
        stepPending_ = false;
        recomputePoints(estudio_->puntos);
        markStudyChanged();
        return true;
    }
    paintScene();
    return false;
}

bool TfrmVista::hasZoneInUse() const
{
    const auto& zones = estudio_->zonas.zonas;
    return std::any_of(zones.begin(), zones.end(), [](const TZona& zone) { return zone.active; });
}

void TfrmVista::editStudyName()
{
    QString name = windowTitle();
    if (PromptService::askText(qs(TextOf(512)), qs(TextOf(513)), name)) {
        setStudyName(name);
    }
}

void TfrmVista::setStudyName(const QString& name)
{
    estudio_->name = name.toStdString();
    setWindowTitle(name);
    markEdited();
}

void TfrmVista::editDescription()
{
    TaoFormEditDescripcio editor(this);
    editor.setDescription(estudio_->description);
    if (PromptService::runModal(editor) == QDialog::Accepted) {
        setDescription(qs(editor.description()));
    }
}

void TfrmVista::setDescription(const QString& text)
{
    estudio_->description = WithCrLf(text.toStdString());
    markEdited();
}

QDateTime TfrmVista::setCreation(const QDateTime& when)
{
    if (when.isValid()) {
        const QSignalBlocker blockDate(ui_->pickerDate);
        const QSignalBlocker blockTime(ui_->pickerTime);
        ui_->pickerDate->setDate(when.date());
        ui_->pickerTime->setTime(when.time());
    }
    // The study keeps what the pickers show (it is what gets saved).
    estudio_->created = creation().toString(kCreatedFormat).toStdString();
    return creation();
}

QDateTime TfrmVista::creation() const
{
    return {ui_->pickerDate->date(), ui_->pickerTime->time()};
}

void TfrmVista::creationEdited()
{
    estudio_->created = creation().toString(kCreatedFormat).toStdString();
    markEdited();
}

QPoint TfrmVista::sceneShift() const
{
    const TObservador& camera = estudio_->drawingCamera;
    return {camera.offsetX - sceneOffset_.x(), sceneOffset_.y() - camera.offsetY};
}

QColor TfrmVista::backgroundColour() const
{
    const Colour fondo = TDatos::Instance().colours[kColFondo];
    return fondo == kNoColour ? ui_->imagen->palette().color(QPalette::Base) : toQColor(fondo);
}

} // namespace norvak::gui
