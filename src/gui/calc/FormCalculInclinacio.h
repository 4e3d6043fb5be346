// The tilt search of the road arrangement dialog: evaluates one tilt of the shown zone's
// row of light points, or sweeps every whole degree from 0 to the maximum tilt and keeps
// the one that maximises the zone's average or uniformity of illuminance or luminance,
// optionally under bounds on the other figure.
//
// The work runs on a copy of the study on a worker thread, behind the progress window
// (which keeps the study from being edited meanwhile and offers Cancel). When it ends
// the chosen tilt goes into the arrangement's tilt field and the study takes the copy
// built and calculated at that tilt, so the study is rebuilt and recalculated once.
// A cancelled or failed run leaves the study and the tilt field as they were.
#pragma once

#include "core/calc/TiltSearch.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace norvak {
class RoadArrangementState;
}

namespace norvak::gui {

class TfrmProgreso;

class TaoFormCalculInclinacio : public QDialog
{
    Q_OBJECT

public:
    explicit TaoFormCalculInclinacio(QWidget* parent = nullptr);

    struct Host
    {
        int studyKind = 2;
        TfrmProgreso* progress = nullptr;
        // The study took the result of a search (rebuilt and calculated).
        std::function<void(bool recalculated)> studyRebuilt;
    };

    // Shows the dialog modally for the shown zone of `state` on `study`.
    void runFor(TEstudio& study, RoadArrangementState& state, const ArrangementSettings& settings, Host host);

    QLineEdit* tiltEdit() const { return inclinacio_; }
    QCheckBox* maxTiltBox() const { return maxTiltBox_; }
    QLineEdit* maxTiltEdit() const { return maxTilt_; }
    // The bound of a sweep: its box and field.
    QCheckBox* boundBox(TiltObjective objective, int bound) const;
    QLineEdit* boundEdit(TiltObjective objective, int bound) const;
    // The figures shown: 0 zone Eh average, 1 zone Eh uniformity, 2 study Eh average,
    // 3 study Eh uniformity, 4 zone L average, 5 zone L uniformity.
    QLabel* figure(int index) const { return figures_[static_cast<size_t>(index)]; }
    // The last search's outcome (for the tests).
    const TiltSweepResult& lastResult() const { return last_; }

public slots:
    // "Cálculo": the tilt in the tilt field.
    void evaluateClick();
    // A "Cálculo máximo" button.
    void sweep(TiltObjective objective);

private:
    void applyTexts();
    // Runs the search on a copy and, when it ends well, gives the study the result.
    void run(TiltSweepOptions options, bool single);
    void show(const TiltEvaluation& e);
    std::optional<float> boundValue(TiltObjective objective, int bound) const;

    TEstudio* study_ = nullptr;
    RoadArrangementState* state_ = nullptr;
    ArrangementSettings settings_;
    Host host_;
    TiltSweepResult last_;

    QLineEdit* inclinacio_;
    QCheckBox* maxTiltBox_;
    QLineEdit* maxTilt_;
    std::array<std::array<QCheckBox*, 2>, 4> boundBoxes_{};
    std::array<std::array<QLineEdit*, 2>, 4> boundEdits_{};
    std::array<QLabel*, 6> figures_{};
    std::vector<QPushButton*> buttons_;
};

} // namespace norvak::gui
