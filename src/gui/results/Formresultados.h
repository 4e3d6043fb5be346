// The area results window: the quality parameters of an area study, with the vertical
// illuminances and without lanes or glare.
#pragma once

#include "gui/results/QualityWindow.h"

namespace norvak::gui {

class TfrmResultados : public QualityWindow
{
    Q_OBJECT

public:
    explicit TfrmResultados(QWidget* parent = nullptr) : QualityWindow(false, parent) {}
};

} // namespace norvak::gui
