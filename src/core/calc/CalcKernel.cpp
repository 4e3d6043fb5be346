#include "core/calc/CalcKernel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace norvak {

namespace {

// Bucket tables stay small even for axes with very close entries (32 kB at most).
constexpr int kMaxBuckets = 16384;
static_assert(kTablaMaxFullAngles + 1 <= 65535, "bucket answers are 16-bit");

int linearUpper(const float* axis, int n, float v)
{
    int k = 0;
    while (k < n && !(v < axis[k])) {
        ++k;
    }
    return k;
}

} // namespace

AxisIndex::AxisIndex(const float* axis, int n) : n_(n), first_(axis[0])
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    ext_.assign(static_cast<size_t>(n) + 2, kInf);
    ext_[0] = -kInf;
    std::copy(axis, axis + n, ext_.begin() + 1);
    const float range = axis[n - 1] - axis[0];
    float minGap = range;
    for (int k = 1; k < n; ++k) {
        const float gap = axis[k] - axis[k - 1];
        if (gap > 0) {
            minGap = std::min(minGap, gap);
        }
    }
    int buckets = 1;
    if (range > 0 && minGap > 0) {
        // Buckets of at most half the closest gap hold at most one entry each.
        buckets = static_cast<int>(std::min<double>(kMaxBuckets, std::ceil(2 * range / minGap) + 1));
        scale_ = static_cast<float>(buckets) / range;
    }
    lastBucket_ = static_cast<size_t>(buckets - 1);
    lastBucketF_ = static_cast<float>(buckets - 1);
    start_.resize(static_cast<size_t>(buckets));
    for (int b = 0; b < buckets; ++b) {
        const float lower = first_ + static_cast<float>(b) / (scale_ > 0 ? scale_ : 1);
        start_[static_cast<size_t>(b)] = static_cast<uint16_t>(linearUpper(axis, n, lower));
    }
}

FastTable::FastTable(const TablaPolar& table)
    : table_(&table), cIndex_(table.anglesC(), table.nC()), gIndex_(table.anglesG(), table.nG())
{
}

FastSurface::FastSurface(const TPav& table)
    : table_(&table), betaIndex_(table.beta, kPavBetaCount), tanIndex_(table.tanGamma, kPavTanCount)
{
}

PreparedLuminaire prepareLuminaire(const TPunto& point, const FastTable& table)
{
    PreparedLuminaire l;
    l.centre = point.centre;
    const auto& m = point.inverseOrientation.m;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            l.m[r * 3 + c] = m[static_cast<size_t>(r * 4 + c)];
        }
    }
    l.flux = point.flux * point.maintenance;
    l.lampFlux = point.flux;
    l.table = &table;
    return l;
}

LightSet::LightSet(const TPuntos& points)
{
    luminaires_.reserve(points.points.size());
    for (const TPunto& p : points.points) {
        auto same = std::find_if(tables_.begin(), tables_.end(),
                                 [&](const std::unique_ptr<FastTable>& t) { return &t->table() == p.tabla; });
        if (same == tables_.end()) {
            tables_.push_back(std::make_unique<FastTable>(*p.tabla));
            same = tables_.end() - 1;
        }
        luminaires_.push_back(prepareLuminaire(p, **same));
    }
}

namespace {

// Points handled together: the scratch of one batch lives on the stack.
constexpr int kBatch = 64;

} // namespace

void accumulateRow(const PreparedLuminaire& l, const ZoneSurface& zone, const PointRow& row, float* eh,
                   float* ev, float* lum)
{
    const float* m = l.m;
    const float dy = row.y - l.centre.y;
    const float dz = row.z - l.centre.z;
    const float dy2 = dy * dy;
    const float dz2 = dz * dz;
    const float k0 = m[1] * dy + m[2] * dz;
    const float k1 = m[4] * dy + m[5] * dz;
    const float k2 = m[7] * dy + m[8] * dz;
    // Below the luminaire cos(theta) = -dz / r, r2 cos2(theta) = dz2, tan(theta) = |d_plan| / -dz.
    const bool below = dz < 0;
    const float invHeight = below ? 1 / -dz : 0.0f;
    const bool withLum = lum != nullptr && row.observerAzimuth != nullptr && below && zone.surface != nullptr;
    const float lumFactor = withLum ? zone.scale / dz2 : 0.0f;
    const bool withEv = ev != nullptr && row.nx != nullptr;

    float c[kBatch];
    float g[kBatch];
    float toEh[kBatch];
    float toEv[kBatch];
    float tanTheta[kBatch];
    float beta[kBatch];
    for (int first = 0; first < row.count; first += kBatch) {
        const int n = std::min(kBatch, row.count - first);
        const float* x = row.x + first;
        for (int i = 0; i < n; ++i) {
            const float dx = x[i] - l.centre.x;
            const float lx = m[0] * dx + k0;
            const float ly = m[3] * dx + k1;
            const float lz = m[6] * dx + k2;
            c[i] = planAzimuth(lx, ly);
            g[i] = nadirDegrees(lx, ly, lz);
            const float r2 = dx * dx + dy2 + dz2;
            const float inv = 1 / (r2 * std::sqrt(r2)); // 1 / r3
            toEh[i] = below ? -dz * inv : 0.0f;
        }
        if (withEv) {
            // |sin(theta) F I k| / r2 with sin(theta) = |d_plan| / r and k = n . d_plan /
            // |d_plan|; nothing from behind the plane or from the luminaire centre (k = 0).
            for (int i = 0; i < n; ++i) {
                const float dx = x[i] - l.centre.x;
                const float r2 = dx * dx + dy2 + dz2;
                const float kn = row.nx[first + i] * dx + row.ny[first + i] * dy;
                toEv[i] = kn > 0 ? kn / (r2 * std::sqrt(r2)) : 0.0f;
            }
        }
        if (withLum) {
            for (int i = 0; i < n; ++i) {
                const float dx = x[i] - l.centre.x;
                tanTheta[i] = std::sqrt(dx * dx + dy2) * invHeight;
                // beta: the plan angle between the line of sight (observer to point) and
                // the direction from the point to the luminaire, 0 when the luminaire
                // stands beyond the point as the observer sees it (CIE 140, EN 13201-3).
                float b = row.observerAzimuth[first + i] - planAzimuth(-dx, -dy);
                b = b < 0 ? b + 360 : b;
                beta[i] = b > 180 ? 360 - b : b;
            }
        }
        for (int i = 0; i < n; ++i) {
            const float fi = l.flux * l.table->intensity(c[i], g[i]);
            if (eh != nullptr) {
                eh[first + i] += fi * toEh[i];
            }
            if (withEv) {
                ev[first + i] += fi * toEv[i];
            }
            if (withLum && tanTheta[i] <= zone.surface->maxTan()) {
                lum[first + i] += lumFactor * zone.surface->coefficient(beta[i], tanTheta[i]) * fi;
            }
        }
    }
}

NodeLight pointContribution(const PreparedLuminaire& l, const ZoneSurface& zone, const PointFrame& f,
                            bool vertical)
{
    PointRow row;
    row.x = &f.p.x;
    row.y = f.p.y;
    row.z = f.p.z;
    row.count = 1;
    row.observerAzimuth = &f.observerAzimuth;
    if (vertical) {
        row.nx = &f.nx;
        row.ny = &f.ny;
    }
    NodeLight out;
    accumulateRow(l, zone, row, &out.eh, &out.ev, &out.lum);
    return out;
}

} // namespace norvak
