// The sectioned settings-file codec: "[Section]" headers and "Key=Value" lines, the
// way the Windows settings-file class reads and writes them. Used for the settings
// file, "EFICIENCIA.INI" and the circuit files.
//
// - Section and key names are compared case-insensitively; the first spelling seen
//   is kept when the file is written again.
// - A missing section or key gives the caller's default.
// - Every line that is read is kept as it stands, unknown sections and keys and lines
//   it does not understand (such as "=x") included, so a file rewritten by the program
//   differs only in the values it changed.
// - Lookups go through hash indexes: reading and writing take time in proportion to
//   the size of the file, whatever its number of sections and keys.
// - Files are read as UTF-8 when valid, else as Windows-1252; written with CR LF, in
//   Windows-1252 when every text fits, else UTF-8, and replaced atomically.
// - Values are taken as they stand after the "=", with blanks around the key and
//   the value removed; a value in double quotes keeps them (as the Windows class
//   keeps them when asked for a raw value).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace norvak {

class IniFile
{
public:
    IniFile() = default;

    // Reads `path`. A missing file gives an empty document and true (the Windows
    // class treats it as empty); one that cannot be read, is not a regular file or is
    // larger than 16 MiB gives false and "path: reason".
    bool load(const std::string& path, std::string* error = nullptr);
    // Parses text already in memory (UTF-8 or Windows-1252 bytes).
    void parse(std::string_view bytes);

    // Writes the whole document to `path` atomically.
    bool save(const std::string& path, std::string* error = nullptr) const;
    // The document as it would be written (UTF-8, CR LF).
    std::string text() const;

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    // Decimal, or hexadecimal written "$1F" or "0x1F"; the default when the value
    // is missing or not an integer.
    long long readInteger(std::string_view section, std::string_view key, long long def) const;
    // A number with "," or "." as separator; the default when missing or invalid.
    double readFloat(std::string_view section, std::string_view key, double def) const;
    // "0" is false, any other integer true; the default when missing or invalid.
    bool readBool(std::string_view section, std::string_view key, bool def) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, long long value);
    // Written with "." and as many digits as needed to read back the same double.
    void writeFloat(std::string_view section, std::string_view key, double value);
    void writeBool(std::string_view section, std::string_view key, bool value);

    void eraseSection(std::string_view section);
    void deleteKey(std::string_view section, std::string_view key);

private:
    struct Entry
    {
        std::string key;   // empty for a line that is not "Key=Value"
        std::string value; // the value (keyed lines only)
        std::string raw;   // the line as read; written back unless the value changed
        bool edited = false;
    };
    struct Section
    {
        std::string name;
        std::string raw; // the header line as read; empty for a section made here
        std::vector<Entry> entries;
        // Lower-cased key -> index of its first entry.
        std::unordered_map<std::string, size_t> index;
        void reindex();
    };

    const Section* findSection(std::string_view name) const;
    Section* findSection(std::string_view name);
    const Entry* findEntry(std::string_view section, std::string_view key) const;
    void reindex();

    std::vector<std::string> leading_; // lines before the first section
    std::vector<Section> sections_;
    // Lower-cased section name -> index in sections_.
    std::unordered_map<std::string, size_t> sectionIndex_;
};

} // namespace norvak
