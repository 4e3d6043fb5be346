#include "core/app/Strings.h"

#include "core/app/TextEncoding.h"

#include <fmt/format.h>

namespace norvak {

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
        char32_t cp = 0;
        const size_t n = utf8CodePointAt(text, i, cp);
        // C0 controls, DEL and the C1 controls are not shown as they are.
        if (n == 0 || cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[i]));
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
