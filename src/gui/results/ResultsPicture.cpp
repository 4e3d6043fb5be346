#include "gui/results/ResultsPicture.h"

#include "gui/view/Dibujos.h"

namespace norvak::gui {

void drawResultsPicture(Canvas& canvas, int width, int height, const ColourSet& colours, TEstudio& study,
                        const ResultsPictureOptions& options)
{
    const Colour fondo = colours[kColFondo];
    canvas.setPen({fondo, 1, PenMode::Copy, PenStyle::Solid});
    canvas.setBrush(fondo);
    canvas.fillRect(0, 0, width, height);

    const bool area = options.studyKind == 1;
    TObservador camera;
    camera.setWindow(width, height);
    camera.setAngles(240, 30);
    camera.resetExtent();
    extendByPoints(camera, study.puntos);
    extendByZones(camera, study.zonas);
    if (area) {
        extendBySurface(camera, study.superficie);
    }
    camera.fit();

    if (area && options.showLayers && options.background) {
        options.background(canvas, camera);
    }
    ZonesStyle style;
    style.highlighted = options.zone;
    style.highlightedLane = area ? -1 : options.lane;
    style.areaStudy = area;
    style.roadStudy = !area;
    drawZones(canvas, camera, colours, study.zonas, style);
    if (area) {
        drawSurface(canvas, camera, colours, study.superficie);
    }
    drawLightPoints(canvas, camera, colours, study.puntos, PenMode::Copy);
}

} // namespace norvak::gui
