// How results are drawn over the studies: the settings of the "Dibujo" section, read
// by the study view, the overlays and the reports.
#pragma once

namespace norvak {

// Size of the values and isoline labels over the results.
enum class LabelSize : int
{
    Small = 0,
    Normal = 1,
    Large = 2,
};

// How the colour gradient and the 3-D mesh are coloured: a perceptually ordered scale
// of colours that reads with colour-blindness (with its legend), or shades of each
// zone's own fill colour (the classic drawing).
enum class ResultColouring : int
{
    Scale = 0,
    ZoneShades = 1,
};

struct ResultDrawing
{
    LabelSize labelSize = LabelSize::Normal;
    ResultColouring colouring = ResultColouring::Scale;
    bool legend = true; // the colour legend, and isolines coloured by their level
};

} // namespace norvak
