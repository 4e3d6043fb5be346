#include "core/calc/En13201Calc.h"

#include "core/calc/En13201Field.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace norvak {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// The luminaires of the method, each as the calculation reads it.
struct Lights
{
    std::vector<PreparedLuminaire> maintained; // flux x maintenance coefficient
    std::vector<PreparedLuminaire> initial;    // flux alone
};

Lights placedLights(const TEstudio& study, const CalcContext& context, const std::vector<LuminaireRow>& rows,
                    double xlo, double xhi)
{
    Lights out;
    const auto& prepared = context.lights().luminaires();
    for (const PlacedLuminaire& p : placeLuminaires(study, rows, xlo, xhi)) {
        PreparedLuminaire l = prepared[static_cast<size_t>(p.point)];
        l.centre.x = static_cast<float>(static_cast<double>(l.centre.x) + p.shift);
        out.maintained.push_back(l);
        l.flux = l.lampFlux;
        out.initial.push_back(l);
    }
    return out;
}

// The luminaires within five mounting heights before and after the stretch a..b.
std::vector<const PreparedLuminaire*> nearField(const std::vector<PreparedLuminaire>& all, double a, double b)
{
    std::vector<const PreparedLuminaire*> out;
    for (const PreparedLuminaire& l : all) {
        const double reach = kEnLuminaireReach * l.centre.z;
        const double x = l.centre.x;
        if (x >= a - reach && x <= b + reach) {
            out.push_back(&l);
        }
    }
    return out;
}

// Max, average, min and both uniformities of a set of values.
Statistics statisticsOf(const std::vector<double>& values)
{
    Statistics s;
    if (values.empty()) {
        return s;
    }
    double max = values.front();
    double min = values.front();
    double sum = 0;
    for (double v : values) {
        max = std::max(max, v);
        min = std::min(min, v);
        sum += v;
    }
    const double avg = sum / static_cast<double>(values.size());
    s.max = static_cast<float>(max);
    s.min = static_cast<float>(min);
    s.avg = static_cast<float>(avg);
    s.minOverAvg = avg > 0 ? static_cast<float>(min / avg) : 0;
    s.minOverMax = max > 0 ? static_cast<float>(min / max) : 0;
    return s;
}

// The x of the field's points along the road.
std::vector<float> pointsAlong(const EnField& f)
{
    std::vector<float> xs;
    for (int i = 0; i < f.pointsAlong; ++i) {
        xs.push_back(static_cast<float>(enIntervalCentre(f.start, f.length, f.pointsAlong, i)));
    }
    return xs;
}

// Horizontal illuminance at the points xs x (centres of `across` intervals of y0..y1),
// row after row.
std::vector<double> illuminance(const std::vector<const PreparedLuminaire*>& lights,
                                const std::vector<float>& xs, double y0, double y1, int across)
{
    std::vector<double> out;
    std::vector<float> eh(xs.size());
    for (int k = 0; k < across; ++k) {
        PointRow row;
        row.x = xs.data();
        row.y = static_cast<float>(enIntervalCentre(y0, y1 - y0, across, k));
        row.count = static_cast<int>(xs.size());
        std::fill(eh.begin(), eh.end(), 0.0f);
        for (const PreparedLuminaire* l : lights) {
            accumulateRow(*l, ZoneSurface(), row, eh.data(), nullptr, nullptr);
        }
        out.insert(out.end(), eh.begin(), eh.end());
    }
    return out;
}

