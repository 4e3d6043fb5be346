#include "gui/app/HelpViewer.h"

#include "core/app/Control.h"
#include "gui/app/Resources.h"
#include "gui/app/ScreenPlacement.h"
#include "gui/app/Texts.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>

#include <algorithm>

namespace norvak::gui {

namespace {

constexpr int kWindowWidth = 880;
constexpr int kContentsWidth = 280; // the narrowest contents list

// The topics in the order of the contents list.
constexpr const char* kTopics[] = {
    HelpTopic::kProjectData,       HelpTopic::kOptions,           HelpTopic::kRoadArrangement,
    HelpTopic::kExteriorZones,     HelpTopic::kLightPoint,        HelpTopic::kLuminaireDatabase,
    HelpTopic::kDxfImport,         HelpTopic::kRoadResults,       HelpTopic::kAreaResults,
    HelpTopic::kRoadReportOptions, HelpTopic::kAreaReportOptions,
    "IDH_LINEAS", // the help of the electrical line editor
};

QString pageResource(int language, const QString& topic)
{
    return ":/help/" + QString::fromStdString(HelpFileFor(language)) + '/' +
           (topic.isEmpty() ? QStringLiteral("index") : topic) + ".html";
}

QString titleOf(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    static const QRegularExpression title("<title>(.*)</title>");
    return title.match(QString::fromUtf8(file.readAll())).captured(1);
}

QPointer<HelpViewer>& viewer()
{
    static QPointer<HelpViewer> window;
    return window;
}

HelpViewer& shownViewer()
{
    // Help asked from inside a modal dialog opens above the dialog and takes input while
    // it is open: the viewer becomes a window of that dialog (a modal dialog does not
    // block its own windows). Asked elsewhere, it is a window of its own.
    QWidget* modal = QApplication::activeModalWidget();
    bool fresh = false;
    if (viewer().isNull()) {
        viewer() = new HelpViewer(modal);
        viewer()->setAttribute(Qt::WA_DeleteOnClose);
        fresh = true;
    } else if (viewer()->parentWidget() != modal) {
        viewer()->setParent(modal, Qt::Window);
        fresh = true;
    }
    PlaceOnScreen(*viewer(), fresh);
    viewer()->show();
    viewer()->raise();
    viewer()->activateWindow();
    return *viewer();
}

} // namespace

QString HelpPage(int language, const QString& topic)
{
    EnsureResources();
    for (int lang : {language, kEnglish, kSpanish}) {
        const QString resource = pageResource(lang, topic);
        if (QFile::exists(resource)) {
            return resource;
        }
    }
    return {};
}

HelpViewer::HelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window),
      splitter_(new QSplitter(this)),
      contents_(new QListWidget(this)),
      page_(new QTextBrowser(this))
{
    setObjectName("HelpViewer");
    page_->setOpenLinks(false);
    connect(page_, &QTextBrowser::anchorClicked, this, &HelpViewer::linkClicked);
    connect(contents_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            openPage(contents_->item(row)->data(Qt::UserRole).toString());
        }
    });
    splitter_->addWidget(contents_);
    splitter_->addWidget(page_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kContentsWidth, kWindowWidth - kContentsWidth});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
    resize(kWindowWidth, 620);
}

QString HelpViewer::currentPage() const
{
    return page_->source().toString().remove(QRegularExpression("^qrc"));
}

void HelpViewer::showContents()
{
    showTopic(QString());
}

void HelpViewer::showTopic(const QString& topic)
{
    fillContents();
    openPage(HelpPage(language_, topic));
}

void HelpViewer::fillContents()
{
    const int language = InterfaceLanguage();
    if (language == language_ && contents_->count() > 0) {
        return;
    }
    language_ = language;
    const QSignalBlocker block(contents_);
    contents_->clear();
    const auto add = [this](const QString& resource) {
        auto* item = new QListWidgetItem(titleOf(resource), contents_);
        item->setData(Qt::UserRole, resource);
    };
    add(HelpPage(language_, QString()));
    for (const char* topic : kTopics) {
        add(HelpPage(language_, QString::fromLatin1(topic)));
    }
    setWindowTitle(Text(58));

    // The contents list is as wide as its longest title (the French and Catalan titles
    // are longer than the others), taking at most half of the window.
    const int titles = contents_->sizeHintForColumn(0) + 2 * contents_->frameWidth() +
                       contents_->verticalScrollBar()->sizeHint().width();
    const int total = width();
    const int list = std::clamp(titles, kContentsWidth, total / 2);
    splitter_->setSizes({list, total - list});
}

void HelpViewer::openPage(const QString& resource)
{
    if (resource.isEmpty()) {
        return;
    }
    page_->setSource(QUrl("qrc" + resource));
    const QSignalBlocker block(contents_);
    for (int row = 0; row < contents_->count(); ++row) {
        if (contents_->item(row)->data(Qt::UserRole).toString() == resource) {
            contents_->setCurrentRow(row);
        }
    }
}

void HelpViewer::linkClicked(const QUrl& url)
{
    // Pages link to each other by topic file name ("IDH_FORMOPC.html", "index.html").
    const QString name = url.fileName().section('.', 0, 0);
    openPage(HelpPage(language_, name == "index" ? QString() : name));
}

HelpViewer* CurrentHelpViewer()
{
    return viewer();
}

void ShowHelpContents()
{
    shownViewer().showContents();
}

void ShowHelpTopic(const QString& topic)
{
    shownViewer().showTopic(topic);
}

} // namespace norvak::gui
