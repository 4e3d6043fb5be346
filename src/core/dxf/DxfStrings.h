// Texts of a DXF file as the program shows them.
//
// Files before release 2007 ("AC1021") are in the drawing's code page ($DWGCODEPAGE,
// "ANSI_1252" and the like), unless the bytes already form UTF-8; later ones in UTF-8,
// and a text whose bytes are not valid UTF-8 is read in the code page too. Both may
// carry characters as \U+XXXX escapes. Single-line texts use the control codes %%d
// (degree), %%p (plus-minus), %%c (diameter), %%% and %%nnn, and the underline and
// overline switches %%u and %%o, which are dropped. Multi-line texts carry
// formatting: \P ends a line, braces group, \X...; sets fonts, heights, colours
// and the like, \S stacks a fraction; only the characters and the line breaks are
// kept.
#pragma once

#include <string>
#include <string_view>

namespace norvak::dxf {

// A text value as UTF-8: as it is when its bytes are valid UTF-8, else decoded from
// the Windows code page `codePage`; \U+XXXX escapes replaced.
std::string decodeText(std::string_view raw, int codePage);

// The Windows code page a $DWGCODEPAGE value names ("ANSI_1250" gives 1250); 1252 for
// any other value.
int codePageOf(std::string_view dwgCodePage);

// A single-line text (TEXT, ATTRIB) with its %% codes resolved.
std::string plainText(std::string_view utf8);

// A multi-line text (MTEXT) without its formatting; lines separated by '\n'.
std::string plainMText(std::string_view utf8);

} // namespace norvak::dxf
