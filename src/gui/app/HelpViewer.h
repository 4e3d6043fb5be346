// The built-in help: one set of HTML pages per language, compiled into the program
// under ":/help/<help name>/" (the help name of the language: "NORVAK-es", "NORVAK-en",
// "NORVAK-cat", "NORVAK-fr"), with a contents page "index.html" and one page per topic
// name ("IDH_FORMOPC.html" ...). A page missing in a language is taken from the English
// help, and from the Spanish help when English lacks it too.
//
// The viewer is one window with the contents on the left and the page on the right;
// links between pages work, and the language is chosen afresh each time help is
// opened.
#pragma once

#include <QUrl>
#include <QWidget>

class QListWidget;
class QSplitter;
class QTextBrowser;

namespace norvak::gui {

// The resource of a help page (topic "" is the contents) in a language, after the
// fallback to English, then Spanish; empty when none of them has the page.
QString HelpPage(int language, const QString& topic);

class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // The page shown (its resource).
    QString currentPage() const;

public slots:
    void showContents();
    void showTopic(const QString& topic);

private:
    void fillContents();
    void openPage(const QString& resource);
    void linkClicked(const QUrl& url);

    QSplitter* splitter_;
    QListWidget* contents_;
    QTextBrowser* page_;
    int language_ = 0;
};

// Open the help window of the interface language at its contents or at a topic. The
// window is kept on the screen, and asked from a modal dialog it stands above the
// dialog and can be used while the dialog is open.
void ShowHelpContents();
void ShowHelpTopic(const QString& topic);
// The help window when one is open (null otherwise).
HelpViewer* CurrentHelpViewer();

} // namespace norvak::gui
