#include "gui/app/PromptService.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrintDialog>

namespace norvak::gui {

namespace {

PromptService& realDialogs()
{
    static PromptService service;
    return service;
}

PromptService* installed = nullptr;

PromptService& current()
{
    return installed != nullptr ? *installed : realDialogs();
}

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

} // namespace

int CaptionRoom(const QString& caption, const QFont& font)
{
    // Window managers draw the title bold or larger than the dialog's text, beside the
    // window's icon and its buttons (about 150 px together).
    QFont title = font;
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    return QFontMetrics(title).horizontalAdvance(caption) + 150;
}

void WidenForCaption(QMessageBox& box)
{
    // A message box sizes itself to its text; a short text would clip the caption. A
    // spacer row as wide as the caption needs keeps the box at least that wide.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid != nullptr) {
        grid->addItem(new QSpacerItem(CaptionRoom(box.windowTitle(), box.font()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

QMessageBox::StandardButton PromptService::ask(const QString& caption, const QString& text,
                                               QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    return current().answer(caption, text, buttons, icon);
}

QString PromptService::askOpenFile(const FileQuestion& question)
{
    return current().answerOpenFile(question);
}

QStringList PromptService::askOpenFiles(const FileQuestion& question)
{
    return current().answerOpenFiles(question);
}

QString PromptService::askSaveFile(const FileQuestion& question)
{
    return current().answerSaveFile(question);
}

QString PromptService::askDirectory(const FileQuestion& question)
{
    return current().answerDirectory(question);
}

bool PromptService::askColour(QColor& colour)
{
    return current().answerColour(colour);
}

bool PromptService::askText(const QString& caption, const QString& label, QString& text)
{
    return current().answerText(caption, label, text);
}

int PromptService::runModal(QDialog& dialog)
{
    return current().answerModal(dialog);
}

bool PromptService::askPrinter(QPrinter& printer)
{
    return current().answerPrinter(printer);
}

void PromptService::install(PromptService* service)
{
    installed = service;
}

QMessageBox::StandardButton PromptService::answer(const QString& caption, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, text, buttons, dialogParent());
    WidenForCaption(box);
    const int chosen = box.exec();
    return static_cast<QMessageBox::StandardButton>(chosen);
}

QString PromptService::answerOpenFile(const FileQuestion& question)
{
    QFileDialog dialog(dialogParent(), question.caption, question.directory, question.filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(question.defaultSuffix);
    if (!question.fileName.isEmpty() && !question.fileName.contains('*')) {
        dialog.selectFile(question.fileName);
    }
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

QStringList PromptService::answerOpenFiles(const FileQuestion& question)
{
    QFileDialog dialog(dialogParent(), question.caption, question.directory, question.filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString PromptService::answerSaveFile(const FileQuestion& question)
{
    QFileDialog dialog(dialogParent(), question.caption, question.directory, question.filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(question.defaultSuffix);
    // The program asks about replacing an existing file itself, in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(question.fileName);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

QString PromptService::answerDirectory(const FileQuestion& question)
{
    return QFileDialog::getExistingDirectory(dialogParent(), question.caption, question.directory);
}

bool PromptService::answerColour(QColor& colour)
{
    const QColor chosen = QColorDialog::getColor(colour, dialogParent());
    if (!chosen.isValid()) {
        return false;
    }
    colour = chosen;
    return true;
}

bool PromptService::answerText(const QString& caption, const QString& label, QString& text)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(QApplication::activeWindow(), caption, label, QLineEdit::Normal, text, &ok);
    if (ok) {
        text = answer;
    }
    return ok;
}

int PromptService::answerModal(QDialog& dialog)
{
    return dialog.exec();
}

bool PromptService::answerPrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, dialogParent());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace norvak::gui
