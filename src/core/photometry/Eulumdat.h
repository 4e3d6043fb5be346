// EULUMDAT (".ldt") photometric files: a fixed sequence of one-value lines (header,
// lamp sets, direct ratios, C angles, γ angles, intensities in cd/klm).
#pragma once

#include "core/photometry/PhotometryImport.h"

namespace norvak {

// False with "file:line: reason" in `error` when the file is malformed.
bool readEulumdat(const std::string& path, ImportedPhotometry& result, std::string& error);

} // namespace norvak
