// The project-data dialog: study kind, title (project code), town, date, author,
// client and description of the project held in the settings object.
//
// - The kind can be chosen only while the project has no code; afterwards only the
//   current kind's button is shown.
// - Author and description keep at most 3 lines, client at most 2: an edit that would
//   make more (a line break typed at the end of the last line, a paste) is undone.
// - OK sets the modified flag and stores every field; the dialog then closes only
//   when the stored code is neither empty nor a single double quote (text 1018
//   otherwise, the focus goes to the code). Cancel closes without storing anything.
#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace norvak::gui {

class TfrmDatPry : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDatPry(QWidget* parent = nullptr);

    QRadioButton* rbAmbiental() const { return rbAmbiental_; }
    QRadioButton* rbViario() const { return rbViario_; }
    QRadioButton* rbExterior() const { return rbExterior_; }
    QLabel* roadPicture() const { return imgViario_; }
    QLabel* areaPicture() const { return imgExterior_; }
    QLineEdit* codigo() const { return codigo_; }
    QLineEdit* poblacio() const { return poblacio_; }
    QDateEdit* fecha() const { return fecha_; }
    QPlainTextEdit* autor() const { return autor_; }
    QPlainTextEdit* cliente() const { return cliente_; }
    QPlainTextEdit* descrip() const { return descrip_; }

public slots:
    // Texts by Tag, fields from the project data and the kind buttons' rules.
    void reload();
    void AceptarBtnClick();
    void CancelarBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing (OK, Cancel, the close box, Escape) passes the closing rule.
    void done(int result) override;

private:
    void applyTexts();
    void kindClicked();
    void limitLines(QPlainTextEdit* edit, int maxLines);

    QRadioButton* rbAmbiental_;
    QRadioButton* rbViario_;
    QRadioButton* rbExterior_;
    QLabel* imgViario_;
    QLabel* imgExterior_;
    QLineEdit* codigo_;
    QLineEdit* poblacio_;
    QDateEdit* fecha_;
    QPlainTextEdit* autor_;
    QPlainTextEdit* cliente_;
    QPlainTextEdit* descrip_;
    QLabel* lblCliente_;
    QPushButton* aceptar_;
    QPushButton* cancelar_;
    QPushButton* ayuda_;
    bool cancelled_ = false;
};

} // namespace norvak::gui
