// The line editor: the window in which the circuit of the electrical-line tool is drawn
// as a schematic. The toolbar adds sections and junction boxes, opens the calculation
// window and the calculation-type dialog, reads, writes and prints circuits; the mouse
// attaches a new element to the light point or box it continues from (left button) and
// opens an element's dialog (right button). The rules live in the core's LineEditor;
// this window shows its state and forwards the user's actions.
#pragma once

#include "core/lines/LineEditor.h"

#include <QDialog>

class QAction;
class QLabel;
class QScrollArea;
class QToolBar;

namespace norvak::gui {

class TfrmSeccion;
class TMainLin;
class TTramoForm;

class TLinForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLinForm(QWidget* parent = nullptr);
    ~TLinForm() override;

    LineEditor& editor() { return editor_; }
    // The drawing surface; mouse presses on it go to ImagenMouseDown.
    QWidget* surface() const { return surface_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QToolBar* toolBar() const { return toolBar_; }
    QLabel* statusLabel() const { return status_; }
    TTramoForm& tramoForm() { return *tramoForm_; }
    TfrmSeccion& seccionForm() { return *seccion_; }
    TMainLin& mainLin() { return *mainLin_; }
    QAction* action(const char* name) const;

    // The circuit may be dropped: it holds no unsaved change, or the user saved it or
    // chose to discard it (the circuit last read, saved or started then comes back).
    // False when the user cancelled or the save failed. Asked before the editor
    // closes, before New and Open, and by the main window before the program quits.
    bool confirmDropCircuit();

public slots:
    void NuevoBtnClick();
    void AbrirBtnClick();
    void SalvarBtnClick();
    void SalvarComoBtnClick();
    void ImprimirBtnClick();
    void PdfBtnClick();
    void TramoBtnClick();
    void ArquetaBtnClick();
    void CalculoBtnClick();
    void PreVisBtnClick();
    void AyudaBtnClick();
    void SalirBtnClick();
    void DeshacerBtnClick();
    void RehacerBtnClick();
    // A press on the drawing surface at (x, y), surface pixels.
    void ImagenMouseDown(int x, int y, bool rightButton);

    // Closing by any way (Exit, the close box, Escape) asks about unsaved changes.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTexts();
    void addElement(Linaux::Kind kind);
    void editElement(int k);
    // Surface size, drawing, status line and command states after any change.
    void changed();
    void fitSurface();
    bool saveTo(const QString& path);
    void warn(const std::string& message);

    LineEditor editor_;
    QToolBar* toolBar_;
    QScrollArea* scroll_;
    QWidget* surface_;
    QLabel* status_;
    TTramoForm* tramoForm_;
    TfrmSeccion* seccion_;
    TMainLin* mainLin_;
};

} // namespace norvak::gui
