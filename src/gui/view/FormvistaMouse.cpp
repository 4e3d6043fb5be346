// The study window's mouse: the tools of the drawing and view bars, the wheel and the
// pan. What each gesture decides and changes in the study is in core/view/ViewEditing;
// here pixels become world points, drags are followed and rubber figures shown over the
// painted scene, which is painted again only when the study changed.
#include "core/app/Company.h"
#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/app/Numbers.h"
#include "core/view/ViewEditing.h"
#include "gui/app/PromptService.h"
#include "gui/view/FormvistaUi.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>

#include <cmath>

namespace norvak::gui {

namespace {

constexpr int kTextEllipseNodes = 5503; // "Introduzca el número de nodos de la elipse"
constexpr int kTextEllipseRefused = 5504;

// A press and release this close together (pixels) are a click, not a drag.
constexpr int kClickSlack = 3;

QString appTitle()
{
    return QString::fromLatin1(kCompanyShortName);
}

} // namespace

TVector TfrmVista::worldAt(QPoint at) const
{
    return estudio_->drawingCamera.fromPixel(at.x(), at.y(), estudio_->superficie.gridStep);
}

TVector TfrmVista::pointAt(QPoint at) const
{
    return estudio_->drawingCamera.fromPixel(at.x(), at.y(), 0);
}

float TfrmVista::pickReach() const
{
    return estudio_->drawingCamera.scale * static_cast<float>(kMinHitPixels);
}

void TfrmVista::repaintSoon()
{
    repaintTimer_->start();
}

void TfrmVista::trackMouse(QPoint at)
{
    mouse_ = worldAt(at);
    pointer_ = pointAt(at);
    const int language = InterfaceLanguage();
    ui_->lblPosX->setText(QString::fromStdString(FormatNumber(mouse_.x, 2, language)));
    ui_->lblPosY->setText(QString::fromStdString(FormatNumber(mouse_.y, 2, language)));
    if (dragging_) {
        dragTo(at);
    }
    if (polygonInProgress_ && selectedZone_ >= 0) {
        // The rubber line from the polygon's last node to the mouse.
        const auto& outline = estudio_->zonas.zonas[static_cast<size_t>(selectedZone_)].outline;
        if (!outline.empty()) {
            const ScreenPoint last = estudio_->drawingCamera.toPixel(outline.back());
            rubber_ = QPolygon({QPoint(last.x, last.y), at});
            rubberClosed_ = false;
            ui_->imagen->update();
        }
    }
    updateCursor();
}

void TfrmVista::updateCursor()
{
    const TEstudio& s = *estudio_;
    const float reach = pickReach();
    Qt::CursorShape shape = Qt::CrossCursor;
    switch (tool_) {
    case ViewTool::Pan:
        shape = dragging_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
        break;
    case ViewTool::Select:
        if (hitNode(s.zonas, selectedZone_, pointer_, reach) >= 0 || hitLightPoint(s.puntos, pointer_, reach) >= 0) {
            shape = Qt::SizeAllCursor;
        }
        break;
    case ViewTool::DragPoint:
    case ViewTool::DragNode:
        shape = Qt::SizeAllCursor;
        break;
    case ViewTool::DeletePoint:
    case ViewTool::Info:
        if (hitLightPoint(s.puntos, pointer_, reach) >= 0) {
            shape = Qt::PointingHandCursor;
        }
        break;
    case ViewTool::MoveAiming:
        if (dragging_ || hitAimingPoint(s.puntos, pointer_, reach) >= 0) {
            shape = Qt::SizeAllCursor;
        }
        break;
    case ViewTool::RemoveNode:
        if (hitNode(s.zonas, selectedZone_, pointer_, reach) >= 0) {
            shape = Qt::SizeAllCursor;
        }
        break;
    default:
        break;
    }
    ui_->imagen->setCursor(shape);
}

void TfrmVista::dragTo(QPoint at)
{
    TEstudio& s = *estudio_;
    switch (tool_) {
    case ViewTool::ZoomWindow:
    case ViewTool::Info:
        ui_->rubber->setGeometry(QRect(anchorPixel_, at).normalized());
        break;
    case ViewTool::Pan:
        panBy(anchorPixel_, at);
        anchorPixel_ = at;
        break;
    case ViewTool::DragPoint:
        movePointBase(s.puntos, s.superficie, hitPoint_, mouse_ - grabOffset_);
        moved_ = true;
        repaintSoon();
        break;
    case ViewTool::DragNode:
        moveNode(s.zonas, s.superficie, selectedZone_, hitNode_, mouse_);
        moved_ = true;
        repaintSoon();
        break;
    case ViewTool::MoveAiming:
        moveAimingPoint(s.puntos, s.superficie, hitPoint_, mouse_);
        moved_ = true;
        repaintSoon();
        break;
    case ViewTool::MoveZone:
        if (moveZone(s.zonas, s.superficie, selectedZone_, mouse_ - anchor_)) {
            anchor_ = mouse_;
            moved_ = true;
            repaintSoon();
        }
        break;
    case ViewTool::Rectangle:
    case ViewTool::Ellipse:
        if (insideSurface(s.superficie, mouse_)) {
            corner_ = mouse_;
            setRubberBox(anchor_, corner_);
        }
        break;
    default:
        break;
    }
}

void TfrmVista::mousePressed(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    trackMouse(at);
    TEstudio& s = *estudio_;
    const bool left = event->button() == Qt::LeftButton;
    moved_ = false;
    switch (tool_) {
    case ViewTool::Pan:
        anchorPixel_ = at;
        dragging_ = true;
        break;
    case ViewTool::ZoomWindow:
        anchorPixel_ = at;
        dragging_ = true;
        ui_->rubber->setGeometry(QRect(at, at));
        ui_->rubber->show();
        break;
    case ViewTool::Select:
        if (left && areaStudy()) {
            pressSelect();
        }
        break;
    case ViewTool::InsertPoint:
        if (left) {
            runLightPointDialog('A', &mouse_, -1);
        }
        break;
    case ViewTool::DeletePoint:
        if (left && areaStudy() && removeLightPoint(s.puntos, hitLightPoint(s.puntos, pointer_, pickReach()))) {
            markStudyChanged();
        }
        break;
    case ViewTool::Info:
        pressInfo(event, at);
        break;
    case ViewTool::MoveAiming:
        if (left && areaStudy()) {
            hitPoint_ = hitAimingPoint(s.puntos, pointer_, pickReach());
            dragging_ = hitPoint_ >= 0;
        }
        break;
    case ViewTool::MoveZone:
        anchor_ = mouse_;
        dragging_ = selectedZone_ >= 0;
        break;
    case ViewTool::Rectangle:
    case ViewTool::Ellipse:
    case ViewTool::Polygon:
        pressDrawing(event, at);
        break;
    case ViewTool::AddNode:
        // On the grid when snap puts the mouse on the edge; else where the mouse is.
        if (insertNode(s.zonas, selectedZone_, mouse_, pickReach()) ||
            insertNode(s.zonas, selectedZone_, pointer_, pickReach())) {
            markStudyChanged();
        }
        break;
    case ViewTool::RemoveNode:
        if (removeNode(s.zonas, selectedZone_, hitNode(s.zonas, selectedZone_, pointer_, pickReach()))) {
            markStudyChanged();
        }
        break;
    default:
        break;
    }
    updateCursor();
    refreshControls();
}

void TfrmVista::pressSelect()
{
    TEstudio& s = *estudio_;
    hitPoint_ = hitLightPoint(s.puntos, pointer_, pickReach());
    if (hitPoint_ >= 0) {
        // The point keeps its place under the mouse: with snap on, a point on the grid
        // stays on it.
        grabOffset_ = mouse_ - s.puntos.points[static_cast<size_t>(hitPoint_)].base;
        grabOffset_.z = 0;
        tool_ = ViewTool::DragPoint;
        dragging_ = true;
        return;
    }
    hitNode_ = hitNode(s.zonas, selectedZone_, pointer_, pickReach());
    if (hitNode_ >= 0) {
        tool_ = ViewTool::DragNode;
        dragging_ = true;
    }
}

void TfrmVista::pressInfo(QMouseEvent* event, QPoint at)
{
    TEstudio& s = *estudio_;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    if (event->button() == Qt::LeftButton) {
        const int hit = areaStudy() ? hitLightPoint(s.puntos, pointer_, pickReach()) : -1;
        if (hit >= 0 && ctrl) {
            // Ctrl+click: the point, and those standing on the same spot, join or
            // leave the selection.
            toggleSpot(s.puntos, hit);
            paintScene();
        } else if (hit >= 0) {
            toggleSelection(s.puntos, -1);
            hitPoint_ = hit;
            runLightPointDialog('M', nullptr, hit);
        } else if (!ctrl) {
            // A box of selection from here.
            anchorPixel_ = at;
            dragging_ = true;
            ui_->rubber->setGeometry(QRect(at, at));
            ui_->rubber->show();
        }
    } else if (event->button() == Qt::RightButton && areaStudy() && !s.puntos.selection.empty()) {
        // Multiple modification of the selected points.
        runLightPointDialog('M', nullptr, -1);
    }
}

void TfrmVista::pressDrawing(QMouseEvent* event, QPoint at)
{
    TEstudio& s = *estudio_;
    if (selectedZone_ < 0) {
        return;
    }
    TZona& zone = s.zonas.zonas[static_cast<size_t>(selectedZone_)];
    if (tool_ == ViewTool::Polygon) {
        if (event->button() == Qt::RightButton) {
            finishPolygon();
            return;
        }
        if (event->button() != Qt::LeftButton || !insideSurface(s.superficie, mouse_)) {
            return;
        }
        if (!polygonInProgress_) {
            zone.outline.clear();
            polygonInProgress_ = true;
        }
        zone.outline.push_back(TVector(mouse_.x, mouse_.y, 0));
        computeFrame(zone);
        anchorPixel_ = at;
        rubber_.clear();
        paintScene();
        return;
    }
    if (!insideSurface(s.superficie, mouse_)) {
        return;
    }
    anchor_ = mouse_;
    corner_ = mouse_;
    dragging_ = true;
    setRubberBox(anchor_, corner_);
}

void TfrmVista::finishPolygon()
{
    if (!polygonInProgress_) {
        return;
    }
    polygonInProgress_ = false;
    rubber_.clear();
    norvak::finishPolygon(estudio_->zonas, estudio_->superficie, selectedZone_);
    tool_ = defaultTool();
    markStudyChanged();
    warnIfOutlineCrosses(selectedZone_);
}

void TfrmVista::warnIfOutlineCrosses(int zone)
{
    if (zone < 0 || zone >= kMaxZones) {
        return;
    }
    const TZona& z = estudio_->zonas.zonas[static_cast<size_t>(zone)];
    if (outlineCrossesItself(z.outline)) {
        PromptService::ask(QString::fromLatin1(kCompanyShortName), QString::fromStdString(FormatText(7123, {z.name})), QMessageBox::Ok,
                           QMessageBox::Warning);
    }
}

void TfrmVista::setRubberBox(const TVector& a, const TVector& b)
{
    const TObservador& camera = estudio_->drawingCamera;
    std::vector<TVector> corners;
    if (tool_ == ViewTool::Ellipse) {
        corners = ellipseOutline(a, b, 20);
    } else {
        corners = {TVector(a.x, a.y, 0), TVector(b.x, a.y, 0), TVector(b.x, b.y, 0), TVector(a.x, b.y, 0)};
    }
    rubber_.clear();
    for (const TVector& c : corners) {
        const ScreenPoint p = camera.toPixel(c);
        rubber_ << QPoint(p.x, p.y);
    }
    rubberClosed_ = true;
    ui_->imagen->update();
}

void TfrmVista::mouseReleased(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const bool wasDragging = dragging_;
    dragging_ = false;
    if (!wasDragging) {
        return;
    }
    TEstudio& s = *estudio_;
    switch (tool_) {
    case ViewTool::Pan:
        panBy(anchorPixel_, at);
        paintScene();
        break;
    case ViewTool::ZoomWindow:
        finishZoomWindow(at);
        break;
    case ViewTool::Info: {
        ui_->rubber->hide();
        if ((at - anchorPixel_).manhattanLength() > kClickSlack &&
            selectWithin(s.puntos, pointAt(anchorPixel_), pointAt(at)) > 0) {
            paintScene();
        }
        break;
    }
    case ViewTool::DragPoint:
        tool_ = defaultTool();
        if (moved_) {
            recomputePoints(s.puntos);
            markStudyChanged();
        }
        break;
    case ViewTool::DragNode:
    case ViewTool::MoveZone: {
        const bool node = tool_ == ViewTool::DragNode;
        tool_ = defaultTool();
        if (moved_) {
            updateBounds(s.zonas);
            markStudyChanged();
            if (node) {
                warnIfOutlineCrosses(selectedZone_);
            }
        }
        break;
    }
    case ViewTool::MoveAiming:
        // The aiming tool stays for the next point.
        if (moved_) {
            markStudyChanged();
        }
        break;
    case ViewTool::Rectangle:
    case ViewTool::Ellipse:
        releaseDrawing(at);
        break;
    default:
        break;
    }
    updateCursor();
    refreshControls();
}

void TfrmVista::releaseDrawing(QPoint at)
{
    TEstudio& s = *estudio_;
    const TVector released = worldAt(at);
    // Released outside the drawing area: the last corner inside it counts.
    const TVector corner = insideSurface(s.superficie, released) ? released : corner_;
    const ViewTool tool = tool_;
    tool_ = defaultTool();
    rubber_.clear();
    ui_->imagen->update();
    // A click without a drag draws no zone.
    if (corner.x == anchor_.x || corner.y == anchor_.y) {
        return;
    }
    if (tool == ViewTool::Rectangle) {
        setRectangleZone(s.zonas, selectedZone_, anchor_, corner);
        markStudyChanged();
        return;
    }
    const std::optional<int> nodes = askEllipseNodes();
    if (nodes && setEllipseZone(s.zonas, selectedZone_, anchor_, corner, *nodes)) {
        markStudyChanged();
    }
}

std::optional<int> TfrmVista::askEllipseNodes()
{
    QString answer = QString::number(kEllipseDefaultNodes);
    while (PromptService::askText(appTitle(), QString::fromStdString(TextOf(kTextEllipseNodes)), answer)) {
        if (const std::optional<int> nodes = ParseEllipseNodes(answer.toStdString())) {
            return nodes;
        }
        PromptService::ask(appTitle(), QString::fromStdString(TextOf(kTextEllipseRefused)), QMessageBox::Ok,
                           QMessageBox::Warning);
    }
    return std::nullopt;
}

void TfrmVista::mouseDoubleClicked(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const ViewTool tool = tool_;
    if (tool != ViewTool::None && tool != ViewTool::Select) {
        return;
    }
    // A drag the first click may have started is over.
    dragging_ = false;
    tool_ = defaultTool();
    const int slot = zoneAt(estudio_->zonas, pointAt(event->position().toPoint()));
    if (slot >= 0) {
        runZoneDialog(slot);
    }
    refreshControls();
}

void TfrmVista::finishZoomWindow(QPoint at)
{
    ui_->rubber->hide();
    tool_ = defaultTool();
    TObservador& camera = estudio_->drawingCamera;
    // A click without a window (a few pixels of hand shake allowed) zooms in one step
    // at that point.
    if ((at - anchorPixel_).manhattanLength() <= kClickSlack) {
        camera.zoomAt(at.x(), at.y(), 1 / kZoomStep);
    } else if (at.x() != anchorPixel_.x() && at.y() != anchorPixel_.y()) {
        const TVector a = camera.project(worldAt(anchorPixel_));
        const TVector b = camera.project(worldAt(at));
        camera.extentMin = componentMin(a, b);
        camera.extentMax = componentMax(a, b);
        camera.fit();
    }
    paintScene();
}

void TfrmVista::paintRubber(QPainter& painter)
{
    const QPolygon& figure = rubber_;
    if (figure.size() < 2) {
        return;
    }
    // Dashed, in black and white together, so that it reads on any background.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen light(Qt::white, 1);
    QPen dark(Qt::black, 1, Qt::DashLine);
    for (const QPen& pen : {light, dark}) {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (rubberClosed_ && figure.size() > 2) {
            painter.drawPolygon(figure);
        } else {
            painter.drawPolyline(figure);
        }
    }
    painter.restore();
}

void TfrmVista::zoomByWheel(int delta, QPoint at)
{
    // A notch (120) away from the user zooms in one step, towards the user out, or the
    // other way round as the settings say; finer wheels zoom by their fraction of a
    // notch.
    const float notches = static_cast<float>(delta) / 120;
    const float outward = TDatos::Instance().wheelForwardZoomsIn ? -notches : notches;
    estudio_->drawingCamera.zoomAt(at.x(), at.y(), std::pow(kZoomStep, outward));
    paintScene();
}

void TfrmVista::zoomStep(bool in)
{
    // At the mouse when it is over the drawing, else about the drawing's centre.
    const QPoint cursor = ui_->imagen->mapFromGlobal(QCursor::pos());
    const QPoint at = ui_->imagen->rect().contains(cursor) ? cursor : ui_->imagen->rect().center();
    estudio_->drawingCamera.zoomAt(at.x(), at.y(), in ? 1 / kZoomStep : kZoomStep);
    paintScene();
}

void TfrmVista::panBy(QPoint from, QPoint to)
{
    // The camera moves at once; the scene follows as soon as the event loop is idle, and
    // meanwhile the last painted scene is shown shifted.
    TObservador& camera = estudio_->drawingCamera;
    camera.offsetX += to.x() - from.x();
    camera.offsetY += from.y() - to.y();
    ui_->imagen->update();
    repaintSoon();
}

} // namespace norvak::gui
