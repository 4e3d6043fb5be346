#include "gui/app/Formabout.h"

#include "core/app/Datos.h"
#include "gui/app/Pictures.h"
#include "gui/app/Texts.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace norvak::gui {

namespace {

std::function<void(const QUrl&)>& urlOpener()
{
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

QLabel* picture(Picture which, QSize size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(PictureOf(which, size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

QStringList CompanyLines()
{
    const CompanyIdentity& c = TDatos::Instance().company;
    const auto q = [](const std::string& s) { return QString::fromStdString(s); };
    return {q(c.name),
            q(c.address),
            q(c.postalCode) + ' ' + q(c.town),
            "Tel. " + q(c.phone),
            "Fax: " + q(c.fax),
            "e-mail: " + q(c.email),
            q(c.web)};
}

QString VersionLine()
{
    return Text(902) + " 3.48";
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("frmAbout");
    setWindowTitle(Text(900));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(picture(Picture::CompanyLogo, QSize(260, 90), this), 0, 0);
    layout->addWidget(picture(Picture::StreetLamp, QSize(120, 200), this), 0, 1, 4, 1);

    auto* description = new QLabel(Text(901), this);
    description->setObjectName("lblDescripcion");
    QFont bold = description->font();
    bold.setBold(true);
    description->setFont(bold);
    layout->addWidget(description, 1, 0);

    auto* identity = new QVBoxLayout;
    identity->setSpacing(1);
    const QStringList lines = CompanyLines();
    web_ = nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        auto* line = new QLabel(lines[i], this);
        identity->addWidget(line);
        if (i == lines.size() - 1) {
            web_ = line;
        }
    }
    version_ = new QLabel(VersionLine(), this);
    identity->addWidget(version_);
    for (QLabel* link : {web_, version_}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    web_->setObjectName("lblWeb");
    version_->setObjectName("lblVersion");
    layout->addLayout(identity, 2, 0);

    auto* makers = new QGridLayout;
    makers->addWidget(new QLabel(Text(904), this), 0, 0);
    makers->addWidget(new QLabel(Text(905), this), 0, 1);
    makers->addWidget(picture(Picture::MakerLogo1, QSize(130, 60), this), 1, 0);
    makers->addWidget(picture(Picture::MakerLogo2, QSize(130, 60), this), 1, 1);
    layout->addLayout(makers, 3, 0);

    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TfrmAbout::setUrlOpener(std::function<void(const QUrl&)> opener)
{
    urlOpener() = std::move(opener);
}

void TfrmAbout::openWeb()
{
    const QString web = QString::fromStdString(TDatos::Instance().company.web);
    if (!web.isEmpty()) {
        urlOpener()(QUrl::fromUserInput(web));
    }
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == web_ || watched == version_) && event->type() == QEvent::MouseButtonPress) {
        openWeb();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::mousePressEvent(QMouseEvent* event)
{
    // A click on any other line or picture reaches the box itself.
    event->accept();
    accept();
}

} // namespace norvak::gui
