// The maintenance-factor dialog: lamp type, operating hours, cleaning interval, IP
// class and pollution degree, with the factor they give shown as it changes ("0.00",
// or "------" when it cannot be computed) and a single OK button.
//
// The tables are read once, when the dialog is made, and the choices stay from one
// showing to the next. What a caller preselects and what OK stores for it are the
// core's rules (prepareMaintenanceDialog, finishMaintenanceDialog); the dialog shows
// the state and forwards the user's choices.
#pragma once

#include "core/requirements/MaintenanceFactor.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace norvak::gui {

class TfrmFCons : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFCons(MaintenanceTables tables, QWidget* parent = nullptr);

    // The one dialog of the program, made at first use from the "EFICIENCIA.INI" of the
    // program directory and destroyed with the application.
    static TfrmFCons& shared();

    // The whole exchange with a caller: prepares the lists for `caller`, shows the
    // dialog modally (through the prompt service) and returns the text for the
    // caller's maintenance field (`fieldText` when no factor could be computed),
    // storing into `stored` what that caller stores.
    QString run(MaintenanceCaller caller, MaintenanceChoices& stored, const QString& fieldText);

    const MaintenanceFactorSelection& selection() const { return selection_; }
    QComboBox* lampTypes() const { return cbLamp_; }
    QComboBox* hours() const { return cbHoras_; }
    QComboBox* cleaning() const { return cbLimp_; }
    QComboBox* ipClasses() const { return cbIP_; }
    QComboBox* pollution() const { return cbCont_; }
    QLabel* factorLabel() const { return lbFC_; }
    // The figure typed for LED or by hand, its caption and the note on the sources.
    QLineEdit* typedField() const { return txtFactor_; }
    QLabel* typedCaption() const { return lblTyped_; }
    QLabel* sourceNote() const { return lblFuente_; }

public slots:
    // Captions in the interface language, lists and factor from the state.
    void reload();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void listChanged();
    void showFactor();

    MaintenanceFactorSelection selection_;
    QComboBox* cbLamp_;
    QComboBox* cbHoras_;
    QComboBox* cbLimp_;
    QComboBox* cbIP_;
    QComboBox* cbCont_;
    QLabel* lbFC_;
    QLineEdit* txtFactor_;
    QLabel* lblTyped_;
    QLabel* lblFuente_;
    QPushButton* aceptar_;
    bool filling_ = false;
};

} // namespace norvak::gui
