// Small text helpers shared by the readers of the program's files.
#pragma once

#include <string_view>

namespace norvak {

// The text without the blanks (space, tab, line ends, vertical tab, form feed) around it.
inline std::string_view TrimBlanks(std::string_view s)
{
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

} // namespace norvak
