// The help of each interface language: the page a topic opens, the fallback for a page
// a language lacks, and the translated pages against the English ones.
#include "core/app/Control.h"
#include "gui/app/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QListWidget>
#include <QRegularExpression>
#include <QResource>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <algorithm>

namespace norvak::gui::test {
namespace {

class HelpViewerTest : public ::testing::Test
{
protected:
    void TearDown() override { SetInterfaceLanguage(saved_); }

    // The heading of the page shown (its first line).
    static QString heading(const HelpViewer& viewer)
    {
        return viewer.findChild<QTextBrowser*>()->document()->firstBlock().text();
    }

    static QString currentContentsItem(const HelpViewer& viewer)
    {
        const QListWidgetItem* item = viewer.findChild<QListWidget*>()->currentItem();
        return item ? item->text() : QString();
    }

private:
    int saved_ = InterfaceLanguage();
};

QString readPage(const QString& resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList linksOf(const QString& html)
{
    static const QRegularExpression href("href=\"([^\"]*)\"");
    QStringList links;
    for (auto it = href.globalMatch(html); it.hasNext();) {
        links << it.next().captured(1);
    }
    return links;
}

TEST_F(HelpViewerTest, ATopicOpensThePageOfTheInterfaceLanguage)
{
    struct Case
    {
        int language;
        const char* topic;
        const char* page;
        const char* heading;
        const char* contentsTitle; // the first line of the contents list
        const char* windowTitle;
    };
    // One viewer throughout: the language is taken afresh each time help is opened.
    const Case cases[] = {
        {kFrench, HelpTopic::kRoadResults, ":/help/NORVAK-fr/IDH_FORMRESULTADOS_VIA.html",
         "Paramètres de qualité (éclairage routier)", "Sommaire", "Aide de NORVAK"},
        {kCatalan, HelpTopic::kRoadResults, ":/help/NORVAK-cat/IDH_FORMRESULTADOS_VIA.html",
         "Paràmetres de qualitat (enllumenat viari)", "Contingut", "Ajuda de NORVAK"},
        {kFrench, HelpTopic::kLightPoint, ":/help/NORVAK-fr/IDH_FORMPTOLUZ.html", "Point de lumière",
         "Sommaire", "Aide de NORVAK"},
        {kCatalan, HelpTopic::kRoadArrangement, ":/help/NORVAK-cat/IDH_DEFZONAS_VIA.html",
         "Disposicions regulars (enllumenat viari)", "Contingut", "Ajuda de NORVAK"},
        {kCatalan, "IDH_LINEAS", ":/help/NORVAK-cat/IDH_LINEAS.html", "Línies elèctriques", "Contingut",
         "Ajuda de NORVAK"},
        {kCatalan, "", ":/help/NORVAK-cat/index.html", "Ajuda de NORVAK", "Contingut", "Ajuda de NORVAK"},
        {kFrench, "", ":/help/NORVAK-fr/index.html", "Aide de NORVAK", "Sommaire", "Aide de NORVAK"},
        {kFrench, HelpTopic::kAreaResults, ":/help/NORVAK-fr/IDH_FORMRESULTADOS_EXT.html",
         "Paramètres de qualité (éclairage de zones)", "Sommaire", "Aide de NORVAK"},
        {kEnglish, HelpTopic::kLightPoint, ":/help/NORVAK-en/IDH_FORMPTOLUZ.html", "Light point", "Contents",
         "NORVAK Help"},
        {kSpanish, HelpTopic::kLightPoint, ":/help/NORVAK-es/IDH_FORMPTOLUZ.html", "Punto de luz", "Contenido",
         "Ayuda de NORVAK"},
    };
    HelpViewer viewer;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(HelpFileFor(c.language)) + " " + c.topic);
        SetInterfaceLanguage(c.language);
        viewer.showTopic(QString::fromLatin1(c.topic));
        EXPECT_EQ(viewer.currentPage(), QString::fromUtf8(c.page));
        EXPECT_EQ(heading(viewer), QString::fromUtf8(c.heading));
        // The contents list is in the same language and marks the page shown.
        const auto* contents = viewer.findChild<QListWidget*>();
        ASSERT_GT(contents->count(), 0);
        EXPECT_EQ(contents->item(0)->text(), QString::fromUtf8(c.contentsTitle));
        if (*c.topic != '\0') {
            EXPECT_EQ(currentContentsItem(viewer), QString::fromUtf8(c.heading));
        }
        EXPECT_EQ(viewer.windowTitle(), QString::fromUtf8(c.windowTitle));
    }
}

TEST_F(HelpViewerTest, TheContentsListShowsItsLongestTitleWhole)
{
    for (const int language : {kFrench, kCatalan, kSpanish}) {
        SCOPED_TRACE(HelpFileFor(language));
        SetInterfaceLanguage(language);
        HelpViewer viewer;
        viewer.showContents();
        viewer.show();
        QApplication::processEvents();
        const auto* contents = viewer.findChild<QListWidget*>();
        const QFontMetrics metrics(contents->font());
        int longest = 0;
        for (int row = 0; row < contents->count(); ++row) {
            longest = std::max(longest, metrics.horizontalAdvance(contents->item(row)->text()));
        }
        EXPECT_LT(longest, contents->viewport()->width());
        // The page keeps the larger part of the window.
        EXPECT_GT(viewer.findChild<QTextBrowser*>()->width(), contents->width());
    }
}

TEST_F(HelpViewerTest, APageMissingInALanguageIsTakenFromEnglishThenSpanish)
{
    // Pages that only some languages have: IDH_TEST_FALLBACK in English and Spanish,
    // IDH_TEST_SPANISH_ONLY in Spanish.
    struct Registered
    {
        const QString file = QStringLiteral(NORVAK_TEST_DATA "/app/help/fallback.rcc");
        const bool ok = QResource::registerResource(file);
        ~Registered() { QResource::unregisterResource(file); }
    } pages;
    ASSERT_TRUE(pages.ok);
    struct Case
    {
        int language;
        const char* topic;
        const char* page;
        const char* heading;
    };
    const Case cases[] = {
        {kFrench, "IDH_TEST_FALLBACK", ":/help/NORVAK-en/IDH_TEST_FALLBACK.html",
         "Page missing in French and Catalan"},
        {kCatalan, "IDH_TEST_FALLBACK", ":/help/NORVAK-en/IDH_TEST_FALLBACK.html",
         "Page missing in French and Catalan"},
        {kSpanish, "IDH_TEST_FALLBACK", ":/help/NORVAK-es/IDH_TEST_FALLBACK.html",
         "Página que falta en francés y catalán"},
        {kFrench, "IDH_TEST_SPANISH_ONLY", ":/help/NORVAK-es/IDH_TEST_SPANISH_ONLY.html",
         "Página solo en castellano"},
        {kEnglish, "IDH_TEST_SPANISH_ONLY", ":/help/NORVAK-es/IDH_TEST_SPANISH_ONLY.html",
         "Página solo en castellano"},
    };
    HelpViewer viewer;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(HelpFileFor(c.language)) + " " + c.topic);
        SetInterfaceLanguage(c.language);
        EXPECT_EQ(HelpPage(c.language, QString::fromLatin1(c.topic)), QString::fromUtf8(c.page));
        viewer.showTopic(QString::fromLatin1(c.topic));
        EXPECT_EQ(viewer.currentPage(), QString::fromUtf8(c.page));
        EXPECT_EQ(heading(viewer), QString::fromUtf8(c.heading));
    }

    // A topic no language has opens nothing: the page shown stays.
    SetInterfaceLanguage(kCatalan);
    EXPECT_EQ(HelpPage(kCatalan, "IDH_NO_SUCH_TOPIC"), QString());
    viewer.showTopic(HelpTopic::kOptions);
    viewer.showTopic("IDH_NO_SUCH_TOPIC");
    EXPECT_EQ(viewer.currentPage(), ":/help/NORVAK-cat/IDH_FORMOPC.html");
    EXPECT_EQ(heading(viewer), "Opcions");
}

