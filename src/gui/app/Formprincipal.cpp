#include "gui/app/Formprincipal.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/dialogs/LightPointState.h"
#include "core/model/Estudio.h"
#include "core/project/Inout.h"
#include "gui/app/CalculationRun.h"
#include "gui/app/FormEditDescripcio.h"
#include "gui/app/Formabout.h"
#include "gui/app/Formopciones.h"
#include "gui/app/HelpViewer.h"
#include "gui/app/Pictures.h"
#include "gui/app/PromptService.h"
#include "gui/app/QtTranslations.h"
#include "gui/app/Texts.h"
#include "gui/dialogs/Formdispreg.h"
#include "gui/dialogs/Formptoluz.h"
#include "gui/dialogs/Formzonasext.h"
#include "gui/dialogs/CalcMethodDialog.h"
#include "gui/dialogs/RoadOptimiserDialog.h"
#include "gui/lines/Formlin.h"
#include "gui/project/Formdatpry.h"
#include "gui/view/DxfPainting.h"
#include "gui/view/Formdxf.h"
#include "gui/reports/Formimpr.h"
#include "gui/results/CompareWindow.h"
#include "gui/results/Formresultados.h"
#include "gui/results/Formresultadosviario.h"
#include "gui/view/Formprogreso.h"
#include "gui/view/Formvista.h"
#include "gui/view/Overlays.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace norvak::gui {

namespace {

// The application title: the product word, fixed (not from the string table).
const QString kAppTitle = QStringLiteral("NORVAK");

// The prefix of the recent-file items' names; the separator before them is
// "mnPArchivo0", so that removing every item of that prefix removes it as well.
const QString kRecentPrefix = QStringLiteral("mnPArchivo");

// "Calcular todo": every study whose results are not current.
constexpr int kTextCalculateAll = 5100;
constexpr int kTextCompare = 6907;
constexpr int kTextStudy = 6700; // "Estudio", the default name of a new study
// Save as over an existing file: the caption, and what follows the path.
constexpr int kTextError = 5123;
constexpr int kTextReplace = 5122;

bool hasProject()
{
    return TDatos::Instance().project.hasProject();
}

bool hasZoneInUse(const TEstudio& study)
{
    return std::any_of(study.zonas.zonas.begin(), study.zonas.zonas.end(),
                       [](const TZona& zone) { return zone.active; });
}

// A study Calculate can run on: a zone in use and a light point. Calculate (F5, the
// menu item and the toolbar button alike) runs it again when its results are current.
bool canCalculate(const TEstudio& study)
{
    return hasZoneInUse(study) && !study.puntos.points.empty();
}

// A study "Calcular todo" runs on: one whose results are not current.
bool needsCalculation(const TEstudio& study)
{
    return !study.resultsValid() && canCalculate(study);
}

QString projectFilter()
{
    return Text(102) + " (*.psb *.PSB)";
}

} // namespace

std::array<int, 3> StatusPanelWidths(int width)
{
    return {width * 2 / 5, width / 5, width * 2 / 5};
}

TfrmPrincipal::TfrmPrincipal(QWidget* parent)
    : QMainWindow(parent), mdi_(new QMdiArea(this)), barra1_(new QToolBar(this)),
      datPry_(new TfrmDatPry(this)), opciones_(new TformOpc(this)), progreso_(new TfrmProgreso(this)),
      editDescripcio_(new TaoFormEditDescripcio(this)), dispReg_(new TfrmDispReg(this))
{
    setObjectName("frmPrincipal");
    setWindowIcon(CommandIcon("norvak"));
    // Every study window draws the results of its last calculation over the scene.
    TfrmVista::setOverlayPainter(drawResultOverlay);
    // The area results window's picture shows the study's drawing background.
    QualityWindow::setBackgroundPainter([](Canvas& canvas, const TObservador& camera, TEstudio& study) {
        drawDxfBackground(canvas, camera, TDatos::Instance().colours, study.superficie);
    });
    // The dialogs the study windows' mouse tools open.
    TfrmVista::setDialogs({[this](TfrmVista& view, int slot) { return openZoneDialog(&view, slot); },
                           [this](TfrmVista& view, char mode, const TVector* at, int index) {
                               return openLightPointDialog(&view, mode, at, index);
                           }});
    mdi_->setObjectName("MDIArea");
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &TfrmPrincipal::subWindowActivated);

    buildMenus();
    buildToolBar();
    buildStatusBar();
    rebuildRecentMenu();
    applyTexts();
    RefreshCommandState();
    restorePlace();
}

void TfrmPrincipal::restorePlace()
{
    // Where the window was when it was last closed; the first time, most of the screen.
    const std::string& saved = TDatos::Instance().windowGeometry;
    if (!saved.empty() && restoreGeometry(QByteArray::fromHex(QByteArray::fromStdString(saved)))) {
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        resize(1024, 720);
        return;
    }
    const QRect area = screen->availableGeometry();
    QRect place(QPoint(), area.size() * 0.85);
    place.moveCenter(area.center());
    setGeometry(place);
}

TfrmPrincipal::~TfrmPrincipal()
{
    // The study windows go first: their destruction reports back to this window.
    disconnect(mdi_, nullptr, this, nullptr);
    destroyStudyWindows();
    TfrmVista::setDialogs({});
}

// ---- building -----------------------------------------------------------------

QAction* TfrmPrincipal::command(const QString& name) const
{
    return findChild<QAction*>(name);
}

