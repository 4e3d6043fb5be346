// Reading a DXF drawing for use as a study's background: ASCII DXF of any release
// from R12 on. What is read and how it is drawn is described in DxfDrawing.h.
//
// Bad input is refused whole with a message that names the file and, where it helps,
// the line: a binary DXF, a DWG drawing under a .dxf name, a file that is not DXF, a
// file cut short, an unreadable group code or number, an entity without the values
// that place it, and anything beyond the reader's bounds (file size, number of
// points, texts and their bytes, entities, depth of blocks inside blocks, copies of an insertion, a block
// that inserts itself). Nothing is kept from a refused file.
#pragma once

#include "core/dxf/DxfDrawing.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace norvak {

struct DxfReadLimits
{
    size_t maxFileBytes = size_t{256} << 20;
    size_t maxPoints = 8'000'000;
    size_t maxTexts = 1'000'000;
    size_t maxTextBytes = size_t{64} << 20; // of all texts placed, every insertion counted
    size_t maxEntities = 2'000'000;         // entities of the kinds drawn, as the file is read
    size_t maxVisits = 20'000'000;
    int maxNesting = 16;
    long long maxArray = 10'000;
};

struct DxfLoadResult
{
    bool ok = false;
    std::string message; // the reason, in the interface language, naming the file
    std::shared_ptr<const DxfDrawing> drawing;
};

// Reads the DXF file at `path` at `scale` metres per drawing unit (0 or less: from
// the drawing's $INSUNITS, unitless drawings being taken as metres).
DxfLoadResult LoadDxf(const std::string& path, double scale = 0, const DxfReadLimits& limits = {});

// The same on the file's bytes; `fileName` names them in messages.
DxfLoadResult ReadDxf(std::string_view bytes, const std::string& fileName, double scale = 0,
                      const DxfReadLimits& limits = {});

} // namespace norvak
