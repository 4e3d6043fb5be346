#include "core/app/RtfReader.h"

#include "core/app/TextEncoding.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>

namespace norvak {

namespace {

// The code page a font's character set stands for; 0 when the document's serves.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 204:
        return 1251;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

// Groups whose content is never shown (besides every "\*" group).
bool isSkippedDestination(std::string_view word)
{
    static constexpr std::string_view kSkipped[] = {"author",    "buptim",       "colorschememapping",
                                                    "comment",   "company",      "creatim",
                                                    "datastore", "doccomm",      "fldinst",
                                                    "filetbl",   "footer",       "footerf",
                                                    "footerl",   "footerr",      "footnote",
                                                    "generator", "header",       "headerf",
                                                    "headerl",   "headerr",      "info",
                                                    "keywords",  "latentstyles", "listoverridetable",
                                                    "listtable", "nonshppict",   "object",
                                                    "operator",  "pgdsctbl",     "pict",
                                                    "printim",   "revtbl",       "revtim",
                                                    "rsidtbl",   "stylesheet",   "subject",
                                                    "tc",        "template",     "themedata",
                                                    "title",     "xe",           "xmlnstbl"};
    return std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped);
}

// Control words that stand for one character.
const char* symbolOf(std::string_view word)
{
    static const std::map<std::string_view, const char*> kSymbols = {
        {"tab", "\t"},           {"line", "\u2028"},    {"emdash", "\u2014"},  {"endash", "\u2013"},
        {"bullet", "\u2022"},    {"lquote", "\u2018"},  {"rquote", "\u2019"},  {"ldblquote", "\u201C"},
        {"rdblquote", "\u201D"}, {"emspace", "\u2003"}, {"enspace", "\u2002"}, {"qmspace", "\u2005"},
    };
    const auto it = kSymbols.find(word);
    return it == kSymbols.end() ? nullptr : it->second;
}

enum class Destination
{
    Text,
    Skip,
    FontTable,
    ColourTable
};

struct GroupState
{
    Destination destination = Destination::Text;
    RtfCharFormat format;
    int font = -1; // -1: the document's default font
    int unicodeSkip = 1;
    RtfAlignment alignment = RtfAlignment::Left;
    bool inTable = false;
};

struct Font
{
    std::string family;
    int codePage = 0;
};

class Reader
{
public:
    Reader(std::string_view input, const RtfLimits& limits) : in_(input), limits_(limits) {}

    RtfDocument read()
    {
        size_t start = 0;
        if (in_.substr(0, 3) == "\xEF\xBB\xBF") {
            start = 3;
        }
        while (start < in_.size() && std::strchr(" \t\r\n", in_[start])) {
            ++start;
        }
        if (in_.substr(start, 5) != "{\\rtf") {
            return {};
        }
        doc_.isRtf = true;
        pos_ = start;
        const bool cutShort = in_.size() > limits_.maxBytes;
        in_ = in_.substr(0, std::min(in_.size(), limits_.maxBytes));
        bool closed = false;
        while (pos_ < in_.size() && !stopped_) {
            const char c = in_[pos_++];
            if (c == '{') {
                openGroup();
            } else if (c == '}') {
                if (closeGroup()) {
                    closed = true;
                    break;
                }
            } else if (c == '\\') {
                controlToken();
            } else if (c != '\r' && c != '\n' && c != '\0') {
                textByte(c);
            }
        }
        if (!stopped_) {
            flush();
        }
        // The last paragraph may lack its end mark, and a limit may have cut it.
        if (!paragraph_.runs.empty() && doc_.paragraphs.size() < limits_.maxParagraphs) {
            doc_.paragraphs.push_back(std::move(paragraph_));
        }
        doc_.complete = closed && !cutShort && !stopped_ && !droppedDepth_;
        return std::move(doc_);
    }

private:
    GroupState& top() { return stack_.back(); }

    void openGroup()
    {
        flush();
        skipCount_ = 0;
        if (overflow_ > 0 || static_cast<int>(stack_.size()) >= limits_.maxDepth) {
            ++overflow_;
            droppedDepth_ = true;
        } else {
            stack_.push_back(stack_.empty() ? GroupState{} : top());
        }
    }

