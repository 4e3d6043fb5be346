// The rich-text reader: files as word processors save them, the constructs a
// description may hold, and input that is broken or hostile.
#include "core/app/RtfReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace norvak;

namespace {

const std::string kData = NORVAK_TEST_DATA "/app/";

RtfDocument readFixture(const std::string& name)
{
    RtfDocument doc;
    std::string error;
    EXPECT_TRUE(readRtfFile(kData + name, doc, error)) << error;
    return doc;
}

// The run of paragraph `p` that holds `text`.
const RtfRun* runWith(const RtfDocument& doc, size_t p, const std::string& text)
{
    for (const auto& run : doc.paragraphs.at(p).runs) {
        if (run.text.find(text) != std::string::npos) {
            return &run;
        }
    }
    return nullptr;
}

TEST(RtfReader, ReadsAFileSavedByASimpleEditorWithItsFormatting)
{
    const RtfDocument doc = readFixture("wordpad.rtf");
    EXPECT_TRUE(doc.complete);
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    EXPECT_EQ(doc.plainText(),
              "Luminaria vial\n"
              "Carcasa de aluminio inyectado, difusor de vidrio templado y protección IP66.\n"
              "Consumo: 70 W \u2014 clase «A»");

    EXPECT_EQ(doc.paragraphs[0].alignment, RtfAlignment::Centre);
    const RtfRun* title = runWith(doc, 0, "Luminaria");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->format.bold);
    EXPECT_EQ(title->format.halfPoints, 28);
    EXPECT_EQ(title->format.family, "Arial");

    EXPECT_EQ(doc.paragraphs[1].alignment, RtfAlignment::Left); // \pard resets it
    const RtfRun* italic = runWith(doc, 1, "difusor");
    ASSERT_TRUE(italic);
    EXPECT_EQ(italic->text, "difusor");
    EXPECT_TRUE(italic->format.italic);
    EXPECT_FALSE(italic->format.bold);
    EXPECT_EQ(italic->format.family, "Calibri");
    EXPECT_EQ(italic->format.halfPoints, 22);
    const RtfRun* underlined = runWith(doc, 1, "IP66");
    ASSERT_TRUE(underlined);
    EXPECT_EQ(underlined->text, "protección IP66");
    EXPECT_TRUE(underlined->format.underline);

    const RtfRun* red = runWith(doc, 2, "Consumo");
    ASSERT_TRUE(red);
    EXPECT_TRUE(red->format.hasColour);
    EXPECT_EQ(red->format.colour, 0xC00000u);
}

TEST(RtfReader, ReadsAWordProcessorFileWithStylesFieldsPicturesTablesAndCodePages)
{
    const RtfDocument doc = readFixture("writer.rtf");
    EXPECT_TRUE(doc.complete);
    ASSERT_EQ(doc.paragraphs.size(), 6u);
    EXPECT_EQ(doc.plainText(), "Proyector \u201CFoco\u201D de 150 W\n"
                               "Para fachadas y zonas deportivas; ver ficha técnica.\n"
                               "\n"
                               "IP\t66\n"
                               "Peso\t12 kg\n"
                               "Wersja: ąć");
    EXPECT_EQ(runWith(doc, 0, "Foco")->format.family, "Liberation Sans"); // the alternative name is skipped
    EXPECT_EQ(doc.paragraphs[1].alignment, RtfAlignment::Justify);
    EXPECT_TRUE(runWith(doc, 1, "fachadas")->format.bold);
    const RtfRun* link = runWith(doc, 1, "ficha");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->format.underline);
    EXPECT_EQ(link->format.colour, 0x000080u);
    EXPECT_FALSE(doc.paragraphs[2].tableRow);
    EXPECT_TRUE(doc.paragraphs[3].tableRow);
    EXPECT_TRUE(doc.paragraphs[4].tableRow);
    EXPECT_FALSE(doc.paragraphs[5].tableRow);
}

struct TextCase
{
    const char* name;
    std::string rtf;
    std::string text;
    bool complete;
};

