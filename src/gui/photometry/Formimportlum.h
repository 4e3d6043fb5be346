// The catalogue import dialog: the user adds EULUMDAT or IES files and gives each its
// code, family, description, lamp (one of the catalogue or a new one with its
// figures), lamp count, total power and recommended height; "Importar" checks them,
// asks before replacing luminaires the catalogue already has, and imports them in one
// all-or-nothing run, with the same pictures as the import tool.
//
// The items and their rules are the core's (LuminaireImportForm); the dialog shows
// the item selected in its list and forwards what the user types.
#pragma once

#include "core/photometry/Catalogue.h"
#include "core/photometry/LuminaireImportForm.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace norvak::gui {

class TfrmImportLum : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmImportLum(QWidget* parent = nullptr);

    // Starts empty, with the lamps and families of `catalogue` to choose from.
    void reset(const Catalogue& catalogue);

    const std::vector<ImportItem>& items() const { return items_; }
    // The codes imported by the last successful run, in the list's order.
    const std::vector<std::string>& importedCodes() const { return imported_; }

    QListWidget* fileList() const { return lista_; }
    QLineEdit* codeField() const { return codigo_; }
    QComboBox* familyField() const { return familia_; }
    QLineEdit* descriptionField() const { return descripcion_; }
    QComboBox* lampList() const { return lampara_; }
    QLineEdit* lampTypeField() const { return tipo_; }
    QLineEdit* lampPowerField() const { return potenciaLamp_; }
    QLineEdit* lampFluxField() const { return flujo_; }
    QLineEdit* lampCountField() const { return nLamp_; }
    QLineEdit* totalPowerField() const { return potTotal_; }
    QLineEdit* heightField() const { return altura_; }
    // Where the luminaire's light falls on a road, its turn and mirror, the warning.
    QWidget* footprintView() const { return huella_; }
    QComboBox* turnList() const { return giro_; }
    QCheckBox* mirrorBox() const { return espejo_; }
    QLabel* warningLabel() const { return aviso_; }
    QLabel* streetSideLabel() const { return ladoCalzada_; }
    QLabel* houseSideLabel() const { return ladoCasas_; }

public slots:
    // "Añadir...": asks for files and adds one item per file that can be read.
    void AnadirBtnClick();
    // Adds the items of `files`; a file that cannot be read is reported and skipped.
    void addFiles(const QStringList& files);
    // "Quitar": removes the selected item.
    void QuitarBtnClick();
    void selectItem(int row);
    // "Importar": checks, confirms replacements, imports; closes with Accepted on
    // success.
    void ImportarBtnClick();

private:
    void applyTexts();
    void showItem();
    void storeItem();
    void refreshEnabled();
    // The footprint of the shown item as turned, and the warning about where its main
    // light goes.
    void showLight();
    QWidget* fieldOf(ImportField field) const;

    std::vector<CatalogueRow> lamps_;
    std::vector<ImportItem> items_;
    std::vector<ImportedPhotometry> photometry_; // the file of each item, as read
    std::vector<std::string> imported_;
    int shown_ = -1;
    bool filling_ = false;

    QListWidget* lista_;
    QPushButton* anadir_;
    QPushButton* quitar_;
    QLabel* fichero_;
    QLineEdit* codigo_;
    QComboBox* familia_;
    QLineEdit* descripcion_;
    QComboBox* lampara_;
    QLineEdit* tipo_;
    QLineEdit* potenciaLamp_;
    QLineEdit* flujo_;
    QLineEdit* descLamp_;
    QLineEdit* nLamp_;
    QLineEdit* potTotal_;
    QLineEdit* altura_;
    QWidget* huella_;
    QComboBox* giro_;
    QCheckBox* espejo_;
    QLabel* aviso_;
    QLabel* ladoCalzada_;
    QLabel* ladoCasas_;
    QWidget* form_;
    QPushButton* importar_;
    QPushButton* cancelar_;
};

} // namespace norvak::gui
