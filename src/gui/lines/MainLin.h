// The calculation window of the electrical-line tool: for one branch of the circuit at
// a time, the table of its sections with currents and voltage drops, the final drop and
// whether it keeps within the allowed drop, with the supply, conductor and lamp
// options, and a small scheme of the circuit with the branch shown in red. The numbers and rules are those of the
// core's Mainlineas; the window shows its table and forwards the user's edits.
#pragma once

#include "core/lines/Mainlineas.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace norvak::gui {

class TMainLin : public QDialog
{
    Q_OBJECT

public:
    TMainLin(Linaux& circuit, QWidget* parent = nullptr);

    // Prepares the window for showing: texts, fields, branch 0 and its table.
    void load();

    Mainlineas& calculation() { return calc_; }
    QTableWidget* grid() const { return grid_; }
    QLabel* labelV() const { return labelV_; }
    QLineEdit* tension() const { return tension_; }
    QLineEdit* cosfi() const { return cosfi_; }
    QLineEdit* cuadro() const { return cuadro_; }
    QLineEdit* circuito() const { return circuito_; }
    QLineEdit* nTramos() const { return nTramos_; }
    QRadioButton* tri() const { return tri_; }
    QRadioButton* mono() const { return mono_; }
    QRadioButton* cu() const { return cu_; }
    QRadioButton* al() const { return al_; }
    QRadioButton* descarga() const { return descarga_; }
    QRadioButton* incand() const { return incand_; }
    QPushButton* calcBtn() const { return calcBtn_; }
    QPushButton* calcSecBtn() const { return calcSecBtn_; }
    QPushButton* prevBtn() const { return prevBtn_; }
    QPushButton* nextBtn() const { return nextBtn_; }
    // "Branch 2 of 3" and the verdict of the branch shown.
    QLabel* branchLabel() const { return branchLabel_; }
    QLabel* verdictLabel() const { return verdict_; }
    QWidget* scheme() const { return scheme_; }

public slots:
    void TramoAntBtnClick();
    void TramoSigBtnClick();
    void CalcBtnClick();
    void CalcSecBtnClick();
    void SalirBtnClick();

private:
    // Fields and options from the circuit, the table refilled and calculated.
    void refresh();
    // The table's cells and the final drop as the calculation left them.
    void showTable();
    void tensionEdited();
    void cosfiEdited();
    void optionChosen();

    Linaux& circuit_;
    Mainlineas calc_;
    bool loading_ = false;
    QLineEdit* cuadro_;
    QLineEdit* circuito_;
    QLineEdit* nTramos_;
    QLineEdit* tension_;
    QLineEdit* cosfi_;
    QRadioButton* tri_;
    QRadioButton* mono_;
    QRadioButton* cu_;
    QRadioButton* al_;
    QRadioButton* descarga_;
    QRadioButton* incand_;
    QTableWidget* grid_;
    QLabel* labelV_;
    QPushButton* calcBtn_;
    QPushButton* calcSecBtn_;
    QPushButton* prevBtn_;
    QPushButton* nextBtn_;
    QLabel* branchLabel_;
    QLabel* verdict_;
    QWidget* scheme_;
};

} // namespace norvak::gui
