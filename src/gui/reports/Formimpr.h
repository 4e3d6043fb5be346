// The report windows ("Impresión"): the sections to print as check boxes, the grey
// screen, the zone of the results summary, and the commands Print (print dialog, then
// the printer), Preview and "Export PDF...". The rules of the choices are the core's
// ReportOptions; pressing a command copies the studies and produces the report off the
// interface thread behind the progress window.
//
// TfrmImprViario serves road and ambient studies, TfrmImprExterior area studies.
#pragma once

#include "core/reports/ReportOptions.h"
#include "gui/reports/ReportRun.h"

#include <QDialog>

#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;

namespace norvak {
struct TEstudio;
}

namespace norvak::gui {

class TfrmProgreso;

class ReportWindow : public QDialog
{
    Q_OBJECT

public:
    ReportWindow(ReportKind kind, TfrmProgreso& progress, QWidget* parent = nullptr);
    ~ReportWindow() override;

    // The studies of the project in the order of their windows (not owned) and the one
    // whose choices the window shows; each study's own results validity says whether
    // the report calculates it first. `layers`: per study, whether its view shows the
    // drawing background (missing: it does).
    void setStudies(std::vector<TEstudio*> studies, TEstudio* current, std::vector<bool> layers = {});

    const ReportOptions& options() const { return options_; }
    QCheckBox* sectionBox(ReportSection section) const;
    QCheckBox* greyScreenBox() const { return chkTrama_; }
    QComboBox* zoneList() const { return zonas_; }
    // The outcome of the last report produced (for the tests and the messages).
    const ReportOutcome& lastOutcome() const { return lastOutcome_; }

    // A job for the ticked sections with copies of the studies.
    std::unique_ptr<ReportJob> makeJob() const;

public slots:
    // Texts by Tag and the choices for the current study (showing the window calls it).
    void reload();
    void ImprimirBtnClick();
    void previewClick();
    void exportPdfClick();
    void btAyudaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyTexts();
    void refreshBoxes();
    void sectionToggled(ReportSection section, bool on);
    // Produces the report with `work`; shows why it failed; true when it was produced.
    bool produce(const ReportWork& work);

    ReportKind kind_;
    TfrmProgreso& progress_;
    ReportOptions options_;
    std::vector<TEstudio*> studies_;
    std::vector<bool> layers_;
    TEstudio* current_ = nullptr;
    std::map<ReportSection, QCheckBox*> boxes_;
    QCheckBox* chkTrama_;
    QLabel* zoneLabel_;
    QComboBox* zonas_;
    QPushButton* imprimir_;
    QPushButton* preview_;
    QPushButton* exportPdf_;
    QPushButton* cancelar_;
    QPushButton* ayuda_;
    ReportOutcome lastOutcome_;
    bool filling_ = false;
};

class TfrmImprViario : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmImprViario(TfrmProgreso& progress, QWidget* parent = nullptr)
        : ReportWindow(ReportKind::Road, progress, parent)
    {
    }
};

class TfrmImprExterior : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmImprExterior(TfrmProgreso& progress, QWidget* parent = nullptr)
        : ReportWindow(ReportKind::Area, progress, parent)
    {
    }
};

} // namespace norvak::gui
