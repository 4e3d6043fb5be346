// The recent-file list and its menu.
#include "ShellFixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>

namespace norvak::gui::test {
namespace {

class RecentFilesTest : public ShellTest
{
protected:
    QStringList recentCaptions() const
    {
        QStringList captions;
        for (QAction* action : window().projectMenu()->actions()) {
            if (action->objectName().startsWith("mnPArchivo") && !action->isSeparator()) {
                captions << action->text();
            }
        }
        return captions;
    }

    int separators() const
    {
        int count = 0;
        for (QAction* action : window().projectMenu()->actions()) {
            count += action->isSeparator() ? 1 : 0;
        }
        return count;
    }

    QAction* recentItem(int number) const { return window().command(QString("mnPArchivo%1").arg(number)); }
};

TEST_F(RecentFilesTest, KeepsTheLastFourMostRecentFirstAndSwapsAReopenedOne)
{
    QStringList files;
    for (int i = 1; i <= 5; ++i) {
        files << path(QString("proyecto%1.psb").arg(i));
        writeProjectFile(files.back(), "P" + std::to_string(i));
        prompts_.files = {files.back()};
        window().OpenItemClick();
        EXPECT_EQ(datos().currentFile, files.back().toStdString());
        EXPECT_EQ(window().studyWindows().size(), 1);
    }
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_EQ(recentCaptions(),
              QStringList({"&1 " + files[4], "&2 " + files[3], "&3 " + files[2], "&4 " + files[1]}));

    recentItem(3)->trigger(); // the third entry changes places with the first
    EXPECT_EQ(datos().currentFile, files[2].toStdString());
    EXPECT_EQ(datos().project.code, "P3");
    EXPECT_EQ(recentCaptions(),
              QStringList({"&1 " + files[2], "&2 " + files[3], "&3 " + files[4], "&4 " + files[1]}));
    EXPECT_EQ(separators(), 3); // before Print, before the entries, before Exit
}

TEST_F(RecentFilesTest, AMissingFileIsReportedAndStaysListed)
{
    const QString gone = path("borrado.psb");
    datos().recentFiles = {gone.toStdString()};
    window().PushRecentFile(); // rebuilds the menu; the current file name is empty
    datos().recentFiles = {gone.toStdString()};
    window().AbrirFicheroMenu(gone);
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].caption, "NORVAK");
    EXPECT_EQ(prompts_.asked[0].text, QString::fromStdString(TextOf(1012)) + gone);
    EXPECT_EQ(datos().recentFiles, std::vector<std::string>{gone.toStdString()});
    EXPECT_TRUE(window().studyWindows().isEmpty());
}

TEST_F(RecentFilesTest, OneSeparatorBeforeTheEntriesAfterAnyNumberOfRebuilds)
{
    EXPECT_EQ(separators(), 2); // an empty list adds nothing
    for (int i = 0; i < 6; ++i) {
        datos().currentFile = path(QString("f%1.psb").arg(i % 3)).toStdString();
        window().PushRecentFile();
        EXPECT_EQ(separators(), 3);
    }
    EXPECT_EQ(recentCaptions().size(), 3);
    // The separator stands right before the first entry, the entries right before Exit's.
    const QList<QAction*> actions = window().projectMenu()->actions();
    const qsizetype first = actions.indexOf(recentItem(1));
    ASSERT_GT(first, 0);
    EXPECT_TRUE(actions[first - 1]->isSeparator());
    EXPECT_EQ(actions[first + 3]->objectName(), "N15");
}

TEST_F(RecentFilesTest, AnAmpersandInAPathIsShownNotTakenAsAMnemonic)
{
    datos().currentFile = path("A&B.psb").toStdString();
    window().PushRecentFile();
    EXPECT_EQ(recentItem(1)->text(), "&1 " + path("A&&B.psb"));
    EXPECT_EQ(recentItem(1)->data().toString(), path("A&B.psb"));
}

} // namespace
} // namespace norvak::gui::test
