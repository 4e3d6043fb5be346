// The about box: borderless and centred, caption text 900, the four pictures of the
// picture store, the product description (901), the two maker labels (904, 905), the
// company identity in seven lines and the version line. A click on the web-address
// line or on the version line opens the web address with the desktop's URL handler;
// a click anywhere else closes the box.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QUrl;

namespace norvak::gui {

// The seven lines of the company identity: name; address; postal code and town;
// "Tel. " phone; "Fax: " fax; "e-mail: " address; web address.
QStringList CompanyLines();

// "Versión 3.48" in the interface language.
QString VersionLine();

class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    // Opens a web address (QDesktopServices::openUrl unless replaced, for tests).
    static void setUrlOpener(std::function<void(const QUrl&)> opener);

    QLabel* webLine() const { return web_; }
    QLabel* versionLine() const { return version_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void openWeb();

    QLabel* web_;
    QLabel* version_;
};

} // namespace norvak::gui
