#include "core/view/ResultValues.h"

#include "core/app/Numbers.h"
#include "core/view/OverlayRange.h"

namespace norvak {

std::vector<ValueText> valueTexts(TZona& zone, uint8_t kind, int language)
{
    std::vector<ValueText> texts;
    if (!hasOverlay(zone)) {
        return texts;
    }
    const Grid<float>& values = kind == kShowEh   ? zone.grid.eh
                                : kind == kShowEv ? zone.grid.ev
                                                  : zone.grid.lum;
    const Statistics& stats = kind == kShowEh ? zone.eh : kind == kShowEv ? zone.ev : zone.lum;
    const int decimals = showsLuminance(kind) ? 1 : 0;
    const std::string maxText = FormatNumber(stats.max, decimals, language);
    const std::string minText = FormatNumber(stats.min, decimals, language);
    for (int r = 1; r <= zone.grid.ny; ++r) {
        for (int c = 1; c <= zone.grid.nx; ++c) {
            if (!nodeInside(zone, r, c)) {
                continue;
            }
            std::string text = FormatNumber(values[r][c], decimals, language);
            const Colour colour = text == maxText   ? zone.colMax
                                  : text == minText ? zone.colMin
                                                    : zone.colNumbers;
            texts.push_back({zone.grid.nodes[r][c], std::move(text), colour});
        }
    }
    return texts;
}

} // namespace norvak
