// The project-data dialog's line limits and closing rule.
#include "ShellFixture.h"

#include "gui/project/Formdatpry.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace norvak::gui::test {
namespace {

using ProjectDataDialogTest = ShellTest;

// Types `text` at character `position` of the edit, as the keyboard would.
void typeAt(QPlainTextEdit* edit, int position, const QString& text)
{
    QTextCursor caret = edit->textCursor();
    caret.setPosition(position);
    edit->setTextCursor(caret);
    edit->insertPlainText(text);
}

TEST_F(ProjectDataDialogTest, ALineBreakBeyondTheLimitIsUndoneWhereverItIsTyped)
{
    TfrmDatPry& dialog = window().projectDataDialog();
    datos().project.author = "Ana\r\nLuis\r\nEva";
    datos().project.client = "Ayuntamiento";
    dialog.reload();

    typeAt(dialog.autor(), 12, "\n"); // at the end of the third line
    EXPECT_EQ(dialog.autor()->toPlainText(), "Ana\nLuis\nEva");
    typeAt(dialog.autor(), 5, "\n"); // inside the second line: nothing of the text is lost
    EXPECT_EQ(dialog.autor()->toPlainText(), "Ana\nLuis\nEva");
    typeAt(dialog.autor(), 12, "na");
    EXPECT_EQ(dialog.autor()->toPlainText(), "Ana\nLuis\nEvana");

    typeAt(dialog.cliente(), 12, "\nCentro");
    EXPECT_EQ(dialog.cliente()->toPlainText(), "Ayuntamiento\nCentro");
    typeAt(dialog.cliente(), 19, "\n");
    EXPECT_EQ(dialog.cliente()->toPlainText(), "Ayuntamiento\nCentro");

    dialog.codigo()->setText("Plaza");
    dialog.AceptarBtnClick();
    EXPECT_EQ(datos().project.author, "Ana\r\nLuis\r\nEvana");
    EXPECT_EQ(datos().project.client, "Ayuntamiento\r\nCentro");
}

TEST_F(ProjectDataDialogTest, OkNeedsATitleAndCancelAlwaysCloses)
{
    TfrmDatPry& dialog = window().projectDataDialog();
    int closed = 0;
    QObject::connect(&dialog, &QDialog::finished, [&closed] { ++closed; });
    for (const char* code : {"", "\""}) {
        prompts_.asked.clear();
        dialog.reload();
        dialog.codigo()->setText(code);
        dialog.AceptarBtnClick();
        EXPECT_EQ(closed, 0) << code;
        ASSERT_EQ(prompts_.asked.size(), 1u);
        EXPECT_EQ(prompts_.asked[0].caption, "Error");
        EXPECT_EQ(prompts_.asked[0].text, QString::fromStdString(TextOf(1018)));
        EXPECT_TRUE(datos().modified); // what OK stored stays stored
    }
    dialog.CancelarBtnClick();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
} // namespace norvak::gui::test