void TfrmPrincipal::buildMenus()
{
    struct Item
    {
        const char* name;
        int tag;
        QKeySequence shortcut;
        void (TfrmPrincipal::*slot)();
    };
    const auto addMenu = [this](const char* name, int tag) {
        QMenu* menu = menuBar()->addMenu(QString());
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        setTag(menu->menuAction(), tag);
        return menu;
    };
    const auto addItems = [this](QMenu* menu, std::initializer_list<Item> items) {
        for (const Item& item : items) {
            QAction* action = item.tag == 0 ? menu->addSeparator() : menu->addAction(QString());
            action->setObjectName(item.name);
            if (item.tag != 0) {
                setTag(action, item.tag);
                action->setShortcut(item.shortcut);
                connect(action, &QAction::triggered, this, item.slot);
            }
        }
    };
    const auto exitItem = [this] { ExitItemClick(); };
    const auto closeItem = [this] { mnPCerrarClick(); };

    fileMenu_ = addMenu("FileMenu", 10);
    addItems(fileMenu_, {{"Nuevo1", 11, QKeySequence("Ctrl+N"), &TfrmPrincipal::NuevoBtnClick},
                         {"OpenItem", 12, QKeySequence("Ctrl+A"), &TfrmPrincipal::OpenItemClick}});
    QAction* cerrar = fileMenu_->addAction(QString());
    cerrar->setObjectName("mnPCerrar");
    setTag(cerrar, 13);
    connect(cerrar, &QAction::triggered, this, closeItem);
    addItems(fileMenu_, {{"SaveItem", 14, QKeySequence("Ctrl+S"), &TfrmPrincipal::SaveItemClick},
                         {"mnPSalvarComo", 15, {}, &TfrmPrincipal::mnPSalvarComoClick},
                         {"N17", 0, {}, nullptr},
                         {"Imprimir1", 16, QKeySequence("Ctrl+P"), &TfrmPrincipal::ImpBtnClick},
                         {"N15", 0, {}, nullptr}});
    separatorBeforeExit_ = command("N15");
    QAction* salir = fileMenu_->addAction(QString());
    salir->setObjectName("ExitItem");
    setTag(salir, 17);
    connect(salir, &QAction::triggered, this, exitItem);

    QMenu* zona = addMenu("Zona1", 20);
    addItems(zona, {{"ImportarDXF1", 23, {}, &TfrmPrincipal::btDXFClick},
                    {"N2", 0, {}, nullptr},
                    {"mnDefZona", 22, QKeySequence(Qt::Key_F6), &TfrmPrincipal::mnDefZonaClick},
                    {"mnOptimizador", 6221, {}, &TfrmPrincipal::mnOptimizadorClick}});

    resultsMenu_ = addMenu("Resultados1", 30);
    resultsMenuAction_ = resultsMenu_->menuAction();
    addItems(resultsMenu_, {{"Calcular1", 31, QKeySequence(Qt::Key_F5), &TfrmPrincipal::ResultBtnClick},
                            {"mnCalcularTodo", kTextCalculateAll, QKeySequence(Qt::CTRL | Qt::Key_F5),
                             &TfrmPrincipal::CalculateAllClick},
                            {"N1", 0, {}, nullptr},
                            {"mnRParametros", 32, {}, &TfrmPrincipal::btVerResultadosClick},
                            {"mnComparar", kTextCompare, {}, &TfrmPrincipal::mnCompararClick}});

    QMenu* opciones = addMenu("Opciones1", 40);
    addItems(opciones, {{"DatosdelProyecto1", 41, {}, &TfrmPrincipal::DatosBtnClick},
                        {"mnMetodoCalculo", 6139, {}, &TfrmPrincipal::mnMetodoCalculoClick},
                        {"N20", 0, {}, nullptr},
                        {"mnOPersonalizar", 42, {}, &TfrmPrincipal::mnOPersonalizarClick}});

    windowMenu_ = addMenu("mnVentana", 50);
    windowMenuAction_ = windowMenu_->menuAction();
    addItems(windowMenu_, {{"mnNuevaVentana", 51, {}, &TfrmPrincipal::mnNuevaVentanaClick},
                           {"N3", 0, {}, nullptr},
                           {"mnVMosaicoH", 52, {}, &TfrmPrincipal::mnVMosaicoHClick},
                           {"mnVMosaicoV", 53, {}, &TfrmPrincipal::mnVMosaicoVClick},
                           {"mnVCascada", 54, {}, &TfrmPrincipal::mnVCascadaClick},
                           {"mnVOrganizarTodos", 55, {}, &TfrmPrincipal::mnVOrganizarTodosClick}});
    connect(windowMenu_, &QMenu::aboutToShow, this, &TfrmPrincipal::rebuildWindowList);

    QMenu* ayuda = addMenu("Help1", 56);
    addItems(ayuda, {{"Contenido1", 58, {}, &TfrmPrincipal::HelpContentsClick},
                     {"About1", 57, {}, &TfrmPrincipal::About1Click}});
}

void TfrmPrincipal::buildToolBar()
{
    struct Button
    {
        const char* name;
        int tag;
        const char* icon;
        void (TfrmPrincipal::*slot)();
    };
    const Button buttons[] = {
        {"NuevoBtn", 60, "nuevo", &TfrmPrincipal::NuevoBtnClick},
        {"OpenBtn", 61, "abrir", &TfrmPrincipal::OpenItemClick},
        {"SaveBtn", 62, "salvar", &TfrmPrincipal::SaveItemClick},
        {nullptr, 0, nullptr, nullptr},
        {"DatosBtn", 63, "datos", &TfrmPrincipal::DatosBtnClick},
        {"ImpBtn", 64, "imprimir", &TfrmPrincipal::ImpBtnClick},
        {nullptr, 0, nullptr, nullptr},
        {"btDefZona", 67, "defzona", &TfrmPrincipal::mnDefZonaClick},
        {"btDXF", 65, "dxf", &TfrmPrincipal::btDXFClick},
        {nullptr, 0, nullptr, nullptr},
        {"ResultBtn", 66, "calcular", &TfrmPrincipal::ResultBtnClick},
        {"btVerResultados", 68, "parametros", &TfrmPrincipal::btVerResultadosClick},
        {nullptr, 0, nullptr, nullptr},
        {"btLineas", 110, "lineas", &TfrmPrincipal::btLineasClick},
    };
    barra1_->setObjectName("Barra1");
    barra1_->setIconSize(QSize(32, 32));
    barra1_->setMovable(true);
    addToolBar(Qt::TopToolBarArea, barra1_);
    for (const Button& b : buttons) {
        if (b.name == nullptr) {
            barra1_->addSeparator();
            continue;
        }
        QAction* action = barra1_->addAction(CommandIcon(b.icon), QString());
        action->setObjectName(b.name);
        setTag(action, b.tag);
        connect(action, &QAction::triggered, this, b.slot);
        barra1_->widgetForAction(action)->setFixedSize(39, 39);
    }
}

void TfrmPrincipal::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(false);
    for (size_t i = 0; i < panels_.size(); ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panels_[i]);
    }
    bar->installEventFilter(this);
    mdi_->viewport()->installEventFilter(this);
}

// ---- texts and state ----------------------------------------------------------

void TfrmPrincipal::applyTexts()
{
    ApplyQtTranslations(InterfaceLanguage());
    setWindowTitle(Text(100));
    for (QAction* action : findChildren<QAction*>()) {
        const int tag = tagOf(action);
        if (tag <= 0) {
            continue;
        }
        const QString text = Text(tag);
        if (barra1_->actions().contains(action)) {
            action->setText(ShortHint(text));
            action->setToolTip(ShortHint(text));
            action->setStatusTip(LongHint(text));
        } else {
            action->setText(text);
        }
    }
    if (!mergedStudy_.isNull()) {
        mergedStudy_->resultsMenu()->setTitle(Text(30));
        mergedStudy_->viewMenu()->setTitle(Text(212));
    }
}

