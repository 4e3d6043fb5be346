// Reading rich-text (RTF) documents: the luminaire descriptions of the catalogue and
// files saved by word processors. The reader keeps what a read-only view and a printed
// sheet need: paragraphs with their alignment, and runs of text with bold, italic,
// underline, strike-through, raised or lowered position, font family, size and colour.
// Pictures, objects, headers, footers, style sheets, document information and every
// "\*" destination are skipped; a field shows its result; a table row becomes one
// paragraph with its cells separated by tabs.
//
// Text is UTF-8. "\'hh" bytes are decoded in the code page of the current font's
// character set, else of "\ansicpg" (Windows-1252 when the file names none); "\uN"
// takes the character and skips its "\ucN" fallback characters.
//
// Any input is read without crashing and in time linear in its size: unbalanced
// braces, groups nested deeper than the limit (their content is dropped), truncated
// files and binary data give the part that could be read, and `complete` says
// whether the whole input was taken in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvak {

struct RtfCharFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0;    // -1 lowered (subscript), 1 raised (superscript)
    int halfPoints = 24; // font size in half points (12 pt unless the file says otherwise)
    std::string family;  // font family as the font table names it; empty: the view's default
    bool hasColour = false;
    uint32_t colour = 0; // 0xRRGGBB when hasColour

    bool operator==(const RtfCharFormat&) const = default;
};

enum class RtfAlignment
{
    Left,
    Centre,
    Right,
    Justify
};

struct RtfRun
{
    std::string text; // UTF-8; "\t" for tabs and table cells, U+2028 for line breaks
    RtfCharFormat format;
};

struct RtfParagraph
{
    RtfAlignment alignment = RtfAlignment::Left;
    bool tableRow = false; // the cells of one table row, separated by tabs
    std::vector<RtfRun> runs;

    std::string text() const;
};

struct RtfDocument
{
    std::vector<RtfParagraph> paragraphs;
    bool isRtf = false;    // the input starts with "{\rtf" (after blanks)
    bool complete = false; // every byte was read and every group closed within the limits

    // The paragraphs' texts joined with "\n".
    std::string plainText() const;
};

// Bounds on what one document may cost. Input beyond `maxBytes`, groups deeper than
// `maxDepth`, paragraphs beyond `maxParagraphs`, runs beyond `maxRuns` and text beyond
// `maxTextBytes` are not read. A font family name keeps its first `maxFamilyBytes`
// bytes (no installed font has a longer name), so that what every run carries of its
// format stays small whatever the font table holds.
struct RtfLimits
{
    size_t maxBytes = 8u << 20;
    int maxDepth = 200;
    size_t maxParagraphs = 20000;
    size_t maxRuns = 100000;
    size_t maxTextBytes = 4u << 20;
    size_t maxFamilyBytes = 64;
};

// Reads an RTF document. Input that does not start with "{\rtf" gives an empty
// document with isRtf false.
RtfDocument readRtf(std::string_view bytes, const RtfLimits& limits = {});

// Reads the file at `path` (at most limits.maxBytes of it). False with "path: reason"
// when the file cannot be opened or is not an RTF document; the document then holds
// nothing.
bool readRtfFile(const std::string& path, RtfDocument& document, std::string& error,
                 const RtfLimits& limits = {});

} // namespace norvak