TEST_F(HelpViewerTest, EveryEnglishPageIsTranslatedWithTheSameLinks)
{
    HelpPage(kEnglish, QString()); // registers the compiled-in pages
    const QStringList english = QDir(":/help/NORVAK-en").entryList({"*.html"}, QDir::Files, QDir::Name);
    ASSERT_GE(english.size(), 13);
    struct Language
    {
        int code;
        const char* tag;
    };
    for (const Language language :
         {Language{kSpanish, "es"}, Language{kCatalan, "ca"}, Language{kFrench, "fr"}}) {
        const QString folder = ":/help/" + QString::fromStdString(HelpFileFor(language.code)) + '/';
        EXPECT_EQ(QDir(folder).entryList({"*.html"}, QDir::Files, QDir::Name), english) << folder.toStdString();
        for (const QString& name : english) {
            SCOPED_TRACE((folder + name).toStdString());
            const QString page = readPage(folder + name);
            ASSERT_FALSE(page.isEmpty());
            EXPECT_TRUE(page.contains(QString("<html lang=\"%1\">").arg(language.tag)));
            const QStringList links = linksOf(page);
            EXPECT_EQ(links, linksOf(readPage(":/help/NORVAK-en/" + name)));
            // Every link leads to a page of the same language.
            for (const QString& link : links) {
                EXPECT_TRUE(QFile::exists(folder + link)) << link.toStdString();
            }
        }
    }
}

} // namespace
} // namespace norvak::gui::test