QString TfrmPrincipal::statusResultText() const
{
    if (activeStudy_.isNull() || !activeStudy_->estudio().resultsValid()) {
        return {};
    }
    switch (activeStudy_->chosenKind()) {
    case 0:
        return Text(551);
    case 1:
        return Text(317);
    default:
        return Text(552);
    }
}

void TfrmPrincipal::RefreshCommandState()
{
    const TDatos& datos = TDatos::Instance();
    const bool project = hasProject();
    const auto set = [this](const char* name, bool enabled) { command(name)->setEnabled(enabled); };

    for (const char* name : {"NuevoBtn", "OpenBtn", "Nuevo1", "OpenItem"}) {
        set(name, true);
    }
    set("SaveBtn", datos.modified);
    set("SaveItem", datos.modified);
    set("mnPSalvarComo", project);
    set("mnPCerrar", project);
    set("DatosBtn", project);
    command("DatosdelProyecto1")->setVisible(command("DatosBtn")->isEnabled());
    command("N20")->setVisible(command("DatosBtn")->isEnabled());
    set("ImpBtn", project);
    set("Imprimir1", project);
    const bool areaStudy = datos.project.studyKind == kStudyArea;
    for (const char* name : {"btDXF", "ImportarDXF1"}) {
        command(name)->setVisible(areaStudy);
        set(name, project);
    }
    // Calculate and the results follow the active study; "Calcular todo" any study.
    const TEstudio* study = activeStudy_.isNull() ? nullptr : &activeStudy_->estudio();
    const bool calculable = project && study != nullptr && canCalculate(*study);
    const bool calculateAll = project && !studiesToCalculate().empty();
    set("ResultBtn", calculable);
    set("Calcular1", calculable);
    set("mnCalcularTodo", calculateAll);
    // The active study's own Results menu (merged into the menu bar) says the same.
    if (!activeStudy_.isNull()) {
        const std::pair<const char*, bool> items[] = {{"mnCalcular", calculable}, {"mnCalcularTodo", calculateAll}};
        for (const auto& [name, enabled] : items) {
            if (QAction* item = activeStudy_->findChild<QAction*>(name)) {
                item->setEnabled(enabled);
            }
        }
    }
    const bool valid = study != nullptr && study->resultsValid();
    set("btVerResultados", valid);
    set("mnRParametros", valid);
    set("mnComparar", project && !studyWindows().isEmpty());
    set("btDefZona", project);
    set("mnMetodoCalculo", project && study != nullptr);
    command("mnOptimizador")->setVisible(!areaStudy);
    set("mnOptimizador", project && study != nullptr && !areaStudy);
    for (const char* name : {"Zona1", "Resultados1", "mnVentana"}) {
        command(name)->setVisible(project);
    }
    mergeStudyMenus();

    panels_[1]->setText(statusResultText());
    panels_[2]->setText(datos.currentFile.empty() ? QString::fromStdString(datos.project.code)
                                                  : QString::fromStdString(datos.currentFile));
}

void TfrmPrincipal::RefreshStudyWindows()
{
    for (TfrmVista* view : studyWindows()) {
        view->refreshAll();
    }
}

// ---- study windows ------------------------------------------------------------

QList<TfrmVista*> TfrmPrincipal::studyWindows() const
{
    QList<TfrmVista*> views;
    for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* view = qobject_cast<TfrmVista*>(sub->widget())) {
            views.append(view);
        }
    }
    return views;
}

TfrmVista* TfrmPrincipal::activeStudy() const
{
    return activeStudy_;
}

QMdiSubWindow* TfrmPrincipal::subWindowOf(const TfrmVista* view) const
{
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->widget() == view) {
            return sub;
        }
    }
    return nullptr;
}

TfrmVista* TfrmPrincipal::addStudyWindow(std::unique_ptr<TEstudio> study)
{
    auto* view = new TfrmVista(std::move(study));
    QMdiSubWindow* sub = mdi_->addSubWindow(view);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(CommandIcon("norvak"));
    sub->installEventFilter(this);
    // Large enough to work in: the whole area less two cascade steps of 50 px.
    const QSize area = mdi_->viewport()->size();
    sub->resize(std::max(area.width() - 100, 640), std::max(area.height() - 100, 460));
    connect(view, &TfrmVista::modified, this, [this] {
        TDatos::Instance().modified = true;
        RefreshCommandState();
    });
    connect(view, &TfrmVista::calculateRequested, this, &TfrmPrincipal::ResultBtnClick);
    connect(view, &TfrmVista::calculateAllRequested, this, &TfrmPrincipal::CalculateAllClick);
    connect(view, &TfrmVista::qualityParametersRequested, this, &TfrmPrincipal::btVerResultadosClick);
    connect(view, &TfrmVista::compareRequested, this, &TfrmPrincipal::mnCompararClick);
    connect(view, &TfrmVista::commandsChanged, this, &TfrmPrincipal::RefreshCommandState);
    connect(view, &TfrmVista::historyMoved, this, &TfrmPrincipal::studyHistoryMoved);
    sub->show();
    mdi_->setActiveSubWindow(sub);
    // Offscreen or before the main window is shown no activation arrives: the new
    // window is the active study all the same.
    activeStudy_ = view;
    return view;
}

void TfrmPrincipal::fitStudyWindowsToArea()
{
    // A smaller main window brings its study windows within the area (moved in first,
    // then made smaller, down to a size that still works), rather than leaving them
    // half out of sight behind scroll bars.
    const QRect area = mdi_->viewport()->rect();
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->isMinimized() || sub->isMaximized()) {
            continue;
        }
        QRect place = sub->geometry();
        place.setSize(place.size().boundedTo(area.size()).expandedTo(QSize(400, 300)));
        place.moveLeft(std::max(0, std::min(place.left(), area.width() - place.width())));
        place.moveTop(std::max(0, std::min(place.top(), area.height() - place.height())));
        if (place != sub->geometry()) {
            sub->setGeometry(place);
        }
    }
}

void TfrmPrincipal::subWindowActivated(QMdiSubWindow* window)
{
    if (closingStudies_) {
        return;
    }
    if (window == nullptr) {
        // The last study window closed, or the main window lost the focus: the active
        // study stays the one activated last while it exists.
        if (mdi_->subWindowList().isEmpty()) {
            activeStudy_ = nullptr;
        }
    } else if (auto* view = qobject_cast<TfrmVista*>(window->widget())) {
        activeStudy_ = view;
        view->applyTexts();
    }
    RefreshCommandState();
}

