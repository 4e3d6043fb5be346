// The luminaire database window: the catalogue filtered by family, lamp and power and
// searched by text, in a grid sortable by any column; the current luminaire's figures,
// description, lamp and three pictures; OK hands the luminaire to the dialog that
// opened the window (its LuminaireTarget).
//
// The rules (lists and their refills, search, order, the texts of the current row,
// what OK gives and the height rule) are the core's (LuminaireBrowser, LuminaireSheet,
// giveLuminaire); the window shows them and forwards the user's choices. It reads the
// catalogue only through the core's Catalogue.
#pragma once

#include "core/photometry/Catalogue.h"
#include "core/photometry/LuminaireBrowser.h"
#include "core/photometry/LuminaireSheet.h"

#include <QDialog>

#include <array>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextBrowser;

namespace norvak {
class LuminaireTarget;
}

namespace norvak::gui {

class LuminaireGridModel;
class TfrmImportLum;

class TfrmBDLum : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmBDLum(QWidget* parent = nullptr);
    ~TfrmBDLum() override;

    // The one window of the program, made at first use.
    static TfrmBDLum& shared();

    // The dialog OK fills (not owned; null: none).
    void setTarget(LuminaireTarget* target) { target_ = target; }
    LuminaireTarget* target() const { return target_; }

    // What the road arrangement and light point dialogs call: when the luminaire table
    // of the interface language is missing, says so (text 1012, a blank and the path,
    // caption "Error") and returns false without opening the window; otherwise shows
    // the window modally for `target` and returns whether the user chose a luminaire.
    static bool chooseFor(LuminaireTarget& target);

    const LuminaireBrowser& browser() const { return browser_; }
    // The row shown below the grid (null when the grid is empty).
    const CatalogueRow* currentRow() const;

    QComboBox* familyList() const { return cbFamilia_; }
    QComboBox* lampList() const { return cbLampara_; }
    QComboBox* powerList() const { return cbPotencia_; }
    QLineEdit* searchField() const { return txtBuscar_; }
    QTableView* grid() const { return grid_; }
    QTextBrowser* description() const { return descripcion_; }
    // The photograph, scheme and polar-diagram frames.
    QLabel* pictureFrame(int index) const { return frames_[static_cast<size_t>(index)]; }
    QPushButton* okButton() const { return aceptar_; }
    QPushButton* importButton() const { return importar_; }

public slots:
    // Captions in the interface language; the catalogue of the current settings
    // (reopened when the language or the luminaires directory changed, keeping the
    // filters otherwise); the target's luminaire located; the current row shown.
    void activate();
    void chooseFamily(int index);
    void chooseLamp(int index);
    void choosePower(int index);
    void setSearchText(const QString& text);
    // Makes grid row `row` the current one and shows it.
    void selectRow(int row);
    void AceptarBtnClick();
    void CancelarBtnClick();
    void AyudaBtnClick();
    // "Importar...": the import dialog; after an import the catalogue is read again
    // and the first luminaire imported becomes the current one.
    void ImportarBtnClick();
    // The picture viewer on frame `index`.
    void showPicture(int index);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void applyTexts();
    // Opens the catalogue when the settings name another one than the one open;
    // false (the grid then empty) when it cannot be opened.
    bool openCatalogue();
    void fillLists();
    // Runs a browser change and refreshes the grid, keeping the current luminaire
    // when it is still listed.
    template <typename Change> void change(Change&& apply);
    void showCurrentRecord();

    Catalogue catalogue_;
    CatalogueConfig openConfig_;
    int openLanguage_ = 0;
    LuminaireBrowser browser_;
    LuminaireTarget* target_ = nullptr;
    bool changing_ = false;

    QComboBox* cbFamilia_;
    QComboBox* cbLampara_;
    QComboBox* cbPotencia_;
    QLineEdit* txtBuscar_;
    QTableView* grid_;
    LuminaireGridModel* model_;
    QTextBrowser* descripcion_;
    // The labels of the current row's figures and the sheet text each shows.
    std::vector<std::pair<QLabel*, std::string LuminaireSheet::*>> values_;
    std::array<QLabel*, 3> frames_{};
    std::array<QString, 3> framePaths_{};
    QPushButton* aceptar_;
    QPushButton* cancelar_;
    QPushButton* ayuda_;
    QPushButton* importar_;
    TfrmImportLum* importer_ = nullptr; // made at first use
};

} // namespace norvak::gui
