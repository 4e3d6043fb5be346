#include "core/dxf/DxfStrings.h"

#include "core/app/TextEncoding.h"

#include <cctype>
#include <cstdint>

namespace norvak::dxf {

namespace {

// A character of an escape or code; nothing that is not a character goes out.
void appendCharacter(std::string& out, uint32_t cp)
{
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
    }
    appendUtf8(out, static_cast<char32_t>(cp));
}

bool hexDigits(std::string_view s, size_t at, size_t count, uint32_t& value)
{
    if (at + count > s.size()) {
        return false;
    }
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = s[i];
        value <<= 4;
        if (c >= '0' && c <= '9') {
            value |= static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value |= static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value |= static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int codePageOf(std::string_view dwgCodePage)
{
    int page = 0;
    if (dwgCodePage.size() > 5 && dwgCodePage.size() <= 10 &&
        (dwgCodePage.starts_with("ANSI_") || dwgCodePage.starts_with("ansi_"))) {
        for (const char c : dwgCodePage.substr(5)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                return 1252;
            }
            page = page * 10 + (c - '0');
        }
        return page;
    }
    return 1252;
}

std::string decodeText(std::string_view raw, int codePage)
{
    const std::string text = isValidUtf8(raw) ? std::string(raw) : decodeCodePage(raw, codePage);
    if (text.find("\\U+") == std::string::npos && text.find("\\u+") == std::string::npos) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = 0;
        if (text[i] == '\\' && i + 2 < text.size() && (text[i + 1] == 'U' || text[i + 1] == 'u') &&
            text[i + 2] == '+' && hexDigits(text, i + 3, 4, cp)) {
            appendCharacter(out, cp);
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string plainText(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%' || i + 2 >= s.size() || s[i + 1] != '%') {
            out += s[i];
            continue;
        }
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + 2])));
        if (c == 'd') {
            out += "\xC2\xB0";
        } else if (c == 'p') {
            out += "\xC2\xB1";
        } else if (c == 'c') {
            out += "\xC3\x98";
        } else if (c == '%') {
            out += '%';
        } else if (c == 'u' || c == 'o' || c == 'k') {
            // underline, overline, strike-through switches
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i + 2;
            uint32_t code = 0;
            while (j < s.size() && j < i + 5 && std::isdigit(static_cast<unsigned char>(s[j]))) {
                code = code * 10 + static_cast<uint32_t>(s[j] - '0');
                ++j;
            }
            appendCharacter(out, code);
            i = j - 1;
            continue;
        } else {
            out.append(s.substr(i, 3));
        }
        i += 2;
    }
    return out;
}

std::string plainMText(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '{' || c == '}') {
            continue;
        }
        if (c != '\\' || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        const char code = s[i + 1];
        switch (code) {
        case 'P':
        case 'N':
            out += '\n';
            ++i;
            break;
        case '~':
            out += ' ';
            ++i;
            break;
        case '\\':
        case '{':
        case '}':
            out += code;
            ++i;
            break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            ++i;
            break;
        case 'S': {
            // \Snumerator^denominator; (or with / or #): shown as numerator/denominator.
            const size_t end = s.find(';', i + 2);
            const std::string_view body = s.substr(i + 2, end == std::string_view::npos ? s.npos : end - i - 2);
            for (char b : body) {
                out += (b == '^' || b == '#') ? '/' : b;
            }
            i = end == std::string_view::npos ? s.size() : end;
            break;
        }
        case 'A':
        case 'C':
        case 'c':
        case 'F':
        case 'f':
        case 'H':
        case 'h':
        case 'Q':
        case 'q':
        case 'T':
        case 't':
        case 'W':
        case 'w':
        case 'p': {
            // A setting that runs to its semicolon.
            const size_t end = s.find(';', i + 2);
            i = end == std::string_view::npos ? s.size() : end;
            break;
        }
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace norvak::dxf
