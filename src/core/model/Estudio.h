// One study of a project: one alternative solution with its zones, light points,
// drawing surface, description and view cameras. A study window owns one; the study
// file, the calculation and the batch tools work on it without any window.
#pragma once

#include "core/model/En13201Figures.h"
#include "core/model/Observador.h"
#include "core/model/OperatingProfile.h"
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

    // Per-study options, saved with the study: the calculation method of its road
    // figures and the yearly operation of its installation.
    CalcMethod method = CalcMethod::Classic;
    OperatingProfile profile;
    // Results of the last calculation beside those in the zones: the EN 13201-3 figures
    // (when the study was calculated with that method) and the energy indicators.
    En13201Figures en13201;
    EnergyIndicators indicators;

    TEstudio() = default;
    TEstudio(TEstudio&&) noexcept = default;
    TEstudio& operator=(TEstudio&&) noexcept = default;
    // Zones and points point into the study's own table caches: copy with clone().
    TEstudio(const TEstudio&) = delete;
    TEstudio& operator=(const TEstudio&) = delete;

    // An independent copy, sharing no table with this study.
    TEstudio clone() const;

    // Whether the results held in the zones describe the study as it stands: set when a
    // calculation of this study has finished, cleared when one begins and by every
    // change of the installation. Whatever shows, prints or recalculates results asks
    // here, study by study.
    bool resultsValid() const { return resultsValid_; }
    void markResultsValid() { resultsValid_ = true; }
    // The installation changed: the results no longer describe it (the 3-D mesh built
    // from them goes too).
    void invalidateResults();

private:
    bool resultsValid_ = false;
};

} // namespace norvak
