// The study window offscreen: view presets, texts by language, the control rules, the
// zone selector, result kinds and the overlay hook, the mouse labels and zooms.
#include "gui/view/Formvista.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "gui/app/PromptService.h"
#include "gui/view/Canvas.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <optional>

namespace norvak::gui {
namespace {

class FormvistaTest : public ::testing::Test
{
protected:
    void SetUp() override { setProject(kStudyArea, false, "Plaza"); }
    void TearDown() override
    {
        TfrmVista::setOverlayPainter({});
        SetInterfaceLanguage(kSpanish);
        setProject(kStudyRoad, false, "");
    }

    // The project's kind and code; the studies of later windows have valid results or not.
    void setProject(int kind, bool valid, const std::string& code)
    {
        TDatos& datos = TDatos::Instance();
        datos.project.studyKind = kind;
        valid_ = valid;
        datos.project.code = code;
        datos.modified = false;
    }

    bool valid_ = false;

    // A window on a study with zones in slots 0 and 3 (a 30 x 12 m rectangle and a
    // small one) and one light point, shown offscreen.
    std::unique_ptr<TfrmVista> makeWindow(bool withZones = true)
    {
        auto estudio = std::make_unique<TEstudio>();
        resetZones(estudio->zonas, -1, TDatos::Instance().colours);
        if (withZones) {
            TZona& a = estudio->zonas.zonas[0];
            a.outline = {{0, 0, 0}, {30, 0, 0}, {30, 12, 0}, {0, 12, 0}};
            a.active = true;
            a.name = "Plaza";
            TZona& b = estudio->zonas.zonas[3];
            b.outline = {{2, 2, 0}, {6, 2, 0}, {6, 5, 0}};
            b.active = true;
            b.name = "Parterre";
            b.calculate = false;
            buildGrid(a);
            buildGrid(b);
            TPunto p;
            resetPoint(p, {10, 6, 8});
            p.dimensions = {500, 200, 100};
            estudio->puntos.points.push_back(p);
        }
        estudio->superficie.areaMax = {30, 12, 0};
        if (valid_) {
            estudio->markResultsValid();
        }
        auto window = std::make_unique<TfrmVista>(std::move(estudio));
        window->resize(900, 600);
        window->show();
        QApplication::processEvents();
        return window;
    }

