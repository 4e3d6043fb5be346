// A rich-text document (a luminaire description) laid out into a box of a report page
// through the page model: paragraphs with their alignment, words in their weight and
// size (scaled so that the document's 10-point body prints at the report's 8 points),
// lines broken at blanks. What does not fit the box is left out and the last line
// printed ends with "…".
#pragma once

#include "core/app/RtfReader.h"
#include "gui/reports/Impresora.h"

#include <string>

namespace norvak::gui {

// Draws `document` into the box (x, y, width, height mm) in `family`; returns true
// when the whole document fitted.
bool drawRichText(TImpresora& page, const RtfDocument& document, const std::string& family, double x, double y,
                  double width, double height);

} // namespace norvak::gui
