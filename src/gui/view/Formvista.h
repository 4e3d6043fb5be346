// The study window: shows one study in plan, elevation, profile or 3-D, holds the
// study it shows and the state of the mouse tools, and offers the window's own
// "Resultados" and "Ver" menus, which the main window merges while it is active.
//
// The scene is painted into an off-screen image once per change (refreshAll, a view
// change, a resize) and the drawing area shows that image; moving the mouse only
// updates the position labels. Result overlays are drawn by a painter registered with
// setOverlayPainter, in step 5 of the paint order (after the zones and the surface,
// before the light points).
#pragma once

#include "core/app/Colours.h"
#include "core/app/ResultDrawing.h"
#include "core/model/Estudio.h"
#include "core/model/StudyHistory.h"

#include <QDateTime>
#include <QImage>
#include <QPolygon>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QMouseEvent;
class QPainter;
class QTimer;

namespace norvak::gui {

class Canvas;
class DrawingArea;

// How results are shown over the zones (the display-style buttons).
enum class ResultStyle
{
    None,     // btNada
    Values,   // btValores
    Curves,   // btCurvas
    Gradient, // btTrama
    Mesh3D,   // btMalla3D
};

// The mouse tools of the window; the last two are transient drag states.
enum class ViewTool
{
    None,
    Select,
    InsertPoint,
    DeletePoint,
    Info,
    MoveAiming,
    MoveZone,
    Rectangle,
    Polygon,
    Ellipse,
    AddNode,
    RemoveNode,
    ZoomWindow,
    Pan,
    DragPoint,
    DragNode,
};

// Everything a result overlay needs to draw over one study view. The canvas has the
// font "MS Sans Serif" 6 and a clear brush set.
struct OverlayContext
{
    Canvas& canvas;
    const TObservador& camera;
    const ColourSet& colours;
    TEstudio& estudio;
    int studyKind;           // 1 area, 2 road, 3 ambient
    uint8_t shownKind;       // 0 horizontal illuminance, 1 vertical illuminance, 2 luminance
    ResultStyle style;       // never None
    ResultDrawing drawing{}; // label size, colouring and legend of the settings
    // First pixel row of the drawing in the camera's window: the legend stands at the top
    // right of the rows below it (a report draws into a box lower on its page).
    int drawingTop = 0;
};
using OverlayPainter = std::function<void(const OverlayContext&)>;

class TfrmVista;

// The dialogs the mouse tools open, provided by the main window. Each returns true when
// the user confirmed a change of the window's study.
struct ViewDialogs
{
    // The zone dialog of the study's kind on zone slot `slot` (the road arrangement for
    // road and ambient studies, the exterior zones for area studies).
    std::function<bool(TfrmVista& view, int slot)> zone;
    // The light point dialog: mode 'A' makes a new point at `at` and edits it (it is
    // removed again unless the user confirms); mode 'M' edits point `index`, or the
    // selected points together (index -1: shown from the first selected one).
    std::function<bool(TfrmVista& view, char mode, const TVector* at, int index)> lightPoint;
};

class TfrmVista : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmVista(std::unique_ptr<norvak::TEstudio> estudio, QWidget* parent = nullptr);
    ~TfrmVista() override;

    norvak::TEstudio& estudio() { return *estudio_; }

    QMenu* resultsMenu() const;
    QMenu* viewMenu() const;

    // The drawer of the result overlays of every study window (empty: none).
    static void setOverlayPainter(OverlayPainter painter);
    // The dialogs the tools of every study window open (empty members: not available).
    static void setDialogs(ViewDialogs dialogs);
    // The window's "Edición" menu (undo and redo), merged by the main window.
    QMenu* editMenu() const;

    ViewTool currentTool() const { return tool_; }
    // Select for area studies, none for road and ambient studies.
    ViewTool defaultTool() const;
    int selectedZone() const { return selectedZone_; }
    // A polygon is being drawn into the selected zone (right button ends it).
    bool polygonInProgress() const { return polygonInProgress_; }
    // The rubber figure over the scene, in pixels (empty: none).
    const QPolygon& rubberFigure() const { return rubber_; }

    // Undo and redo of the study's edits: each committed edit of a tool or dialog is one
    // step of the window's own history.
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    const StudyHistory& history() const { return history_; }
    // One edit of the study ended: it becomes one step of the history. Inside a tool's
    // action (a dialog it opened), the steps recorded collapse into the action's one.
    void recordStep();
    // 0 horizontal illuminance, 1 vertical, 2 luminance, 255 none.
    uint8_t shownResult() const { return shownResult_; }
    // The kind whose button is down: 0 horizontal illuminance, 1 vertical, 2 luminance.
    uint8_t chosenKind() const;
    ResultStyle resultStyle() const;
    // The last painted scene, as the drawing area shows it.
    const QImage& sceneImage() const { return scene_; }
    // World position (metres) under the mouse at its last move.
    const TVector& mousePosition() const { return mouse_; }
    // "Dibuix capes" is ticked: the DXF background is drawn (here and in the pictures
    // of the results window and the reports).
    bool showsLayers() const;

