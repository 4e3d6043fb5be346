// Text output shared by the commands of norvak-calc: aligned tables of captions and
// values, and the pieces of its JSON documents.
#pragma once

#include "core/model/Zona.h"

#include <string>
#include <string_view>
#include <vector>

namespace norvak::cli {

// Characters shown (UTF-8 continuation bytes do not count).
size_t displayWidth(const std::string& s);
// `s` filled with blanks to `width` characters, on the left when `right`.
std::string padded(const std::string& s, size_t width, bool right);

// Rows of cells: the first row holds the headings, the first column the labels; values
// are right-aligned under their headings.
void printGrid(const std::vector<std::vector<std::string>>& rows, const std::string& indent);

// A caption without its accelerator mark and closing colon.
std::string label(int id);

// A JSON string literal.
std::string jsonString(std::string_view s);
// A figure as a JSON number, unrounded; one not computed (-1) is null.
std::string jsonNumber(float v);
// {"max", "avg", "min", "u0", "ue"}.
std::string jsonStatistics(const Statistics& s);

} // namespace norvak::cli
