// The road classification dialog ("Tipo de Vía"): the lighting class of a zone, chosen
// one of three ways, each a page. Under the classic method: the Spanish regulation's
// road type, project situation and traffic or use value (shown translated and named as
// that regulation's), or a class straight from the classic class tables. Under the
// EN 13201-3 method: an EN 13201-2:2015 class. The required values of the class are
// listed one row per class of the solution, each value under its own heading.
//
// "Asignar a Zona" stores the choice in the zone and the light-pollution zone in every
// zone, and says in the dialog what it assigned to which zone; OK assigns and closes,
// Cancel closes. The choices and what Assign stores are the core's RoadClassSelection;
// the dialog shows its lists and forwards the user's choices. The glare classes of the
// tables are not shown.
#pragma once

#include "core/requirements/RoadClassSelection.h"

#include <QDialog>

#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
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

    // The one dialog of the program, made at first use from the classification files of
    // the program directory and destroyed with the application.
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
    QComboBox* tableClasses() const { return clase_; }
    QComboBox* enClasses() const { return claseEn_; }
    QLabel* solution() const { return solucion_; }
    QLabel* situationText() const { return situacionTexto_; }
    QLabel* assigned() const { return asignado_; }
    QTableWidget* requirements() const { return grid_; }
    QGroupBox* valueGroup() const { return valueGroup_; }
    QTabWidget* ways() const { return ways_; }

public slots:
    // Prepares the dialog on `study` as showForZone does, without showing it.
    void prepare(TEstudio& study, const std::string& zoneName);
    void chooseZone(int index);
    void chooseRoadType(int index);
    void chooseSituation(int index);
    void chooseValue(int index);
    void chooseTableClass(int index);
    void chooseEnClass(int index);
    void choosePollution(int index);
    void selectRow(int row);
    // "Asignar a Zona".
    void AsignarClick();
    // OK: assigns, then closes.
    void AceptarClick();

private:
    void applyTexts();
    // Lists, solution, grid and pages from the state.
    void sync();
    void chooseWayPage(int page);

    RoadClassSelection selection_;
    TEstudio* study_ = nullptr;
    bool syncing_ = false;

    QComboBox* zonas_;
    QTabWidget* ways_;
    QComboBox* velocidad_;
    QComboBox* situacion_;
    QLabel* situacionTexto_;
    QComboBox* valor_;
    QComboBox* clase_;
    QComboBox* claseEn_;
    QLabel* claseClasica_;
    QComboBox* contaminacion_;
    QLabel* solucion_;
    QTableWidget* grid_;
    QGroupBox* valueGroup_;
    QLabel* asignado_;
};

} // namespace norvak::gui
