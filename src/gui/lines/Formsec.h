// The calculation-type dialog of the electrical-line tool: automatic choice of cable
// sections or not, and how they are chosen (least copper or an equal share of the
// drop), the allowed voltage drop (asked in both cases, since every branch is judged
// against it) and whether the line is underground.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace norvak {
struct LineParams;
}

namespace norvak::gui {

class TfrmSeccion : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSeccion(QWidget* parent = nullptr);

    // Shows `params` (the allowed drop as a per cent); "Aceptar" writes them back.
    void load(LineParams& params);

    QRadioButton* si() const { return si_; }
    QRadioButton* no() const { return no_; }
    QLineEdit* editV() const { return editV_; }
    QCheckBox* lsub() const { return lsub_; }
    QRadioButton* leastCopper() const { return leastCopper_; }
    QRadioButton* equalShare() const { return equalShare_; }

public slots:
    // Stores the three choices and closes; an allowed drop that is not a number is
    // refused with a message and the dialog stays open.
    void BitBtn1Click();

private:
    void choiceChanged();

    LineParams* params_ = nullptr;
    QRadioButton* si_;
    QRadioButton* no_;
    QLabel* dropLabel_;
    QLineEdit* editV_;
    QLabel* percent_;
    QCheckBox* lsub_;
    QLabel* sizingLabel_;
    QRadioButton* leastCopper_;
    QRadioButton* equalShare_;
};

} // namespace norvak::gui
