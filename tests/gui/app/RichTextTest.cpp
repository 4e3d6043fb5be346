// A description file in a QTextDocument: blocks, character formats and the fonts the
// program maps.
#include "gui/app/RichText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace norvak::gui::test {
namespace {

// The fragment of `block` whose text is `text`.
QTextCharFormat formatOf(const QTextBlock& block, const QString& text)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().text() == text) {
            return it.fragment().charFormat();
        }
    }
    ADD_FAILURE() << "no fragment " << text.toStdString();
    return {};
}

TEST(RichText, FillsBlocksAndFormatsFromTheFile)
{
    QTextDocument doc;
    ASSERT_TRUE(LoadRtfFile(doc, NORVAK_TEST_DATA "/app/wordpad.rtf"));
    ASSERT_EQ(doc.blockCount(), 3);
    const QTextBlock title = doc.firstBlock();
    EXPECT_EQ(title.text(), "Luminaria vial");
    EXPECT_EQ(title.blockFormat().alignment(), Qt::AlignHCenter);
    const QTextCharFormat titleFormat = formatOf(title, "Luminaria vial");
    EXPECT_EQ(titleFormat.fontWeight(), QFont::Bold);
    EXPECT_EQ(titleFormat.fontPointSize(), 14.0);
    EXPECT_EQ(titleFormat.fontFamilies().toStringList(), QStringList{"Liberation Sans"}); // Arial, mapped

    const QTextBlock body = title.next();
    EXPECT_EQ(body.blockFormat().alignment(), Qt::AlignLeft);
    EXPECT_TRUE(formatOf(body, "difusor").fontItalic());
    EXPECT_TRUE(formatOf(body, "protección IP66").fontUnderline());
    EXPECT_EQ(formatOf(body, "difusor").fontPointSize(), 11.0);

    const QTextBlock last = body.next();
    EXPECT_EQ(last.text(), "Consumo: 70 W \u2014 clase «A»");
    EXPECT_EQ(formatOf(last, last.text()).foreground().color(), QColor(0xC0, 0, 0));
}

TEST(RichText, AFileThatCannotBeReadLeavesTheDocumentEmpty)
{
    QTextDocument doc;
    doc.setPlainText("previous luminaire");
    EXPECT_FALSE(LoadRtfFile(doc, NORVAK_TEST_DATA "/app/none.rtf"));
    EXPECT_TRUE(doc.isEmpty());
}

} // namespace
} // namespace norvak::gui::test