    template <typename T> static T* child(TfrmVista& w, const char* name)
    {
        T* found = w.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(FormvistaTest, PresetsSetTheBarsCameraAndLabels)
{
    auto w = makeWindow();
    struct Case
    {
        void (TfrmVista::*preset)();
        int h, v;
        const char* angH;
        const char* angV;
    };
    const Case cases[] = {
        {&TfrmVista::showElevation, 270, 0, "0 º", "0 º"},
        {&TfrmVista::showProfile, 180, 0, "-90 º", "0 º"},
        {&TfrmVista::show3D, 240, 30, "-30 º", "30 º"},
        {&TfrmVista::showPlan, 270, 90, "0 º", "90 º"},
    };
    for (const Case& c : cases) {
        ((*w).*c.preset)();
        EXPECT_EQ(child<QSlider>(*w, "BarraH")->value(), c.h);
        EXPECT_EQ(child<QSlider>(*w, "BarraV")->value(), c.v);
        const TObservador& camera = w->estudio().drawingCamera;
        EXPECT_EQ(camera.azimuth, static_cast<float>(c.h));
        EXPECT_EQ(camera.elevation, static_cast<float>(c.v));
        EXPECT_EQ(w->estudio().axesCamera.azimuth, static_cast<float>(c.h));
        EXPECT_EQ(child<QLabel>(*w, "lblAngH")->text(), QString::fromUtf8(c.angH));
        EXPECT_EQ(child<QLabel>(*w, "lblAngV")->text(), QString::fromUtf8(c.angV));
        EXPECT_GT(camera.scale, 0.0f); // fitted
    }
    // Moving a bar by hand applies at once.
    child<QSlider>(*w, "BarraV")->setValue(45);
    EXPECT_EQ(w->estudio().drawingCamera.elevation, 45.0f);
}

TEST_F(FormvistaTest, FitShowsTheWholeStudy)
{
    auto w = makeWindow();
    const TObservador& camera = w->estudio().drawingCamera;
    const QImage& scene = w->sceneImage();
    ASSERT_FALSE(scene.isNull());
    EXPECT_EQ(camera.width, scene.width());
    EXPECT_EQ(camera.height, scene.height());
    for (const TVector& corner : {TVector(0, 0, 0), TVector(30, 12, 0)}) {
        const ScreenPoint p = camera.toPixel(corner);
        EXPECT_TRUE(p.x >= 0 && p.x < camera.width && p.y >= 0 && p.y < camera.height);
    }
}

TEST_F(FormvistaTest, LanguageSwitchRelabels)
{
    auto w = makeWindow();
    auto* planta = child<QAction>(*w, "btPlanta");
    EXPECT_EQ(planta->toolTip(), "Planta");
    EXPECT_EQ(planta->statusTip(), QString::fromUtf8("Muestra la instalación en planta"));
    EXPECT_EQ(w->resultsMenu()->title(), "&Resultados");

    SetInterfaceLanguage(kEnglish);
    w->applyTexts();
    EXPECT_EQ(planta->toolTip(), "Plan");
    EXPECT_EQ(planta->statusTip(), "Shows the installation in plan");
    EXPECT_EQ(w->resultsMenu()->title(), "&Results");
    EXPECT_EQ(w->viewMenu()->title(), "&View");
    EXPECT_EQ(child<QLabel>(*w, "lblPosicion")->text(), "Position:");

    // The light point insertion hint has an empty middle part: the long hint is its text.
    SetInterfaceLanguage(kSpanish);
    w->applyTexts();
    auto* insert = child<QAction>(*w, "InsPtoBtn");
    EXPECT_EQ(insert->toolTip(), "Insertar Punto de Luz");
    EXPECT_EQ(insert->statusTip(), "Insertar Punto de Luz");
}

TEST_F(FormvistaTest, ControlsFollowTheRefreshRules)
{
    struct Case
    {
        int kind;
        bool valid;
        const char* code;
    };
    const Case cases[] = {
        {kStudyArea, false, "Plaza"},  {kStudyArea, true, "Plaza"},    {kStudyRoad, false, ""},
        {kStudyRoad, true, "Avenida"}, {kStudyAmbient, true, "Paseo"},
    };
    for (const Case& c : cases) {
        setProject(c.kind, c.valid, c.code);
        auto w = makeWindow();
        const bool area = c.kind == kStudyArea;
        const bool project = *c.code != 0;
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " valid " << c.valid);

        EXPECT_EQ(child<QAction>(*w, "btSnapON")->isVisible(), area);
        EXPECT_EQ(child<QAction>(*w, "btVerSnap")->isVisible(), area);
        EXPECT_EQ(!child<QToolBar>(*w, "ToolBar2")->isHidden(), area);
        EXPECT_EQ(child<QAction>(*w, "btLuxV")->isVisible(), area);
        EXPECT_EQ(child<QAction>(*w, "mnbtLuxV")->isVisible(), area);
        for (const char* name : {"btLux", "btCandelas", "btValores", "btCurvas", "btTrama", "btMalla3D",
                                 "mnParametros", "mnbtLux", "mnbtCurvas"}) {
            EXPECT_EQ(child<QAction>(*w, name)->isEnabled(), c.valid) << name;
        }
        if (area) {
            EXPECT_EQ(child<QAction>(*w, "btLuxV")->isEnabled(), c.valid);
        }
        EXPECT_TRUE(child<QAction>(*w, "btNada")->isEnabled());
        for (const char* name : {"ZoomInBtn", "ZoomOutBtn", "btPan", "mnCalcular"}) {
            EXPECT_EQ(child<QAction>(*w, name)->isEnabled(), project) << name;
        }
        if (!c.valid) {
            EXPECT_TRUE(child<QAction>(*w, "btValores")->isChecked());
            EXPECT_TRUE(child<QAction>(*w, "mnbtValores")->isChecked());
            EXPECT_EQ(w->shownResult(), 255);
        }
        // The view menu shows which panels are visible.
        const auto items = w->viewMenu()->actions();
        EXPECT_TRUE(items[0]->isChecked());
        EXPECT_EQ(items[3]->isChecked(), area);
    }
}

TEST_F(FormvistaTest, ZoneSelectorAndEditingButtons)
{
    auto w = makeWindow();
    auto* cb = child<QComboBox>(*w, "cbZona");
    ASSERT_EQ(cb->count(), 2);
    EXPECT_EQ(cb->itemText(1), "Parterre");
    // Nothing chosen yet: the first zone shows, and it is the one the tools work on.
    EXPECT_EQ(cb->currentIndex(), 0);
    EXPECT_EQ(w->selectedZone(), 0);
    EXPECT_TRUE(child<QAction>(*w, "InsPtoBtn")->isEnabled());
    EXPECT_TRUE(child<QAction>(*w, "btRectangulo")->isEnabled());
    EXPECT_TRUE(child<QAction>(*w, "btSeleccionar")->isEnabled());
    EXPECT_TRUE(child<QAction>(*w, "btElimPto")->isEnabled()); // a light point exists

    w->selectZoneItem(1);
    EXPECT_EQ(w->selectedZone(), 3);
    EXPECT_EQ(cb->currentIndex(), 1);
    for (const char* name : {"InsPtoBtn", "btNuevoPunto", "btQuitarPunto", "btRectangulo", "btPoliLinea",
                             "btElipse", "btMoverZona"}) {
        EXPECT_TRUE(child<QAction>(*w, name)->isEnabled()) << name;
    }

    auto empty = makeWindow(false);
    auto* cbEmpty = child<QComboBox>(*empty, "cbZona");
    EXPECT_FALSE(cbEmpty->isEnabled());
    EXPECT_FALSE(child<QAction>(*empty, "btSeleccionar")->isEnabled());
    EXPECT_FALSE(child<QAction>(*empty, "btInform")->isEnabled());
    EXPECT_EQ(empty->selectedZone(), -1);
    EXPECT_FALSE(child<QAction>(*empty, "InsPtoBtn")->isEnabled());
    EXPECT_FALSE(child<QAction>(*empty, "btRectangulo")->isEnabled());
}

TEST_F(FormvistaTest, ToolButtonsSetAndReleaseTheTool)
{
    auto w = makeWindow();
    auto* pan = child<QAction>(*w, "btPan");
    pan->trigger();
    EXPECT_EQ(w->currentTool(), ViewTool::Pan);
    EXPECT_TRUE(pan->isChecked());
    child<QAction>(*w, "ZoomInBtn")->trigger();
    EXPECT_EQ(w->currentTool(), ViewTool::ZoomWindow);
    EXPECT_FALSE(pan->isChecked());
    child<QAction>(*w, "ZoomInBtn")->trigger(); // released
    EXPECT_EQ(w->currentTool(), ViewTool::Select);
}

TEST_F(FormvistaTest, ResultKindsAndTheOverlayHook)
{
    setProject(kStudyArea, true, "Plaza");
    std::vector<std::pair<uint8_t, ResultStyle>> calls;
    TfrmVista::setOverlayPainter([&](const OverlayContext& c) { calls.emplace_back(c.shownKind, c.style); });
    auto w = makeWindow();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), std::make_pair(uint8_t{0}, ResultStyle::Values));

