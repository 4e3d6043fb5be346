// The DXF dialog "Insertar DXF": the background drawing of the active study, its
// layers, units and colours, with a preview. It shows and forwards; the rules live
// in DxfSelection. Nothing reaches the study before OK.
//
// The preview shows the whole drawing on white: the chosen layers in the drawing's
// colours, the others in light grey so that the user sees what each choice adds.
#pragma once

#include "core/dxf/DxfSelection.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace norvak {
struct TEstudio;
}

namespace norvak::gui {

class TfrmDXF : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDXF(QWidget* parent = nullptr);

    // The study the dialog works on (set before it is shown).
    void setStudy(TEstudio* study) { study_ = study; }
    // What the last OK did.
    const DxfAcceptance& outcome() const { return outcome_; }
    const DxfSelection& selection() const { return selection_; }

    QLineEdit* txtArchivo() const { return txtArchivo_; }
    QListWidget* listCapasDisp() const { return listCapasDisp_; }
    QListWidget* listCapasSel() const { return listCapasSel_; }
    QLabel* lblDimensiones() const { return lblDimensiones_; }
    QLabel* lblProblema() const { return lblProblema_; }
    QLabel* imagen() const { return imagen_; }
    QComboBox* cbUnidades() const { return cbUnidades_; }
    QLineEdit* txtEscala() const { return txtEscala_; }
    QCheckBox* chkColores() const { return chkColores_; }

public slots:
    // Activation: texts, and the lists from the study.
    void reload();
    void btExaminarClick();
    void btAnadirClick();
    void btAnadirTodasClick();
    void btQuitarClick();
    void btQuitarTodasClick();
    void btQuitarDXFClick();
    void AceptarBtnClick();
    void CancelarBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTexts();
    // Lists, units, problem, dimensions and preview from the selection.
    void showSelection();
    void drawPreview();
    std::vector<int> selectedRows(QListWidget* list) const;

    DxfSelection selection_;
    DxfAcceptance outcome_;
    TEstudio* study_ = nullptr;
    bool filling_ = false;

    QLineEdit* txtArchivo_;
    QLabel* lblProblema_;
    QListWidget* listCapasDisp_;
    QListWidget* listCapasSel_;
    QComboBox* cbUnidades_;
    QLineEdit* txtEscala_;
    QLabel* lblUnidadesArchivo_;
    QCheckBox* chkColores_;
    QLabel* imagen_;
    QLabel* lblDimensiones_;
};

} // namespace norvak::gui
