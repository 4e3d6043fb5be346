#include "core/calc/En13201Field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace norvak {

namespace {

// Positions compare to a millimetre: the build accumulates its rows in steps of the
// spacing, so a support meant at x = 0 may lie a hair either side.
constexpr double kTolerance = 1e-3;

// The smallest n with size / n <= spacing, for positive sizes.
int countFor(double size, double spacing)
{
    if (!(size > 0) || !(spacing > 0)) {
        return 1;
    }
    const double n = std::ceil(size / spacing - 1e-9);
    return static_cast<int>(std::clamp(n, 1.0, 1e6));
}

} // namespace

int enPointsAlong(double length)
{
    return length <= 30 ? 10 : countFor(length, kEnMaxSpacingAlong);
}

int enPointsAcross(double width)
{
    return std::max(kEnMinPointsAcross, countFor(width, kEnMaxSpacingAcross));
}

double enIntervalCentre(double start, double length, int n, int i)
{
    return start + (i + 0.5) * length / n;
}

std::vector<LuminaireRow> luminaireRows(const TEstudio& study)
{
    std::vector<LuminaireRow> rows;
    const auto& points = study.puntos.points;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        if (!z.hasOutline() || (!z.arrangement.empty() && z.arrangement.front() == 'S') || !(z.spacing > 0)) {
            continue;
        }
        LuminaireRow row;
        row.slot = slot;
        row.period =
            static_cast<double>(z.spacing) * (!z.arrangement.empty() && z.arrangement.front() == 'T' ? 2 : 1);
        double first = std::numeric_limits<double>::infinity();
        double lowest = std::numeric_limits<double>::infinity();
        bool any = false;
        for (const TPunto& p : points) {
            if (p.zone != slot) {
                continue;
            }
            any = true;
            const double x = p.centre.x;
            lowest = std::min(lowest, x);
            if (x >= -kTolerance) {
                first = std::min(first, x);
            }
        }
        if (!any) {
            continue;
        }
        row.start = std::isfinite(first) ? first : lowest;
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            const TPunto& p = points[static_cast<size_t>(i)];
            const double x = p.centre.x;
            if (p.zone == slot && x >= row.start - kTolerance && x < row.start + row.period - kTolerance) {
                if (row.pattern.empty()) {
                    row.height = p.centre.z;
                }
                row.pattern.push_back(i);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

EnField enFieldOf(const TEstudio& study, int slot, const std::vector<LuminaireRow>& rows)
{
    const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
    EnField f;
    f.y0 = z.bboxMin.y;
    f.y1 = z.bboxMax.y;
    int best = -1;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // The nearest row in the stack; between two as near, the one of the lower slot.
        if (best < 0 || std::abs(rows[static_cast<size_t>(r)].slot - slot) <
                            std::abs(rows[static_cast<size_t>(best)].slot - slot)) {
            best = r;
        }
    }
    if (best >= 0) {
        const LuminaireRow& row = rows[static_cast<size_t>(best)];
        f.row = best;
        f.start = row.start;
        f.length = row.period;
    } else {
        f.start = z.bboxMin.x;
        f.length = z.bboxMax.x - z.bboxMin.x;
    }
    f.pointsAlong = enPointsAlong(f.length);
    return f;
}

std::vector<PlacedLuminaire> placeLuminaires(const TEstudio& study, const std::vector<LuminaireRow>& rows,
                                             double xlo, double xhi)
{
    std::vector<PlacedLuminaire> out;
    const auto& points = study.puntos.points;
    std::vector<bool> inRow(points.size(), false);
    for (const LuminaireRow& row : rows) {
        for (size_t i = 0; i < points.size(); ++i) {
            if (points[i].zone == row.slot) {
                inRow[i] = true;
            }
        }
        const double kFirst = std::floor((xlo - row.start - row.period) / row.period);
        const double kLast = std::ceil((xhi - row.start) / row.period);
        for (double k = kFirst; k <= kLast; ++k) {
            const double shift = k * row.period;
            for (int i : row.pattern) {
                const double x = points[static_cast<size_t>(i)].centre.x + shift;
                if (x >= xlo && x <= xhi) {
                    out.push_back({i, shift});
                }
            }
        }
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const double x = points[i].centre.x;
        if (!inRow[i] && x >= xlo && x <= xhi) {
            out.push_back({static_cast<int>(i), 0});
        }
    }
    return out;
}

void enAreaGridCounts(const TZona& zone, int& nx, int& ny)
{
    const double lx = static_cast<double>(zone.bboxMax.x) - zone.bboxMin.x;
    const double ly = static_cast<double>(zone.bboxMax.y) - zone.bboxMin.y;
    nx = enPointsAlong(lx);
    ny = enPointsAcross(ly);
    if (zone.gridSpacingX > 0) {
        nx = std::max(nx, countFor(lx, zone.gridSpacingX));
    }
    if (zone.gridSpacingY > 0) {
        ny = std::max(ny, countFor(ly, zone.gridSpacingY));
    }
    nx = std::clamp(nx, 1, kMaxGridCells);
    ny = std::clamp(ny, 1, kMaxGridCells);
}

} // namespace norvak
