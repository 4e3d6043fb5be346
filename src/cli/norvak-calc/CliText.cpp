#include "cli/norvak-calc/CliText.h"

#include "core/app/Control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>

namespace norvak::cli {

size_t displayWidth(const std::string& s)
{
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string padded(const std::string& s, size_t width, bool right)
{
    const std::string fill(width > displayWidth(s) ? width - displayWidth(s) : 0, ' ');
    return right ? fill + s : s + fill;
}

void printGrid(const std::vector<std::vector<std::string>>& rows, const std::string& indent)
{
    std::vector<size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], displayWidth(row[c]));
        }
    }
    for (const auto& row : rows) {
        std::string line = indent;
        for (size_t c = 0; c < row.size(); ++c) {
            line += c == 0 ? padded(row[c], widths[c], false) : "   " + padded(row[c], widths[c], true);
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        std::puts(line.c_str());
    }
}

std::string label(int id)
{
    return CaptionOf(id);
}

std::string jsonString(std::string_view s)
{
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += fmt::format("\\u{:04x}", static_cast<int>(c));
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string jsonNumber(float v)
{
    return v == -1 || !std::isfinite(v) ? "null" : fmt::format("{}", v);
}

std::string jsonStatistics(const Statistics& s)
{
    return fmt::format(R"({{"max": {}, "avg": {}, "min": {}, "u0": {}, "ue": {}}})", jsonNumber(s.max),
                       jsonNumber(s.avg), jsonNumber(s.min), jsonNumber(s.minOverAvg),
                       jsonNumber(s.minOverMax));
}

} // namespace norvak::cli
