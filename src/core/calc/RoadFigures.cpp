#include "core/calc/RoadFigures.h"

#include "core/app/Numbers.h"
#include "core/calc/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace norvak {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEyeLineDown = 1 * kPi / 180;     // line of sight, below the horizontal
constexpr double kLateralScreen = 20 * kPi / 180;  // luminaires further to the side are screened
constexpr double kVerticalScreen = 18 * kPi / 180; // the car roof's cut-off angle
constexpr float kStartEyeHeight = 1.5f;            // eye height for the start position, m
constexpr float kObserverStep = 0.25f;             // m
constexpr double kVeilFactor = 0.003;              // with angles in radians

} // namespace

namespace {

// Eye positions handled together: the scratch of one batch lives on the stack.
constexpr int kBatch = 64;

// Adds to lv[i] the veiling luminance of `l` at the eyes (x[i], y, z), i < count,
// looking along the unit vector v.
void accumulateVeil(const PreparedLuminaire& l, const float* x, int count, float y, float z, const TVector& v,
                    double* lv)
{
    const float* m = l.m;
    const float ey = y - l.centre.y;
    const float ez = z - l.centre.z;
    const float k0 = m[1] * ey + m[2] * ez;
    const float k1 = m[4] * ey + m[5] * ez;
    const float k2 = m[7] * ey + m[8] * ez;
    const auto screen = static_cast<float>(std::cos(kLateralScreen));
    const auto factor = static_cast<float>(kVeilFactor) * l.lampFlux;
    float c[kBatch];
    float g[kBatch];
    float w[kBatch];
    for (int first = 0; first < count; first += kBatch) {
        const int n = std::min(kBatch, count - first);
        for (int i = 0; i < n; ++i) {
            // e = eye - luminaire centre; the luminaire lies along -e.
            const float ex = x[first + i] - l.centre.x;
            const float plan2 = ex * ex + ey * ey;
            const float plan = std::sqrt(plan2);
            const float along = -ex * v.x - ey * v.y; // plan component of -e along the sight
            // Luminaires more than 20 degrees to the side in plan, or straight above the
            // eye, are out of sight.
            const bool inView = (plan > 0) & (along >= screen * plan); // & keeps the loop free of branches
            // theta between the sight and -e from its sine and cosine: accurate close to
            // the line of sight, where a luminaire exactly on it (theta = 0) has no value.
            const float dotEv = along - ez * v.z;
            const float cx = -ey * v.z + ez * v.y;
            const float cy = -ez * v.x + ex * v.z;
            const float cz = -ex * v.y + ey * v.x;
            const float cross = std::sqrt(cx * cx + cy * cy + cz * cz);
            const float theta = fastAtan2(cross, dotEv);
            const float r2 = plan2 + ez * ez;
            const float cosTheta = dotEv / std::sqrt(r2);
            w[i] = inView & (cross > 0) ? factor * cosTheta / (r2 * theta * theta) : 0.0f;
            const float lx = m[0] * ex + k0;
            const float ly = m[3] * ex + k1;
            const float lz = m[6] * ex + k2;
            c[i] = planAzimuth(lx, ly);
            g[i] = nadirDegrees(lx, ly, lz);
        }
        for (int i = 0; i < n; ++i) {
            if (w[i] != 0) {
                lv[first + i] += static_cast<double>(w[i] * l.table->intensity(c[i], g[i]));
            }
        }
    }
}

} // namespace

double veilingLuminance(const PreparedLuminaire& l, const TVector& eye, const TVector& sight)
{
    double lv = 0;
    accumulateVeil(l, &eye.x, 1, eye.y, eye.z, sight, &lv);
    return lv;
}

void thresholdIncrement(TEstudio& study, const CalcContext& context)
{
    TZonas& zones = study.zonas;
    const auto& lights = context.lights().luminaires();
    const float studyMaxX = zones.bboxMax.x;
    const int steps = StepCount(2.0 * studyMaxX, kObserverStep, 10000000);
    std::vector<double> veil(static_cast<size_t>(steps));
    std::vector<float> eyeX(static_cast<size_t>(steps));
    for (TZona& zone : zones.zonas) {
        zone.maxVeilingLuminance = -1;
        zone.ti = -1;
        const float lav = zone.lum.avg;
        if (!zone.hasOutline() || zone.laneCount == 0 || !(lav >= 0.05f) || lights.empty()) {
            continue;
        }
        const float fm = study.puntos.points.back().maintenance;
        if (!(fm > 0)) {
            continue;
        }
        const float width = zone.bboxMax.y - zone.bboxMin.y;
        const bool reverse = zone.direction == 2;
        const float d = zone.observer.x;
        const float h = zone.observer.z;
        TVector o = reverse ? TVector(zone.bboxMax.x + d, zone.bboxMin.y + 0.75f * width, h)
                            : TVector(-d, zone.bboxMin.y + 0.25f * width, h);
        const TVector v(static_cast<float>((reverse ? -1 : 1) * std::cos(kEyeLineDown)), 0,
                        static_cast<float>(-std::sin(kEyeLineDown)));
        // Start where every luminaire is above the roof's cut-off.
        for (const PreparedLuminaire& l : lights) {
            const float back = static_cast<float>((l.centre.z - kStartEyeHeight) / std::tan(kVerticalScreen));
            o.x = reverse ? std::max(o.x, l.centre.x + back - studyMaxX)
                          : std::min(o.x, l.centre.x - back + studyMaxX);
        }
        // The eye positions, moving away from the installation one step at a time.
        for (float& x : eyeX) {
            o.x += reverse ? kObserverStep : -kObserverStep;
            x = o.x;
        }
        std::fill(veil.begin(), veil.end(), 0.0);
        parallelFor((steps + kBatch - 1) / kBatch,
                    context.threadsFor(static_cast<double>(steps) * static_cast<double>(lights.size())),
                    [&](int task, int) {
                        const int first = task * kBatch;
                        const int n = std::min(kBatch, steps - first);
                        for (const PreparedLuminaire& l : lights) {
                            accumulateVeil(l, eyeX.data() + first, n, o.y, o.z, v, veil.data() + first);
                        }
                    },
                    context.cancelFlag());
        if (context.cancelled()) {
            return;
        }
        double lvMax = 0;
        for (double lv : veil) {
            lvMax = std::max(lvMax, lv);
        }
        const double l0 = lav / fm;
        zone.maxVeilingLuminance = static_cast<float>(lvMax);
        zone.ti =
            static_cast<float>(lav < 5 ? 65 * lvMax / std::pow(l0, 0.8) : 95 * lvMax / std::pow(l0, 1.05));
    }
}

