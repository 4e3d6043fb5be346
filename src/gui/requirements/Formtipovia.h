// The road classification dialog ("Tipo de Vía"): road type by speed, project situation
// and traffic or use value give the lighting class, whose required values are listed
// one row per class of the solution; "Asignar a Zona" stores the chosen class and
// values in the zone and the light-pollution zone in every zone. OK and Cancel only
// close: only Assign changes the study.
//
// The choices and what Assign stores are the core's RoadClassSelection; the dialog
// shows its lists and forwards the user's choices. The glare classes of the tables
// are not shown.
#pragma once

#include "core/requirements/RoadClassSelection.h"

#include <QDialog>

#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace norvak {
struct TEstudio;
}

namespace norvak::gui {

class TfrmTVia : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmTVia(RoadClassification tables, QWidget* parent = nullptr);

    // The one dialog of the program, made at first use from the "EFICIENCIA.INI" of the
    // program directory and destroyed with the application.
    static TfrmTVia& shared();

    // Shows the dialog modally on the zones in use of `study`: for `zoneName` with the
    // zone selector fixed on it, or, with an empty name, on the first zone with the
    // selector free. Returns the modal result.
    int showForZone(TEstudio& study, const std::string& zoneName);

    const RoadClassSelection& selection() const { return selection_; }
    QComboBox* zones() const { return zonas_; }
    QComboBox* roadTypes() const { return velocidad_; }
    QComboBox* situations() const { return situacion_; }
    QComboBox* values() const { return valor_; }
    QComboBox* pollution() const { return contaminacion_; }
    QLabel* solution() const { return solucion_; }
    QTableWidget* requirements() const { return grid_; }
    QGroupBox* valueGroup() const { return valueGroup_; }

public slots:
    // Prepares the dialog on `study` as showForZone does, without showing it.
    void prepare(TEstudio& study, const std::string& zoneName);
    void chooseZone(int index);
    void chooseRoadType(int index);
    void chooseSituation(int index);
    void chooseValue(int index);
    void choosePollution(int index);
    void selectRow(int row);
    // "Asignar a Zona".
    void AsignarClick();

private:
    void applyTexts();
    // Lists, solution and grid from the state.
    void sync();

    RoadClassSelection selection_;
    TEstudio* study_ = nullptr;
    bool syncing_ = false;

    QComboBox* zonas_;
    QComboBox* velocidad_;
    QComboBox* situacion_;
    QComboBox* valor_;
    QComboBox* contaminacion_;
    QLabel* solucion_;
    QTableWidget* grid_;
    QGroupBox* valueGroup_;
};

} // namespace norvak::gui
