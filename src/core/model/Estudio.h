// One study of a project: one alternative solution with its zones, light points,
// drawing surface, description and view cameras. A study window owns one; the study
// file, the calculation and the batch tools work on it without any window.
#pragma once

#include "core/model/Observador.h"
#include "core/model/Punto.h"
#include "core/model/Superficie.h"
#include "core/model/Zona.h"

#include <string>

namespace norvak {

struct TEstudio
{
    TZonas zonas;
    TPuntos puntos;
    TSuperficie superficie;
    std::string name;        // the window caption
    std::string description; // free text, lines separated by CR LF
    std::string created;     // creation date and time, as shown and saved
    TObservador drawingCamera;
    TObservador axesCamera;

    TEstudio() = default;
    TEstudio(TEstudio&&) noexcept = default;
    TEstudio& operator=(TEstudio&&) noexcept = default;
    // Zones and points point into the study's own table caches: copy with clone().
    TEstudio(const TEstudio&) = delete;
    TEstudio& operator=(const TEstudio&) = delete;

    // An independent copy, sharing no table with this study.
    TEstudio clone() const;
};

} // namespace norvak
