// The element dialog of the line editor: direction of the section, its length, the
// lamp power at its far end and its cross-section, with "Eliminar" for an element that
// can be deleted. The rules (what is shown, when "Aceptar" may close, what it stores)
// are those of TramoDialogState; the window shows them.
#pragma once

#include "core/lines/LineEditor.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace norvak::gui {

class TTramoForm : public QDialog
{
    Q_OBJECT

public:
    // The result of exec() when "Eliminar" was pressed.
    static constexpr int kDeleted = 2;

    explicit TTramoForm(QWidget* parent = nullptr);

    // Loads the dialog for an element; call before exec().
    void load(const TramoDialogState& state);
    // The fields as the user left them.
    const TramoDialogState& state() const { return *state_; }

    QLineEdit* longitud() const { return long_; }
    QLineEdit* potencia() const { return pot_; }
    QComboBox* seccion() const { return secc_; }
    QRadioButton* direction(int dir) const { return dirs_[dir]; }
    QGroupBox* directionGroup() const { return dirGroup_; }
    QLabel* seccionLabel() const { return seccLabel_; }
    QPushButton* borrarBtn() const { return borrar_; }

public slots:
    void AceptarBtnClick();
    void CancelarBtnClick();
    void BorrarBtnClick();

private:
    void readFields();

    std::optional<TramoDialogState> state_;
    QGroupBox* dirGroup_;
    QRadioButton* dirs_[4];
    QLineEdit* long_;
    QLineEdit* pot_;
    QComboBox* secc_;
    QLabel* seccLabel_;
    QPushButton* borrar_;
};

} // namespace norvak::gui