    // True when the outermost group closed (the document ends there).
    bool closeGroup()
    {
        flush();
        skipCount_ = 0;
        if (overflow_ > 0) {
            --overflow_;
            return false;
        }
        if (stack_.empty()) {
            return true;
        }
        if (top().destination == Destination::FontTable) {
            endFontEntry();
        }
        stack_.pop_back();
        return stack_.empty();
    }

    bool active() const { return overflow_ == 0 && !stack_.empty(); }

    // A fallback character of "\uN" is skipped in place of what it stands for.
    bool skipFallback()
    {
        if (skipCount_ > 0) {
            --skipCount_;
            return true;
        }
        return false;
    }

    void textByte(char c)
    {
        if (active() && !skipFallback()) {
            literalByte(c);
        }
    }

    void literalByte(char c)
    {
        GroupState& g = top();
        switch (g.destination) {
        case Destination::Text:
            if (c == '\t') {
                flush();
                append("\t");
            } else if (static_cast<uint8_t>(c) >= 0x20) {
                pending_ += c;
            }
            break;
        case Destination::FontTable:
            if (c == ';') {
                endFontEntry();
            } else if (fontName_.size() <= 4 * limits_.maxFamilyBytes) {
                fontName_ += c;
            }
            break;
        case Destination::ColourTable:
            if (c == ';') {
                colours_.push_back(colourSet_ ? std::optional<uint32_t>(colour_) : std::nullopt);
                colour_ = 0;
                colourSet_ = false;
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    // "\word", "\wordN", "\'hh" or "\c" with c not a letter.
    void controlToken()
    {
        if (pos_ >= in_.size()) {
            return;
        }
        const char c = in_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const size_t wordStart = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) {
            ++pos_;
        }
        const std::string_view word = in_.substr(wordStart, std::min<size_t>(pos_ - wordStart, 32));
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
            std::isdigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
            hasParam = true;
            if (param < 100000000000LL) {
                param = param * 10 + (in_[pos_] - '0');
            }
            ++pos_;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') {
            ++pos_;
        }
        param = std::clamp(negative ? -param : param, -2147483648LL, 2147483647LL);
        if (word == "bin") {
            // Binary data: skipped whatever it holds, braces included.
            pos_ += static_cast<size_t>(
                std::clamp<long long>(param, 0, static_cast<long long>(in_.size() - pos_)));
            return;
        }
        flush();
        if (!active() || skipFallback()) {
            return;
        }
        controlWord(word, hasParam, static_cast<int>(param));
    }

    void controlSymbol(char c)
    {
        if (c == '\'') {
            int value = -1;
            if (pos_ + 2 <= in_.size()) {
                const auto hex = [](char h) {
                    return h >= '0' && h <= '9'   ? h - '0'
                           : h >= 'a' && h <= 'f' ? h - 'a' + 10
                           : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                  : -1;
                };
                const int hi = hex(in_[pos_]);
                const int lo = hex(in_[pos_ + 1]);
                if (hi >= 0 && lo >= 0) {
                    value = hi * 16 + lo;
                    pos_ += 2;
                }
            }
            if (value < 0 || !active() || skipFallback()) {
                return;
            }
            if (top().destination == Destination::Text) {
                pending_ += static_cast<char>(value);
            } else if (top().destination == Destination::FontTable &&
                       fontName_.size() <= 4 * limits_.maxFamilyBytes) {
                fontName_ += static_cast<char>(value);
            }
            return;
        }
        flush();
        if (!active() || skipFallback()) {
            return;
        }
        if (c == '*') {
            top().destination = Destination::Skip;
            return;
        }
        if (c == '\\' || c == '{' || c == '}') {
            literalByte(c);
            return;
        }
        if (top().destination != Destination::Text) {
            return;
        }
        if (c == '~') {
            append("\u00A0");
        } else if (c == '_') {
            append("\u2011");
        } else if (c == '\n' || c == '\r') {
            endParagraph();
        }
    }

    void controlWord(std::string_view word, bool hasParam, int param)
    {
        GroupState& g = top();
        if (g.destination == Destination::Skip) {
            return;
        }
        if (word == "fonttbl") {
            g.destination = Destination::FontTable;
            return;
        }
        if (word == "colortbl") {
            g.destination = Destination::ColourTable;
            return;
        }
        if (isSkippedDestination(word)) {
            g.destination = Destination::Skip;
            return;
        }
        if (g.destination == Destination::FontTable) {
            if (word == "f") {
                endFontEntry();
                fontNumber_ = param;
            } else if (word == "fcharset") {
                fontCharset_ = param;
            }
            return;
        }
        if (g.destination == Destination::ColourTable) {
            const int component = std::clamp(param, 0, 255);
            const int shift = word == "red" ? 16 : word == "green" ? 8 : word == "blue" ? 0 : -1;
            if (shift >= 0) {
                colour_ = (colour_ & ~(0xFFu << shift)) | (static_cast<uint32_t>(component) << shift);
                colourSet_ = true;
            }
            return;
        }
        const bool on = !hasParam || param != 0;
        RtfCharFormat& f = g.format;
        if (word == "ansicpg") {
            codePage_ = param;
        } else if (word == "deff") {
            defaultFont_ = param;
        } else if (word == "b") {
            f.bold = on;
        } else if (word == "i") {
            f.italic = on;
        } else if (word == "ulnone") {
            f.underline = false;
        } else if (word.starts_with("ul") && word != "ulc") {
            f.underline = on;
        } else if (word == "strike" || word == "striked") {
            f.strike = on;
        } else if (word == "super") {
            f.vertical = 1;
        } else if (word == "sub") {
            f.vertical = -1;
        } else if (word == "nosupersub") {
            f.vertical = 0;
        } else if (word == "plain") {
            f = RtfCharFormat{};
            g.font = -1;
        } else if (word == "fs") {
            f.halfPoints = std::clamp(hasParam ? param : 24, 2, 400);
        } else if (word == "f") {
            g.font = param;
        } else if (word == "cf") {
            const auto index = static_cast<size_t>(std::max(param, 0));
            f.hasColour = index < colours_.size() && colours_[index].has_value();
            f.colour = f.hasColour ? *colours_[index] : 0;
        } else if (word == "pard") {
            g.alignment = RtfAlignment::Left;
            g.inTable = false;
        } else if (word == "ql") {
            g.alignment = RtfAlignment::Left;
        } else if (word == "qc") {
            g.alignment = RtfAlignment::Centre;
        } else if (word == "qr") {
            g.alignment = RtfAlignment::Right;
        } else if (word == "qj") {
            g.alignment = RtfAlignment::Justify;
        } else if (word == "intbl") {
            g.inTable = true;
        } else if (word == "uc") {
            g.unicodeSkip = std::clamp(param, 0, 16);
        } else if (word == "u") {
            unicodeChar(param);
        } else if (word == "par" || word == "sect" || word == "page") {
            endParagraph();
        } else if (word == "cell" || word == "nestcell") {
            append("\t");
            inRow_ = true;
        } else if (word == "row" || word == "nestrow") {
            inRow_ = true;
            endParagraph();
        } else if (const char* symbol = symbolOf(word)) {
            append(symbol);
        }
    }

    // "\uN": a UTF-16 unit, written as a signed or unsigned 16-bit number.
    void unicodeChar(int param)
    {
        skipCount_ = top().unicodeSkip;
        if (param < -32768 || param > 65535) {
            return;
        }
        auto unit = static_cast<char32_t>(param < 0 ? param + 65536 : param);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate_ = unit;
        } else {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                unit =
                    highSurrogate_ ? 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD;
            }
            highSurrogate_ = 0;
            std::string utf8;
            appendUtf8(utf8, unit);
            if (unit >= 0x20 || unit == '\t') {
                append(utf8);
            }
        }
    }