double average(const std::vector<double>& v)
{
    double sum = 0;
    for (double x : v) {
        sum += x;
    }
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Luminance at the points xs of the line y seen from `observer`.
std::vector<double> luminanceLine(const std::vector<const PreparedLuminaire*>& lights,
                                  const ZoneSurface& surface, const std::vector<float>& xs, float y,
                                  const TVector& observer)
{
    std::vector<float> azimuths;
    for (float x : xs) {
        azimuths.push_back(azimuth(TVector(x, y, 0) - observer));
    }
    PointRow row;
    row.x = xs.data();
    row.y = y;
    row.count = static_cast<int>(xs.size());
    row.observerAzimuth = azimuths.data();
    std::vector<float> lum(xs.size(), 0.0f);
    for (const PreparedLuminaire* l : lights) {
        accumulateRow(*l, surface, row, nullptr, nullptr, lum.data());
    }
    return {lum.begin(), lum.end()};
}

// The veiling luminance at `eye` looking along `direction` (+1 or -1 in x), 1 degree
// down: the luminaires ahead up to 500 m that the 20 degree screening plane does not
// hide, initial flux.
double veilingLuminance(const std::vector<PreparedLuminaire>& initial, const TVector& eye, int direction)
{
    const double sx = direction * std::cos(kEnSightDown * kDegree);
    const double sz = -std::sin(kEnSightDown * kDegree);
    const double screen = std::tan(kEnScreeningAngle * kDegree);
    double sum = 0;
    for (const PreparedLuminaire& l : initial) {
        const double ex = static_cast<double>(l.centre.x) - eye.x;
        const double ey = static_cast<double>(l.centre.y) - eye.y;
        const double ez = static_cast<double>(l.centre.z) - eye.z;
        const double ahead = ex * direction;
        if (!(ahead > 0) || ahead > kEnGlareReach || ez > ahead * screen) {
            continue;
        }
        const double r2 = ex * ex + ey * ey + ez * ez;
        const double along = ex * sx + ez * sz;
        const double cx = ey * sz;
        const double cy = ez * sx - ex * sz;
        const double cz = -ey * sx;
        const double theta = std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), along) / kDegree;
        if (!(theta > 0)) {
            continue;
        }
        // The intensity towards the eye, in the luminaire's frame.
        const auto dx = static_cast<float>(-ex);
        const auto dy = static_cast<float>(-ey);
        const auto dz = static_cast<float>(-ez);
        const float* m = l.m;
        const float lx = m[0] * dx + m[1] * dy + m[2] * dz;
        const float ly = m[3] * dx + m[4] * dy + m[5] * dz;
        const float lz = m[6] * dx + m[7] * dy + m[8] * dz;
        const double i =
            static_cast<double>(l.table->intensity(planAzimuth(lx, ly), nadirDegrees(lx, ly, lz))) * l.flux;
        const double e = i * (along / std::sqrt(r2)) / r2;
        sum += e / (theta * theta);
    }
    return enVeilFactor() * sum;
}

double thresholdIncrement(double lv, double initialLav)
{
    return initialLav <= 5 ? 65 * lv / std::pow(initialLav, 0.8) : 95 * lv / std::pow(initialLav, 1.05);
}

void illuminanceFigures(En13201ZoneFigures& out, const EnField& f, const Lights& lights)
{
    const auto near = nearField(lights.maintained, f.start, f.start + f.length);
    out.pointsAcross = enPointsAcross(f.y1 - f.y0);
    out.eh = statisticsOf(illuminance(near, pointsAlong(f), f.y0, f.y1, out.pointsAcross));
}

void roadFigures(En13201ZoneFigures& out, const TZona& zone, const EnField& f, const ZoneSurface& surface,
                 const Lights& lights, double glareHeight)
{
    const std::vector<float> xs = pointsAlong(f);
    const auto near = nearField(lights.maintained, f.start, f.start + f.length);
    const auto nearInitial = nearField(lights.initial, f.start, f.start + f.length);
    const int lanes = std::clamp(zone.laneCount, 0, kMaxLanes);
    const int direction = zone.direction == 2 ? -1 : 1;
    const double entry = direction > 0 ? f.start : f.start + f.length; // where the driver enters the field
    out.laneCount = lanes;
    out.luminancePointsAcross = kEnLuminancePointsPerLane;

    // The luminance points: 3 lines across each lane.
    std::vector<float> lines;
    for (int k = 0; k < lanes; ++k) {
        const TCarril& lane = zone.lanes[static_cast<size_t>(k)];
        for (int t = 0; t < kEnLuminancePointsPerLane; ++t) {
            lines.push_back(static_cast<float>(enIntervalCentre(
                lane.bboxMin.y, lane.bboxMax.y - lane.bboxMin.y, kEnLuminancePointsPerLane, t)));
        }
    }

    double lowestInitialLav = -1;
    for (int k = 0; k < lanes; ++k) {
        const TCarril& lane = zone.lanes[static_cast<size_t>(k)];
        En13201LaneFigures& lf = out.lanes[static_cast<size_t>(k)];
        lf.centreY = (lane.bboxMin.y + lane.bboxMax.y) / 2;
        const TVector observer(static_cast<float>(entry - direction * kEnObserverDistance), lf.centreY,
                               static_cast<float>(kEnEyeHeight));
        std::vector<double> all;
        std::vector<double> allInitial;
        for (size_t li = 0; li < lines.size(); ++li) {
            const std::vector<double> l = luminanceLine(near, surface, xs, lines[li], observer);
            all.insert(all.end(), l.begin(), l.end());
            const std::vector<double> l0 = luminanceLine(nearInitial, surface, xs, lines[li], observer);
            allInitial.insert(allInitial.end(), l0.begin(), l0.end());
            // The middle line of the lane's own three is its centre line.
            if (li == static_cast<size_t>(k * kEnLuminancePointsPerLane + kEnLuminancePointsPerLane / 2)) {
                const auto [lo, hi] = std::minmax_element(l.begin(), l.end());
                lf.ul = l.empty() || !(*hi > 0) ? 0 : static_cast<float>(*lo / *hi);
            }
        }
        const Statistics s = statisticsOf(all);
        lf.lav = s.avg;
        lf.uo = s.minOverAvg;
        const double initialLav = average(allInitial);
        lowestInitialLav = k == 0 ? initialLav : std::min(lowestInitialLav, initialLav);
        out.lav = k == 0 ? lf.lav : std::min(out.lav, lf.lav);
        out.uo = k == 0 ? lf.uo : std::min(out.uo, lf.uo);
        out.ul = k == 0 ? lf.ul : std::min(out.ul, lf.ul);
    }

    // Glare: an observer on each lane's centre line, starting where the first luminaire
    // of the field stands just under the screening plane and moved through the field in
    // the longitudinal steps of the points (N positions, one field length); the highest
    // veiling luminance of each lane counts.
    if (lanes > 0) {
        out.glareObserverDistance = static_cast<float>(kEnGlareDistanceFactor * (glareHeight - kEnEyeHeight));
        out.glarePositions = std::max(f.pointsAlong, 1);
        out.glareStep = static_cast<float>(f.length / out.glarePositions);
        for (int k = 0; k < lanes; ++k) {
            En13201LaneFigures& lf = out.lanes[static_cast<size_t>(k)];
            double lv = 0;
            for (int step = 0; step < out.glarePositions; ++step) {
                const double x =
                    entry - direction * (out.glareObserverDistance - step * f.length / out.glarePositions);
                const TVector eye(static_cast<float>(x), lf.centreY, static_cast<float>(kEnEyeHeight));
                lv = std::max(lv, veilingLuminance(lights.initial, eye, direction));
            }
            lf.lv = static_cast<float>(lv);
            if (lowestInitialLav >= 0.05) {
                lf.ti = static_cast<float>(thresholdIncrement(lv, lowestInitialLav));
                if (lf.ti > out.ti) {
                    out.ti = lf.ti;
                    out.lv = lf.lv;
                }
            }
        }
    }

    // Edge illuminance ratio at both edges.
    const double width = f.y1 - f.y0;
    const double strip = std::min(kEnEdgeStripWidth, width / 2);
    out.edgeStripWidth = static_cast<float>(strip);
    if (strip > 0) {
        const int across = enPointsAcross(strip);
        const auto eav = [&](double a, double b) { return average(illuminance(near, xs, a, b, across)); };
        const auto ratio = [](double outside, double inside) {
            return inside > 0 ? static_cast<float>(outside / inside) : -1.0f;
        };
        out.eirLower = ratio(eav(f.y0 - strip, f.y0), eav(f.y0, f.y0 + strip));
        out.eirUpper = ratio(eav(f.y1, f.y1 + strip), eav(f.y1 - strip, f.y1));
        out.eir = out.eirLower < 0 || out.eirUpper < 0 ? -1 : std::min(out.eirLower, out.eirUpper);
    }
}

} // namespace

