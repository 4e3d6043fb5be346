#include "core/app/StringTable.h"

#include <charconv>

// The tables built in by cmake/CoreResources.cmake: the bytes of each file and its size.
extern "C" {
extern const unsigned char norvak_lang_es[];
extern const unsigned long norvak_lang_es_size;
extern const unsigned char norvak_lang_en[];
extern const unsigned long norvak_lang_en_size;
extern const unsigned char norvak_lang_ca[];
extern const unsigned long norvak_lang_ca_size;
extern const unsigned char norvak_lang_fr[];
extern const unsigned long norvak_lang_fr_size;
}

namespace norvak {

namespace {

constexpr int kIdsPerLanguage = 10000;

std::string unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string_view bytesOf(const unsigned char* data, unsigned long size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace

std::string_view builtInStringTable(int language)
{
    switch (language) {
    case 1:
        return bytesOf(norvak_lang_es, norvak_lang_es_size);
    case 2:
        return bytesOf(norvak_lang_en, norvak_lang_en_size);
    case 3:
        return bytesOf(norvak_lang_ca, norvak_lang_ca_size);
    case 4:
        return bytesOf(norvak_lang_fr, norvak_lang_fr_size);
    default:
        return {};
    }
}

StringTable parseStringTable(std::string_view file)
{
    StringTable table;
    while (!file.empty()) {
        const std::size_t end = file.find('\n');
        std::string_view line = file.substr(0, end);
        file = end == std::string_view::npos ? std::string_view{} : file.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The id is parsed only once the tab is known to be there.
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            continue;
        }
        int id = 0;
        const auto [ptr, ec] = std::from_chars(line.data(), line.data() + tab, id);
        if (ec != std::errc{} || ptr != line.data() + tab || id < 0 || id >= kIdsPerLanguage) {
            continue;
        }
        table[id] = unescape(line.substr(tab + 1));
    }
    return table;
}

} // namespace norvak
