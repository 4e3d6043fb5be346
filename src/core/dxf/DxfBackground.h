// The DXF background of a study: loading the drawing a study's surface names, and
// putting a drawing read elsewhere (by the DXF dialog) into a surface.
#pragma once

#include "core/dxf/DxfDrawing.h"

#include <memory>
#include <string>

namespace norvak {

struct TSuperficie;

// Loads the file the surface names at the surface's scale. On failure the surface
// keeps its file name, chosen layers, scale and colour choice, so that saving the
// study does not lose them, and only its drawing is emptied; `message` then says why
// (naming the file).
bool loadStudyBackground(TSuperficie& surface, std::string& message);

// Makes `drawing` (null: none) the surface's background drawing: its display list,
// minimum and size. The file name and layers are the caller's.
void setBackgroundDrawing(TSuperficie& surface, std::shared_ptr<const DxfDrawing> drawing);

} // namespace norvak
