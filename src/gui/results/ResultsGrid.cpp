#include "gui/results/ResultsGrid.h"

#include "gui/app/Fonts.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace norvak::gui {

namespace {

QFont labelFont()
{
    return NamedFont("MS Sans Serif", 9);
}

QFont valueFont()
{
    return NamedFont("MS Sans Serif", 8, true);
}

const QColor kFace(236, 236, 236);
// The widest a value column grows when the grid has room to spare, pixels.
constexpr int kWidestShare = 170;
const QColor kLine(160, 160, 160);

} // namespace

QColor VerdictColour(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Met:
        return {0, 120, 0};
    case Verdict::NotMet:
        return {190, 0, 0};
    case Verdict::NotComputed:
        break;
    }
    return {100, 100, 100};
}

QColor VerdictTint(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Met:
        return {226, 244, 226};
    case Verdict::NotMet:
        return {252, 222, 222};
    case Verdict::NotComputed:
        break;
    }
    return {236, 236, 236};
}

ResultsGrid::ResultsGrid(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ResultsGrid::setTable(const std::vector<std::vector<std::string>>& table)
{
    QVector<Row> rows;
    for (size_t r = 0; r < table.size(); ++r) {
        Row row;
        row.heading = r == 0;
        for (const std::string& text : table[r]) {
            row.cells.push_back({QString::fromStdString(text), std::nullopt});
        }
        rows.push_back(std::move(row));
    }
    setRows(std::move(rows));
}

void ResultsGrid::setRows(QVector<Row> rows)
{
    rows_ = std::move(rows);
    updateGeometry();
    setFixedHeight(sizeHint().height());
    update();
}

void ResultsGrid::setMinimumRows(int rows)
{
    minimumRows_ = rows;
    setFixedHeight(sizeHint().height());
}

QString ResultsGrid::cellText(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_[row].cells.size()) {
        return {};
    }
    return rows_[row].cells[column].text;
}

int ResultsGrid::columnCount() const
{
    int n = 0;
    for (const Row& r : rows_) {
        n = std::max(n, static_cast<int>(r.cells.size()));
    }
    return n;
}

QVector<int> ResultsGrid::contentWidths() const
{
    const QFontMetrics labels(labelFont());
    const QFontMetrics values(valueFont());
    QVector<int> widths(columnCount(), 0);
    for (const Row& r : rows_) {
        for (int c = 0; c < r.cells.size(); ++c) {
            const Cell& cell = r.cells[c];
            const bool label = r.heading || c == 0;
            int w = (label ? labels : values).horizontalAdvance(cell.text) + 6;
            if (cell.verdict) {
                w += labels.horizontalAdvance(QString::fromUtf8(VerdictMark(*cell.verdict))) + 9;
            }
            // Headings and values keep a little air on both sides.
            widths[c] = std::max(widths[c], c == 0 ? w : w + 6);
        }
    }
    return widths;
}

QVector<int> ResultsGrid::columnWidths() const
{
    QVector<int> widths = contentWidths();
    if (widths.size() < 2) {
        if (!widths.isEmpty()) {
            widths[0] = std::max(widths[0], width());
        }
        return widths;
    }
    // Equal value columns when each share holds its texts; otherwise every column gets
    // its texts' width and an equal part of what is left.
    const int n = static_cast<int>(widths.size()) - 1;
    const int rest = std::max(0, width() - widths[0] - 10);
    const int widest = *std::max_element(widths.begin() + 1, widths.end());
    if (rest / n >= widest) {
        // A wide window does not stretch the figures away from their labels.
        std::fill(widths.begin() + 1, widths.end(), std::min(rest / n, std::max(widest, kWidestShare)));
        return widths;
    }
    int needed = 0;
    for (int c = 1; c <= n; ++c) {
        needed += widths[c];
    }
    const int extra = std::max(0, rest - needed) / n;
    for (int c = 1; c <= n; ++c) {
        widths[c] += extra;
    }
    return widths;
}

QSize ResultsGrid::sizeHint() const
{
    int w = 10;
    for (const int c : contentWidths()) {
        w += c;
    }
    const int rows = std::max(static_cast<int>(rows_.size()), minimumRows_);
    return {w, rows * kRowHeight + 1};
}

QSize ResultsGrid::minimumSizeHint() const
{
    return sizeHint();
}

void ResultsGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QVector<int> widths = columnWidths();
    const QFont labels = labelFont();
    const QFont values = valueFont();
    const int textHeight = QFontMetrics(labels).boundingRect("AA").height();
    const int valueHeight = QFontMetrics(values).boundingRect("AA").height();
    const int rowCount = std::max(static_cast<int>(rows_.size()), minimumRows_);

    for (int r = 0; r < rowCount; ++r) {
        const Row* row = r < rows_.size() ? &rows_[r] : nullptr;
        const int y = r * kRowHeight;
        int x = 0;
        for (int c = 0; c < widths.size(); ++c) {
            const QRect cellRect(x, y, widths[c], kRowHeight);
            x += widths[c];
            const Cell* cell = row != nullptr && c < row->cells.size() ? &row->cells[c] : nullptr;
            const bool heading = row != nullptr && row->heading;
            const bool fixed = heading || c == 0;
            QColor background = fixed ? kFace : QColor(Qt::white);
            if (cell != nullptr && cell->verdict) {
                background = VerdictTint(*cell->verdict);
            }
            p.fillRect(cellRect, background);
            p.setPen(kLine);
            p.drawLine(cellRect.topRight(), cellRect.bottomRight());
            p.drawLine(cellRect.bottomLeft(), cellRect.bottomRight());
            if (cell == nullptr || (cell->text.isEmpty() && !cell->verdict)) {
                continue;
            }
            const int bottom = cellRect.bottom() - 3;
            if (heading) {
                p.setFont(labels);
                p.setPen(Qt::black);
                p.drawText(QRect(cellRect.left(), bottom - textHeight, cellRect.width(), textHeight),
                           Qt::AlignHCenter | Qt::AlignBottom, cell->text);
            } else if (c == 0) {
                p.setFont(labels);
                p.setPen(Qt::black);
                p.drawText(QRect(cellRect.left() + 3, bottom - textHeight, cellRect.width() - 3, textHeight),
                           Qt::AlignLeft | Qt::AlignBottom, cell->text);
            } else {
                if (cell->verdict) {
                    QFont markFont = labels;
                    markFont.setBold(true);
                    p.setFont(markFont);
                    p.setPen(VerdictColour(*cell->verdict));
                    p.drawText(QRect(cellRect.left() + 3, bottom - textHeight, cellRect.width() - 6, textHeight),
                               Qt::AlignLeft | Qt::AlignBottom, QString::fromUtf8(VerdictMark(*cell->verdict)));
                }
                p.setFont(values);
                p.setPen(Qt::black);
                p.drawText(QRect(cellRect.left(), bottom - valueHeight, cellRect.width() - 3, valueHeight),
                           Qt::AlignRight | Qt::AlignBottom, cell->text);
            }
        }
    }
}

} // namespace norvak::gui
