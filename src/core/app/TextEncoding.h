// Text encodings of the files the program reads and writes.
// Inside the program every text is UTF-8. Files written by older systems come in
// Windows-1252; files are read as UTF-8 when their bytes are valid UTF-8, else as
// Windows-1252, and written in Windows-1252 when every character fits, else in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace norvak {

// Appends the UTF-8 form of the code point `cp` (at most U+10FFFF).
void appendUtf8(std::string& out, char32_t cp);

// The code point of the valid UTF-8 sequence at byte `i` of `s` into `cp`, and that
// sequence's length; 0 when the bytes there are not valid UTF-8 (or `i` is past the end).
size_t utf8CodePointAt(std::string_view s, size_t i, char32_t& cp);

// True when the bytes form valid UTF-8 (overlong forms and surrogates refused).
bool isValidUtf8(std::string_view bytes);

// Windows-1252 bytes to UTF-8. The five undefined bytes map to the C1 controls.
std::string cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252; false (and `out` left partial) when a character has no
// Windows-1252 form.
bool utf8ToCp1252(std::string_view utf8, std::string& out);

// Bytes of a Windows code page as UTF-8: 1250 (central European), 1251 (Cyrillic),
// 1252, 28591 (ISO 8859-1) and 65001 (UTF-8, as decodeFileText reads it); any other
// code page reads as Windows-1252.
std::string decodeCodePage(std::string_view bytes, int codePage);

// The file bytes as UTF-8: as they are when valid UTF-8 (a byte-order mark is
// dropped), else decoded from Windows-1252.
std::string decodeFileText(std::string_view bytes);

// The text as file bytes: Windows-1252 when every character fits and those bytes do
// not also read as UTF-8, else UTF-8; decodeFileText gives the text back unchanged.
std::string encodeFileText(std::string_view utf8);

} // namespace norvak
