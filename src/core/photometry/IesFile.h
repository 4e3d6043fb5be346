// IES LM-63 (".ies") photometric files, editions 1986 to 2019: keyword lines up to
// "TILT=", then whitespace-separated numbers (intensities in candela).
#pragma once

#include "core/photometry/PhotometryImport.h"

namespace norvak {

// False with "file:line: reason" in `error` when the file is malformed or not of
// photometric type C. Files in absolute photometry (lamp lumens -1) take the
// luminaire's own flux as lamp flux. Horizontal angles are taken as C angles.
bool readIesFile(const std::string& path, ImportedPhotometry& result, std::string& error);

} // namespace norvak
