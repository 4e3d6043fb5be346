#include "core/app/Control.h"

#include <array>
#include <atomic>
#include <charconv>
#include <string_view>
#include <unordered_map>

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

constexpr int kLanguages = 4;
constexpr int kIdsPerLanguage = 10000;

using Table = std::unordered_map<int, std::string>;

std::string_view bytesOf(const unsigned char* data, unsigned long size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// "\n", "\t" and "\\" stand for a line break, a tab and a backslash.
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

// One "id<TAB>text" per line; "#" lines, empty lines and malformed lines are skipped
// (the table tests make sure the shipped files have none of the latter).
Table parseTable(std::string_view file)
{
    Table table;
    while (!file.empty()) {
        const std::size_t end = file.find('\n');
        std::string_view line = file.substr(0, end);
        file = end == std::string_view::npos ? std::string_view{} : file.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t tab = line.find('\t');
        int id = 0;
        const auto [ptr, ec] = std::from_chars(line.data(), line.data() + tab, id);
        if (tab == std::string_view::npos || ec != std::errc{} || ptr != line.data() + tab || id < 0 ||
            id >= kIdsPerLanguage)
            continue;
        table[id] = unescape(line.substr(tab + 1));
    }
    return table;
}

const std::array<Table, kLanguages>& tables()
{
    static const std::array<Table, kLanguages> all{
        parseTable(bytesOf(norvak_lang_es, norvak_lang_es_size)),
        parseTable(bytesOf(norvak_lang_en, norvak_lang_en_size)),
        parseTable(bytesOf(norvak_lang_ca, norvak_lang_ca_size)),
        parseTable(bytesOf(norvak_lang_fr, norvak_lang_fr_size)),
    };
    return all;
}

std::atomic<int> interfaceLanguage{kSpanish};

bool isLanguage(int language)
{
    return language >= kSpanish && language <= kFrench;
}

} // namespace

int LanguageBase(int language)
{
    return isLanguage(language) ? language * kIdsPerLanguage : 0;
}

void SetInterfaceLanguage(int language)
{
    if (isLanguage(language))
        interfaceLanguage.store(language, std::memory_order_relaxed);
}

int InterfaceLanguage()
{
    return interfaceLanguage.load(std::memory_order_relaxed);
}

std::string TextOf(int id, int language)
{
    if (id < 0)
        return {};
    // A full resource id names its own language.
    const int owner = id < kIdsPerLanguage ? language : id / kIdsPerLanguage;
    if (!isLanguage(owner))
        return {};
    const Table& table = tables()[owner - 1];
    const auto found = table.find(id % kIdsPerLanguage);
    return found == table.end() ? std::string{} : found->second;
}

std::string TextOf(int id)
{
    return TextOf(id, InterfaceLanguage());
}

std::string HelpFileFor(int language)
{
    static constexpr std::array<const char*, kLanguages> suffixes{"-es", "-en", "-cat", "-fr"};
    return TextOf(100, kSpanish) + suffixes[isLanguage(language) ? language - 1 : 0];
}

} // namespace norvak