void TfrmPrincipal::mergeStudyMenus()
{
    // While a study window is active its "Resultados" menu stands in place of the
    // main window's and its "Ver" menu before "Ventana". (The menus of a study window
    // that was destroyed went with it.)
    if (mergedStudy_ != activeStudy_) {
        if (!mergedStudy_.isNull()) {
            menuBar()->removeAction(mergedStudy_->resultsMenu()->menuAction());
            menuBar()->removeAction(mergedStudy_->viewMenu()->menuAction());
            menuBar()->removeAction(mergedStudy_->editMenu()->menuAction());
        }
        mergedStudy_ = activeStudy_;
        if (!mergedStudy_.isNull()) {
            QMenu* results = mergedStudy_->resultsMenu();
            QMenu* view = mergedStudy_->viewMenu();
            results->setTitle(Text(30));
            view->setTitle(Text(212));
            menuBar()->insertAction(resultsMenuAction_, results->menuAction());
            menuBar()->insertAction(windowMenuAction_, view->menuAction());
            // Its "Edición" (undo and redo) after "Archivo".
            const QList<QAction*> menus = menuBar()->actions();
            const auto zone = std::find_if(menus.begin(), menus.end(),
                                           [](const QAction* a) { return a->objectName() == "Zona1"; });
            menuBar()->insertAction(zone != menus.end() ? *zone : nullptr, mergedStudy_->editMenu()->menuAction());
        }
    }
    if (!mergedStudy_.isNull()) {
        mergedStudy_->resultsMenu()->menuAction()->setVisible(hasProject());
    }
    resultsMenuAction_->setVisible(hasProject() && mergedStudy_.isNull());
    // One F5 and one Ctrl+F5 at a time: the merged menu's items take them over.
    command("Calcular1")->setShortcut(mergedStudy_.isNull() ? QKeySequence(Qt::Key_F5) : QKeySequence());
    command("mnCalcularTodo")
        ->setShortcut(mergedStudy_.isNull() ? QKeySequence(Qt::CTRL | Qt::Key_F5) : QKeySequence());
}

void TfrmPrincipal::rebuildWindowList()
{
    qDeleteAll(windowListActions_);
    windowListActions_.clear();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) {
        return;
    }
    windowListActions_.append(windowMenu_->addSeparator());
    int number = 1;
    for (QMdiSubWindow* sub : windows) {
        QAction* item = windowMenu_->addAction(QString("&%1 %2").arg(number++).arg(sub->windowTitle()));
        item->setCheckable(true);
        item->setChecked(sub == mdi_->activeSubWindow());
        connect(item, &QAction::triggered, this, [this, sub] { mdi_->setActiveSubWindow(sub); });
        windowListActions_.append(item);
    }
}

void TfrmPrincipal::destroyStudyWindows()
{
    // From the last to the first; nothing looks at a study window while they go.
    closingStudies_ = true;
    activeStudy_ = nullptr;
    mergeStudyMenus();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        delete *it;
    }
    closingStudies_ = false;
}

void TfrmPrincipal::closeAllStudyWindows()
{
    destroyStudyWindows();
    TDatos::Instance().ResetProjectData();
}

// ---- the study file ------------------------------------------------------------

bool TfrmPrincipal::openStudyFile(const QString& path)
{
    TDatos& datos = TDatos::Instance();
    datos.currentFile = path.toStdString();
    // Each study read gets its window, which becomes the active study (so the last one
    // read ends active); the second and later ones are cascaded 50 px right and down
    // from the one before.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPoint first;
    int count = 0;
    const StudyReadResult result = OpenStudyFile(datos, studyFileContextOf(datos), [&](TEstudio&& study) {
        TfrmVista* view = addStudyWindow(std::make_unique<TEstudio>(std::move(study)));
        QMdiSubWindow* sub = subWindowOf(view);
        if (count == 0) {
            first = sub->pos();
        } else {
            sub->move(first + QPoint(50 * count, 50 * count));
        }
        ++count;
        view->fitToExtents();
    });
    QApplication::restoreOverrideCursor();
    rememberSavedStudies();
    if (!result.ok) {
        savedStudies_.clear();
        // What was read stays open, but saving it must not replace the file it came
        // from with the part that could be read: it has no file name any more.
        datos.currentFile.clear();
        PromptService::ask(kAppTitle, QString::fromStdString(result.message), QMessageBox::Ok,
                           QMessageBox::Warning);
        return false;
    }
    showWarnings(result.warnings);
    return true;
}

void TfrmPrincipal::showWarnings(const std::vector<std::string>& warnings)
{
    if (warnings.empty()) {
        return;
    }
    QStringList lines;
    for (const std::string& warning : warnings) {
        lines << QString::fromStdString(warning);
    }
    PromptService::ask(kAppTitle, lines.join('\n'), QMessageBox::Ok, QMessageBox::Warning);
}

std::vector<const TEstudio*> TfrmPrincipal::studiesToSave() const
{
    // The active study first, then the others from the last window to the first.
    std::vector<const TEstudio*> studies;
    if (!activeStudy_.isNull()) {
        studies.push_back(&activeStudy_->estudio());
    }
    const QList<TfrmVista*> views = studyWindows();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if (*it != activeStudy_) {
            studies.push_back(&(*it)->estudio());
        }
    }
    return studies;
}

bool TfrmPrincipal::writeStudyFile(QString* message)
{
    std::string reason;
    const bool ok = SaveStudyFile(TDatos::Instance(), studiesToSave(), &reason);
    *message = reason.empty() ? Text(103) : QString::fromStdString(reason);
    if (ok) {
        rememberSavedStudies();
    }
    return ok;
}

void TfrmPrincipal::rememberSavedStudies()
{
    TDatos& datos = TDatos::Instance();
    savedStudies_.clear();
    for (TfrmVista* view : studyWindows()) {
        WriteStudy(savedStudies_[view], view->estudio(), datos.project);
    }
}

void TfrmPrincipal::studyHistoryMoved()
{
    // Undo and redo change the project unless they brought it back to what the file
    // holds: every study window writes what it wrote when the file was saved or opened
    // (project data included), and no window came or went.
    TDatos& datos = TDatos::Instance();
    const QList<TfrmVista*> views = studyWindows();
    bool asSaved = static_cast<size_t>(views.size()) == savedStudies_.size();
    for (TfrmVista* view : views) {
        const auto saved = savedStudies_.find(view);
        std::string now;
        if (asSaved && saved != savedStudies_.end()) {
            WriteStudy(now, view->estudio(), datos.project);
        }
        asSaved = asSaved && saved != savedStudies_.end() && now == saved->second;
    }
    datos.modified = !asSaved;
    RefreshCommandState();
}

// ---- commands -------------------------------------------------------------------

