// The light point dialog ("Inserción de puntos de luz"): position, height and arm of
// the support, aiming of the luminaire, maintenance factor, flux and the luminaire
// chosen in the database, for one light point or for the study's selected points
// together.
//
// The state and every rule are the core's LightPointState (also the luminaire
// window's target); this widget shows that state and forwards what the user does.
#pragma once

#include "core/dialogs/LightPointState.h"

#include <QDialog>

#include <map>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace norvak {
struct TEstudio;
}

namespace norvak::gui {

class TfrmPtoLuz : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPtoLuz(QWidget* parent = nullptr);

    // The one dialog of the program, made at first use and destroyed with the
    // application.
    static TfrmPtoLuz& shared();

    // Shows the dialog modally on point `index` of `study` in `mode` ('A' new point,
    // 'M' existing point; see LightPointState). Accepted when OK wrote the point or the
    // selected points; Rejected (and nothing changed) otherwise or when the index is
    // out of range.
    int ShowForPoint(TEstudio& study, int index, char mode);

    LightPointState& state() { return state_; }

    // The controls, for the tests.
    QLineEdit* field(PointText text) const;
    // The luminaire labels: Codigo, Familia, Descripcion, Lampara, Potencia, PTotal.
    QLabel* label(PointText text) const;
    QLabel* picture() const { return imagenPto_; }
    QPushButton* databaseButton() const { return btBDLumi_; }
    QPushButton* maintenanceButton() const { return btCC_; }

public slots:
    // Captions in the interface language, the fields from the state, the picture.
    void reload();
    void AceptarBtnClick();
    void CancelarBtnClick();
    // "Base de Datos": the luminaire window with this dialog's state as its target.
    void btBDLumiClick();
    // "Coef. Cons": the maintenance-factor dialog; its factor goes into the field.
    void btCCClick();
    // The picture viewer on the luminaire picture.
    void ImagenPtoDblClick();

protected:
    // The closing check: OK only closes when the state accepted the fields.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void sync();
    void loadPicture();

    LightPointState state_;
    bool accepted_ = false;
    bool syncing_ = false;
    std::map<PointText, QLineEdit*> fields_;
    std::map<PointText, QLabel*> labels_;
    std::vector<QGridLayout*> grids_; // the two groups of number fields
    std::vector<QLabel*> captions_;   // their captions
    QLabel* imagenPto_ = nullptr;
    QPushButton* btBDLumi_ = nullptr;
    QPushButton* btCC_ = nullptr;
};

} // namespace norvak::gui
