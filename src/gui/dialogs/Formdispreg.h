// The road arrangement dialog ("Disposiciones regulares"): the ten zone slots of a road
// or ambient study with their widths, surfaces, observers, calculation grids and rows
// of light points, a live preview of the cross-section in 3-D, and OK, which validates
// every slot and rebuilds the study's zones, lanes and light points.
//
// The state and every rule are the core's RoadArrangementState; this widget shows that
// state and forwards what the user does. Fields hold what was typed; numbers read from
// the study are shown in their display pattern while the full value stays behind them.
#pragma once

#include "core/dialogs/RoadArrangementState.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>
#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace norvak {
struct TEstudio;
} // namespace norvak

namespace norvak::gui {

class PreviewArea;
class TaoFormCalculInclinacio;
class TfrmProgreso;

class TfrmDispReg : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDispReg(QWidget* parent = nullptr);
    ~TfrmDispReg() override;

    // What the dialog needs from its owner besides the study it edits.
    struct Host
    {
        int studyKind = 2;
        TfrmProgreso* progress = nullptr; // the tilt search's progress window
        // The study was changed before OK (the road-type button or the tilt search
        // rebuilt it; `recalculated` when the tilt search also calculated it anew).
        std::function<void(bool recalculated)> studyRebuilt;
        // Runs the road design optimiser on `study` starting on zone `slot`; true when
        // its Apply rebuilt `study`, with `slot` set to the zone it designed. Empty while
        // there is none.
        std::function<bool(TEstudio& study, int& slot)> optimise;
        // Cancel put back the study as it was when the dialog opened, after the tilt
        // search, the optimiser or the road-type button had rebuilt it.
        std::function<void()> studyRestored;
    };
    void setHost(Host host) { host_ = std::move(host); }

    // Shows the dialog modally on `study`, preselecting `slot` (-1 none); Accepted when
    // the arrangement was applied. A zone name typed in the dialog is kept whatever the
    // outcome (nameChanged() tells).
    int runFor(TEstudio& study, int slot = -1);

    RoadArrangementState& state() { return state_; }
    TEstudio* study() const { return study_; }

    // The controls, for the tests and the luminaire window.
    QListWidget* zoneList() const { return lista_; }
    QLineEdit* field(ArrangementText text) const;
    QComboBox* surfaceList() const { return pavimento_; }
    QComboBox* colourList() const { return colores_; }
    QSpinBox* laneCount() const { return carriles_; }
    QRadioButton* rowButton(RowKind kind) const;
    QCheckBox* sideBox(RowKind kind, bool upper) const;
    QPushButton* directionButton(bool second) const;
    QLabel* nxLabel() const { return nx_; }
    QLabel* nyLabel() const { return ny_; }
    QLabel* lengthLabel() const { return lblDist_; }
    QLabel* totalWidthLabel() const { return anchoTotal_; }
    QLabel* luminaireLabel(ArrangementText text) const;
    QLabel* picture() const { return imagenPto_; }
    QPushButton* roadTypeButton() const { return btTV_; }
    QToolButton* tiltToolButton() const { return btInclinacio_; }
    QPushButton* optimiseButton() const { return btOptimizar_; }
    // The preview as last drawn.
    const QImage& previewImage() const { return preview_; }
    TaoFormCalculInclinacio& tiltDialog() const { return *tilt_; }

public slots:
    // Activation: texts, working copies from the study, the shown slot, the preview.
    void reload();
    void AceptarBtnClick();
    void CancelarBtnClick();
    // "Base de Datos": the luminaire database window with the state as its target.
    void btBDClick();
    // "Coef. Cons", "Tipo de Vía", the tilt tool, "Cambiar", "Sin color".
    void btFCClick();
    void btTVClick();
    void tiltToolClick();
    // "Optimise...": the road design optimiser on the shown zone's row. It designs a copy
    // of the study built from the fields, edits not yet applied included, so Close leaves
    // the study and the fields as they were. Its Apply makes that copy the study and the
    // fields show the applied arrangement (read back from the study): OK keeps it, and
    // Cancel, as after the tilt search, puts back the study as it was when the dialog
    // opened (zone names typed meanwhile kept).
    void optimiseClick();
    void changeColourClick();
    void noColourClick();
    // A double click on the luminaire picture: the picture viewer with it and its path.
    void showLuminairePicture();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void build();
    void applyTexts();
    // Shows the state in the controls (without echoing the changes back to it).
    void sync();
    // After every forwarded action: the controls, then the preview.
    void changed();
    void redrawPreview();
    void fieldEdited(ArrangementText text, const QString& value);
    void itemChanged(QListWidgetItem* item);
    void showRefusal(const ArrangementResult& refusal);
    void loadPicture();
    ArrangementSettings settings() const;

    RoadArrangementState state_;
    TEstudio* study_ = nullptr;
    Host host_;
    bool syncing_ = false;
    bool accepted_ = false;
    // The study as it was when the dialog opened, kept while something rebuilds the study
    // before OK, so that Cancel can put it back.
    std::unique_ptr<TEstudio> opened_;
    bool rebuilt_ = false;
    QImage preview_;

    QListWidget* lista_ = nullptr;
    QGroupBox* zoneGroup_ = nullptr;
    std::map<ArrangementText, QLineEdit*> fields_;
    std::map<ArrangementText, QLabel*> labels_;
    QComboBox* pavimento_ = nullptr;
    QComboBox* colores_ = nullptr;
    QSpinBox* carriles_ = nullptr;
    std::map<RowKind, QRadioButton*> rows_;
    QCheckBox* uniSuperior_ = nullptr;
    QCheckBox* uniInferior_ = nullptr;
    QCheckBox* tresSuperior_ = nullptr;
    QCheckBox* tresInferior_ = nullptr;
    QPushButton* direction1_ = nullptr;
    QPushButton* direction2_ = nullptr;
    QLabel* nx_ = nullptr;
    QLabel* ny_ = nullptr;
    QLabel* lblDist_ = nullptr;
    QLabel* anchoTotal_ = nullptr;
    QLabel* imagenPto_ = nullptr;
    PreviewArea* imagen_ = nullptr;
    QPushButton* btTV_ = nullptr;
    QPushButton* btBD_ = nullptr;
    QPushButton* btFC_ = nullptr;
    QToolButton* btInclinacio_ = nullptr;
    QPushButton* btOptimizar_ = nullptr;
    std::vector<QWidget*> zoneControls_;
    std::vector<QWidget*> pointControls_;
    std::vector<QWidget*> laneControls_;
    std::vector<QWidget*> directionControls_;
    TaoFormCalculInclinacio* tilt_ = nullptr;
};

} // namespace norvak::gui