TEST(RtfReader, TableOfConstructs)
{
    const TextCase cases[] = {
        {"paragraphs", R"({\rtf1 Uno\par Dos\par\par Tres})", "Uno\nDos\n\nTres", true},
        {"escaped braces and backslash", R"({\rtf1 a\{b\}c\\d})", "a{b}c\\d", true},
        {"hex byte in the default code page", R"({\rtf1 Cami\'f3n \'80})", "Camión €", true},
        {"hex byte in a named code page", R"({\rtf1\ansi\ansicpg1250 \'b9})", "ą", true},
        {"hex byte in the font's character set",
         R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f1 \'e0\f0 \'e0})", "аà", true},
        {"unicode with its one-character fallback", R"({\rtf1 \u8364?uro})", "€uro", true},
        {"unicode with a hex fallback", R"({\rtf1 t\u233\'e9cnica})", "técnica", true},
        {"unicode with a longer fallback", R"({\rtf1\uc2 \u8212\'97\'97 x})", "— x", true},
        {"fallback count is per group", R"({\rtf1 {\uc0 \u8364}\u8364?})", "€€", true},
        {"negative unicode value", R"({\rtf1 \u-3913?})", "\uF0B7", true},
        {"surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600", true},
        {"ignorable destination", R"({\rtf1 A{\*\unknown hidden {\b more}}B})", "AB", true},
        {"picture as hex", R"({\rtf1 A{\pict\pngblip\picw1 89504e47}B})", "AB", true},
        {"binary data with braces", "{\\rtf1 A{\\pict\\bin4 {}}}}B}", "AB", true},
        {"header, footer, info, style sheet",
         R"({\rtf1{\info{\title T}}{\stylesheet{\s0 Normal;}}{\header H}{\footer F}Body})", "Body", true},
        {"field shows its result", R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt Web}}})", "Web",
         true},
        {"symbols", R"({\rtf1 a\tab b\emdash c\endash d\bullet\~e\lquote f\rquote\ldblquote g\rdblquote\-h})",
         "a\tb—c–d•\u00A0e‘f’“g”h", true},
        {"line break inside a paragraph", R"({\rtf1 a\line b})", "a\u2028b", true},
        {"table row with empty cell",
         R"({\rtf1\trowd\cellx100\cellx200\cellx300\pard\intbl A\cell\cell C\cell\row\pard D})", "A\t\tC\nD",
         true},
        {"raw line ends are not text", "{\\rtf1 a\r\nb\nc}", "abc", true},
        {"escaped line end is a paragraph", "{\\rtf1 a\\\nb}", "a\nb", true},
        {"byte-order mark and blanks before", "\xEF\xBB\xBF \r\n{\\rtf1 ok}", "ok", true},
        // Broken input.
        {"text after the outer group", R"({\rtf1 A}B{C})", "A", true},
        {"surplus closing braces", R"({\rtf1 A}}}}B)", "A", true},
        {"truncated in a group", R"({\rtf1 {\b A\par B)", "A\nB", false},
        {"truncated in a hex byte", R"({\rtf1 A\')", "A", false},
        {"truncated after a backslash", "{\\rtf1 A\\", "A", false},
        {"invalid hex byte", R"({\rtf1 A\'zzB})", "AzzB", true},
        {"lone low surrogate", R"({\rtf1 \u-8704?x})", "\uFFFDx", true},
        {"enormous parameters", R"({\rtf1\fs99999999999999999999\uc99999999999 \u99999999999 A\bin-5 B})", "",
         true},
        {"not rich text", "Plain text, not RTF", "", false},
        {"empty input", "", "", false},
    };
    for (const auto& c : cases) {
        const RtfDocument doc = readRtf(c.rtf);
        EXPECT_EQ(doc.plainText(), c.text) << c.name;
        EXPECT_EQ(doc.complete, c.complete) << c.name;
    }
}

TEST(RtfReader, ClampsSizesAndKeepsFormattingPerGroup)
{
    const RtfDocument doc = readRtf(R"({\rtf1\fs1 a{\b\i\fs99999 b}\fs30 c\plain d})");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    const auto& runs = doc.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].format.halfPoints, 2);
    EXPECT_EQ(runs[1].format.halfPoints, 400);
    EXPECT_TRUE(runs[1].format.bold && runs[1].format.italic);
    EXPECT_FALSE(runs[2].format.bold); // the group's end restores the outer formatting
    EXPECT_EQ(runs[2].format.halfPoints, 30);
    EXPECT_EQ(runs[3].format.halfPoints, 24); // \plain
}

TEST(RtfReader, NestingBeyondTheLimitIsDroppedWithoutLosingTheRest)
{
    const int depth = 100000;
    const std::string rtf =
        "{\\rtf1 A" + std::string(depth, '{') + "deep" + std::string(depth, '}') + "B\\par C}";
    const RtfDocument doc = readRtf(rtf);
    EXPECT_EQ(doc.plainText(), "AB\nC");
    EXPECT_FALSE(doc.complete);

    // Unclosed nesting (a truncated or hostile file) ends with the input.
    const RtfDocument open = readRtf("{\\rtf1 A" + std::string(depth, '{'));
    EXPECT_EQ(open.plainText(), "A");
    EXPECT_FALSE(open.complete);

    // Up to the limit nothing is lost.
    RtfLimits limits;
    limits.maxDepth = 10;
    EXPECT_EQ(readRtf("{\\rtf1 {{{{{{{{{x}}}}}}}}}}", limits).plainText(), "x");    // 10 levels
    EXPECT_EQ(readRtf("{\\rtf1 {{{{{{{{{{x}}}}}}}}}}y}", limits).plainText(), "y"); // 11 levels
}

