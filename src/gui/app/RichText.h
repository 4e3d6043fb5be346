// Rich-text documents shown in the windows and laid out on report pages: the core's
// RTF reader turned into a QTextDocument.
#pragma once

#include "core/app/RtfReader.h"

#include <QString>

class QTextDocument;

namespace norvak::gui {

// Replaces the content of `target` with `document`: one block per paragraph with its
// alignment, one fragment per run with its weight, slant, underline, strike-through,
// raised or lowered position, size, colour and family (the families the program maps,
// "Arial" and the like, through Fonts). A run without a family keeps the document's
// default font.
void FillTextDocument(QTextDocument& target, const RtfDocument& document);

// Reads the RTF file `path` into `target`. False when the file cannot be read or is
// not rich text; `target` is then empty. A damaged file shows what could be read.
bool LoadRtfFile(QTextDocument& target, const QString& path);

} // namespace norvak::gui