    void endFontEntry()
    {
        if (fontNumber_ >= 0) {
            std::string name = cp1252ToUtf8(fontName_);
            const size_t last = name.find_last_not_of(" ;");
            name.erase(last == std::string::npos ? 0 : last + 1);
            name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
            if (name.size() > limits_.maxFamilyBytes) {
                size_t keep = limits_.maxFamilyBytes;
                while (keep > 0 && (static_cast<uint8_t>(name[keep]) & 0xC0) == 0x80) {
                    --keep;
                }
                name.resize(keep);
            }
            fonts_[fontNumber_] = {name, codePageOfCharset(fontCharset_)};
        }
        fontNumber_ = -1;
        fontCharset_ = -1;
        fontName_.clear();
    }

    const Font* fontOf(const GroupState& g) const
    {
        const auto it = fonts_.find(g.font < 0 ? defaultFont_ : g.font);
        return it == fonts_.end() ? nullptr : &it->second;
    }

    // Decodes the bytes gathered so far in the current font's code page.
    void flush()
    {
        if (pending_.empty()) {
            return;
        }
        std::string bytes;
        bytes.swap(pending_);
        if (!active() || top().destination != Destination::Text) {
            return;
        }
        const Font* font = fontOf(top());
        append(decodeCodePage(bytes, font && font->codePage ? font->codePage : codePage_));
    }

