// The exterior zones dialog ("Características de la zona") of area studies: one tab
// per zone slot in use, with the zone's name, colours, "Calcular zona", surface and
// q0, the luminance observer, the vertical-illuminance observer with its "± oo"
// choices along x and y, and the calculation grid; below them the study's drawing
// area. OK checks every zone and writes them into the study; Cancel leaves the study
// as it was. The outlines are drawn in the study view, not here.
//
// The state and every rule are the core's ExteriorZonesState; this widget shows that
// state and forwards what the user does.
#pragma once

#include "core/dialogs/ExteriorZonesState.h"

#include <QDialog>

#include <functional>
#include <map>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace norvak {
struct TEstudio;
} // namespace norvak

namespace norvak::gui {

class TfrmZonasExt : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmZonasExt(QWidget* parent = nullptr);
    ~TfrmZonasExt() override;

    // Told when the road-type button wrote the zones into the study before OK (the
    // study then changed whatever the dialog's outcome).
    void setStudyChanged(std::function<void()> changed) { studyChanged_ = std::move(changed); }

    // Shows the dialog modally on `study`, showing zone `slot` first (-1: the first
    // zone); Accepted when the zones were written into the study.
    int runFor(TEstudio& study, int slot = -1);
    // The zone shown when OK was pressed, for the study view to continue with.
    int selectedSlot() const { return state_.selectedSlot(); }

    ExteriorZonesState& state() { return state_; }

    // The controls, for the tests.
    QTabBar* tabs() const { return tabs_; }
    QLineEdit* field(ExteriorField f) const;
    QLabel* gridPoints(bool alongX) const { return alongX ? nx_ : ny_; }
    QLabel* effectiveSpacing() const { return effective_; }
    QLabel* gridWarning() const { return gridWarning_; }
    QComboBox* surfaceList() const { return pavimento_; }
    QComboBox* colourList() const { return colores_; }
    QCheckBox* calculateBox() const { return chkCalcular_; }
    // The "± oo" button (true) or the value button beside the X or Y field.
    QRadioButton* verticalButton(bool x, bool infinite) const;
    QPushButton* addButton() const { return btAgregar_; }
    QPushButton* removeButton() const { return btEliminar_; }
    QPushButton* roadTypeButton() const { return btTV_; }
    QWidget* zonePanel() const { return zonePanel_; }

public slots:
    // Activation: texts, working copies from the study, the shown zone.
    void reload();
    void AceptarBtnClick();
    void CancelarBtnClick();
    // "Agregar", "Eliminar" (asks first when the zone has an outline), "Cambiar",
    // "Sin color", "Tipo de Vía".
    void btAgregarClick();
    void btEliminarClick();
    void changeColourClick();
    void noColourClick();
    void btTVClick();

protected:
    void done(int result) override;

private:
    void build();
    void applyTexts();
    // Shows the state in the controls (without echoing the changes back to it).
    void sync();
    void fieldEdited(ExteriorField f, const QString& text);
    void showRefusal(const ExteriorResult& refusal);

    ExteriorZonesState state_;
    TEstudio* study_ = nullptr;
    std::function<void()> studyChanged_;
    bool syncing_ = false;
    bool accepted_ = false;

    QTabBar* tabs_ = nullptr;
    QWidget* zonePanel_ = nullptr;
    std::map<ExteriorField, QLineEdit*> fields_;
    QLabel* nx_ = nullptr;
    QLabel* ny_ = nullptr;
    QLabel* effective_ = nullptr;
    QLabel* gridWarning_ = nullptr;
    QComboBox* pavimento_ = nullptr;
    QComboBox* colores_ = nullptr;
    QCheckBox* chkCalcular_ = nullptr;
    QRadioButton* rbXValor_ = nullptr;
    QRadioButton* rbXInfinito_ = nullptr;
    QRadioButton* rbYValor_ = nullptr;
    QRadioButton* rbYInfinito_ = nullptr;
    QGroupBox* gbPavimento_ = nullptr;
    QGroupBox* gbMalla_ = nullptr;
    QGroupBox* gbObservador_ = nullptr;
    QPushButton* btAgregar_ = nullptr;
    QPushButton* btEliminar_ = nullptr;
    QPushButton* btTV_ = nullptr;
};

} // namespace norvak::gui
