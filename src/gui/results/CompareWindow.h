// The "Compare" window: the studies of the project side by side, one column per study
// (the rows are StudyComparison's: luminaire, height, spacing, power, each zone's judged
// figures with their marks, energy rating, EN 13201-5 indicators). The table can be
// copied as tab-separated text and printed as report pages.
#pragma once

#include "core/reports/StudyComparison.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace norvak::gui {

class ResultsGrid;

class CompareWindow : public QDialog
{
    Q_OBJECT

public:
    explicit CompareWindow(QWidget* parent = nullptr);

    // The studies to compare (they must outlive the window's showing) and the study kind
    // (1 area, 2 road, 3 ambient). Texts are those of the interface language.
    void setStudies(std::vector<ComparedStudy> studies, int studyKind);

    const StudyComparison& comparison() const { return comparison_; }
    ResultsGrid* grid() const { return grid_; }
    QLabel* note() const { return note_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* printButton() const { return print_; }

public slots:
    void copyTable();
    void printTable();

private:
    std::vector<ComparedStudy> studies_;
    int kind_ = 2;
    StudyComparison comparison_;
    ResultsGrid* grid_;
    QLabel* note_;
    QPushButton* copy_;
    QPushButton* print_;
    QPushButton* close_;
};

} // namespace norvak::gui
