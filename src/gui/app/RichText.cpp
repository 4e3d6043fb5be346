#include "gui/app/RichText.h"

#include "gui/app/Fonts.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace norvak::gui {

namespace {

Qt::Alignment alignmentOf(RtfAlignment alignment)
{
    switch (alignment) {
    case RtfAlignment::Centre:
        return Qt::AlignHCenter;
    case RtfAlignment::Right:
        return Qt::AlignRight;
    case RtfAlignment::Justify:
        return Qt::AlignJustify;
    case RtfAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat charFormatOf(const RtfCharFormat& f)
{
    QTextCharFormat format;
    format.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(f.italic);
    format.setFontUnderline(f.underline);
    format.setFontStrikeOut(f.strike);
    format.setVerticalAlignment(f.vertical > 0   ? QTextCharFormat::AlignSuperScript
                                : f.vertical < 0 ? QTextCharFormat::AlignSubScript
                                                 : QTextCharFormat::AlignNormal);
    format.setFontPointSize(f.halfPoints / 2.0);
    if (!f.family.empty()) {
        format.setFontFamilies({InstalledFamily(QString::fromStdString(f.family))});
    }
    if (f.hasColour) {
        format.setForeground(QColor::fromRgb(f.colour));
    }
    return format;
}

} // namespace

void FillTextDocument(QTextDocument& target, const RtfDocument& document)
{
    target.clear();
    QTextCursor cursor(&target);
    cursor.beginEditBlock();
    for (size_t i = 0; i < document.paragraphs.size(); ++i) {
        const RtfParagraph& paragraph = document.paragraphs[i];
        QTextBlockFormat block;
        block.setAlignment(alignmentOf(paragraph.alignment));
        if (i == 0) {
            cursor.setBlockFormat(block);
        } else {
            cursor.insertBlock(block);
        }
        for (const auto& run : paragraph.runs) {
            cursor.insertText(QString::fromStdString(run.text), charFormatOf(run.format));
        }
    }
    cursor.endEditBlock();
}

bool LoadRtfFile(QTextDocument& target, const QString& path)
{
    RtfDocument document;
    std::string error;
    const bool read = readRtfFile(path.toStdString(), document, error);
    FillTextDocument(target, document);
    return read;
}

} // namespace norvak::gui
