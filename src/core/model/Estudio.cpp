#include "core/model/Estudio.h"

namespace norvak {

TEstudio TEstudio::clone() const
{
    TEstudio c;
    c.zonas = zonas.clone();
    c.puntos = puntos.clone();
    c.superficie = superficie;
    c.name = name;
    c.description = description;
    c.created = created;
    c.drawingCamera = drawingCamera;
    c.axesCamera = axesCamera;
    c.method = method;
    c.profile = profile;
    c.en13201 = en13201;
    c.indicators = indicators;
    c.resultsValid_ = resultsValid_;
    return c;
}

void TEstudio::invalidateResults()
{
    resultsValid_ = false;
    zonas.malla.clear();
}

} // namespace norvak
