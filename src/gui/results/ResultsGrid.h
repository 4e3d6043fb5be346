// The read-only grids of the results windows: rows of 20 pixels drawn by fixed rules.
// Heading rows: 9-point text centred, 3 pixels above the cell's bottom, on the face
// colour. Label column (column 0 of the other rows): 9-point text 3 pixels from the
// left, on the face colour. Value cells: 8-point bold, black on white, right-aligned 3
// pixels from the right, 3 pixels above the bottom.
//
// A judged value cell also shows its verdict: the mark ("✔", "✘", "?") at the cell's
// left in the verdict's colour on a tinted background, so that it reads in colour and
// in grey alike.
//
// Column widths: column 0 as wide as its widest label plus 6 pixels, the value columns
// share the rest of the grid's width (less 10 pixels) equally, each at least as wide as
// its widest text.
#pragma once

#include "core/results/Compliance.h"

#include <QString>
#include <QVector>
#include <QWidget>

#include <optional>

namespace norvak::gui {

class ResultsGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 20;

    struct Cell
    {
        QString text;
        std::optional<Verdict> verdict; // a judged value
    };
    struct Row
    {
        bool heading = false;
        QVector<Cell> cells;
    };

    explicit ResultsGrid(QWidget* parent = nullptr);

    // Rows whose first row is a heading row (the statistics and energy tables).
    void setTable(const std::vector<std::vector<std::string>>& table);
    void setRows(QVector<Row> rows);
    // Shows at least this many rows (empty rows below the content).
    void setMinimumRows(int rows);

    const QVector<Row>& rows() const { return rows_; }
    // The text of a cell; empty outside the grid.
    QString cellText(int row, int column) const;
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int columnCount() const;
    // The widths used at the grid's current width.
    QVector<int> columnWidths() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The narrowest width of each column that shows its texts.
    QVector<int> contentWidths() const;

    QVector<Row> rows_;
    int minimumRows_ = 0;
};

// The colour a verdict is drawn in, and its background tint.
QColor VerdictColour(Verdict verdict);
QColor VerdictTint(Verdict verdict);

} // namespace norvak::gui
