// Small text helpers shared by the readers of the program's files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The lines of a text: CR LF, LF or CR end a line, and a line end at the very end
// starts no further line (the way a string list splits a multi-line text).
inline std::vector<std::string> SplitLines(std::string_view s)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        const size_t end = s.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            out.emplace_back(s.substr(i));
            break;
        }
        out.emplace_back(s.substr(i, end - i));
        i = end + (s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

// A piece of file content fit to be quoted in a message: valid UTF-8 printable
// characters as they are, every other byte (controls, NUL, bytes that are not UTF-8)
// as "\xNN"; longer texts are cut after `max` characters and end with "...".
std::string PrintableExcerpt(std::string_view text, size_t max = 40);

} // namespace norvak
