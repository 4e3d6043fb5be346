#include "core/dxf/DxfBackground.h"

#include "core/dxf/DxfReader.h"
#include "core/model/Superficie.h"

namespace norvak {

bool loadStudyBackground(TSuperficie& surface, std::string& message)
{
    const DxfLoadResult loaded = LoadDxf(surface.dxfFile, surface.dxfScale);
    setBackgroundDrawing(surface, loaded.drawing);
    surface.dxf.name = surface.dxfFile;
    message = loaded.message;
    return loaded.ok;
}

void setBackgroundDrawing(TSuperficie& surface, std::shared_ptr<const DxfDrawing> drawing)
{
    surface.dxf.minimum = drawing ? TVector(static_cast<float>(drawing->minimum[0]),
                                            static_cast<float>(drawing->minimum[1]),
                                            static_cast<float>(drawing->minimum[2]))
                                  : TVector();
    surface.dxf.size = drawing ? drawing->size : TVector();
    surface.dxf.drawing = std::move(drawing);
}

} // namespace norvak
