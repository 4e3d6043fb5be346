// Building small DXF files in tests: group code and value pairs, and the sections
// around them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norvak::test {

using Groups = std::vector<std::pair<int, std::string>>;

inline std::string dxfPairs(const Groups& groups)
{
    std::string out;
    for (const auto& [code, value] : groups) {
        out += std::to_string(code) + "\n" + value + "\n";
    }
    return out;
}

// A file with only an ENTITIES section (and BLOCKS before it when given).
inline std::string dxfWith(const Groups& entities, const Groups& blocks = {}, const Groups& header = {})
{
    std::string out;
    if (!header.empty()) {
        out += dxfPairs({{0, "SECTION"}, {2, "HEADER"}}) + dxfPairs(header) + dxfPairs({{0, "ENDSEC"}});
    }
    if (!blocks.empty()) {
        out += dxfPairs({{0, "SECTION"}, {2, "BLOCKS"}}) + dxfPairs(blocks) + dxfPairs({{0, "ENDSEC"}});
    }
    out += dxfPairs({{0, "SECTION"}, {2, "ENTITIES"}}) + dxfPairs(entities) + dxfPairs({{0, "ENDSEC"}, {0, "EOF"}});
    return out;
}

} // namespace norvak::test