namespace {

// Sum of the horizontal illuminance at the points x = i dx (i = 0..n) of the lines
// y0 - s, y0 + s, y1 - s, y1 + s; SR = outer lines over inner lines.
float surroundRatioOf(float y0, float y1, float dx, float maxX, const CalcContext& context)
{
    const float w = y1 - y0;
    const float s = w > 10 ? 5 : w / 2;
    const float lines[4] = {y0 - s, y0 + s, y1 - s, y1 + s};
    const int n = StepCount(maxX, dx);
    const int perLine = n + 1;
    std::vector<float> xs(static_cast<size_t>(perLine));
    for (int i = 0; i < perLine; ++i) {
        xs[static_cast<size_t>(i)] = static_cast<float>(i) * dx;
    }
    std::vector<double> values(static_cast<size_t>(4 * perLine), 0.0);
    std::vector<std::vector<float>> lit(4, std::vector<float>(static_cast<size_t>(perLine)));
    const auto& lights = context.lights().luminaires();
    parallelFor(
        4, context.threadsFor(4.0 * perLine * static_cast<double>(lights.size())),
        [&](int k, int) {
            PointRow row;
            row.x = xs.data();
            row.y = lines[k];
            row.count = perLine;
            std::vector<float>& e = lit[static_cast<size_t>(k)];
            double* sum = values.data() + static_cast<ptrdiff_t>(k) * perLine;
            for (const PreparedLuminaire& l : lights) {
                std::fill(e.begin(), e.end(), 0.0f);
                accumulateRow(l, ZoneSurface(), row, e.data(), nullptr, nullptr);
                for (int i = 0; i < perLine; ++i) {
                    sum[i] += e[static_cast<size_t>(i)];
                }
            }
        },
        context.cancelFlag());
    double sums[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 * perLine; ++i) {
        sums[i / perLine] += values[static_cast<size_t>(i)];
    }
    const double inner = sums[1] + sums[2];
    return inner != 0 ? static_cast<float>((sums[0] + sums[3]) / inner) : 0;
}

} // namespace

void surroundRatio(TEstudio& study, const CalcContext& context)
{
    auto& z = study.zonas.zonas;
    for (TZona& zone : z) {
        zone.sr = -1;
    }
    TZona& upper = z[1];
    TZona& median = z[2];
    TZona& lower = z[3];
    const float medianWidth = median.hasOutline() ? median.bboxMax.y - median.bboxMin.y : 0;
    auto alone = [&](TZona& zone) {
        zone.sr = surroundRatioOf(zone.bboxMin.y, zone.bboxMax.y, zone.grid.dx, zone.bboxMax.x, context);
    };
    if (upper.hasOutline() && lower.hasOutline() && medianWidth <= 10) {
        upper.sr = lower.sr =
            surroundRatioOf(lower.bboxMin.y, upper.bboxMax.y, lower.grid.dx, lower.bboxMax.x, context);
        return;
    }
    if (upper.hasOutline()) {
        alone(upper);
    }
    if (lower.hasOutline()) {
        alone(lower);
    }
}

void glareMark(TEstudio& study)
{
    const auto& points = study.puntos.points;
    for (int index = 0; index < kMaxZones; ++index) {
        TZona& zone = study.zonas.zonas[static_cast<size_t>(index)];
        zone.g = -1;
        const float lav = zone.lum.avg;
        if (!zone.hasOutline() || !(lav >= 0.3f && lav <= 7)) {
            continue;
        }
        const auto p =
            std::find_if(points.begin(), points.end(), [&](const TPunto& q) { return q.zone == index; });
        if (p == points.end() || p->tabla == nullptr) {
            continue;
        }
        const double area = p->flashedArea;
        const double height = p->centre.z - zone.observer.z;
        const char code = zone.arrangement.empty() ? '\0' : zone.arrangement[0];
        const double perKm = (code == 'U' || code == 'T' ? 1000.0 : 2000.0) / zone.spacing;
        const double flux = static_cast<double>(p->flux) * p->maintenance;
        const double i80 = intensity(*p->tabla, 0, 80) * flux;
        const double i88 = intensity(*p->tabla, 0, 88) * flux;
        if (!(area >= 0.007 && area <= 0.4) || !(height >= 5 && height <= 20) ||
            !(perKm >= 20 && perKm <= 100) || !(i80 >= 50 && i80 <= 7000) || !(i88 > 0)) {
            continue;
        }
        const double ratio = i80 / i88;
        if (!(ratio >= 1 && ratio <= 50)) {
            continue;
        }
        zone.g =
            static_cast<float>(13.84 - 3.31 * std::log10(i80) + 1.3 * std::sqrt(std::log10(ratio)) -
                               0.08 * std::log10(ratio) + 1.29 * std::log10(area) + 0.97 * std::log10(lav) +
                               4.41 * std::log10(height) - 1.46 * std::log10(perKm));
    }
}

} // namespace norvak
