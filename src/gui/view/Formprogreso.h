// The progress window of long operations (the calculation, the printing of reports):
// a borderless 315 x 75 window centred on the screen with a gauge, the item being
// processed under it in bold, and a Cancel button. The label is cleared each time the
// window is shown.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace norvak::gui {

class TfrmProgreso : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmProgreso(QWidget* parent = nullptr);

    int percent() const;
    QString item() const;

public slots:
    void setPercent(int percent);
    void setItem(const QString& item);

signals:
    // The user pressed Cancel (the window stays until its owner hides it).
    void cancelRequested();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape asks to cancel like the button; the window never closes by itself.
    void reject() override;

private:
    QProgressBar* progreso_;
    QLabel* lblItem_;
    QPushButton* cancelar_;
};

} // namespace norvak::gui
