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

// Names compare without regard to ASCII case, the same whatever the C locale.
std::string lowered(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

} // namespace

void IniFile::Section::reindex()
{
    index.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].key.empty()) {
            index.emplace(lowered(entries[i].key), i);
        }
    }
}

void IniFile::reindex()
{
    sectionIndex_.clear();
    for (size_t i = 0; i < sections_.size(); ++i) {
        sectionIndex_.emplace(lowered(sections_[i].name), i);
    }
}

bool IniFile::load(const std::string& path, std::string* error)
{
    // Settings, regulation, circuit and definition files take kilobytes; this leaves
    // room for any real one and keeps a wrong file from taking the memory.
    constexpr std::uintmax_t kMaxIniFileBytes = 16 << 20;
    leading_.clear();
    sections_.clear();
    sectionIndex_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return true;
    }
    std::string bytes;
    std::string reason;
    if (!readInputFile(path, kMaxIniFileBytes, bytes, reason)) {
        if (error) {
            *error = path + ": " + reason;
        }
        return false;
    }
    parse(bytes);
    return true;
}

void IniFile::parse(std::string_view bytes)
{
    leading_.clear();
    sections_.clear();
    sectionIndex_.clear();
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
            const std::string_view name =
                TrimBlanks(close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1));
            // A repeated header continues the section already seen, as lookups do.
            const auto [it, added] = sectionIndex_.emplace(lowered(name), sections_.size());
            if (added) {
                sections_.push_back(Section{std::string(name), std::string(line), {}, {}});
            }
            current = it->second;
            continue;
        }
        if (sections_.empty()) {
            leading_.emplace_back(line);
            continue;
        }
        Entry e;
        e.raw = std::string(line);
        const auto eq = t.find('=');
        if (eq != std::string_view::npos && t.front() != ';') {
            const std::string_view key = TrimBlanks(t.substr(0, eq));
            // "=x" names no key: kept as a line the codec does not understand.
            if (!key.empty()) {
                e.key = std::string(key);
                e.value = std::string(TrimBlanks(t.substr(eq + 1)));
            }
        }
        Section& section = sections_[current];
        if (!e.key.empty()) {
            section.index.emplace(lowered(e.key), section.entries.size());
        }
        section.entries.push_back(std::move(e));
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
        out += s.raw.empty() ? "[" + s.name + "]" : s.raw;
        out += "\r\n";
        for (const auto& e : s.entries) {
            out += e.edited ? e.key + "=" + e.value : e.raw;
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
    const auto it = sectionIndex_.find(lowered(name));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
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
    const auto it = s->index.find(lowered(key));
    return it == s->index.end() ? nullptr : &s->entries[it->second];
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
        sectionIndex_.emplace(lowered(section), sections_.size());
        sections_.push_back(Section{std::string(section), {}, {}, {}});
        s = &sections_.back();
    }
    if (const auto found = s->index.find(lowered(key)); found != s->index.end()) {
        Entry& e = s->entries[found->second];
        if (e.value != value) {
            e.value = std::string(value);
            e.edited = true;
        }
        return;
    }
    // New keys go after the last key of the section, before trailing blank lines; only
    // lines without a key follow, so no indexed position moves.
    auto it = s->entries.end();
    while (it != s->entries.begin() && std::prev(it)->key.empty() && TrimBlanks(std::prev(it)->raw).empty()) {
        --it;
    }
    const auto position = static_cast<size_t>(it - s->entries.begin());
    s->entries.insert(it, Entry{std::string(key), std::string(value), {}, true});
    s->index.emplace(lowered(key), position);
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
    const std::string name = lowered(section);
    std::erase_if(sections_, [&](const Section& s) { return lowered(s.name) == name; });
    reindex();
}

void IniFile::deleteKey(std::string_view section, std::string_view key)
{
    if (Section* s = findSection(section)) {
        const std::string name = lowered(key);
        std::erase_if(s->entries, [&](const Entry& e) { return !e.key.empty() && lowered(e.key) == name; });
        s->reindex();
    }
}

} // namespace norvak
