// The parts of the study window its source files share: the drawing widget and the
// window's controls.
#pragma once

#include "gui/view/Formvista.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>
#include <QScrollArea>
#include <QSlider>
#include <QTimeEdit>
#include <QToolBar>
#include <QWheelEvent>

#include <array>
#include <utility>
#include <vector>

namespace norvak::gui {

// How much one wheel notch or one zoom step changes the scale.
inline constexpr float kZoomStep = 1.25f;

// The drawing: shows the last painted scene and hands the mouse to the window.
class DrawingArea : public QWidget
{
public:
    explicit DrawingArea(TfrmVista& owner) : QWidget(&owner), owner_(owner)
    {
        setObjectName("Imagen");
        setMouseTracking(true);
        setCursor(Qt::CrossCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(50, 50);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // While a pan runs ahead of the last painted scene, the scene is shown where the
        // camera now puts it and the strip it uncovers in the background colour.
        QPainter p(this);
        const QPoint shift = owner_.sceneShift();
        if (!shift.isNull()) {
            p.fillRect(rect(), owner_.backgroundColour());
        }
        p.drawImage(shift, owner_.scene_);
        owner_.paintRubber(p);
    }
    void resizeEvent(QResizeEvent*) override { owner_.drawingResized(); }
    void mouseMoveEvent(QMouseEvent* e) override { owner_.trackMouse(e->position().toPoint()); }
    void mousePressEvent(QMouseEvent* e) override { owner_.mousePressed(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { owner_.mouseReleased(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { owner_.mouseDoubleClicked(e); }
    void wheelEvent(QWheelEvent* e) override
    {
        owner_.zoomByWheel(e->angleDelta().y(), e->position().toPoint());
        e->accept();
    }

private:
    TfrmVista& owner_;
};

struct TfrmVista::Ui
{
    // Left information panel, in its scrolling area.
    QScrollArea* panelArea = nullptr;
    QWidget* panel = nullptr;
    QLabel* imgEjes = nullptr;
    QSlider* barraH = nullptr;
    QSlider* barraV = nullptr;
    QLabel* lblAngHCaption = nullptr;
    QLabel* lblAngVCaption = nullptr;
    QLabel* lblCreacion = nullptr;
    QLabel* lblAngH = nullptr;
    QLabel* lblAngV = nullptr;
    QLabel* lblPosicion = nullptr;
    QLabel* lblPosX = nullptr;
    QLabel* lblPosY = nullptr;
    QPushButton* btNomEstudi = nullptr;
    QPushButton* btDescripcio = nullptr;
    QDateEdit* pickerDate = nullptr;
    QTimeEdit* pickerTime = nullptr;
    QCheckBox* chkCapes = nullptr;

    // Bars around the drawing.
    QMainWindow* frame = nullptr;
    QToolBar* barra2 = nullptr;
    QToolBar* toolBar1 = nullptr;
    QToolBar* toolBar2 = nullptr;
    DrawingArea* imagen = nullptr;
    QRubberBand* rubber = nullptr;
    QComboBox* cbZona = nullptr;
    std::vector<int> zoneSlots; // slot of each item of cbZona

    // Results bar: kinds (horizontal, vertical illuminance, luminance) and styles in
    // the order of ResultStyle.
    std::array<QAction*, 3> kinds{};
    std::array<QAction*, 5> styles{};
    // View bar.
    QAction* btSnapON = nullptr;
    QAction* btVerSnap = nullptr;
    QAction* btPan = nullptr;
    QAction* zoomOut = nullptr;
    QAction* btAjustar = nullptr;
    QAction* zoomIn = nullptr;
    // Drawing bar.
    QAction* btSeleccionar = nullptr;
    QAction* insPto = nullptr;
    QAction* btElimPto = nullptr;
    QAction* btMoverEnf = nullptr;
    QAction* btInform = nullptr;
    QAction* btRectangulo = nullptr;
    QAction* btPoliLinea = nullptr;
    QAction* btElipse = nullptr;
    QAction* btMoverZona = nullptr;
    QAction* btNuevoPunto = nullptr;
    QAction* btQuitarPunto = nullptr;
    std::vector<std::pair<QAction*, ViewTool>> tools;
    std::vector<std::pair<QAction*, int>> tagged;    // bar buttons with their text ids
    std::vector<std::pair<QAction*, int>> menuTexts; // menu items with their text ids

    QMenu* resultsMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QAction* mnCalcular = nullptr;
    QAction* mnCalcularTodo = nullptr;
    QAction* mnParametros = nullptr;
    QAction* mnComparar = nullptr;
    std::array<QAction*, 3> mnKinds{};
    std::array<QAction*, 5> mnStyles{};
    QAction* mnPanel = nullptr;
    QAction* mnBarraResultados = nullptr;
    QAction* mnBarraVista = nullptr;
    QAction* mnBarraDibujo = nullptr;
    QMenu* editMenu = nullptr;
    QAction* mnDeshacer = nullptr;
    QAction* mnRehacer = nullptr;
};

} // namespace norvak::gui
