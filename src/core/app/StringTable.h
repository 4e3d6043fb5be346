// The string-table files of the interface languages (resources/lang/*.txt): one
// "id<TAB>text" per line, ids 0..9999; "#" lines and empty lines are comments; inside a
// text "\n", "\t" and "\\" stand for a line break, a tab and a backslash.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace norvak {

using StringTable = std::unordered_map<int, std::string>;

// The texts of a table file. Lines that are not "id<TAB>text" with an id of 0..9999
// are skipped (the table tests make sure the shipped files have none), whatever bytes
// they hold; nothing is read outside `file`.
StringTable parseStringTable(std::string_view file);

// The bytes of the table file of `language` (1..4) as built into the program (exactly
// the file, without the NUL that follows it); empty for any other code.
std::string_view builtInStringTable(int language);

} // namespace norvak
