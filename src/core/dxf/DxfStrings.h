// Texts of a DXF file as the program shows them.
//
// Files before release 2007 ("AC1021") are in the drawing's code page (taken as
// Windows-1252, unless the bytes already form UTF-8), later ones in UTF-8. Both may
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

// A text value as UTF-8: decoded from the code page when `utf8File` is false and the
// bytes are not UTF-8, with \U+XXXX escapes replaced.
std::string decodeText(std::string_view raw, bool utf8File);

// A single-line text (TEXT, ATTRIB) with its %% codes resolved.
std::string plainText(std::string_view utf8);

// A multi-line text (MTEXT) without its formatting; lines separated by '\n'.
std::string plainMText(std::string_view utf8);

} // namespace norvak::dxf