bool TfrmPrincipal::saveChangesPrompt(const QString& question)
{
    if (!TDatos::Instance().modified) {
        return true;
    }
    switch (PromptService::ask(kAppTitle, question.isEmpty() ? Text(1007) : question,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                               QMessageBox::Question)) {
    case QMessageBox::Yes:
        SaveItemClick();
        return !TDatos::Instance().modified;
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TfrmPrincipal::NuevoBtnClick()
{
    if (saveChangesPrompt()) {
        closeAllStudyWindows();
        if (PromptService::runModal(*datPry_) == QDialog::Accepted) {
            mnNuevaVentanaClick();
            freshStudy_ = activeStudy_;
            RefreshStudyWindows();
            mnDefZonaClick();
        }
    }
    RefreshCommandState();
}

void TfrmPrincipal::OpenItemClick()
{
    // The project open now stays open until a file was chosen: cancelling the file
    // dialog changes nothing.
    if (saveChangesPrompt()) {
        FileQuestion question;
        question.directory = QString::fromStdString(TDatos::Instance().projectsDir);
        question.filter = projectFilter();
        question.fileName = "*.psb";
        question.defaultSuffix = "psb";
        const QString path = PromptService::askOpenFile(question);
        if (!path.isEmpty()) {
            closeAllStudyWindows();
            if (openStudyFile(path)) {
                PushRecentFile();
                RefreshStudyWindows();
            }
        }
    }
    RefreshCommandState();
}

void TfrmPrincipal::AbrirFicheroMenu(const QString& path)
{
    if (saveChangesPrompt()) {
        closeAllStudyWindows();
        if (QFileInfo::exists(path)) {
            if (openStudyFile(path)) {
                PushRecentFile();
                RefreshStudyWindows();
            }
        } else {
            PromptService::ask(kAppTitle, Text(1012) + path, QMessageBox::Ok, QMessageBox::Warning);
        }
    }
    RefreshCommandState();
}

bool TfrmPrincipal::mnPCerrarClick()
{
    if (!saveChangesPrompt()) {
        RefreshCommandState();
        return false;
    }
    closeAllStudyWindows();
    RefreshStudyWindows();
    RefreshCommandState();
    return true;
}

void TfrmPrincipal::SaveItemClick()
{
    TDatos& datos = TDatos::Instance();
    if (datos.currentFile.empty()) {
        mnPSalvarComoClick();
        return;
    }
    if (datos.modified) {
        QString message;
        if (writeStudyFile(&message)) {
            datos.WriteSettings();
        } else {
            PromptService::ask(kAppTitle, message, QMessageBox::Ok, QMessageBox::Warning);
        }
    }
    RefreshCommandState();
}

void TfrmPrincipal::mnPSalvarComoClick()
{
    TDatos& datos = TDatos::Instance();
    FileQuestion question;
    question.directory = QString::fromStdString(datos.projectsDir);
    question.filter = projectFilter();
    question.defaultSuffix = "psb";
    question.fileName = datos.currentFile.empty() ? QString::fromStdString(datos.project.code) + ".psb"
                                                  : QString::fromStdString(datos.currentFile);
    question.fileName.remove('"');
    const QString path = PromptService::askSaveFile(question);
    if (path.isEmpty()) {
        RefreshCommandState();
        return;
    }
    if (QFileInfo::exists(path) &&
        PromptService::ask(Text(kTextError), path + Text(kTextReplace), QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::Warning) != QMessageBox::Yes) {
        RefreshCommandState();
        return;
    }
    const std::string previous = datos.currentFile;
    datos.currentFile = path.toStdString();
    QString message;
    if (!writeStudyFile(&message)) {
        PromptService::ask(Text(kTextError), message, QMessageBox::Ok, QMessageBox::Warning);
        datos.currentFile = previous;
        RefreshCommandState();
        return;
    }
    PushRecentFile();
    datos.WriteSettings();
    RefreshCommandState();
}

void TfrmPrincipal::notAvailable()
{
    PromptService::ask(kAppTitle, Text(1016), QMessageBox::Ok, QMessageBox::Information);
}

ReportWindow& TfrmPrincipal::roadReportWindow()
{
    if (imprViario_ == nullptr) {
        imprViario_ = new TfrmImprViario(*progreso_, this);
    }
    return *imprViario_;
}

ReportWindow& TfrmPrincipal::areaReportWindow()
{
    if (imprExterior_ == nullptr) {
        imprExterior_ = new TfrmImprExterior(*progreso_, this);
    }
    return *imprExterior_;
}

void TfrmPrincipal::ImpBtnClick()
{
    const QList<TfrmVista*> views = studyWindows();
    if (views.isEmpty() || calculating_) {
        return;
    }
    const TDatos& datos = TDatos::Instance();
    ReportWindow& window = datos.project.studyKind == kStudyArea ? areaReportWindow() : roadReportWindow();
    std::vector<TEstudio*> studies;
    std::vector<bool> layers;
    for (TfrmVista* view : views) {
        studies.push_back(&view->estudio());
        layers.push_back(view->showsLayers());
    }
    TEstudio* current = activeStudy_.isNull() ? studies.front() : &activeStudy_->estudio();
    window.setStudies(studies, current, layers);
    PromptService::runModal(window);
}

void TfrmPrincipal::ExitItemClick()
{
    if (mnPCerrarClick()) {
        close();
    }
}

void TfrmPrincipal::btDXFClick()
{
    if (activeStudy_.isNull() || !hasProject()) {
        return;
    }
    if (dxf_ == nullptr) {
        dxf_ = new TfrmDXF(this);
    }
    dxf_->setStudy(&activeStudy_->estudio());
    if (PromptService::runModal(*dxf_) == QDialog::Accepted) {
        const DxfAcceptance& outcome = dxf_->outcome();
        if (outcome.changed) {
            TDatos::Instance().modified = true;
            // Inserting, changing or removing the background is one step of the history.
            activeStudy_->recordStep();
        }
        // A drawing of more than 30 grid steps would bury the views under grid dots.
        if (outcome.largeDrawing) {
            for (TfrmVista* view : studyWindows()) {
                view->estudio().drawingCamera.gridVisible = false;
            }
        }
        activeStudy_->fitToExtents();
    }
    dxf_->setStudy(nullptr);
    RefreshCommandState();
    RefreshStudyWindows();
}

void TfrmPrincipal::mnDefZonaClick()
{
    TDatos& datos = TDatos::Instance();
    if (activeStudy_.isNull() && hasProject()) {
        // A project without study windows (its new study's arrangement was cancelled):
        // the arrangement starts a new study.
        mnNuevaVentanaClick();
        freshStudy_ = activeStudy_;
    }
    if (datos.project.studyKind == kStudyArea) {
        // Area zones are drawn by hand afterwards: nothing to calculate yet.
        if (!activeStudy_.isNull()) {
            runExteriorZones(activeStudy_, -1);
        }
    } else if (!activeStudy_.isNull() && runArrangement(activeStudy_, -1) == QDialog::Accepted) {
        activeStudy_->markStudyChanged();
        datos.modified = true;
        RefreshCommandState();
        ResultBtnClick();
    }
    RefreshStudyWindows();
    RefreshCommandState();
}

int TfrmPrincipal::runArrangement(TfrmVista* view, int slot)
{
    TDatos& datos = TDatos::Instance();
    TfrmDispReg::Host host;
    host.studyKind = datos.project.studyKind;
    host.progress = progreso_;
    host.studyRebuilt = [this, view](bool recalculated) {
        TDatos::Instance().modified = true;
        // A rebuild that was not followed by a calculation leaves no current results.
        if (!recalculated) {
            view->estudio().invalidateResults();
        }
        // The rebuild (tilt search, optimiser) is a step of the study's history.
        view->recordStep();
        RefreshCommandState();
        RefreshStudyWindows();
    };
    host.optimise = [this](TEstudio& study, int& zone) { return runOptimiser(study, zone); };
    const bool modifiedBefore = datos.modified;
    auto restored = std::make_shared<bool>(false);
    host.studyRestored = [restored] { *restored = true; };
    dispReg_->setHost(std::move(host));
    const int result = dispReg_->runFor(view->estudio(), slot);
    if (*restored) {
        // Cancel put the study back as it was: so is the project, but for the names typed.
        datos.modified = modifiedBefore;
        view->recordStep();
        RefreshCommandState();
        RefreshStudyWindows();
    }
    if (dispReg_->state().nameChanged()) {
        datos.modified = true;
    }
    if (result != QDialog::Accepted && view == freshStudy_) {
        removeStudyWindow(view);
    }
    freshStudy_ = nullptr;
    if (result == QDialog::Accepted && !activeStudy_.isNull()) {
        activeStudy_->fitToExtents();
    }
    return result;
}

TfrmZonasExt& TfrmPrincipal::exteriorZonesDialog()
{
    if (zonasExt_ == nullptr) {
        zonasExt_ = new TfrmZonasExt(this);
    }
    return *zonasExt_;
}

int TfrmPrincipal::runExteriorZones(TfrmVista* view, int slot)
{
    TfrmZonasExt& dialog = exteriorZonesDialog();
    // The road-type button writes the zones before OK: the study has changed even if
    // the dialog is then cancelled. The dialog, whatever it wrote, is one step of the
    // study's history, recorded when it closes.
    bool written = false;
    dialog.setStudyChanged([this, view, &written] {
        written = true;
        view->showStudyChanged();
        RefreshCommandState();
    });
    const TVector areaBefore = view->estudio().superficie.areaMax;
    const int result = dialog.runFor(view->estudio(), slot);
    dialog.setStudyChanged(nullptr);
    if (result != QDialog::Accepted && view == freshStudy_) {
        removeStudyWindow(view);
        freshStudy_ = nullptr;
        return result;
    }
    freshStudy_ = nullptr;
    if (result != QDialog::Accepted) {
        if (written) {
            view->markStudyChanged();
        }
        return result;
    }
    view->markStudyChanged();
    // A new drawing area is shown whole.
    const TVector& area = view->estudio().superficie.areaMax;
    if (area.x != areaBefore.x || area.y != areaBefore.y) {
        view->fitToExtents();
    }
    // The view continues with the zone chosen in the dialog (an item of its zone
    // selector, which lists the zones in use in slot order).
    view->refreshAll();
    const TZonas& zones = view->estudio().zonas;
    const int selected = dialog.selectedSlot();
    int item = -1;
    for (int s = 0; s <= selected && s < kMaxZones; ++s) {
        item += zones.zonas[static_cast<size_t>(s)].active ? 1 : 0;
    }
    view->selectZoneItem(selected >= 0 ? item : -1);
    RefreshCommandState();
    return result;
}

void TfrmPrincipal::removeStudyWindow(TfrmVista* view)
{
    QMdiSubWindow* sub = subWindowOf(view);
    if (sub == nullptr) {
        return;
    }
    closingStudies_ = true;
    if (activeStudy_ == view) {
        activeStudy_ = nullptr;
    }
    mergeStudyMenus();
    delete sub;
    closingStudies_ = false;
    const QList<TfrmVista*> views = studyWindows();
    if (!views.isEmpty()) {
        activeStudy_ = views.last();
    }
    RefreshCommandState();
}

bool TfrmPrincipal::openZoneDialog(TfrmVista* view, int slot)
{
    TDatos& datos = TDatos::Instance();
    if (view == nullptr) {
        return false;
    }
    if (datos.project.studyKind == kStudyArea) {
        const bool accepted = runExteriorZones(view, slot) == QDialog::Accepted;
        RefreshStudyWindows();
        RefreshCommandState();
        return accepted;
    }
    if (runArrangement(view, slot) != QDialog::Accepted) {
        RefreshStudyWindows();
        RefreshCommandState();
        return false;
    }
    view->markStudyChanged();
    RefreshStudyWindows();
    RefreshCommandState();
    return true;
}

bool TfrmPrincipal::openLightPointDialog(TfrmVista* view, char mode, const TVector* at, int index)
{
    if (view == nullptr) {
        return false;
    }
    TEstudio& study = view->estudio();
    const int count = static_cast<int>(study.puntos.points.size());
    if (mode == 'A') {
        if (at == nullptr) {
            return false;
        }
        index = insertLightPoint(study.puntos, *at);
    } else if (index < 0 && !study.puntos.selection.empty()) {
        index = study.puntos.selection.front();
    }
    if (mode != 'A' && (index < 0 || index >= count)) {
        return false;
    }
    const bool accepted = TfrmPtoLuz::shared().ShowForPoint(study, index, mode) == QDialog::Accepted;
    if (!accepted) {
        // A new point lives only through OK.
        if (mode == 'A') {
            deletePoint(study.puntos, index);
            updatePointBounds(study.puntos);
        }
        return false;
    }
    view->markStudyChanged();
    RefreshCommandState();
    return true;
}

void TfrmPrincipal::ResultBtnClick()
{
    TDatos& datos = TDatos::Instance();
    if (activeStudy_.isNull() || calculating_) {
        return;
    }
    TEstudio& study = activeStudy_->estudio();
    if (!canCalculate(study)) {
        return;
    }
    if (!hasProject() && PromptService::runModal(*datPry_) != QDialog::Accepted) {
        RefreshCommandState();
        return;
    }
    calculating_ = true;
    const CalcResult result = RunCalculation(study, datos.project.studyKind, datos.ProgramDir(), *progreso_);
    calculating_ = false;
    if (result.ok) {
        showWarnings(result.warnings);
    } else if (!result.cancelled) {
        PromptService::ask(kAppTitle, QString::fromStdString(result.message), QMessageBox::Ok,
                           QMessageBox::Warning);
    }
    RefreshCommandState();
    RefreshStudyWindows();
    if (result.ok) {
        btVerResultadosClick();
    }
}

TfrmResultadosViario& TfrmPrincipal::roadResultsWindow()
{
    if (resultadosViario_ == nullptr) {
        resultadosViario_ = new TfrmResultadosViario(this);
    }
    return *resultadosViario_;
}

TfrmResultados& TfrmPrincipal::areaResultsWindow()
{
    if (resultados_ == nullptr) {
        resultados_ = new TfrmResultados(this);
    }
    return *resultados_;
}

std::vector<TEstudio*> TfrmPrincipal::studiesToCalculate() const
{
    std::vector<TEstudio*> studies;
    for (TfrmVista* view : studyWindows()) {
        if (needsCalculation(view->estudio())) {
            studies.push_back(&view->estudio());
        }
    }
    return studies;
}

void TfrmPrincipal::CalculateAllClick()
{
    TDatos& datos = TDatos::Instance();
    const std::vector<TEstudio*> studies = studiesToCalculate();
    if (calculating_ || studies.empty()) {
        return;
    }
    if (!hasProject() && PromptService::runModal(*datPry_) != QDialog::Accepted) {
        RefreshCommandState();
        return;
    }
    calculating_ = true;
    const std::vector<CalcResult> results =
        RunCalculations(studies, datos.project.studyKind, datos.ProgramDir(), *progreso_);
    calculating_ = false;
    // What could not be calculated, study by study, in one box.
    QStringList failures;
    for (size_t i = 0; i < results.size(); ++i) {
        if (!results[i].ok && !results[i].cancelled) {
            failures << QString::fromStdString(studies[i]->name) + ": " +
                            QString::fromStdString(results[i].message);
        }
    }
    if (!failures.isEmpty()) {
        PromptService::ask(kAppTitle, failures.join('\n'), QMessageBox::Ok, QMessageBox::Warning);
    }
    RefreshCommandState();
    RefreshStudyWindows();
}

void TfrmPrincipal::btVerResultadosClick()
{
    if (activeStudy_.isNull() || !activeStudy_->estudio().resultsValid()) {
        return;
    }
    const int kind = TDatos::Instance().project.studyKind;
    QualityWindow& window = kind == kStudyArea ? static_cast<QualityWindow&>(areaResultsWindow())
                                               : static_cast<QualityWindow&>(roadResultsWindow());
    // The study's number in the project names its CSV files as the batch tool does.
    const int number = static_cast<int>(studyWindows().indexOf(activeStudy_.data())) + 1;
    window.setStudy(&activeStudy_->estudio(), kind, number, activeStudy_->showsLayers());
    PromptService::runModal(window);
}

void TfrmPrincipal::mnCompararClick()
{
    const QList<TfrmVista*> views = studyWindows();
    if (views.isEmpty()) {
        return;
    }
    std::vector<ComparedStudy> studies;
    for (TfrmVista* view : views) {
        studies.push_back({&view->estudio(), view->estudio().resultsValid()});
    }
    if (compare_ == nullptr) {
        compare_ = new CompareWindow(this);
    }
    compare_->setStudies(std::move(studies), TDatos::Instance().project.studyKind);
    PromptService::runModal(*compare_);
}

void TfrmPrincipal::DatosBtnClick()
{
    PromptService::runModal(*datPry_);
    RefreshCommandState();
}

void TfrmPrincipal::mnOPersonalizarClick()
{
    TDatos& datos = TDatos::Instance();
    // The list's lane colour shows the one the zones draw with.
    datos.colours[kColCarrilRun] = datos.colours[kColCarriles];
    const ColourSet before = datos.colours;
    const ResultColouring colouringBefore = datos.drawing.colouring;
    opciones_->setActiveStudy(activeStudy_.isNull() ? nullptr : &activeStudy_->estudio());
    PromptService::runModal(*opciones_);
    // The lane colour of the list is the one the zones draw with, and the one kept.
    if (datos.colours[kColCarrilRun] != before[kColCarrilRun]) {
        datos.colours[kColCarriles] = datos.colours[kColCarrilRun];
    }
    // Colour changes show at once in every open study (a mesh coloured the other way is
    // built again).
    const bool recolour = datos.drawing.colouring != colouringBefore;
    for (TfrmVista* view : studyWindows()) {
        applyColourChanges(view->estudio().zonas, before, datos.colours);
        if (recolour) {
            view->estudio().zonas.malla.clear();
        }
        view->applyTexts();
        view->refreshAll();
    }
    applyTexts();
    RefreshCommandState();
}

// The name a new study window gets: "Estudio N" with N its number among the study
// windows, the next free one when another study already has that name.
QString TfrmPrincipal::defaultStudyName() const
{
    QStringList taken;
    for (TfrmVista* view : studyWindows()) {
        taken << QString::fromStdString(view->estudio().name);
    }
    for (int n = std::max<int>(1, static_cast<int>(taken.size()));; ++n) {
        const QString name = Text(kTextStudy) + ' ' + QString::number(n);
        if (!taken.contains(name)) {
            return name;
        }
    }
}

void TfrmPrincipal::mnNuevaVentanaClick()
{
    try {
        if (!activeStudy_.isNull()) {
            QMdiSubWindow* source = subWindowOf(activeStudy_);
            const QPoint corner = source->pos();
            auto copy = std::make_unique<TEstudio>();
            const TDatos& datos = TDatos::Instance();
            if (!copyStudy(activeStudy_->estudio(), datos.project, studyFileContextOf(datos), *copy)) {
                throw std::runtime_error("copy");
            }
            TfrmVista* view = addStudyWindow(std::move(copy));
            QMdiSubWindow* sub = subWindowOf(view);
            if (sub->pos() == corner) {
                sub->move(corner + QPoint(50, 50));
            }
            view->setCreation(QDateTime::currentDateTime());
            // A new alternative of the project: named apart from its source, and the
            // project has changed.
            view->setStudyName(defaultStudyName());
            TDatos::Instance().modified = true;
        } else {
            auto study = std::make_unique<TEstudio>();
            resetZones(study->zonas, -1, TDatos::Instance().colours);
            addStudyWindow(std::move(study))->setStudyName(defaultStudyName());
        }
        activeStudy_->fitToExtents();
    } catch (const std::exception&) {
        PromptService::ask(QString(), Text(105), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                           QMessageBox::Warning);
    }
    RefreshCommandState();
}

void TfrmPrincipal::tile(Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::StackingOrder)) {
        if (!sub->isMinimized()) {
            sub->showNormal();
            windows.append(sub);
        }
    }
    if (windows.isEmpty()) {
        return;
    }
    const QRect area = mdi_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QRect r;
        if (orientation == Qt::Horizontal) {
            // One above the other, each as wide as the area.
            const int h = area.height() / n;
            r = QRect(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            r = QRect(i * w, 0, w, area.height());
        }
        windows[i]->setGeometry(r);
    }
}

