#include "core/app/Control.h"

#include "core/app/StringTable.h"

#include <array>
#include <atomic>
#include <string_view>
#include <unordered_map>

namespace norvak {

namespace {

constexpr int kLanguages = 4;
constexpr int kIdsPerLanguage = 10000;

using Table = StringTable;

const std::array<Table, kLanguages>& tables()
{
    static const std::array<Table, kLanguages> all{
        parseStringTable(builtInStringTable(kSpanish)),
        parseStringTable(builtInStringTable(kEnglish)),
        parseStringTable(builtInStringTable(kCatalan)),
        parseStringTable(builtInStringTable(kFrench)),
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

std::string FormatText(int id, std::initializer_list<std::string_view> args)
{
    const std::string text = TextOf(id);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string CaptionOf(int id)
{
    std::string text = TextOf(id);
    std::erase(text, '&');
    while (!text.empty() && (text.back() == ':' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

std::string HelpFileFor(int language)
{
    static constexpr std::array<const char*, kLanguages> suffixes{"-es", "-en", "-cat", "-fr"};
    return TextOf(100, kSpanish) + suffixes[isLanguage(language) ? language - 1 : 0];
}

} // namespace norvak