    void append(std::string utf8)
    {
        if (stopped_ || top().destination != Destination::Text || utf8.empty()) {
            return;
        }
        if (textBytes_ + utf8.size() > limits_.maxTextBytes) {
            // Keep what fits, ending on a whole character, and read no further.
            size_t keep = limits_.maxTextBytes - textBytes_;
            while (keep > 0 && (static_cast<uint8_t>(utf8[keep]) & 0xC0) == 0x80) {
                --keep;
            }
            utf8.resize(keep);
            stopped_ = true;
            if (utf8.empty()) {
                return;
            }
        }
        textBytes_ += utf8.size();
        RtfCharFormat format = top().format;
        if (const Font* font = fontOf(top())) {
            format.family = font->family;
        }
        paragraph_.alignment = top().alignment;
        if (!paragraph_.runs.empty() && paragraph_.runs.back().format == format) {
            paragraph_.runs.back().text += utf8;
        } else if (runs_ < limits_.maxRuns) {
            ++runs_;
            paragraph_.runs.push_back({utf8, std::move(format)});
        } else {
            stopped_ = true;
        }
    }

    void endParagraph()
    {
        if (stopped_) {
            return;
        }
        if (doc_.paragraphs.size() >= limits_.maxParagraphs) {
            stopped_ = true;
            return;
        }
        if (!stack_.empty()) {
            paragraph_.alignment = top().alignment;
        }
        paragraph_.tableRow = inRow_;
        if (inRow_ && !paragraph_.runs.empty()) {
            // The last cell's separator ends the row.
            std::string& last = paragraph_.runs.back().text;
            if (last.ends_with('\t')) {
                last.pop_back();
                if (last.empty()) {
                    paragraph_.runs.pop_back();
                }
            }
        }
        doc_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = {};
        inRow_ = false;
    }

    std::string_view in_;
    const RtfLimits& limits_;
    size_t pos_ = 0;
    RtfDocument doc_;
    std::vector<GroupState> stack_;
    int overflow_ = 0;           // groups open beyond the depth limit
    bool droppedDepth_ = false;  // some content was beyond the depth limit
    bool stopped_ = false;       // a limit on the output was reached
    int skipCount_ = 0;          // fallback characters of "\uN" still to skip
    char32_t highSurrogate_ = 0; // first half of a character beyond U+FFFF
    std::string pending_;        // text bytes not yet decoded
    size_t textBytes_ = 0;
    size_t runs_ = 0;
    RtfParagraph paragraph_;
    bool inRow_ = false;
    int codePage_ = 1252;
    int defaultFont_ = 0;
    std::map<int, Font> fonts_;
    int fontNumber_ = -1;
    int fontCharset_ = -1;
    std::string fontName_;
    std::vector<std::optional<uint32_t>> colours_;
    uint32_t colour_ = 0;
    bool colourSet_ = false;
};

} // namespace

std::string RtfParagraph::text() const
{
    std::string out;
    for (const auto& run : runs) {
        out += run.text;
    }
    return out;
}

std::string RtfDocument::plainText() const
{
    std::string out;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) {
            out += '\n';
        }
        out += paragraphs[i].text();
    }
    return out;
}

RtfDocument readRtf(std::string_view bytes, const RtfLimits& limits)
{
    return Reader(bytes, limits).read();
}

bool readRtfFile(const std::string& path, RtfDocument& document, std::string& error, const RtfLimits& limits)
{
    document = {};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = fmt::format("{}: the file cannot be opened", path);
        return false;
    }
    // One byte beyond the limit tells the reader that the file was cut.
    file.seekg(0, std::ios::end);
    const auto size = static_cast<size_t>(std::max<std::streamoff>(file.tellg(), 0));
    file.seekg(0);
    std::string bytes(std::min(size, limits.maxBytes + 1), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(file.gcount()));
    if (file.bad()) {
        error = fmt::format("{}: the file cannot be read", path);
        return false;
    }
    document = readRtf(bytes, limits);
    if (!document.isRtf) {
        error = fmt::format("{}: not a rich-text (RTF) file", path);
        return false;
    }
    return true;
}

} // namespace norvak
