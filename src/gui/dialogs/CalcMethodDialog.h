// The calculation method dialog of a study: the method of its road figures (classic, or
// EN 13201-3 (2015)) and the yearly operating profile of its installation for the
// EN 13201-5 energy indicators, as periods of hours at a level with constant light
// output or not. The rules live in CalcMethodState; the dialog shows the state and
// forwards the user's edits, and OK writes the study only when the state checks.
#pragma once

#include "core/dialogs/CalcMethodState.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace norvak::gui {

class CalcMethodDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CalcMethodDialog(QWidget* parent = nullptr);

    // Shows the dialog for `study` (modally, through the prompt service). True when OK
    // changed the study's method or profile.
    bool run(TEstudio& study);

    const CalcMethodState* state() const { return state_ ? &*state_ : nullptr; }
    QRadioButton* classic() const { return rbClassic_; }
    QRadioButton* en13201() const { return rbEn_; }
    QTableWidget* periods() const { return periods_; }
    QCheckBox* constantLightOutput() const { return chkClo_; }
    QLabel* summary() const { return lblSummary_; }

public slots:
    // Starts editing `study`'s options (run() does this before showing).
    void load(const TEstudio& study);
    void addPeriod();
    void removePeriod();
    // OK: checks the state; a refusal is shown and its field selected, and the dialog
    // stays open.
    void accept() override;

private:
    void reload();
    void fillRows();
    void cellEdited(int row, int column);
    void refreshSummary();

    std::optional<CalcMethodState> state_;
    QRadioButton* rbClassic_;
    QRadioButton* rbEn_;
    QTableWidget* periods_;
    QPushButton* btAdd_;
    QPushButton* btRemove_;
    QCheckBox* chkClo_;
    QLabel* lblSummary_;
    QPushButton* aceptar_;
    QPushButton* cancelar_;
    bool filling_ = false;
};

} // namespace norvak::gui