TEST(RtfReader, StopsAtTheSizeLimits)
{
    RtfLimits limits;
    limits.maxParagraphs = 100;
    std::string manyParagraphs = "{\\rtf1 ";
    for (int i = 0; i < 100000; ++i) {
        manyParagraphs += "x\\par ";
    }
    manyParagraphs += "}";
    RtfDocument doc = readRtf(manyParagraphs, limits);
    EXPECT_EQ(doc.paragraphs.size(), 100u);
    EXPECT_FALSE(doc.complete);

    limits = {};
    limits.maxTextBytes = 1000;
    doc = readRtf("{\\rtf1 " + std::string(999, 'a') + "\\'e9\\'e9}", limits);
    EXPECT_EQ(doc.plainText(), std::string(999, 'a')); // no half character
    EXPECT_FALSE(doc.complete);

    limits = {};
    limits.maxBytes = 20;
    doc = readRtf("{\\rtf1 0123456789abcdefghij}", limits);
    EXPECT_EQ(doc.plainText(), "0123456789abc");
    EXPECT_FALSE(doc.complete);
}

// A 262 KB description whose font table names a 150 KB family and whose text changes
// format at every word: each run carries at most the family's first bytes, so what
// the document holds stays in proportion to the input. Runs beyond their limit are
// not read.
TEST(RtfReader, LongFamilyNamesAndManyFormatChangesStayInProportion)
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss " + std::string(150 * 1024, 'F') + ";}}\\f0 ";
    int changes = 0;
    while (rtf.size() < 262 * 1024) {
        rtf += "{\\b a}b";
        ++changes;
    }
    rtf += "}";
    const RtfDocument doc = readRtf(rtf);
    EXPECT_TRUE(doc.complete);
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    const auto& runs = doc.paragraphs[0].runs;
    EXPECT_EQ(runs.size(), 2u * static_cast<size_t>(changes));
    size_t family = 0;
    for (const RtfRun& run : runs) {
        ASSERT_EQ(run.format.family.size(), RtfLimits{}.maxFamilyBytes); // the first bytes of the name
        ASSERT_EQ(run.format.family, std::string(RtfLimits{}.maxFamilyBytes, 'F'));
        family += run.format.family.size();
    }
    EXPECT_LE(family, rtf.size() * 10);

    RtfLimits limits;
    limits.maxRuns = 1000;
    const RtfDocument cut = readRtf(rtf, limits);
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ(cut.paragraphs.at(0).runs.size(), 1000u);

    // A family name in another code page is cut on a whole character.
    const RtfDocument accented =
        readRtf("{\\rtf1{\\fonttbl{\\f0 " + std::string(63, 'a') + "\\'e9\\'e9;}}\\f0 x}");
    EXPECT_EQ(accented.paragraphs.at(0).runs.at(0).format.family, std::string(63, 'a'));
}

TEST(RtfReader, BinaryGarbageAfterTheHeaderReadsWithinTheLimits)
{
    std::mt19937 random(12345);
    RtfLimits limits;
    limits.maxTextBytes = 1 << 16;
    limits.maxParagraphs = 500;
    for (int round = 0; round < 50; ++round) {
        std::string rtf = "{\\rtf1 ";
        for (int i = 0; i < 20000; ++i) {
            rtf += static_cast<char>(random() & 0xFF);
        }
        const RtfDocument doc = readRtf(rtf, limits);
        EXPECT_TRUE(doc.isRtf);
        EXPECT_LE(doc.paragraphs.size(), limits.maxParagraphs);
        EXPECT_LE(doc.plainText().size(), limits.maxTextBytes + doc.paragraphs.size());
    }
}

TEST(RtfReader, FileErrorsNameTheFile)
{
    RtfDocument doc;
    std::string error;
    EXPECT_FALSE(readRtfFile(kData + "missing.rtf", doc, error));
    EXPECT_EQ(error, kData + "missing.rtf: the file cannot be opened");
    EXPECT_FALSE(readRtfFile(kData + "../app/", doc, error));
    EXPECT_TRUE(doc.paragraphs.empty());
}

} // namespace