double enVeilFactor()
{
    return 9.86 * (1 + std::pow(kEnObserverAge / 66.4, 4));
}

void calculateEn13201(TEstudio& study, const CalcContext& context)
{
    En13201Figures figures;
    figures.computed = true;
    const std::vector<LuminaireRow> rows = luminaireRows(study);

    // The fields, and how far along the road the luminaires must reach for them.
    std::array<EnField, kMaxZones> fields;
    double highest = 0;
    for (const TPunto& p : study.puntos.points) {
        highest = std::max(highest, static_cast<double>(p.centre.z));
    }
    double xlo = 0;
    double xhi = 0;
    bool any = false;
    for (int slot = 0; slot < kMaxZones; ++slot) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        if (!z.hasOutline() || !z.calculate) {
            continue;
        }
        EnField& f = fields[static_cast<size_t>(slot)];
        f = enFieldOf(study, slot, rows);
        const double reach = kEnGlareReach + kEnLuminaireReach * highest;
        xlo = any ? std::min(xlo, f.start - reach) : f.start - reach;
        xhi = any ? std::max(xhi, f.start + f.length + reach) : f.start + f.length + reach;
        any = true;
    }
    const Lights lights = any ? placedLights(study, context, rows, xlo, xhi) : Lights();

    for (int slot = 0; slot < kMaxZones && any; ++slot) {
        const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        if (!z.hasOutline() || !z.calculate) {
            continue;
        }
        const EnField& f = fields[static_cast<size_t>(slot)];
        En13201ZoneFigures& out = figures.zones[static_cast<size_t>(slot)];
        out.computed = true;
        out.referenceRow = f.row >= 0 ? rows[static_cast<size_t>(f.row)].slot : -1;
        out.fieldStart = static_cast<float>(f.start);
        out.fieldLength = static_cast<float>(f.length);
        out.pointsAlong = f.pointsAlong;
        illuminanceFigures(out, f, lights);
        if (z.laneCount > 0 && context.surface(slot).surface != nullptr) {
            const double glareHeight = f.row >= 0 ? rows[static_cast<size_t>(f.row)].height : highest;
            roadFigures(out, z, f, context.surface(slot), lights, glareHeight);
        }
    }
    study.en13201 = figures;
}

} // namespace norvak