void TfrmPrincipal::mnVMosaicoHClick()
{
    tile(Qt::Horizontal);
}

void TfrmPrincipal::mnVMosaicoVClick()
{
    tile(Qt::Vertical);
}

void TfrmPrincipal::mnVCascadaClick()
{
    mdi_->cascadeSubWindows();
}

void TfrmPrincipal::mnVOrganizarTodosClick()
{
    // The minimised windows in a row along the bottom of the area.
    int x = 0;
    const int bottom = mdi_->viewport()->height();
    for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isMinimized()) {
            sub->move(x, bottom - sub->height());
            x += sub->width();
        }
    }
}

void TfrmPrincipal::About1Click()
{
    TfrmAbout about(this);
    PromptService::runModal(about);
}

void TfrmPrincipal::HelpContentsClick()
{
    ShowHelpContents();
}

void TfrmPrincipal::btLineasClick()
{
    if (linForm_ == nullptr) {
        linForm_ = new TLinForm(this);
    }
    linForm_->setWindowState(linForm_->windowState() | Qt::WindowMaximized);
    PromptService::runModal(*linForm_);
}

// ---- recent files ----------------------------------------------------------------

void TfrmPrincipal::PushRecentFile()
{
    TDatos& datos = TDatos::Instance();
    datos.PushRecentFile(datos.currentFile);
    rebuildRecentMenu();
}

