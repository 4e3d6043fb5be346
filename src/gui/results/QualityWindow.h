// The results windows ("Parámetros de calidad"): the quality figures of the active
// study beside the requirements of each zone's lighting class, read only. What they
// show comes from the engine's QualityParameters; the window lays it out, draws the
// small 3-D picture and forwards the user's choices.
//
// - The calculation method that produced the figures, beside the study-wide caption.
// - "Parámetros globales": the study-wide table and the energy page (the Spanish
//   regulation's rating, labelled so); road and ambient studies with EN 13201-5 indicators get their page.
// - "Zonas de estudio": one tab per zone that has an outline and is calculated, its
//   caption carrying the zone's verdict mark and colour; the zone's table, and for road
//   and ambient studies its lanes (one tab each) and its glare box. Under the EN
//   13201-3 method: the zone's field of calculation, one table of all its lanes with
//   the operative values, and the edge illuminance ratios and glare observer in the
//   glare box.
// - "Parámetros luminotécnicos": the requirements of the zone's class, the computed
//   line with a mark per required figure, and the zone's verdict.
// - Copy puts every shown table on the clipboard as tab-separated text; "Export CSV..."
//   writes the calculated grids of the study (the batch tool's CSV files) into a
//   folder the user chooses.
//
// The windows are created once; setStudy tells them what to show the next time they
// are shown.
#pragma once

#include "core/results/QualityParameters.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTabWidget;

namespace norvak {
struct TEstudio;
struct TObservador;
}

namespace norvak::gui {

class ResultsGrid;

class Canvas;

// Draws a study's drawing background (DXF) through a camera, for the area picture.
using BackgroundPainter = std::function<void(Canvas&, const TObservador&, TEstudio&)>;

class QualityWindow : public QDialog
{
    Q_OBJECT

public:
    // Road and ambient studies: lanes, glare box and a 271 x 279 picture; area studies:
    // vertical illuminances and a 231 x 167 picture.
    QualityWindow(bool road, QWidget* parent = nullptr);
    ~QualityWindow() override;

    // The study shown from the next reload on (not owned), its kind, its number in the
    // project (from 1; it names the CSV files) and whether its view shows the drawing
    // background.
    void setStudy(TEstudio* study, int kind, int studyNumber, bool showLayers = true);

    // The painter of the drawing background of area pictures (empty: none).
    static void setBackgroundPainter(BackgroundPainter painter);
    static const BackgroundPainter& backgroundPainter() { return backgroundPainter_; }

    const QualityParameters* state() const { return state_.get(); }
    QTabWidget* pageControl1() const { return pageControl1_; }
    QTabBar* zoneTabs() const { return zoneTabs_; }
    QTabBar* laneTabs() const { return laneTabs_; }
    ResultsGrid* globalGrid() const { return gridGlobal_; }
    ResultsGrid* energyGrid() const { return gridEnerg_; }
    QLabel* energyLawLabel() const { return energyLaw_; }
    ResultsGrid* indicatorsGrid() const { return gridIndic_; }
    ResultsGrid* indicatorAreasGrid() const { return gridIndicAreas_; }
    QLabel* methodLabel() const { return method_; }
    QLabel* globalCaption() const { return label2_; }
    QLabel* fieldLabel() const { return field_; }
    ResultsGrid* zoneGrid() const { return gridZona_; }
    ResultsGrid* laneGrid() const { return gridCarril_; }
    ResultsGrid* requirementsGrid() const { return sgParamViario_; }
    QGroupBox* glareBox() const { return groupBox7_; }
    // The k-th row of the glare box, its caption and its value (classic: Lv, TI, G, SR).
    QLabel* glareLabel(int k) const { return glareValues_[static_cast<size_t>(k)]; }
    QLabel* glareCaption(int k) const { return glareCaptions_[static_cast<size_t>(k)]; }
    static constexpr int kGlareRows = 5;
    QLabel* verdictLabel() const { return verdict_; }
    const QImage& picture() const { return image_; }

public slots:
    // Texts by Tag and every table from the study (showing the window calls it).
    void reload();
    void applyTexts();
    // The k-th zone tab, the k-th lane tab.
    void chooseZonePage(int index);
    void chooseLanePage(int index);
    void copyTables();
    void exportCsv();
    void btAyudaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refillZoneTabs();
    void pageChanged();
    void drawPicture();
    // The window as large as its contents, but within the screen: on a small screen the
    // contents scroll and the buttons stay in view.
    void fitToScreen();

    static BackgroundPainter backgroundPainter_;
    bool road_;
    TEstudio* study_ = nullptr;
    int kind_ = 2;
    int studyNumber_ = 1;
    bool showLayers_ = true;
    std::unique_ptr<QualityParameters> state_;

    QLabel* label2_;
    QLabel* label44_;
    QTabWidget* pageControl1_;
    ResultsGrid* gridGlobal_;
    ResultsGrid* gridEnerg_;
    QLabel* energyLaw_;
    QLabel* imagen_;
    QImage image_;
    QTabBar* zoneTabs_;
    ResultsGrid* gridZona_;
    QGroupBox* groupBox7_ = nullptr;
    std::array<QLabel*, kGlareRows> glareCaptions_{};
    std::array<QLabel*, kGlareRows> glareValues_{};
    QLabel* method_;
    QLabel* field_;
    QWidget* indicatorsPage_;
    ResultsGrid* gridIndic_;
    ResultsGrid* gridIndicAreas_;
    QWidget* laneBox_ = nullptr;
    QTabBar* laneTabs_ = nullptr;
    ResultsGrid* gridCarril_ = nullptr;
    QGroupBox* paramLumin_;
    ResultsGrid* sgParamViario_;
    QLabel* verdict_;
    QPushButton* copiar_;
    QPushButton* exportar_;
    QPushButton* aceptar_;
    QPushButton* ayuda_;
    QScrollArea* scroll_;
    bool filling_ = false;
};

} // namespace norvak::gui
