// The main window: the multiple-document frame of the study windows with its menus,
// toolbar and status bar, the study life cycle (new, open, open recent, close, save,
// save as, exit) and the commands that open the other windows.
//
// The application state (current file, modified and results-valid flags, project
// data, recent files) lives in the settings object TDatos; the main window keeps the
// study windows and which of them is active (the one activated last).
//
// Menu items and toolbar buttons are QActions named after their controls
// ("NuevoBtn", "SaveItem", ...) and carry their caption's text id as Tag.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace norvak {
struct TEstudio;
struct TVector;
}

namespace norvak::gui {

class CalcMethodDialog;
class CompareWindow;
class RoadOptimiserDialog;
class TaoFormEditDescripcio;
class TfrmDXF;
class TfrmDatPry;
class TfrmDispReg;
class ReportWindow;
class TLinForm;
class TfrmProgreso;
class TfrmResultados;
class TfrmResultadosViario;
class TfrmVista;
class TfrmZonasExt;
class TformOpc;

// Widths of the three status panels of a status bar `width` pixels wide:
// 2/5, 1/5 and 2/5 of it (integer arithmetic).
std::array<int, 3> StatusPanelWidths(int width);

class TfrmPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmPrincipal(QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // A file named on the command line, opened by openCommandLineFile.
    void setCommandLineFile(const QString& path) { commandLineFile_ = path; }

    // The study windows, in creation order, and the active one (null when none).
    QList<TfrmVista*> studyWindows() const;
    TfrmVista* activeStudy() const;
    QMdiSubWindow* subWindowOf(const TfrmVista* view) const;

    // A menu item or toolbar button by its control name.
    QAction* command(const QString& name) const;
    QMenu* projectMenu() const { return fileMenu_; }
    QLabel* statusPanel(int index) const { return panels_[static_cast<size_t>(index)]; }
    TfrmDatPry& projectDataDialog() const { return *datPry_; }
    TformOpc& optionsDialog() const { return *opciones_; }
    TfrmProgreso& progressWindow() const { return *progreso_; }
    TaoFormEditDescripcio& descriptionEditor() const { return *editDescripcio_; }
    // The DXF dialog, null until "Insertar DXF" was first used.
    TfrmDXF* dxfDialog() const { return dxf_; }
    TfrmDispReg& arrangementDialog() const { return *dispReg_; }
    // The exterior zones dialog of area studies (made once, on first use).
    TfrmZonasExt& exteriorZonesDialog();
    // The results windows (made once, on first use).
    TfrmResultadosViario& roadResultsWindow();
    TfrmResultados& areaResultsWindow();
    // The report windows (made once, on first use).
    ReportWindow& roadReportWindow();
    ReportWindow& areaReportWindow();
    // Made at first use.
    CalcMethodDialog& calcMethodDialog();
    RoadOptimiserDialog& optimiserDialog();
    // The optimiser on `study` starting on zone `slot`; true when its Apply rebuilt the
    // study, with `slot` set to the zone it designed.
    bool runOptimiser(TEstudio& study, int& slot);

    // A new study window on `study`, made the active study.
    TfrmVista* addStudyWindow(std::unique_ptr<TEstudio> study);

    // The zone dialog of the study kind on zone `slot` of `view`'s study, as a double
    // click in the study view opens it: for road and ambient studies the road
    // arrangement dialog, for area studies the exterior zones dialog, with that zone
    // shown. True when it was accepted; the study is then marked changed (not
    // recalculated) and, for an area study, the view selects the zone chosen in the
    // dialog.
    bool openZoneDialog(TfrmVista* view, int slot);

    // The light point dialog as the study view's mouse tools open it.
    // - mode 'A' (insert tool): a new light point is made at `at` (x and y; a copy of
    //   the last point of the study when there is one, else a point with default data),
    //   appended, and the dialog edits it alone; any result but OK removes it again.
    // - mode 'M' (info tool): the dialog edits point `index`; when the study's selection
    //   is not empty it edits every selected point together, showing point `index`, or
    //   the first selected point when `index` is -1 (the right button).
    // True when the user pressed OK: the point(s) were changed and the study was marked
    // changed through the view (markStudyChanged), so the caller only redraws. False
    // changes nothing (also for a null view, a missing `at` in mode 'A' or an index out
    // of range in mode 'M').
    bool openLightPointDialog(TfrmVista* view, char mode, const TVector* at = nullptr, int index = -1);

public slots:
    void RefreshCommandState();
    void RefreshStudyWindows();
    // Records the current file name in the recent list and rebuilds the recent menu.
    void PushRecentFile();
    // Captions by Tag, toolbar hints, the window caption.
    void applyTexts();
    // Opens the command-line file once, when there is one and it exists (start-up
    // calls it as the message loop starts).
    void openCommandLineFile();

    void NuevoBtnClick();
    void OpenItemClick();
    // The click of a recent-file item: opens `path`.
    void AbrirFicheroMenu(const QString& path);
    // False when the save-changes prompt was cancelled (nothing closed).
    bool mnPCerrarClick();
    void SaveItemClick();
    void mnPSalvarComoClick();
    void ImpBtnClick();
    void ExitItemClick();
    void btDXFClick();
    void mnDefZonaClick();
    void ResultBtnClick();
    // Calculates every study that needs it (Ctrl+F5), one progress window for all.
    void CalculateAllClick();
    void btVerResultadosClick();
    // "Comparar...": every study of the project side by side.
    void mnCompararClick();
    void DatosBtnClick();
    void mnOPersonalizarClick();
    void mnNuevaVentanaClick();
    void mnVMosaicoHClick();
    void mnVMosaicoVClick();
    void mnVCascadaClick();
    void mnVOrganizarTodosClick();
    void About1Click();
    void HelpContentsClick();
    void btLineasClick();
    // The calculation method and operating profile of the active study.
    void mnMetodoCalculoClick();
    // The road design optimiser on the active study.
    void mnOptimizadorClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    // The size and place the window had when it was last closed, or most of the screen.
    void restorePlace();
    void rebuildRecentMenu();
    void rebuildWindowList();
    QString defaultStudyName() const;
    void subWindowActivated(QMdiSubWindow* window);
    // Keeps the study windows inside the area when it gets smaller.
    void fitStudyWindowsToArea();
    void mergeStudyMenus();
    // The save-changes question (text 1007 unless another `question` is given); false
    // when the command must end.
    bool saveChangesPrompt(const QString& question = QString());
    void destroyStudyWindows();
    // Destroys every study window and resets the project data.
    void closeAllStudyWindows();
    // Reads the study file `path` (it becomes the current file name), one study window
    // per study; false after telling the user why it failed.
    bool openStudyFile(const QString& path);
    // Writes every study to the current file name; false with the message to show.
    bool writeStudyFile(QString* message);
    std::vector<const TEstudio*> studiesToSave() const;
    // The studies whose results are not current and that can be calculated, in window
    // order.
    std::vector<TEstudio*> studiesToCalculate() const;
    void notAvailable();
    // Undo or redo in a study window: the modified flag follows the saved state.
    void studyHistoryMoved();
    // What each study window's study writes into the file, as saved or opened.
    void rememberSavedStudies();
    // Shows the warnings of a file read or a calculation in one box (nothing when none).
    void showWarnings(const std::vector<std::string>& warnings);
    // Runs the road arrangement dialog on `view`'s study; Accepted when it rebuilt it.
    int runArrangement(TfrmVista* view, int slot);
    // Runs the exterior zones dialog on `view`'s study; on OK marks the study changed and
    // selects in the view the zone chosen in the dialog. Accepted when it wrote the zones.
    int runExteriorZones(TfrmVista* view, int slot);
    // Removes a study window without closing the project (a new study whose first
    // arrangement was cancelled).
    void removeStudyWindow(TfrmVista* view);
    void tile(Qt::Orientation orientation);
    QString statusResultText() const;

    QMdiArea* mdi_;
    QToolBar* barra1_;
    QMenu* fileMenu_ = nullptr;
    QMenu* resultsMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QAction* resultsMenuAction_ = nullptr;
    QAction* windowMenuAction_ = nullptr;
    QAction* separatorBeforeExit_ = nullptr;
    QList<QAction*> windowListActions_;
    std::array<QLabel*, 3> panels_{};
    QPointer<TfrmVista> activeStudy_;
    QPointer<TfrmVista> mergedStudy_;
    // The study blocks the file held for each study window when it was saved or opened.
    std::map<const TfrmVista*, std::string> savedStudies_;
    // The windows created once with the main window (owned by it).
    TfrmDatPry* datPry_;
    TformOpc* opciones_;
    TfrmProgreso* progreso_;
    CalcMethodDialog* metodoCalculo_ = nullptr;
    RoadOptimiserDialog* optimizador_ = nullptr;
    TaoFormEditDescripcio* editDescripcio_;
    TfrmDXF* dxf_ = nullptr; // made at its first use
    TfrmDispReg* dispReg_;
    TfrmZonasExt* zonasExt_ = nullptr; // made at its first use
    // The study window New (or Define zone without a study) made for its first
    // arrangement: cancelling that arrangement removes it.
    QPointer<TfrmVista> freshStudy_;
    TfrmResultadosViario* resultadosViario_ = nullptr;
    CompareWindow* compare_ = nullptr;
    TfrmResultados* resultados_ = nullptr;
    ReportWindow* imprViario_ = nullptr;
    ReportWindow* imprExterior_ = nullptr;
    TLinForm* linForm_ = nullptr; // the line editor, made when first opened; its circuit lasts
    QString commandLineFile_;
    bool closingStudies_ = false;
    bool calculating_ = false;
};

} // namespace norvak::gui
