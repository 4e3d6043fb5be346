#include "core/app/IniFile.h"

#include "core/app/AtomicFile.h"
#include "core/app/Numbers.h"
#include "core/app/Strings.h"
#include "core/app/TextEncoding.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fmt/format.h>

namespace norvak {

namespace {

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IniFile::load(const std::string& path, std::string* error)
{
    leading_.clear();
    sections_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return true;
    }
    std::string bytes;
    if (!readWholeFile(path, bytes, error)) {
        return false;
    }
    parse(bytes);
    return true;
}

void IniFile::parse(std::string_view bytes)
{
    leading_.clear();
    sections_.clear();
    const std::string text = decodeFileText(bytes);
    size_t pos = 0;
    size_t current = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view t = TrimBlanks(line);
        if (!t.empty() && t.front() == '[') {
            const auto close = t.find(']');
            const std::string_view name = close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1);
            // A repeated header continues the section already seen, as lookups do.
            current = sections_.size();
            for (size_t i = 0; i < sections_.size(); ++i) {
                if (equalNoCase(sections_[i].name, TrimBlanks(name))) {
                    current = i;
                }
            }
            if (current == sections_.size()) {
                sections_.push_back(Section{std::string(TrimBlanks(name)), {}});
            }
            continue;
        }
        Entry e;
        const auto eq = t.find('=');
        if (eq != std::string_view::npos && !t.empty() && t.front() != ';') {
            e.key = std::string(TrimBlanks(t.substr(0, eq)));
            e.value = std::string(TrimBlanks(t.substr(eq + 1)));
        } else {
            e.value = std::string(line);
        }
        if (sections_.empty()) {
            leading_.push_back(std::string(line));
        } else {
            sections_[current].entries.push_back(std::move(e));
        }
    }
}

std::string IniFile::text() const
{
    std::string out;
    for (const auto& l : leading_) {
        out += l;
        out += "\r\n";
    }
    for (const auto& s : sections_) {
        out += "[" + s.name + "]\r\n";
        for (const auto& e : s.entries) {
            if (e.key.empty()) {
                out += e.value;
            } else {
                out += e.key + "=" + e.value;
            }
            out += "\r\n";
        }
    }
    return out;
}

bool IniFile::save(const std::string& path, std::string* error) const
{
    return writeFileAtomically(path, encodeFileText(text()), error);
}

const IniFile::Section* IniFile::findSection(std::string_view name) const
{
    for (const auto& s : sections_) {
        if (equalNoCase(s.name, name)) {
            return &s;
        }
    }
    return nullptr;
}

IniFile::Section* IniFile::findSection(std::string_view name)
{
    return const_cast<Section*>(static_cast<const IniFile*>(this)->findSection(name));
}

const IniFile::Entry* IniFile::findEntry(std::string_view section, std::string_view key) const
{
    const Section* s = findSection(section);
    if (s == nullptr) {
        return nullptr;
    }
    for (const auto& e : s->entries) {
        if (!e.key.empty() && equalNoCase(e.key, key)) {
            return &e;
        }
    }
    return nullptr;
}

bool IniFile::hasSection(std::string_view section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const
{
    return findEntry(section, key) != nullptr;
}

std::vector<std::string> IniFile::sections() const
{
    std::vector<std::string> out;
    for (const auto& s : sections_) {
        out.push_back(s.name);
    }
    return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const
{
    std::vector<std::string> out;
    if (const Section* s = findSection(section)) {
        for (const auto& e : s->entries) {
            if (!e.key.empty()) {
                out.push_back(e.key);
            }
        }
    }
    return out;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const
{
    const Entry* e = findEntry(section, key);
    return e ? e->value : std::string(def);
}

long long IniFile::readInteger(std::string_view section, std::string_view key, long long def) const
{
    const Entry* e = findEntry(section, key);
    if (e == nullptr) {
        return def;
    }
    std::string_view v = TrimBlanks(e->value);
    bool negative = false;
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    int base = 10;
    if (!v.empty() && v.front() == '$') {
        base = 16;
        v.remove_prefix(1);
    } else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        base = 16;
        v.remove_prefix(2);
    }
    if (v.empty()) {
        return def;
    }
    long long r = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), r, base);
    if (ec != std::errc() || ptr != v.data() + v.size()) {
        return def;
    }
    return negative ? -r : r;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double def) const
{
    const Entry* e = findEntry(section, key);
    double v = 0;
    if (e == nullptr || !TryParseDouble(e->value, v)) {
        return def;
    }
    return v;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const
{
    const long long sentinel = -0x7fffffffffffffffLL;
    const long long v = readInteger(section, key, sentinel);
    return v == sentinel ? def : v != 0;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    Section* s = findSection(section);
    if (s == nullptr) {
        sections_.push_back(Section{std::string(section), {}});
        s = &sections_.back();
    }
    for (auto& e : s->entries) {
        if (!e.key.empty() && equalNoCase(e.key, key)) {
            e.value = std::string(value);
            return;
        }
    }
    // New keys go after the last key of the section, before trailing blank lines.
    auto it = s->entries.end();
    while (it != s->entries.begin() && std::prev(it)->key.empty() && TrimBlanks(std::prev(it)->value).empty()) {
        --it;
    }
    s->entries.insert(it, Entry{std::string(key), std::string(value)});
}

void IniFile::writeInteger(std::string_view section, std::string_view key, long long value)
{
    writeString(section, key, std::to_string(value));
}

void IniFile::writeFloat(std::string_view section, std::string_view key, double value)
{
    writeString(section, key, fmt::format("{}", value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseSection(std::string_view section)
{
    std::erase_if(sections_, [&](const Section& s) { return equalNoCase(s.name, section); });
}

void IniFile::deleteKey(std::string_view section, std::string_view key)
{
    if (Section* s = findSection(section)) {
        std::erase_if(s->entries, [&](const Entry& e) { return !e.key.empty() && equalNoCase(e.key, key); });
    }
}

} // namespace norvak