void TfrmPrincipal::rebuildRecentMenu()
{
    for (QAction* action : fileMenu_->actions()) {
        const QString name = action->objectName();
        if (name.size() == kRecentPrefix.size() + 1 && name.startsWith(kRecentPrefix)) {
            fileMenu_->removeAction(action);
            delete action;
        }
    }
    const std::vector<std::string>& recent = TDatos::Instance().recentFiles;
    if (recent.empty()) {
        return;
    }
    auto* separator = new QAction(fileMenu_);
    separator->setSeparator(true);
    separator->setObjectName(kRecentPrefix + '0');
    fileMenu_->insertAction(separatorBeforeExit_, separator);
    for (size_t i = 0; i < recent.size(); ++i) {
        const QString path = QString::fromStdString(recent[i]);
        // "&" in a path would be taken as a mnemonic: it is doubled in the caption.
        auto* item =
            new QAction(QString("&%1 %2").arg(i + 1).arg(QString(path).replace('&', "&&")), fileMenu_);
        item->setObjectName(kRecentPrefix + QString::number(i + 1));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { AbrirFicheroMenu(path); });
        fileMenu_->insertAction(separatorBeforeExit_, item);
    }
}

// ---- events -------------------------------------------------------------------------

void TfrmPrincipal::openCommandLineFile()
{
    const QString path = commandLineFile_;
    commandLineFile_.clear();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return;
    }
    if (openStudyFile(path)) {
        RefreshStudyWindows();
        RefreshCommandState();
    }
}