    w->estudio().zonas.malla.push_back({});
    calls.clear();
    child<QAction>(*w, "mnbtCandelas")->trigger(); // the menu mirror presses the button
    EXPECT_TRUE(child<QAction>(*w, "btCandelas")->isChecked());
    EXPECT_EQ(w->shownResult(), 2);
    EXPECT_TRUE(w->estudio().zonas.malla.empty());
    for (const TZona& zone : w->estudio().zonas.zonas) {
        EXPECT_EQ(zone.grid.shown, 2);
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.back().first, 2);

    calls.clear();
    child<QAction>(*w, "btCurvas")->trigger();
    EXPECT_TRUE(child<QAction>(*w, "mnbtCurvas")->isChecked());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.back().second, ResultStyle::Curves);

    calls.clear();
    child<QAction>(*w, "btNada")->trigger();
    EXPECT_TRUE(calls.empty()); // "no results" draws no overlay

    // Results made invalid: the next refresh puts the values style back and shows none.
    w->estudio().invalidateResults();
    w->refreshAll();
    EXPECT_EQ(w->shownResult(), 255);
    EXPECT_EQ(w->resultStyle(), ResultStyle::Values);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FormvistaTest, MousePositionAndZooms)
{
    auto w = makeWindow();
    TObservador& camera = w->estudio().drawingCamera;
    camera.snap = false;
    const ScreenPoint p = camera.toPixel({12, 5, 0});
    w->trackMouse({p.x, p.y});
    EXPECT_NEAR(w->mousePosition().x, 12, camera.scale);
    EXPECT_NEAR(w->mousePosition().y, 5, camera.scale);
    const QString x = child<QLabel>(*w, "lblPosX")->text();
    EXPECT_TRUE(x.startsWith("11,9") || x.startsWith("12,0")) << x.toStdString();

    camera.snap = true; // snapped to the 0.5 m grid
    w->trackMouse({p.x, p.y});
    EXPECT_FLOAT_EQ(w->mousePosition().x, 12);
    EXPECT_FLOAT_EQ(w->mousePosition().y, 5);

    const float fitted = camera.scale;
    camera.snap = false;
    // The wheel zooms at the mouse: the point under it stays under it.
    const ScreenPoint at = camera.toPixel({5, 3, 0});
    const TVector under = camera.fromPixel(at.x, at.y, 0);
    const auto expectUnder = [&] {
        const TVector now = camera.fromPixel(at.x, at.y, 0);
        EXPECT_NEAR(now.x, under.x, 1e-3);
        EXPECT_NEAR(now.y, under.y, 1e-3);
    };
    // The settings choose the direction: forward (away from the user) zooms in...
    TDatos::Instance().wheelForwardZoomsIn = true;
    w->zoomByWheel(120, {at.x, at.y});
    EXPECT_FLOAT_EQ(camera.scale, fitted / 1.25f);
    expectUnder();
    w->zoomByWheel(-120, {at.x, at.y});
    EXPECT_FLOAT_EQ(camera.scale, fitted);
    // ...or out, as the program did before the choice existed.
    TDatos::Instance().wheelForwardZoomsIn = false;
    w->zoomByWheel(120, {at.x, at.y}); // away from the user: zoom out one step
    EXPECT_FLOAT_EQ(camera.scale, fitted * 1.25f);
    expectUnder();
    w->zoomByWheel(-240, {at.x, at.y}); // two notches towards the user
    EXPECT_FLOAT_EQ(camera.scale, fitted / 1.25f);
    expectUnder();

    // "Z-" zooms out one step (the mouse is not over the drawing: about its centre);
    // the fit button, and its key, show the whole study again.
    child<QAction>(*w, "ZoomOutBtn")->trigger();
    EXPECT_FLOAT_EQ(camera.scale, fitted);
    child<QAction>(*w, "ZoomOutBtn")->trigger();
    EXPECT_FLOAT_EQ(camera.scale, fitted * 1.25f);
    QAction* fit = child<QAction>(*w, "btAjustar");
    EXPECT_EQ(fit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    EXPECT_TRUE(fit->toolTip().endsWith("(Ctrl+0)")) << fit->toolTip().toStdString();
    fit->trigger();
    EXPECT_EQ(camera.scale, fitted);
}

// Sends a mouse event of `type` at `at` to the drawing.
void sendMouse(QWidget* drawing, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent event(type, QPointF(at), drawing->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(drawing, &event);
}

TEST_F(FormvistaTest, PanningMovesTheViewWhileTheMouseMoves)
{
    auto w = makeWindow();
    TObservador& camera = w->estudio().drawingCamera;
    const float fitted = camera.scale;
    const int ox = camera.offsetX;
    const int oy = camera.offsetY;
    auto* drawing = w->findChild<QWidget*>("Imagen");
    child<QAction>(*w, "btPan")->trigger();
    sendMouse(drawing, QEvent::MouseButtonPress, {100, 100});
    sendMouse(drawing, QEvent::MouseMove, {120, 90});
    // Before the button is released the view has moved already.
    EXPECT_EQ(camera.offsetX, ox + 20);
    EXPECT_EQ(camera.offsetY, oy + 10);
    QApplication::processEvents(); // the idle repaint
    const QImage moved = w->sceneImage();
    sendMouse(drawing, QEvent::MouseMove, {130, 80});
    sendMouse(drawing, QEvent::MouseButtonRelease, {130, 80}, Qt::NoButton);
    EXPECT_EQ(camera.offsetX, ox + 30);
    EXPECT_EQ(camera.offsetY, oy + 20);
    EXPECT_EQ(camera.scale, fitted);
    EXPECT_NE(w->sceneImage(), moved); // painted again at the end
}

TEST_F(FormvistaTest, AZoomWindowClickZoomsInOneStepThere)
{
    auto w = makeWindow();
    TObservador& camera = w->estudio().drawingCamera;
    camera.snap = false;
    const float fitted = camera.scale;
    const ScreenPoint at = camera.toPixel({20, 8, 0});
    auto* drawing = w->findChild<QWidget*>("Imagen");
    child<QAction>(*w, "ZoomInBtn")->trigger();
    sendMouse(drawing, QEvent::MouseButtonPress, {at.x, at.y});
    sendMouse(drawing, QEvent::MouseButtonRelease, {at.x + 1, at.y}, Qt::NoButton);
    EXPECT_FLOAT_EQ(camera.scale, fitted / 1.25f);
    EXPECT_NEAR(camera.toPixel({20, 8, 0}).x, at.x + 1, 1);
    EXPECT_EQ(w->currentTool(), ViewTool::Select); // one zoom, then the default tool
}

TEST_F(FormvistaTest, NameDescriptionAndCreation)
{
    auto w = makeWindow();
    int commands = 0;
    QObject::connect(w.get(), &TfrmVista::commandsChanged, [&] { ++commands; });
    w->setStudyName("Solución B");
    EXPECT_EQ(w->windowTitle(), "Solución B");
    EXPECT_EQ(w->estudio().name, "Solución B");
    EXPECT_TRUE(TDatos::Instance().modified);
    EXPECT_GT(commands, 0);

    w->setDescription("uno\ndos");
    EXPECT_EQ(w->estudio().description, "uno\r\ndos");

    const QDateTime when(QDate(2021, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(w->setCreation(when), when);
    EXPECT_EQ(w->estudio().created, "04/03/2021 05:06:07"); // what is saved
    EXPECT_EQ(w->setCreation(QDateTime()), when);           // a null value changes nothing
    EXPECT_EQ(w->estudio().created, "04/03/2021 05:06:07");
}

// Records the addresses the window asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

TEST_F(FormvistaTest, TheLogosOpenTheCompanyAndTheProductPages)
{
    auto w = makeWindow();
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    child<QAbstractButton>(*w, "Image2")->click();
    child<QAbstractButton>(*w, "Image4")->click();
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0], QUrl("https://www.norvak.example"));
    EXPECT_EQ(recorder.opened[1], QUrl("https://www.norvak.example/producto/"));
}

TEST_F(FormvistaTest, ANoColourBackgroundShowsTheWindowsBase)
{
    TDatos& datos = TDatos::Instance();
    const Colour before = datos.colours[kColFondo];
    datos.colours[kColFondo] = kNoColour;
    auto w = makeWindow(false);
    w->refreshAll();
    datos.colours[kColFondo] = before;
    const QImage& scene = w->sceneImage();
    ASSERT_FALSE(scene.isNull());
    const QColor base = w->findChild<QWidget*>("Imagen")->palette().color(QPalette::Base);
    EXPECT_EQ(scene.pixelColor(0, 0), base);
    EXPECT_EQ(scene.pixelColor(scene.width() - 1, scene.height() - 1), base);
}

// Answers the study-name question with a fixed text, or cancels it.
class NameAnswer : public PromptService
{
public:
    explicit NameAnswer(std::optional<QString> reply) : reply_(std::move(reply)) {}

protected:
    bool answerText(const QString&, const QString&, QString& text) override
    {
        if (reply_) {
            text = *reply_;
        }
        return reply_.has_value();
    }

private:
    std::optional<QString> reply_;
};

TEST_F(FormvistaTest, StudyNameIsAskedThroughThePromptService)
{
    auto w = makeWindow();
    const QString before = w->windowTitle();
    NameAnswer cancel(std::nullopt);
    PromptService::install(&cancel);
    w->editStudyName();
    EXPECT_EQ(w->windowTitle(), before);

    NameAnswer rename(QString("Alternativa 2"));
    PromptService::install(&rename);
    w->editStudyName();
    PromptService::install(nullptr);
    EXPECT_EQ(w->windowTitle(), "Alternativa 2");
    EXPECT_EQ(w->estudio().name, "Alternativa 2");
}

TEST_F(FormvistaTest, StudyFromAFileKeepsItsNameAndCreation)
{
    auto estudio = std::make_unique<TEstudio>();
    estudio->name = "Alternativa 2";
    estudio->created = "09/10/2020 17:45:00";
    TfrmVista w(std::move(estudio));
    EXPECT_EQ(w.windowTitle(), "Alternativa 2");
    EXPECT_EQ(w.creation(), QDateTime(QDate(2020, 10, 9), QTime(17, 45, 0)));
    EXPECT_EQ(w.estudio().zonas.zonas[1].name, "Calzada superior");
}

TEST_F(FormvistaTest, PanelCaptionsShowWholeInEveryLanguage)
{
    auto w = makeWindow();
    auto* panel = child<QWidget>(*w, "Panel3");
    for (int language : {kSpanish, kEnglish, kCatalan, kFrench}) {
        SetInterfaceLanguage(language);
        w->applyTexts();
        QApplication::processEvents();
        for (QWidget* c : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Captions only: the logos are pictures scaled to the panel.
            const auto* button = qobject_cast<QAbstractButton*>(c);
            const auto* label = qobject_cast<QLabel*>(c);
            if ((button != nullptr && !button->text().isEmpty()) || (label != nullptr && !label->text().isEmpty())) {
                EXPECT_GE(c->width(), c->sizeHint().width()) << language << " " << c->objectName().toStdString();
            }
        }
    }
}

TEST_F(FormvistaTest, PanelAndBarsLayOutWithoutOverlapAtAnySize)
{
    auto w = makeWindow();
    auto* panel = child<QWidget>(*w, "Panel3");
    for (const QSize size : {QSize(360, 200), QSize(520, 330), QSize(900, 600), QSize(1500, 950)}) {
        w->resize(size);
        QApplication::processEvents();
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        // The panel's own controls never lie over each other (it scrolls instead).
        QList<QWidget*> controls;
        for (QWidget* c : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (c->isVisibleTo(panel)) {
                controls.append(c);
            }
        }
        ASSERT_GE(controls.size(), 15);
        for (int i = 0; i < controls.size(); ++i) {
            for (int j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                    << controls[i]->objectName().toStdString() << " / "
                    << controls[j]->objectName().toStdString();
            }
            EXPECT_LE(controls[i]->geometry().right(), panel->width())
                << controls[i]->objectName().toStdString();
        }
        // The horizontal angle bar is as wide as the panel allows, not a stub.
        EXPECT_GE(child<QSlider>(*w, "BarraH")->width(), 90);
        // Whatever shows of the panel shows whole: its area is a scrolling one.
        EXPECT_GE(panel->height(), panel->minimumSizeHint().height());
    }
    // At the size study windows open with, every button of the bars is on show (no
    // overflow menu).
    w->resize(900, 600);
    QApplication::processEvents();
    for (const char* name : {"Barra2", "ToolBar1", "ToolBar2"}) {
        auto* more = child<QToolBar>(*w, name)->findChild<QToolButton*>("qt_toolbar_ext_button");
        ASSERT_NE(more, nullptr) << name;
        EXPECT_FALSE(more->isVisible()) << name;
    }
}

TEST_F(FormvistaTest, EveryViewButtonHasAnIconWithAClearDisabledLook)
{
    auto w = makeWindow();
    for (const char* bar : {"Barra2", "ToolBar1", "ToolBar2"}) {
        for (QAction* action : child<QToolBar>(*w, bar)->actions()) {
            if (action->isSeparator() || action->objectName() == "") {
                continue; // the zone selector's holder
            }
            SCOPED_TRACE(action->objectName().toStdString());
            const QIcon icon = action->icon();
            ASSERT_FALSE(icon.isNull());
            const QImage normal = icon.pixmap(QSize(32, 32), QIcon::Normal).toImage();
            const QImage disabled = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
            // Drawn: a good part of the square is covered.
            long long covered = 0;
            long long normalAlpha = 0;
            long long disabledAlpha = 0;
            bool grey = true;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    const QColor n = normal.pixelColor(x, y);
                    const QColor d = disabled.pixelColor(x, y);
                    covered += n.alpha() > 128 ? 1 : 0;
                    normalAlpha += n.alpha();
                    disabledAlpha += d.alpha();
                    grey = grey && (d.alpha() == 0 || (d.red() == d.green() && d.green() == d.blue()));
                }
            }
            EXPECT_GT(covered, 32 * 32 / 10);
            // Disabled: without colour and at most half as opaque.
            EXPECT_TRUE(grey);
            EXPECT_LE(disabledAlpha * 2, normalAlpha);
        }
    }
}

} // namespace
} // namespace norvak::gui

#include "FormvistaTest.moc"
