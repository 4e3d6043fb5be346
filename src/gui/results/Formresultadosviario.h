// The road results window: the quality parameters of a road or ambient study, with
// the lanes and the glare figures of each zone.
#pragma once

#include "gui/results/QualityWindow.h"

namespace norvak::gui {

class TfrmResultadosViario : public QualityWindow
{
    Q_OBJECT

public:
    explicit TfrmResultadosViario(QWidget* parent = nullptr) : QualityWindow(true, parent) {}
};

} // namespace norvak::gui
