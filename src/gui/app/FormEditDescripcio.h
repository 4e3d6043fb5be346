// The editor of a study's free description: caption text 828, a memo, OK, Cancel and
// Help. The study window shows it modally with the study's description and stores
// the memo text when the result is OK.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace norvak::gui {

class TaoFormEditDescripcio : public QDialog
{
    Q_OBJECT

public:
    explicit TaoFormEditDescripcio(QWidget* parent = nullptr);

    // The text with its lines separated by CR LF, as the study keeps it.
    void setDescription(const std::string& text);
    std::string description() const;

    QPlainTextEdit* memo() const { return memo_; }

public slots:
    void applyTexts();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* memo_;
    QPushButton* aceptar_;
    QPushButton* cancelar_;
    QPushButton* ayuda_;
};

} // namespace norvak::gui
