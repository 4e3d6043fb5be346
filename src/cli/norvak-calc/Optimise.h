// norvak-calc optimise: the road design optimiser on one study of a file, its ranked
// arrangements as a table or JSON, and the best one saved when asked.
#pragma once

#include "core/model/Estudio.h"

#include <optional>
#include <string>
#include <vector>

namespace norvak {
class TDatos;
}

namespace norvak::cli {

struct OptimiseOptions
{
    int zone = -1;
    int study = 1;
    std::string luminaires;
    // Each "MIN:MAX:STEP", "A;B;C" or one value; absent: the study's own value.
    std::string height;
    std::string spacing;
    std::string arm;
    std::string setback;
    std::string tilt;
    int top = 10;
    std::string rank = "power"; // power, pdi or aeci
    bool exhaustive = false;    // no pruning
    std::optional<std::string> json;
    std::optional<std::string> save;
    int threads = 0;
};

// Runs the search on study `options.study` (from 1) of `studies`, read from `file`.
// Returns the tool's exit status: 0 done, 1 a file could not be written, 2 wrong
// usage (a refused range names its field), 3 the search was refused or, with --save,
// no arrangement meets the classes.
int runOptimise(TDatos& datos, std::vector<TEstudio>& studies, const std::string& file,
                const OptimiseOptions& options);

} // namespace norvak::cli