bool TfrmPrincipal::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::StatusTip:
        // The long part of the hint of whatever is under the mouse, in panel 0.
        panels_[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    case QEvent::WindowActivate:
        applyTexts();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

bool TfrmPrincipal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == statusBar() && event->type() == QEvent::Resize) {
        const std::array<int, 3> widths =
            StatusPanelWidths(static_cast<QResizeEvent*>(event)->size().width());
        for (size_t i = 0; i < panels_.size(); ++i) {
            panels_[i]->setFixedWidth(widths[i]);
        }
    } else if (watched == mdi_->viewport() && event->type() == QEvent::Resize) {
        fitStudyWindowsToArea();
    } else if (event->type() == QEvent::Close && !closingStudies_) {
        // A study window's own close box. The project loses that study, so it counts
        // as a change; closing the last one closes the project like "Cerrar".
        if (mdi_->subWindowList().size() <= 1) {
            event->ignore();
            QTimer::singleShot(0, this, [this] { mnPCerrarClick(); });
            return true;
        }
        // The study goes with its window: with unsaved changes the user may save the
        // project first (this study included), drop the study, or keep the window.
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        if (sub != nullptr && !saveChangesPrompt(Text(5050).arg(sub->windowTitle()))) {
            event->ignore();
            return true;
        }
        TDatos::Instance().modified = true;
        QTimer::singleShot(0, this, &TfrmPrincipal::RefreshCommandState);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmPrincipal::closeEvent(QCloseEvent* event)
{
    // Closing by the window's own close box asks about unsaved changes like Exit
    // (after Exit the project is already closed and nothing is asked again).
    if (calculating_ || !saveChangesPrompt()) {
        event->ignore();
        return;
    }
    // An unsaved circuit of the line editor is asked about too.
    if (linForm_ != nullptr && !linForm_->confirmDropCircuit()) {
        event->ignore();
        return;
    }
    destroyStudyWindows();
    TDatos& datos = TDatos::Instance();
    datos.windowGeometry = saveGeometry().toHex().toStdString();
    datos.WriteSettings();
    datos.ResetProjectData();
    event->accept();
}

// ---- calculation method and optimiser -------------------------------------------

CalcMethodDialog& TfrmPrincipal::calcMethodDialog()
{
    if (metodoCalculo_ == nullptr) {
        metodoCalculo_ = new CalcMethodDialog(this);
    }
    return *metodoCalculo_;
}

RoadOptimiserDialog& TfrmPrincipal::optimiserDialog()
{
    if (optimizador_ == nullptr) {
        optimizador_ = new RoadOptimiserDialog(this);
    }
    return *optimizador_;
}

void TfrmPrincipal::mnMetodoCalculoClick()
{
    if (activeStudy_.isNull() || calculating_) {
        return;
    }
    if (calcMethodDialog().run(activeStudy_->estudio())) {
        activeStudy_->markStudyChanged();
    }
    RefreshCommandState();
    RefreshStudyWindows();
}

bool TfrmPrincipal::runOptimiser(TEstudio& study, int& slot)
{
    RoadOptimiserDialog& dialog = optimiserDialog();
    if (!dialog.run(study, TDatos::Instance().project.studyKind, slot) || dialog.state() == nullptr) {
        return false;
    }
    slot = dialog.state()->zone();
    return true;
}

void TfrmPrincipal::mnOptimizadorClick()
{
    TDatos& datos = TDatos::Instance();
    if (activeStudy_.isNull() || calculating_ || datos.project.studyKind == kStudyArea) {
        return;
    }
    // Starts on the lower carriageway, the zone a road is most often designed on.
    int slot = kCarriagewayLower;
    if (runOptimiser(activeStudy_->estudio(), slot)) {
        // Apply is one step of the study's history, undone like any other edit.
        activeStudy_->markStudyChanged();
        activeStudy_->fitToExtents();
    }
    RefreshCommandState();
    RefreshStudyWindows();
}

} // namespace norvak::gui
