// The body of the EULUMDAT and IES targets: a file of any bytes under `name` (its
// extension chooses the reader); an accepted distribution is finite, within the
// intensities a luminaire can have, and fits a table the program accepts.
#pragma once

#include "core/photometry/PhotometryImport.h"
#include "core/photometry/TabFile.h"
#include "core/photometry/Tabla.h"

#include "fuzz/FuzzFiles.h"

#include <cmath>

namespace norvak::fuzz {

inline int photometryTarget(const char* name, const uint8_t* data, size_t size)
{
    ImportedPhotometry p;
    std::string error;
    if (!readPhotometryFile(writeInput(name, data, size), p, error)) {
        return 0;
    }
    for (double v : p.distribution.values) {
        require(std::isfinite(v) && v >= 0 && v <= kTablaMaxIntensity);
    }
    TablaPolar table;
    require(TablaPolar::decode(tabFileBytes(fitTabGrid(p.distribution), "NORVAK"), table, error));
    return 0;
}

} // namespace norvak::fuzz
