#include "core/app/Strings.h"

#include <fmt/format.h>

namespace norvak {

namespace {

// Length of the valid UTF-8 sequence at the start of `s` (overlong forms, surrogates
// and code points above U+10FFFF refused), 0 when there is none.
size_t utf8Length(std::string_view s)
{
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    if (s.empty()) {
        return 0;
    }
    const unsigned char c = b(0);
    if (c < 0x80) {
        return 1;
    }
    if (c >= 0xC2 && c <= 0xDF && cont(1)) {
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
        const unsigned char d = b(1);
        if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0)) {
            return 0;
        }
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        const unsigned char d = b(1);
        if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

} // namespace

std::string PrintableExcerpt(std::string_view text, size_t max)
{
    std::string out;
    size_t shown = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (shown == max) {
            out += "...";
            break;
        }
        const size_t n = utf8Length(text.substr(i));
        const auto c = static_cast<unsigned char>(text[i]);
        // C0 controls, DEL and the C1 controls (U+0080..U+009F) are not shown as they are.
        const bool control =
            c < 0x20 || c == 0x7F || (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        if (n == 0 || control) {
            out += fmt::format("\\x{:02X}", c);
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
        ++shown;
    }
    return out;
}

} // namespace norvak
