// The one place where the program asks the user something: message boxes, file and
// folder choices, the colour dialog and modal windows. Every window goes through it,
// so that tests install a scripted service that answers without showing anything.
#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QWidget;

namespace norvak::gui {

// A file (or folder) question: the dialog's caption, its starting folder, its filter
// (Qt form, "Proyectos NORVAK (*.psb *.PSB)"), the proposed file name and the default
// extension without the dot.
struct FileQuestion
{
    QString caption;
    QString directory;
    QString filter;
    QString fileName;
    QString defaultSuffix;
};

// The width a window needs for its title bar to show `caption` whole, when its text
// is drawn in `font`.
int CaptionRoom(const QString& caption, const QFont& font);
// Makes a message box at least as wide as its caption needs.
void WidenForCaption(QMessageBox& box);

class PromptService
{
public:
    virtual ~PromptService() = default;

    // A message box with `caption`, `text`, `buttons` and `icon`; the button chosen
    // (Cancel, or the only button, when the box is closed otherwise).
    static QMessageBox::StandardButton ask(const QString& caption, const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::Icon icon = QMessageBox::Warning);
    // An existing file to open, a file name to save under, a folder; empty when the
    // user cancelled.
    static QString askOpenFile(const FileQuestion& question);
    // One or more existing files to open; empty when the user cancelled.
    static QStringList askOpenFiles(const FileQuestion& question);
    static QString askSaveFile(const FileQuestion& question);
    static QString askDirectory(const FileQuestion& question);
    // The colour dialog preset with `colour`; false when cancelled (colour unchanged).
    static bool askColour(QColor& colour);
    // A one-line text asked with `caption` and `label`, starting from `text`; false when
    // cancelled (text unchanged).
    static bool askText(const QString& caption, const QString& label, QString& text);
    // Runs `dialog` modally; its result (QDialog::Accepted or Rejected).
    static int runModal(QDialog& dialog);
    // The print dialog for `printer` (which it sets up); false when cancelled.
    static bool askPrinter(QPrinter& printer);

    // Puts `service` (not owned) in place of the real dialogs; nullptr restores them.
    static void install(PromptService* service);

protected:
    // The real dialogs; a scripted service overrides what its test answers.
    virtual QMessageBox::StandardButton answer(const QString& caption, const QString& text,
                                               QMessageBox::StandardButtons buttons, QMessageBox::Icon icon);
    virtual QString answerOpenFile(const FileQuestion& question);
    virtual QStringList answerOpenFiles(const FileQuestion& question);
    virtual QString answerSaveFile(const FileQuestion& question);
    virtual QString answerDirectory(const FileQuestion& question);
    virtual bool answerColour(QColor& colour);
    virtual bool answerText(const QString& caption, const QString& label, QString& text);
    virtual int answerModal(QDialog& dialog);
    virtual bool answerPrinter(QPrinter& printer);
};

} // namespace norvak::gui