    // Sets both creation pickers from `when` unless it is null or invalid, keeps what
    // they show as the study's creation, and returns the date of the first picker with
    // the time of the second.
    QDateTime setCreation(const QDateTime& when);
    QDateTime creation() const;

public slots:
    // Repaints the scene and re-runs the control rules (after a calculation or an edit).
    void refreshAll();
    // Captions, hints and menu texts by Tag in the current interface language.
    void applyTexts();
    // Fits the drawing camera to the light points, zones and surface and repaints.
    void fitToExtents();
    void showPlan();
    void showElevation();
    void showProfile();
    void show3D();
    // Sets both track bars (horizontal 90..450, vertical 0..90) and applies them once.
    void setViewAngles(int horizontal, int vertical);
    // The k-th existing zone of the zone selector (-1: none).
    void selectZoneItem(int item);
    void setStudyName(const QString& name);
    // The study-name and description buttons: ask through the prompt service.
    void editStudyName();
    void editDescription();
    void setDescription(const QString& text);
    // An edit of the installation: the study's results are no longer valid, the project
    // is modified, the main window refreshes its commands and the view repaints; it is
    // one step of the history.
    void markStudyChanged();
    // The same without a step: a dialog that writes into the study before its OK shows
    // the change now and records the step when it closes.
    void showStudyChanged();
    // A mouse-wheel turn of `delta` (120 a notch; positive, away from the user, zooms
    // out, negative zooms in) with the mouse over pixel `at`, which keeps showing the
    // same point.
    void zoomByWheel(int delta, QPoint at);
    // One zoom step in or out, at the mouse when it is over the drawing, else about the
    // drawing's centre ("Z-" and the zoom keys).
    void zoomStep(bool in);
    // Moves the view by a pan from pixel `from` to pixel `to`; the scene is repainted as
    // soon as the event loop is idle.
    void panBy(QPoint from, QPoint to);
    // The mouse is over pixel `at` of the drawing: updates the position labels and,
    // while a tool drags, what it moves.
    void trackMouse(QPoint at);
    // The drawing's mouse: a button went down, came up or was double-clicked at pixel
    // `at` (tests call these with synthetic events).
    void mousePressed(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void mouseDoubleClicked(QMouseEvent* event);
    // Sets the current tool as its button does (down) or releases it (up).
    void chooseTool(ViewTool tool, bool down = true);
    void undo();
    void redo();
    // A zone whose outline crosses itself is calculated as separate pieces: say so.
    void warnIfOutlineCrosses(int zone);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // An edit changed the study (its results are no longer valid): the main window sets
    // the modified flag and refreshes its commands.
    void modified();
    // "Calcular", "Calcular todo" and "Parámetros de calidad" of the window's menu.
    void calculateRequested();
    void calculateAllRequested();
    void qualityParametersRequested();
    // "Comparar...": the studies of the project side by side.
    void compareRequested();
    // The main window should refresh its own commands.
    void commandsChanged();
    // Undo or redo changed the study; the main window settles the modified flag.
    void historyMoved();

private:
    struct Ui;
    friend class DrawingArea;

    void buildPanel();
    void buildBars();
    void buildMenus();
    void paintScene();
    void paintAxes();
    void refreshControls();
    void refillZoneSelector();
    void angleBarsChanged();
    void resultKindClicked(int kind);
    void toolToggled(ViewTool tool, bool down);
    void drawingResized();
    void markEdited();
    void creationEdited();
    bool areaStudy() const;
    // World point (metres) of a pixel of the drawing, snapped when snap is on.
    TVector worldAt(QPoint at) const;
    // The world point at the centre of a pixel, not snapped.
    TVector pointAt(QPoint at) const;
    // kMinHitPixels at the drawing's scale, metres.
    float pickReach() const;
    // The tools' parts of the mouse handling.
    void pressSelect();
    void pressInfo(QMouseEvent* event, QPoint at);
    void pressDrawing(QMouseEvent* event, QPoint at);
    void releaseDrawing(QPoint at);
    void dragTo(QPoint at);
    void updateCursor();
    void finishPolygon();
    void finishZoomWindow(QPoint at);
    // Asks for the node count of an ellipse; none when the user cancels.
    std::optional<int> askEllipseNodes();
    // The rubber figure of the rectangle and ellipse tools between the two corners.
    void setRubberBox(const TVector& a, const TVector& b);
    // Runs one of the dialogs inside an action: the steps it records become one.
    bool runZoneDialog(int slot);
    bool runLightPointDialog(char mode, const TVector* at, int index);
    // Schedules a repaint of the scene once the event loop is idle (drags).
    void repaintSoon();
    void paintRubber(QPainter& painter);
    void refreshEditMenu();
    // One step of the history back or forth (undo, redo).
    void stepHistory(bool (StudyHistory::*step)(TEstudio&));
    // Widens the information panel when a caption of the language needs it.
    void fitPanelToTexts();
    // How far the camera has moved since the scene was painted (live panning), pixels.
    QPoint sceneShift() const;
    QColor backgroundColour() const;
    bool hasZoneInUse() const;

    std::unique_ptr<norvak::TEstudio> estudio_;
    std::unique_ptr<Ui> ui_;
    static OverlayPainter overlayPainter_;
    static ViewDialogs dialogs_;

    ViewTool tool_ = ViewTool::None;
    TVector mouse_;   // the world point under the mouse, snapped when snap is on
    TVector pointer_; // the same, never snapped: what the hit tests look at
    QPoint anchorPixel_;
    TVector anchor_;     // where a drag or drawing started, metres
    TVector corner_;     // the last corner inside the drawing area, metres
    TVector grabOffset_; // mouse less the dragged point's base at the grab, metres
    int hitPoint_ = -1;  // the light point dragged or aimed
    int hitNode_ = -1;   // the node of the selected zone dragged
    bool dragging_ = false;
    bool moved_ = false; // the drag changed the study
    bool polygonInProgress_ = false;
    QPolygon rubber_;
    bool rubberClosed_ = false;
    StudyHistory history_;
    int actionDepth_ = 0;      // dialogs of a tool under way
    bool stepPending_ = false; // a step was recorded inside the action
    int selectedZone_ = -1;
    uint8_t shownResult_ = 255;
    bool suppressAngleChange_ = false;
    QImage scene_;
    QPoint sceneOffset_; // the camera's offsets when scene_ was painted
    QTimer* repaintTimer_ = nullptr;
};

} // namespace norvak::gui
