// The road design optimiser dialog: the zone whose row is designed with the classes
// the arrangements must meet, the candidate luminaires chosen from the catalogue through
// the luminaire window's filters, the ranges of height, spacing, arm, setback and tilt,
// Start and Cancel with progress, the ranked table, and Apply, which writes the chosen
// arrangement into the study. The search runs on a worker thread; the dialog stays
// modal meanwhile, so nothing touches the study while the workers read it. The rules
// live in OptimiserState and the core optimiser; the dialog shows and forwards.
#pragma once

#include "core/dialogs/OptimiserState.h"

#include <QDialog>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace norvak::gui {

class RoadOptimiserDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RoadOptimiserDialog(QWidget* parent = nullptr);
    ~RoadOptimiserDialog() override;

    // Shows the dialog for `study` (a road study of `kind`) starting on zone `slot`,
    // modally through the prompt service. True when Apply rebuilt the study.
    bool run(TEstudio& study, int kind, int slot);

    const OptimiserState* state() const { return state_ ? &*state_ : nullptr; }
    const OptimiserResult* searchResult() const { return result_ ? &*result_ : nullptr; }
    bool running() const { return worker_.joinable(); }
    QComboBox* zones() const { return cbZona_; }
    QListWidget* luminaires() const { return lstLuminarias_; }
    QLineEdit* range(OptimiserField field) const;
    QTableWidget* ranking() const { return sgRanking_; }
    QLabel* status() const { return lblEstado_; }
    QPushButton* startButton() const { return btIniciar_; }
    QPushButton* applyButton() const { return btAplicar_; }

public slots:
    // Prepares the dialog for `study` without showing it (run() does this first).
    bool load(TEstudio& study, int kind, int slot);
    void chooseZone(int index);
    void filterChanged();
    void start();
    void cancel();
    // Blocks until a running search has ended and shows its result (tests call it
    // instead of waiting for the event loop).
    void waitForSearch();
    // Applies the selected row of the table.
    void applySelected();

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void reload();
    void fillFilters();
    void fillLuminaires();
    void fillRanges();
    void luminaireToggled(QListWidgetItem* item);
    void rangeEdited();
    // The number of arrangements the ranges and luminaires give, under the ranges.
    void refreshCount();
    void searchEnded();
    void showResult();
    void setRunning(bool on);

    TEstudio* study_ = nullptr;
    int kind_ = 2;
    bool applied_ = false;
    std::unique_ptr<Catalogue> catalogue_;
    std::optional<OptimiserState> state_;
    std::optional<OptimiserResult> result_;
    std::vector<OptimiserCandidate> shownRows_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<long long> done_{0};
    std::atomic<long long> total_{0};
    OptimiserResult pending_;
    std::chrono::steady_clock::time_point started_;
    bool filling_ = false;

    QComboBox* cbZona_;
    QLabel* lblClases_;
    QComboBox* cbFamilia_;
    QComboBox* cbLampara_;
    QComboBox* cbPotencia_;
    QListWidget* lstLuminarias_;
    QLineEdit* edAltura_;
    QLineEdit* edInterdist_;
    QLineEdit* edSaliente_;
    QLineEdit* edDistCalzada_;
    QLineEdit* edInclinacion_;
    QSpinBox* spMejores_;
    QComboBox* cbOrden_;
    QLabel* lblCuenta_;
    QPushButton* btIniciar_;
    QPushButton* btCancelar_;
    QProgressBar* progreso_;
    QLabel* lblEstado_;
    QTableWidget* sgRanking_;
    QPushButton* btAplicar_;
    QPushButton* btCerrar_;
};

} // namespace norvak::gui
