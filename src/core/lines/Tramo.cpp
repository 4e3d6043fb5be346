#include "core/lines/Tramo.h"

namespace norvak {

void TTramo::derivePosCen()
{
    PosCenx = Posx;
    PosCeny = Posy;
    switch (Dir) {
    case kDirRight:
        PosCenx = Posx + L;
        break;
    case kDirLeft:
        PosCenx = Posx - L;
        break;
    case kDirUp:
        PosCeny = Posy - L;
        break;
    case kDirDown:
        PosCeny = Posy + L;
        break;
    default:
        break;
    }
}

} // namespace norvak
